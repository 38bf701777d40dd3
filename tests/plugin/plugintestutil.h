/*
 * Lets tests control the clock and date, work in folders of their own and check files byte by
 * byte. A test keeps a TFakeOsState, hands it to a TFakeOsLayer and moves the clock through it
 * while the log under test runs on that layer. Files are read and written in binary mode, so no
 * line end is translated, and SplitRecord reverses the log's quoting. The free functions are
 * inline because several test sources include this header.
 */
#ifndef VANTORA_TESTS_PLUGINTESTUTIL_H
#define VANTORA_TESTS_PLUGINTESTUTIL_H

// Helpers of the session-recorder tests: a fake system layer, a temporary
// data folder and small file readers.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "oslayer.h"

// What a test steers and observes of a fake layer; shared because the
// handler owns the layer itself.
struct TFakeOsState
{
  uint32_t now = 5000;
  // Year, month, day, hour, minute, second. It is written as 07.03.2008,14:05:09, which FakeStamp
  // and other expected lines spell out, so they must change with it.
  TLocalTime time = {2008, 3, 7, 14, 5, 9};
  std::vector<std::string> started;  // report paths handed to the tool
};

// Starting diagnostics only records the path and runs nothing, so a test that needs a report has
// to write it itself.
class TFakeOsLayer : public TOsLayer
{
public:
  explicit TFakeOsLayer(std::shared_ptr<TFakeOsState> state) : mState(std::move(state)) {}
  uint32_t Milliseconds() override { return mState->now; }
  TLocalTime LocalTime() override { return mState->time; }
  void StartDiagnostics(const std::string& reportPath) override
  {
    mState->started.push_back(reportPath);
  }

private:
  std::shared_ptr<TFakeOsState> mState;
};

// The fake layer's fixed time stamp before the play-time field.
inline std::string FakeStamp(int64_t playMilliseconds)
{
  return "07.03.2008,14:05:09," + std::to_string(playMilliseconds);
}

// Creates a uniquely named folder and removes it with all its content on destruction.
class TTempDir
{
public:
  explicit TTempDir(const std::string& suffix = std::string())
  {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vantora-test-XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer with a closing
    // zero. If it fails, mRoot stays empty and the destructor removes nothing.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data())) mRoot = buffer.data();
    mPath = mRoot;
    if (!suffix.empty()) {
      mPath += "/" + suffix;
      std::filesystem::create_directories(mPath);
    }
  }
  ~TTempDir()
  {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!mRoot.empty()) std::filesystem::remove_all(mRoot, ignored);
  }
  const std::string& Path() const { return mPath; }
  std::string File(const std::string& name) const { return mPath + "/" + name; }

private:
  std::string mRoot;
  // mRoot plus the optional suffix. Removal goes by mRoot so that the parent of the suffix folder
  // disappears too.
  std::string mPath;
};

// Tests existence only, so a folder counts as well.
inline bool FileExists(const std::string& path)
{
  return access(path.c_str(), F_OK) == 0;
}

// A missing file reads as "", just like an empty one.
inline std::string ReadFile(const std::string& path)
{
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

inline std::vector<std::string> ReadLines(const std::string& path)
{
  std::vector<std::string> lines;
  std::istringstream content(ReadFile(path));
  std::string line;
  while (std::getline(content, line)) lines.push_back(line);
  return lines;
}

// Creates missing parent folders and replaces earlier content; the stream closes on return, so the
// file can be read at once.
inline void WriteFile(const std::string& path, const std::string& content)
{
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

// Lowest byte first: 123000 is 0x0001E078 and becomes 78 E0 01 00.
inline std::string LittleEndian(uint32_t value)
{
  std::string bytes;
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Reverses LittleEndian. Returns -1 unless the file has exactly four bytes; the cast to unsigned
// char keeps bytes above 0x7F from being sign-extended.
inline int64_t ReadPlayTime(const std::string& path)
{
  std::string bytes = ReadFile(path);
  if (bytes.size() != 4) return -1;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return static_cast<int32_t>(value);
}

// Waits up to ten seconds for a file to appear.
inline bool WaitForFile(const std::string& path)
{
  for (int i = 0; i < 1000; ++i) {
    if (FileExists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Splits a log line into its fields, honouring quoted fields.
inline std::vector<std::string> SplitRecord(const std::string& line)
{
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      // A doubled quote inside a quoted field stands for one quote, and the second is skipped:
      // "say ""hi""" gives say "hi".
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') field += '"', ++i;
      else if (c == '"') quoted = false;
      else field += c;
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  // The last field has no comma after it, so even an empty line gives one field.
  fields.push_back(field);
  return fields;
}

#endif
