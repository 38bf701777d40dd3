/*
 * Drives the handler in-process through OnSetState, OnGetState and the query calls, on top of a
 * fake system layer whose clock moves only when a test sets it, so stamps and timers come out as
 * exact numbers. Checks look at the returned flag (true when the handler swallowed the key), at
 * the block state and at the lines of vantora.txt in a temporary folder. Sending "commondatadir"
 * is what activates recording. The session line and the two report lines appear only when the
 * handler is destroyed, so many tests delete it by hand before they read the log.
 */
#include "vantorahandler.h"

#include <gtest/gtest.h>

#include "plugintestutil.h"

namespace {

// One OnSetState call together with the answer it must give. The pointers are not owned; the tests
// fill them with string literals.
struct TStep
{
  const char* key;
  const char* value;
  bool consumed;
};

class VantoraHandlerTest : public testing::Test
{
protected:
  // The caller owns the returned handler. It is a raw pointer so that a test can choose the moment
  // the session ends. The fake layer works on mState, so a later change of mState->now is seen by
  // a handler that already exists.
  TVantoraHandler* Make()
  {
    return new TVantoraHandler(std::unique_ptr<TOsLayer>(new TFakeOsLayer(mState)));
  }

  // A handler that records into the test folder.
  TVantoraHandler* MakeActive()
  {
    TVantoraHandler* handler = Make();
    // The answer is false although the handler acts on the key, because the data directory is not
    // swallowed. EXPECT is used since an ASSERT cannot stand in a function that returns a value.
    EXPECT_FALSE(handler->OnSetState("commondatadir", mDir.Path().c_str()));
    return handler;
  }

  std::vector<std::string> Lines() { return ReadLines(mDir.File("vantora.txt")); }

  // The log lines without the ones that the end of a session always adds.
  std::vector<std::string> LinesBeforeReport()
  {
    std::vector<std::string> lines = Lines();
    // The report is two lines, DxDiagNames and DxDiag, so its first line is the second to last of
    // the log. The 12 compared characters include the comma, which keeps a longer name from
    // matching. A log without a report is returned unchanged.
    if (lines.size() >= 2 && lines[lines.size() - 2].compare(0, 12, "DxDiagNames,") == 0)
      lines.resize(lines.size() - 2);
    return lines;
  }

  // Shared by the fixture and the handlers' system layers: tests set the clock here and read back
  // which tool runs were started, even after a handler is gone.
  std::shared_ptr<TFakeOsState> mState = std::make_shared<TFakeOsState>();
  TTempDir mDir;
};

}  // namespace

