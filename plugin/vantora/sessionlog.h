#ifndef VANTORA_SESSIONLOG_H
#define VANTORA_SESSIONLOG_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TOsLayer;

// Record name of the recorder's own error lines.
extern const char* const kErrorRecordName;

// The recorder's memory and output: last state values, timers, play time over
// all sessions ("time.dat") and the append-only log ("vantora.txt").
class TSessionLog
{
public:
  explicit TSessionLog(TOsLayer& os);
  // Appends the hardware report first.
  ~TSessionLog();

  TSessionLog(const TSessionLog&) = delete;
  TSessionLog& operator=(const TSessionLog&) = delete;

  // The exact text "0" stops a timer, any other value starts it.
  void UpdateTimer(const std::string& key, const std::string& value);
  void SetState(const std::string& key, const std::string& value);
  // A state never set is entered with an empty value.
  const std::string& GetState(const std::string& key);
  // Accumulated milliseconds, the running interval included; a timer never
  // used is entered stopped at 0.
  int64_t GetTimerMilliseconds(const std::string& key);

  // Takes the data directory, removes a stale report and starts the tool.
  void SetDataDirectory(const std::string& utf8Directory);
  bool HasDataDirectory() const { return !mDataDirectory.empty(); }
  const std::wstring& GetDataDirectory() const { return mDataDirectory; }
  const std::string& GetLogPath() const { return mLogPath; }

  void LoadPlayTime();
  void SavePlayTime();
  int32_t GetPreviousPlayTime() const { return mPreviousPlayTime; }
  // Previous sessions plus the time since this log was made, in 64 bits.
  int64_t GetTotalPlayTime();

  void WriteLine(const std::string& name, const std::vector<std::string>& values);
  void WriteError(const std::string& message);
  std::string GetTimeStamp();

  void WriteDxDiagReport();

  // A field as the log writes it: quoted, inner quotes doubled, unless it
  // begins with a digit and holds nothing that could split the record.
  static std::string FormatValue(const std::string& value);
  // Record names stand unquoted unless they would split the record.
  static std::string FormatName(const std::string& name);
  // Milliseconds as "%d", held to the range of the 32-bit fields.
  static std::string FormatMilliseconds(int64_t milliseconds);

private:
  struct TTimer
  {
    int64_t accumulated;  // milliseconds of finished intervals
    uint64_t start;       // session tick of the running interval
    bool running;
  };

  // Milliseconds since construction, extended past the 32-bit clock's wrap.
  uint64_t Ticks();
  std::string DataPath(const wchar_t* fileName) const;

  TOsLayer& mOs;
  std::map<std::string, std::string> mStates;
  std::map<std::string, TTimer> mTimers;
  uint32_t mLastTick;
  uint64_t mTicks;
  int32_t mPreviousPlayTime;
  std::wstring mDataDirectory;
  std::string mLogPath;
};

#endif
