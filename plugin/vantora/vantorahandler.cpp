/*
 * Turns the host's key/value states into log records. OnSetState first writes the elapsed blocks
 * that are due, then gives the pair to DispatchCommand, which picks a parser by mBlockState; a key
 * left over while idle sets the data directory or feeds timers and states. mCurrentBlock points at
 * the block being filled, which another member owns, and changes together with mBlockState. Live
 * handlers are linked through mOlderLive, so the unload hook can find those still alive.
 */
#include "vantorahandler.h"

#include <boost/make_shared.hpp>
#include <climits>
#include <new>

#include "constvalue.h"
#include "elapsedtimevalue.h"
#include "statusvalue.h"

namespace {

// Every handler still alive, newest first; plain pointers so that nothing
// here has a destructor that could run before the module's unload hook.
TVantoraHandler* gNewestLive = nullptr;

const unsigned kMillisecondsPerMinute = 60000;

bool StartsWith(const std::string& text, const char* prefix, size_t length)
{
  return text.size() >= length && text.compare(0, length, prefix) == 0;
}

// The text after "end-" is not compared, so such a key closes whichever block is open.
bool IsEndKey(const std::string& key)
{
  return StartsWith(key, "end-", 4);
}

// The leading decimal integer as atoi reads it, held to the int range.
int ReadLeadingInt(const char* text)
{
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  long long n = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    n = n * 10 + (*text - '0');
    // Stopping at INT_MAX + 1 keeps long digit runs from overflowing n and still lets the negative
    // case reach INT_MIN.
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) return static_cast<int>(-n);
  return static_cast<int>(n > INT_MAX ? INT_MAX : n);
}

}  // namespace

TVantoraHandler::TVantoraHandler(std::unique_ptr<TOsLayer> os)
  : mOs(std::move(os)),
    mSessionLog(*mOs),
    mBlockState(kIdle),
    mActive(false),
    mCurrentBlock(nullptr),
    mOlderLive(gNewestLive)
{
  gNewestLive = this;
}

TVantoraHandler::~TVantoraHandler()
{
  // A block still open gets no more values, so a due one may be written.
  mCurrentBlock = nullptr;
  CheckElapsedBlocks();
  mSessionLog.SavePlayTime();
  // The session line goes out before the members are destroyed, because the log's own destructor
  // then appends the hardware report.
  mSessionBlock.Write(mSessionLog);
  Unlink();
}

void TVantoraHandler::Unlink()
{
  // Only this handler leaves the record; a newer one stays findable.
  for (TVantoraHandler** link = &gNewestLive; *link; link = &(*link)->mOlderLive) {
    if (*link == this) {
      *link = mOlderLive;
      break;
    }
  }
  mOlderLive = nullptr;
}

TVantoraHandler* TVantoraHandler::GetLiveHandler()
{
  return gNewestLive;
}

// Each destructor unlinks its handler, which moves gNewestLive on and ends the loop.
void TVantoraHandler::DeleteLiveHandlers()
{
  while (gNewestLive) delete gNewestLive;
}

bool TVantoraHandler::OnSetState(const char* key, const char* value)
{
  CheckElapsedBlocks();
  std::string keyText = key ? key : "";
  std::string valueText = value ? value : "";
  // True tells the caller that the key was consumed. Keys inside an open block end here too, so
  // they reach neither timers nor states.
  if (DispatchCommand(keyText, valueText).empty()) return true;
  if (keyText == "commondatadir") {
    // An empty folder would put the log at the file-system root: stay inactive.
    if (valueText.empty()) return false;
    // The directory must be set before the play time is loaded from it, and mActive comes last so
    // that no elapsed block is judged without the earlier sessions.
    mSessionLog.SetDataDirectory(valueText);
    mSessionLog.LoadPlayTime();
    mActive = true;
    return false;
  }
  mSessionLog.UpdateTimer(keyText, valueText);
  mSessionLog.SetState(keyText, valueText);
  return false;
}

const char* TVantoraHandler::OnGetState(const char*, const char* value)
{
  CheckElapsedBlocks();
  return value;
}

bool TVantoraHandler::QueryRestartMode()
{
  CheckElapsedBlocks();
  return false;
}

bool TVantoraHandler::QueryJumpToMenu()
{
  CheckElapsedBlocks();
  return false;
}

bool TVantoraHandler::QueryMuteGame()
{
  CheckElapsedBlocks();
  return false;
}

