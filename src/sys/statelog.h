#ifndef QUILLON_SYS_STATELOG_H
#define QUILLON_SYS_STATELOG_H

#include <cstdio>
#include <memory>
#include <string>

namespace sys {

// A test hook: every command of the game-state channel appended to the file named by the
// environment variable QUILLON_STATELOG, one "key<TAB>value" line each, flushed at once
// so a test reads them even after a crash. Tabs and line ends inside a key or value are
// written as blanks, so each command stays one line.
class TStateLog
{
public:
  // Null when the variable is not set; a file that cannot be opened is logged.
  static std::unique_ptr<TStateLog> FromEnvironment();
  static std::unique_ptr<TStateLog> Open(const std::string& path);
  ~TStateLog();

  void Write(const char* key, const char* value);

private:
  explicit TStateLog(FILE* file) : mFile(file) {}
  TStateLog(const TStateLog&) = delete;
  TStateLog& operator=(const TStateLog&) = delete;

  FILE* mFile;
};

}  // namespace sys

#endif
