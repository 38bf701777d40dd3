/*
 * Appends tab-separated lines to a file that stays open for the object's lifetime. Both factories
 * return null when there is no log, so callers must check before calling Write.
 */
#include "sys/statelog.h"

#include <cstdlib>

#include "sys/syslog.h"

namespace sys {

namespace {

// A null text becomes an empty field.
void AppendField(std::string* line, const char* text)
{
  for (const char* p = text ? text : ""; *p; ++p)
    *line += (*p == '\t' || *p == '\n' || *p == '\r') ? ' ' : *p;
}

}  // namespace

std::unique_ptr<TStateLog> TStateLog::FromEnvironment()
{
  const char* path = getenv("QUILLON_STATELOG");
  if (!path || !*path) return nullptr;
  return Open(path);
}

std::unique_ptr<TStateLog> TStateLog::Open(const std::string& path)
{
  // Append mode keeps the lines of earlier runs.
  FILE* file = fopen(path.c_str(), "a");
  if (!file)
  {
    WriteErrorLine(("The state log cannot be opened: " + path).c_str());
    return nullptr;
  }
  return std::unique_ptr<TStateLog>(new TStateLog(file));
}

TStateLog::~TStateLog()
{
  fclose(mFile);
}

void TStateLog::Write(const char* key, const char* value)
{
  std::string line;
  AppendField(&line, key);
  line += '\t';
  AppendField(&line, value);
  line += '\n';
  fwrite(line.data(), 1, line.size(), mFile);
  fflush(mFile);
}

}  // namespace sys
