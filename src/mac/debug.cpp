#include "mac/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "mac/identity.h"
#include "sys/syslog.h"

void WriteDbg(const char* format, ...)
{
  if (!format) return;
  va_list args;
  va_start(args, format);
  char* text = nullptr;
  int n = vasprintf(&text, format, args);
  va_end(args);
  if (n < 0 || !text) return;
  sys::WriteErrorLine(text);
  free(text);
}

str hbGetComputerId()
{
  // A machine without a readable address gets the id of the all-zero fingerprint.
  long long fingerprint = 0;
  GetHardwareFingerprint(fingerprint);
  return hbComputerIdOf(static_cast<uint64_t>(fingerprint));
}

unsigned long hbGetTotalAllocated()
{
  return 0;
}

unsigned long hbGetMaxAllocated()
{
  return 0;
}
