// The game's configuration fuzzers: one resource manager for the whole run, and each input
// registered under the path of the file it stands for, then re-read through the manager.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/io/file.h"
#include "foundation/resourcemanager.h"

inline TResourceManager* FuzzResources()
{
  static TResourceManager* resources = TResourceManager::Create();
  return resources;
}

// The input as the file of that path; the bytes stay the caller's.
inline void FuzzFile(const char* path, const uint8_t* data, size_t size)
{
  static const uint8_t kEmpty = 0;
  TFile::AddMemoryFile(path, const_cast<uint8_t*>(size ? data : &kEmpty), static_cast<unsigned>(size));
}

// Takes the input away again before libFuzzer frees it.
inline void ForgetFuzzFile(const char* path)
{
  TFile::AddMemoryFile(path, nullptr, 0);
}
