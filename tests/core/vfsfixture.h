/*
 * Gives each test an empty temporary directory as its current directory, so the relative paths
 * handed to Put and Get land there. The file system state is static and outlives a test, so Reset
 * runs both before and after each one. Archive builds its bytes in memory; a test can store them
 * with Put or register them with Mem, then read through TFile with ReadAll.
 */
#ifndef QUILLON_TESTS_CORE_VFSFIXTURE_H
#define QUILLON_TESTS_CORE_VFSFIXTURE_H

// A scratch working folder with an assets folder, and a clean file system state.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/io/file.h"
#include "core/io/flatfile.h"

namespace fs = std::filesystem;

inline str S(const std::string& s)
{
  return str(s.c_str(), (unsigned)s.size());
}

class VfsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mOld = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "quillon-vfs-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    // mkdtemp replaces the X's in place, so it needs a writable, zero-terminated copy.
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    mRoot = buf.data();
    fs::current_path(mRoot);
    fs::create_directory("assets");
    Reset();
  }

  void TearDown() override
  {
    Reset();
    fs::current_path(mOld);
    std::error_code ec;
    // A test may have taken permissions away, which would stop the removal; the error code keeps a
    // failed cleanup from throwing.
    fs::permissions(mRoot, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(mRoot, ec);
  }

  static void Reset()
  {
    TFile::ShutDownFileSystem();
    TFile::mIgnoredFiles.clear();
    TFlatFile::mFlatFiles.clear();
    TFile::SetFolders("", "", "");
    TFile::SetVantora(false);
    TConfig::Set("activex", "");
  }

  // Writes a file below the scratch folder, making its folders.
  static void Put(const std::string& path, const std::string& bytes)
  {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }

  static std::string Get(const std::string& path)
  {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The whole content of a virtual file, or "<missing>".
  static std::string ReadAll(const char* name, eFileMode mode = kFileRead)
  {
    TFile f;
    if (!f.Open(name, mode)) return "<missing>";
    std::string out;
    // Deliberately small, so that longer files take repeated reads: 20 bytes need at least three.
    char buf[7];
    unsigned long got;
    while ((got = f.Read(buf, sizeof buf)) > 0) out.append(buf, got);
    return out;
  }

  static void U32(std::string& out, uint32_t v)
  {
    // Lowest byte first: 0x01020304 is appended as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xff);
  }

  struct TEntry
  {
    std::string name;
    std::string data;
  };

  // An archive of the given entries, data after the table.
  static std::string Archive(const std::vector<TEntry>& entries)
  {
    std::string table = "HBPK";
    U32(table, (uint32_t)entries.size());
    size_t tableSize = table.size();
    // Offsets count from the archive's start, so the table's full size must be known first. One
    // entry named "a" adds 10 bytes to the 8-byte header, and its data starts at 18.
    for (const TEntry& e : entries) tableSize += 1 + e.name.size() + 8;
    std::string data;
    for (const TEntry& e : entries)
    {
      // The length is a single byte, so names must stay within 255 bytes.
      table += char(e.name.size());
      table += e.name;
      U32(table, uint32_t(tableSize + data.size()));
      U32(table, uint32_t(e.data.size()));
      data += e.data;
    }
    return table + data;
  }

  // Registers bytes as a memory file; the fixture keeps them alive.
  void Mem(const char* name, const std::string& bytes)
  {
    // A list never moves its elements as it grows, so addresses registered earlier stay valid.
    // Empty content still gets one byte to point at, though its registered size is 0.
    mBlocks.push_back(bytes.empty() ? std::string(1, '\0') : bytes);
    TFile::AddMemoryFile(name, &mBlocks.back()[0], unsigned(bytes.size()));
  }

  fs::path mOld;
  std::string mRoot;
  std::list<std::string> mBlocks;
};

#endif
