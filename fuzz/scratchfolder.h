// A scratch folder for the session recorder fuzzers, made once per run.
#pragma once

#include <stdlib.h>

#include <string>

// Memory-backed when it can be: every session end syncs its play time. Aborts when no
// folder can be made at all.
inline std::string MakeScratchFolder()
{
  char shm[] = "/dev/shm/vantora-fuzz-XXXXXX";
  char tmp[] = "/tmp/vantora-fuzz-XXXXXX";
  const char* made = mkdtemp(shm);
  if (!made) made = mkdtemp(tmp);
  if (!made) abort();
  return made;
}
