/*
 * Keeps a session's timers, states and play time, and appends comma-separated records to a log
 * file. Durations rest on Ticks, which widens the system layer's 32-bit clock into a 64-bit count;
 * timers store its readings, and total play time adds it to the figure loaded from earlier
 * sessions. WriteLine builds each record, and both errors and the hardware report go through it.
 * SetDataDirectory has to come before LoadPlayTime, SavePlayTime and any record meant to be kept,
 * because it sets their paths. The destructor adds the hardware report.
 */
#include "sessionlog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "oslayer.h"
#include "textconvert.h"

const char* const kErrorRecordName = "TVantoraHandlerError";

namespace {

// Play time is stored and printed as a signed 32-bit number, so it stops at this limit, a little
// under 25 days.
const int32_t kMaxMilliseconds = 0x7FFFFFFF;

// Reads at most size bytes; returns the count read, -1 on a read error.
ssize_t ReadUpTo(int fd, unsigned char* buffer, size_t size)
{
  size_t done = 0;
  while (done < size) {
    ssize_t n = read(fd, buffer + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    // End of file is no error; the caller sees a short count.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool WriteAll(int fd, const char* data, size_t size)
{
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Writes a temporary file beside the target, syncs it and renames it over the
// target, so a crash leaves either the old or the new content, never a torn one.
bool ReplaceFile(const std::string& path, const char* data, size_t size)
{
  // The temporary file sits in the target's folder because rename cannot cross file systems. The
  // process id keeps two processes from writing to the same one.
  std::string temp = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    unlink(temp.c_str());  // left by a crashed process of the same id
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  }
  if (fd < 0) return false;
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".")
                       : slash == 0                ? std::string("/")
                                                   : path.substr(0, slash);
  // Syncing the folder makes the rename itself durable. A failure here is ignored, as the new
  // content is already in place.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

bool NeedsQuotes(const std::string& text)
{
  return text.find_first_of(",\"\r\n") != std::string::npos;
}

std::string Quote(const std::string& text)
{
  std::string out = "\"";
  for (char c : text) {
    // A quote inside the text is doubled, so a"b becomes "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

// Session time counts from this first clock reading. The system layer must outlive the log, since
// the destructor still takes a time stamp from it.
TSessionLog::TSessionLog(TOsLayer& os)
  : mOs(os), mLastTick(os.Milliseconds()), mTicks(0), mPreviousPlayTime(0)
{
}

TSessionLog::~TSessionLog()
{
  WriteDxDiagReport();
}

uint64_t TSessionLog::Ticks()
{
  uint32_t now = mOs.Milliseconds();
  // Unsigned subtraction carries across the clock's wrap: from 4294967290 to 10 is 16
  // milliseconds. This holds as long as calls are less than one full wrap, about 49 days, apart.
  mTicks += static_cast<uint32_t>(now - mLastTick);
  mLastTick = now;
  return mTicks;
}

void TSessionLog::UpdateTimer(const std::string& key, const std::string& value)
{
  TTimer& timer = mTimers[key];
  // "0" stops the timer and any other value starts it. Repeating either changes nothing, so a
  // second start does not lose the time already running.
  if (value == "0") {
    if (timer.running) {
      timer.accumulated += static_cast<int64_t>(Ticks() - timer.start);
      timer.running = false;
    }
  } else if (!timer.running) {
    timer.start = Ticks();
    timer.running = true;
  }
}

void TSessionLog::SetState(const std::string& key, const std::string& value)
{
  mStates[key] = value;
}

const std::string& TSessionLog::GetState(const std::string& key)
{
  // An unknown key is added with an empty value, so there is a string for the reference to point
  // to.
  return mStates[key];
}

int64_t TSessionLog::GetTimerMilliseconds(const std::string& key)
{
  TTimer& timer = mTimers[key];
  int64_t total = timer.accumulated;
  // The running stretch is added without stopping the timer: 500 accumulated, started at 2000 and
  // read at 2300 gives 800.
  if (timer.running) total += static_cast<int64_t>(Ticks() - timer.start);
  return total;
}

std::string TSessionLog::DataPath(const wchar_t* fileName) const
{
  return WideToUtf8((mDataDirectory + fileName).c_str());
}

void TSessionLog::SetDataDirectory(const std::string& utf8Directory)
{
  mDataDirectory = Utf8ToWide(utf8Directory.c_str());
  mLogPath = DataPath(L"/vantora.txt");
  // The tool writes a new report; an old one must never pass for it.
  std::string report = DataPath(L"/dxdiag.xml");
  unlink(report.c_str());
  mOs.StartDiagnostics(report);
}

void TSessionLog::LoadPlayTime()
{
  std::string path = DataPath(L"/time.dat");
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file is normal for a first session and logs no error.
  if (fd < 0) return;
  // One byte more than the format needs, so that a file that is too long reads as 5 and is
  // rejected.
  unsigned char bytes[5];
  ssize_t count = ReadUpTo(fd, bytes, sizeof bytes);
  close(fd);
  if (count == 4) {
    // Lowest byte first, matching SavePlayTime: 10 27 00 00 in hex is 0x2710, or 10000
    // milliseconds.
    uint32_t raw = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                   static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    if (raw <= static_cast<uint32_t>(kMaxMilliseconds)) {
      mPreviousPlayTime = static_cast<int32_t>(raw);
      return;
    }
  }
  // Reset before the error is written, because that record's time stamp includes the total play
  // time.
  mPreviousPlayTime = 0;
  WriteError("Incorrect play time in: time.dat");
}

int64_t TSessionLog::GetTotalPlayTime()
{
  return static_cast<int64_t>(mPreviousPlayTime) + static_cast<int64_t>(Ticks());
}

void TSessionLog::SavePlayTime()
{
  if (!HasDataDirectory()) return;
  int64_t total = GetTotalPlayTime();
  // Clamped to the range LoadPlayTime accepts, so a very long total stays at the limit instead of
  // being rejected next time.
  uint32_t stored = static_cast<uint32_t>(total > kMaxMilliseconds ? kMaxMilliseconds
                                          : total < 0             ? 0
                                                                  : total);
  char bytes[4] = {static_cast<char>(stored & 0xFF), static_cast<char>((stored >> 8) & 0xFF),
                   static_cast<char>((stored >> 16) & 0xFF),
                   static_cast<char>((stored >> 24) & 0xFF)};
  ReplaceFile(DataPath(L"/time.dat"), bytes, sizeof bytes);
}

std::string TSessionLog::GetTimeStamp()
{
  TLocalTime now = mOs.LocalTime();
  char buffer[999];
  // Fills three columns: date, time and total play time in milliseconds. Its commas are
  // separators, so WriteLine adds the stamp without quoting.
  snprintf(buffer, sizeof buffer, "%02d.%02d.%04d,%02d:%02d:%02d,%s", now.day, now.month,
           now.year, now.hour, now.minute, now.second,
           FormatMilliseconds(GetTotalPlayTime()).c_str());
  return buffer;
}

void TSessionLog::WriteLine(const std::string& name, const std::vector<std::string>& values)
{
  std::string line = FormatName(name);
  line += ',';
  line += GetTimeStamp();
  for (const std::string& value : values) {
    line += ',';
    line += FormatValue(value);
  }
  line += '\n';
  // Until a data directory is set, records are dropped.
  if (mLogPath.empty()) return;
  // O_APPEND places each write at the current end of the file, and the line is complete before it
  // is written.
  int fd = open(mLogPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  WriteAll(fd, line.data(), line.size());
  close(fd);
}

void TSessionLog::WriteError(const std::string& message)
{
  WriteLine(kErrorRecordName, std::vector<std::string>(1, message));
}

std::string TSessionLog::FormatValue(const std::string& value)
{
  // Only values that start with a digit may go bare: 42 stays 42, while -7, plain words and empty
  // text are quoted, as is 3,5 because of its comma.
  bool digitFirst = !value.empty() && value[0] >= '0' && value[0] <= '9';
  if (digitFirst && !NeedsQuotes(value)) return value;
  return Quote(value);
}

std::string TSessionLog::FormatName(const std::string& name)
{
  return NeedsQuotes(name) ? Quote(name) : name;
}

std::string TSessionLog::FormatMilliseconds(int64_t milliseconds)
{
  // Both limits are applied before the cast to int, which could not hold larger values. The lower
  // one is written as -max - 1 because negating 2147483648 would not fit in 32 bits.
  if (milliseconds > kMaxMilliseconds) milliseconds = kMaxMilliseconds;
  if (milliseconds < -kMaxMilliseconds - 1) milliseconds = -kMaxMilliseconds - 1;
  char buffer[16];
  snprintf(buffer, sizeof buffer, "%d", static_cast<int>(milliseconds));
  return buffer;
}