TEST_F(VantoraHandlerTest, CommandStreamsGiveTheirLines)
{
  // whileAlive lists what must be in the log before the handler is deleted, and sessionLine what
  // the deletion adds. Keeping them apart shows which blocks are written at once and which wait.
  struct Case {
    const char* name;
    std::vector<TStep> steps;
    std::vector<std::string> whileAlive;  // lines before the handler ends
    std::string sessionLine;              // the line the end of the session writes
  };
  // The clock stands still during a case and a new folder holds no earlier play time, so every
  // line carries play time 0, even though the clock itself reads 5000.
  const std::string stamp = FakeStamp(0);
  const Case cases[] = {
    {"status block is written at its end",
     {{"begin-status", "X", true}, {"add-value", "12", true}, {"add-value", "a", true},
      {"end-status", "", true}},
     {"X," + stamp + ",12,\"a\""},
     "," + stamp},
    {"session block waits for the end",
     {{"begin-session", "X", true}, {"add-value", "12", true}, {"add-value", "a", true},
      {"end-session", "", true}},
     {},
     "X," + stamp + ",12,\"a\""},
    {"session block twice keeps both blocks' values and the second name",
     {{"begin-session", "First", true}, {"add-value", "1", true}, {"end-session", "", true},
      {"begin-session", "Second", true}, {"add-value", "2", true}, {"end-x", "", true}},
     {},
     "Second," + stamp + ",1,2"},
    {"state and timer values are taken when written",
     {{"level", "3", false}, {"begin-status", "S", true}, {"add-state", "level", true},
      {"add-state", "unset", true}, {"add-timer", "never", true}, {"end-status", "", true}},
     {"S," + stamp + ",3,\"\",0"},
     "," + stamp},
    {"keys inside a block are consumed, begin commands do not nest",
     {{"begin-status", "S", true}, {"mute", "1", true}, {"begin-status", "T", true},
      {"begin-session", "U", true}, {"add-state", "mute", true}, {"end-status", "", true}},
     {"S," + stamp + ",\"\""},
     "," + stamp},
    {"add commands in idle are ordinary states",
     {{"add-value", "x", false}, {"end-status", "", false}, {"", "", true}},
     {},
     "," + stamp},
    {"zero or unreadable minute marks are errors and skip the block",
     {{"begin-elapsed(0)", "P", true}, {"add-value", "1", true}, {"end-elapsed", "", true},
      {"begin-elapsed", "P", true}, {"end-", "", true},
      {"begin-elapsed(", "P", true}, {"end-", "", true},
      {"begin-elapsed(x5)", "P", true}, {"end-", "", true}},
     {"TVantoraHandlerError," + stamp + ",\"Incorrect time value in: begin-elapsed(0)\"",
      "TVantoraHandlerError," + stamp + ",\"Incorrect time value in: begin-elapsed\"",
      "TVantoraHandlerError," + stamp + ",\"Incorrect time value in: begin-elapsed(\"",
      "TVantoraHandlerError," + stamp + ",\"Incorrect time value in: begin-elapsed(x5)\""},
     "," + stamp},
  };
  for (const Case& c : cases) {
    // A folder per case keeps the lines of one case out of the next one's log.
    TTempDir dir;
    mState->now = 5000;
    TVantoraHandler* handler = new TVantoraHandler(
        std::unique_ptr<TOsLayer>(new TFakeOsLayer(mState)));
    handler->OnSetState("commondatadir", dir.Path().c_str());
    // The flag is checked at every step because it depends on the state: "add-value" is swallowed
    // inside a block and passed on in idle. An empty key is swallowed even in idle.
    for (const TStep& step : c.steps)
      EXPECT_EQ(handler->OnSetState(step.key, step.value), step.consumed)
          << c.name << ": " << step.key;
    // Any of the closing keys used in the cases must lead back to idle, including the shortened
    // "end-" and the mismatched "end-x".
    EXPECT_EQ(handler->GetBlockState(), kIdle) << c.name;
    EXPECT_EQ(ReadLines(dir.File("vantora.txt")), c.whileAlive) << c.name;
    delete handler;
    std::vector<std::string> lines = ReadLines(dir.File("vantora.txt"));
    // The three extra lines are the session line and the two report lines. This has to be an
    // ASSERT because the next line indexes into the vector.
    ASSERT_EQ(lines.size(), c.whileAlive.size() + 3) << c.name;
    EXPECT_EQ(lines[c.whileAlive.size()], c.sessionLine) << c.name;
  }
}

TEST_F(VantoraHandlerTest, OrdinaryStatesAreStoredAndTimed)
{
  // The value "1" starts the timer at 1000 and "0" stops it at 1800, which gives 800 ms.
  mState->now = 1000;
  std::unique_ptr<TVantoraHandler> handler(Make());
  EXPECT_FALSE(handler->OnSetState("screen-menu", "1"));
  mState->now = 1800;
  EXPECT_FALSE(handler->OnSetState("screen-menu", "0"));
  // The "end-" prefix has no special meaning while no block is open, so this is stored like
  // another state. Its timer starts at 1800 and reads 200 at 2000.
  EXPECT_FALSE(handler->OnSetState("end-level", "7"));
  TSessionLog& log = handler->GetSessionLog();
  EXPECT_EQ(log.GetState("screen-menu"), "0");
  EXPECT_EQ(log.GetTimerMilliseconds("screen-menu"), 800);
  EXPECT_EQ(log.GetState("end-level"), "7");
  mState->now = 2000;
  EXPECT_EQ(log.GetTimerMilliseconds("end-level"), 200);
}