bool TVantoraHandler::QueryReserved()
{
  CheckElapsedBlocks();
  return false;
}

std::string TVantoraHandler::DispatchCommand(const std::string& key, const std::string& value)
{
  std::string result;
  switch (mBlockState) {
    case kIdle:
      result = ProcessCommand(key, value);
      break;
    case kSkip:
      result = ProcessSkip(key);
      break;
    default:
      result = ProcessBlock(key, value);
      break;
  }
  if (mBlockState != kIdle) result.clear();
  return result;
}

std::string TVantoraHandler::ProcessCommand(const std::string& key, const std::string& value)
{
  if (key == "begin-status") {
    mBlockState = kStatus;
    // If the allocation fails, mCurrentBlock is null and ProcessBlock drops the values until the
    // end key.
    mStatusBlock.reset(new (std::nothrow) TStatusBlock(value));
    mCurrentBlock = mStatusBlock.get();
    return std::string();
  }
  if (key == "begin-session") {
    mBlockState = kSession;
    mCurrentBlock = &mSessionBlock;
    mSessionBlock.SetName(value);
    return std::string();
  }
  if (StartsWith(key, "begin-elapsed", 13)) {
    mBlockState = kElapsed;
    // The prefix has 13 characters and one separator follows, so the number starts at 14:
    // "begin-elapsed-30" gives 30. A missing or unreadable number gives 0.
    int mark = key.size() > 14 ? ReadLeadingInt(key.c_str() + 14) : 0;
    unsigned passed =
        static_cast<unsigned>(mSessionLog.GetPreviousPlayTime()) / kMillisecondsPerMinute;
    if (mark == 0) {
      LogError("Incorrect time value in: " + key);
      mBlockState = kSkip;
      mCurrentBlock = &mSkipBlock;
    } else if (static_cast<unsigned>(mark) > passed) {
      // Marks already passed in earlier sessions are skipped: with 3600000 ms played, 60 is
      // skipped and 61 kept. A repeated mark reuses its block, adding to its values and replacing
      // its name.
      mCurrentBlock = &mElapsedBlocks[static_cast<unsigned>(mark)];
      mCurrentBlock->SetName(value);
    } else {
      mBlockState = kSkip;
      mCurrentBlock = &mSkipBlock;
    }
    return std::string();
  }
  return key;
}

std::string TVantoraHandler::ProcessSkip(const std::string& key)
{
  if (IsEndKey(key)) {
    mBlockState = kIdle;
    mCurrentBlock = nullptr;
  }
  return std::string();
}

std::string TVantoraHandler::ProcessBlock(const std::string& key, const std::string& value)
{
  if (IsEndKey(key)) {
    // Only a status block is written on closing; session and elapsed blocks keep their values for
    // the destructor and CheckElapsedBlocks.
    if (mBlockState == kStatus && mStatusBlock) {
      mStatusBlock->Write(mSessionLog);
      mStatusBlock.reset();
    }
    mCurrentBlock = nullptr;
    mBlockState = kIdle;
    return std::string();
  }
  if (!mCurrentBlock) return std::string();
  if (key == "add-state")
    mCurrentBlock->AddValue(boost::make_shared<TStatusValue>(value));
  else if (key == "add-timer")
    mCurrentBlock->AddValue(boost::make_shared<TElapsedTimeValue>(value));
  else if (key == "add-value")
    mCurrentBlock->AddValue(boost::make_shared<TConstValue>(value));
  // Unknown keys inside a block are swallowed without an error.
  return std::string();
}

void TVantoraHandler::CheckElapsedBlocks()
{
  // The map is sorted by minute mark, so the first entry is the next one due and the loop can stop
  // at the first mark not reached. At 5400000 ms the mark 90 is written and 91 waits.
  while (mActive && !mElapsedBlocks.empty()) {
    std::map<unsigned, TStatusBlock>::iterator first = mElapsedBlocks.begin();
    int64_t total = mSessionLog.GetTotalPlayTime();
    uint64_t minutes = total > 0 ? static_cast<uint64_t>(total) / kMillisecondsPerMinute : 0;
    if (first->first > minutes) break;
    // A block still being filled is written once its "end-" key closes it.
    if (&first->second == mCurrentBlock) break;
    first->second.Write(mSessionLog);
    // Erasing the block after writing it keeps it from being logged again at the next check.
    mElapsedBlocks.erase(first);
  }
}

void TVantoraHandler::LogError(const std::string& message)
{
  mSessionLog.WriteError(message);
}
