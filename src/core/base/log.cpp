/*
 * Formats a message into a heap buffer of fitting size, writes it and frees it; a null format or
 * failed formatting writes nothing.
 */
#include "core/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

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