TEST_F(VantoraHandlerTest, DataDirectoryIsNoState)
{
  std::unique_ptr<TVantoraHandler> handler(Make());
  EXPECT_FALSE(handler->IsActive());
  EXPECT_FALSE(handler->OnSetState("commondatadir", mDir.Path().c_str()));
  EXPECT_TRUE(handler->IsActive());
  // Activation starts the diagnostic tool once, with the report path inside the data directory.
  ASSERT_EQ(mState->started.size(), 1u);
  EXPECT_EQ(mState->started[0], mDir.File("dxdiag.xml"));
  EXPECT_EQ(handler->GetSessionLog().GetTimerMilliseconds("commondatadir"), 0);
  EXPECT_EQ(handler->GetSessionLog().GetState("commondatadir"), "");

  // Sent again, it moves the recorder and reloads the play time.
  TTempDir other;
  // The file holds the play time of earlier sessions as a little-endian number; 42 is picked up
  // when the directory is sent.
  WriteFile(other.File("time.dat"), LittleEndian(42));
  EXPECT_FALSE(handler->OnSetState("commondatadir", other.Path().c_str()));
  EXPECT_EQ(handler->GetSessionLog().GetPreviousPlayTime(), 42);
  EXPECT_EQ(handler->GetSessionLog().GetLogPath(), other.File("vantora.txt"));
  EXPECT_EQ(mState->started.size(), 2u);
}

TEST_F(VantoraHandlerTest, QueriesAnswerFalseAndReadsPassThrough)
{
  std::unique_ptr<TVantoraHandler> handler(MakeActive());
  handler->OnSetState("mute", "1");
  EXPECT_FALSE(handler->QueryRestartMode());
  EXPECT_FALSE(handler->QueryJumpToMenu());
  EXPECT_FALSE(handler->QueryMuteGame());
  EXPECT_FALSE(handler->QueryReserved());
  const char* value = "some value";
  // Comparing two const char pointers compares addresses, so the very pointer passed in must come
  // back, not an equal text.
  EXPECT_EQ(handler->OnGetState("mute", value), value);
  TGameStateHandler* base = handler.get();
  EXPECT_EQ(base->OnGetState("x", value), value);
}

TEST_F(VantoraHandlerTest, WholeSessionWithoutDataDirectoryWritesNoFile)
{
  {
    // The inner scope ends the session before the folder is checked, so the writes due at
    // destruction are covered as well.
    std::unique_ptr<TVantoraHandler> handler(Make());
    handler->OnSetState("begin-session", "SessionData");
    handler->OnSetState("add-value", "1");
    handler->OnSetState("end-session", "");
    handler->OnSetState("begin-status", "S");
    handler->OnSetState("end-status", "");
    handler->OnSetState("begin-elapsed(1)", "P");
    handler->OnSetState("end-elapsed", "");
    mState->now += 120000;
    handler->OnSetState("x", "1");
    // Two minutes have passed and the mark was one, yet the block is still held: without a data
    // directory due blocks are neither written nor dropped.
    EXPECT_EQ(handler->GetElapsedBlockCount(), 1u);
  }
  EXPECT_TRUE(std::filesystem::is_empty(mDir.Path()));
  EXPECT_TRUE(mState->started.empty());
}

TEST_F(VantoraHandlerTest, EmptyDataDirectoryLeavesTheRecorderInactive)
{
  std::unique_ptr<TVantoraHandler> handler(Make());
  // An empty path counts as no directory: nothing is activated and no tool is started, and a real
  // path sent later still works.
  EXPECT_FALSE(handler->OnSetState("commondatadir", ""));
  EXPECT_FALSE(handler->IsActive());
  EXPECT_FALSE(handler->GetSessionLog().HasDataDirectory());
  EXPECT_TRUE(mState->started.empty());
  EXPECT_FALSE(handler->OnSetState("commondatadir", mDir.Path().c_str()));
  EXPECT_TRUE(handler->IsActive());
}

TEST_F(VantoraHandlerTest, ElapsedBlockIsWrittenWhenPlayTimeReachesItsMark)
{
  // With 14 minutes already played, the 15-minute mark is due exactly 60000 ms after the handler
  // starts at 1000.
  WriteFile(mDir.File("time.dat"), LittleEndian(14 * 60000));
  mState->now = 1000;
  TVantoraHandler* handler = MakeActive();
  handler->OnSetState("level", "2");
  EXPECT_TRUE(handler->OnSetState("begin-elapsed(15)", "Progress-15"));
  EXPECT_TRUE(handler->OnSetState("add-state", "level"));
  EXPECT_TRUE(handler->OnSetState("end-elapsed", ""));
  EXPECT_EQ(handler->GetElapsedBlockCount(), 1u);

  mState->now = 1000 + 59999;
  // Queries also look for due blocks. One millisecond before the mark this one must write nothing.
  EXPECT_FALSE(handler->QueryMuteGame());
  EXPECT_TRUE(Lines().empty());
  // Changed after the block was closed. The line below ends in 3, not 2, because a state is read
  // when the block is written.
  handler->OnSetState("level", "3");

  mState->now = 1000 + 60000;
  EXPECT_FALSE(handler->QueryRestartMode());
  EXPECT_EQ(Lines(), std::vector<std::string>{"Progress-15," + FakeStamp(15 * 60000) + ",3"});
  EXPECT_EQ(handler->GetElapsedBlockCount(), 0u);
  delete handler;
  EXPECT_EQ(ReadPlayTime(mDir.File("time.dat")), 15 * 60000);
}

