/*
 * Reads the monotonic clock as whole milliseconds: 2 s and 345678901 ns give 2345.
 */
#include "sys/timesource.h"

#include <time.h>

namespace sys {

uint64_t TSteadyTimeSource::Milliseconds()
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

}  // namespace sys
