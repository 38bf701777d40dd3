#ifndef VANTORA_OSLAYER_H
#define VANTORA_OSLAYER_H

#include <cstdint>
#include <string>

// Local calendar time as the log's time stamp shows it (month 1-12).
struct TLocalTime
{
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
};

// The few system services the recorder uses. The module stands alone, so it
// keeps this small layer of its own; tests put a fake clock, a fake local time
// and a recording tool starter behind it.
class TOsLayer
{
public:
  virtual ~TOsLayer() {}

  // Milliseconds of a monotonic clock, truncated to 32 bits (wraps).
  virtual uint32_t Milliseconds() = 0;

  virtual TLocalTime LocalTime() = 0;

  // Starts the diagnostics tool in the background so that it writes its
  // report to reportPath (UTF-8); does not wait and reports nothing.
  virtual void StartDiagnostics(const std::string& reportPath) = 0;
};

#endif