TEST_F(VantoraHandlerTest, SeveralDueBlocksAreWrittenInOrderOfTheirMarks)
{
  WriteFile(mDir.File("time.dat"), LittleEndian(10 * 60000));
  mState->now = 0;
  std::unique_ptr<TVantoraHandler> handler(MakeActive());
  for (const char* mark : {"begin-elapsed(30)", "begin-elapsed(12)", "begin-elapsed(11)",
                           "begin-elapsed(-1)", "begin-elapsed(99999999999)"}) {
    // "begin-elapsed" has 13 characters, so mark + 13 points at the bracketed number and the block
    // for 11 is named "(11)".
    handler->OnSetState(mark, mark + 13);
    handler->OnSetState("end-elapsed", "");
  }
  // Unlike a zero mark, -1 and the oversized number are accepted and held.
  EXPECT_EQ(handler->GetElapsedBlockCount(), 5u);
  // Ten saved minutes plus two minutes and 5 ms reach the marks 11 and 12 but not 30. They were
  // sent as 30, 12, 11, so the order of the lines comes from the marks.
  mState->now = 2 * 60000 + 5;
  handler->OnGetState("x", "");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 5), "(11),");
  EXPECT_EQ(lines[1].substr(0, 5), "(12),");
  // Negative and oversized marks are never reached and are dropped at the end.
  EXPECT_EQ(handler->GetElapsedBlockCount(), 3u);
}

TEST_F(VantoraHandlerTest, MarksAlreadyPassedInEarlierSessionsAreSkipped)
{
  // Saved play time equal to the mark already counts as passed. The block's keys are still
  // swallowed up to its end, so the "level" of 9 is lost and only the later 4 is stored.
  WriteFile(mDir.File("time.dat"), LittleEndian(15 * 60000));
  std::unique_ptr<TVantoraHandler> handler(MakeActive());
  for (TStep step : std::vector<TStep>{{"begin-elapsed(15)", "Progress-15", true},
                                       {"add-value", "1", true},
                                       {"level", "9", true},
                                       {"end-elapsed", "", true},
                                       {"level", "4", false}})
    EXPECT_EQ(handler->OnSetState(step.key, step.value), step.consumed) << step.key;
  EXPECT_EQ(handler->GetElapsedBlockCount(), 0u);
  EXPECT_EQ(handler->GetSessionLog().GetState("level"), "4");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(VantoraHandlerTest, ExistingElapsedBlockKeepsItsValuesAndTakesTheNewName)
{
  std::unique_ptr<TVantoraHandler> handler(MakeActive());
  handler->OnSetState("begin-elapsed(1)", "A");
  handler->OnSetState("add-value", "1");
  handler->OnSetState("end-elapsed", "");
  // The mark identifies the block: a second begin with the same minute reopens the first, adds to
  // its values and replaces its name.
  handler->OnSetState("begin-elapsed(1)", "B");
  handler->OnSetState("add-value", "2");
  handler->OnSetState("end-elapsed", "");
  mState->now += 60000;
  handler->QueryJumpToMenu();
  EXPECT_EQ(Lines(), std::vector<std::string>{"B," + FakeStamp(60000) + ",1,2"});
}

TEST_F(VantoraHandlerTest, OpenElapsedBlockThatFallsDueIsWrittenWhenClosed)
{
  // The mark is reached while the block is still being filled: it must keep
  // its later values and never be freed under the parser.
  WriteFile(mDir.File("time.dat"), LittleEndian(60000 - 10));
  mState->now = 0;
  std::unique_ptr<TVantoraHandler> handler(MakeActive());
  handler->OnSetState("begin-elapsed(1)", "Progress-1");
  handler->OnSetState("add-value", "a");
  mState->now = 20;
  handler->OnSetState("add-value", "b");
  EXPECT_TRUE(Lines().empty());
  handler->OnSetState("end-elapsed", "");
  handler->OnGetState("x", "");
  EXPECT_EQ(Lines(),
            std::vector<std::string>{"Progress-1," + FakeStamp(60010) + ",\"a\",\"b\""});
}

TEST_F(VantoraHandlerTest, EndOfSessionWritesDueBlocksSessionLineThenReport)
{
  // 59900 saved plus 250 played gives 60150. The mark is passed at clock 100, but no call reaches
  // the handler between then and the deletion, so the block is left to the end of the session.
  WriteFile(mDir.File("time.dat"), LittleEndian(60000 - 100));
  mState->now = 0;
  TVantoraHandler* handler = MakeActive();
  handler->OnSetState("begin-session", "SessionData");
  handler->OnSetState("add-timer", "play");
  handler->OnSetState("end-session", "");
  handler->OnSetState("play", "1");
  handler->OnSetState("begin-elapsed(1)", "Progress-1");
  handler->OnSetState("add-value", "x");
  // Left open: the end of the session still writes it when due.
  mState->now = 250;
  delete handler;
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Progress-1," + FakeStamp(60150) + ",\"x\"");
  EXPECT_EQ(lines[1], "SessionData," + FakeStamp(60150) + ",250");
  EXPECT_EQ(lines[2], "DxDiagNames," + FakeStamp(60150));
  EXPECT_EQ(lines[3], "DxDiag," + FakeStamp(60150));
  EXPECT_EQ(ReadPlayTime(mDir.File("time.dat")), 60150);
}

TEST_F(VantoraHandlerTest, SessionWithoutBeginSessionWritesAnEmptyLine)
{
  // Ending a session that never named itself still writes a session line, with nothing before the
  // first comma.
  delete MakeActive();
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "," + FakeStamp(0));
}

TEST_F(VantoraHandlerTest, StatusBlockLeftOpenIsDroppedAtTheEnd)
{
  TVantoraHandler* handler = MakeActive();
  // An open status block is lost when the session ends, whereas an open elapsed block that is due
  // is written. What remains is the unnamed session line.
  handler->OnSetState("begin-status", "Open");
  handler->OnSetState("add-value", "1");
  delete handler;
  EXPECT_EQ(LinesBeforeReport(), std::vector<std::string>{"," + FakeStamp(0)});
}

TEST_F(VantoraHandlerTest, LiveHandlerRecordFollowsEveryHandler)
{
  // The record is static and outlives each test, so a handler left behind by an earlier test would
  // show up here.
  ASSERT_EQ(TVantoraHandler::GetLiveHandler(), nullptr);
  TTempDir firstDir, secondDir;
  // Raw pointers, because DeleteLiveHandlers deletes what is on record and a smart pointer would
  // delete it again.
  TVantoraHandler* first = Make();
  first->OnSetState("commondatadir", firstDir.Path().c_str());
  TVantoraHandler* second = Make();
  second->OnSetState("commondatadir", secondDir.Path().c_str());
  second->OnSetState("begin-session", "Second");
  second->OnSetState("end-session", "");
  EXPECT_EQ(TVantoraHandler::GetLiveHandler(), second);

  // Destroying the older handler leaves the newer one on record.
  delete first;
  EXPECT_EQ(TVantoraHandler::GetLiveHandler(), second);
  EXPECT_EQ(ReadLines(firstDir.File("vantora.txt")).size(), 3u);

  TVantoraHandler::DeleteLiveHandlers();
  EXPECT_EQ(TVantoraHandler::GetLiveHandler(), nullptr);
  std::vector<std::string> lines = ReadLines(secondDir.File("vantora.txt"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Second," + FakeStamp(0));

  // The other way round the older one is still found and flushed.
  TVantoraHandler* older = Make();
  TVantoraHandler* newer = Make();
  delete newer;
  EXPECT_EQ(TVantoraHandler::GetLiveHandler(), older);
  TVantoraHandler::DeleteLiveHandlers();
  EXPECT_EQ(TVantoraHandler::GetLiveHandler(), nullptr);
  // With no handler left on record the call must simply return.
  TVantoraHandler::DeleteLiveHandlers();
}
