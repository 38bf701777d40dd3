/*
 * Gives the hiscore tests a throwaway working folder and a second way to build and read score
 * files, apart from the code under test. SealFile enciphers a document and appends a check;
 * OpenFile tests that check and undoes the rest, both by way of Encipher and Decipher. The fixture
 * changes the current folder, the folders of TFile and the TConfig entries, all of them
 * process-wide, so TearDown has to undo each before another test runs.
 */
#ifndef QUILLON_TESTS_MAC_HISCORETESTUTIL_H
#define QUILLON_TESTS_MAC_HISCORETESTUTIL_H

// A scratch working folder with a user folder for the hiscore tests, the game's identity
// in the configuration, and helpers that read and write hiscore files on their own.

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/base/encrypt.h"
#include "core/io/file.h"

namespace hstest {

namespace fs = std::filesystem;

// SetUp stores this same constant as the configured key, so the helpers and the configuration
// cannot drift apart.
const char kKey[] = "Gastrova1234";

// A file that cannot be opened gives an empty string, which OpenFile turns into an empty document.
inline std::string Slurp(const fs::path& p)
{
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const fs::path& p, const std::string& bytes)
{
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Encipher(const std::string& plain)
{
  TEncrypt cipher(kKey);
  // Called without a buffer, the cipher only reports the size it needs; the second call fills a
  // buffer of that size.
  int need = cipher.EncryptBinary(plain.data(), unsigned(plain.size()), nullptr, 0, false);
  std::string out(size_t(need), '\0');
  cipher.EncryptBinary(plain.data(), unsigned(plain.size()), &out[0], unsigned(need), false);
  return out;
}

inline std::string Decipher(const std::string& sealed)
{
  TEncrypt cipher(kKey);
  int need = cipher.DecryptBinary(sealed.data(), unsigned(sealed.size()), nullptr, 0, false);
  if (need <= 0) return "";
  std::string out(size_t(need), '\0');
  cipher.DecryptBinary(sealed.data(), unsigned(sealed.size()), &out[0], unsigned(need), false);
  // The buffer may be larger than the plain text, so it is cut to the length the cipher reports
  // for its last call.
  out.resize(cipher.GetLastSize());
  return out;
}

// The file layout: the document and its zero byte enciphered, then the enciphered check.
inline std::string SealFile(const std::string& document)
{
  std::string body = Encipher(document + std::string(1, '\0'));
  std::string check(4, '\0');
  for (size_t i = 0; i < body.size(); ++i) check[i % 4] ^= body[i];
  return body + Encipher(check);
}

// The document of a file, "" when its check does not hold.
inline std::string OpenFile(const std::string& file)
{
  // The last 8 bytes are the enciphered four-byte check, so a file this short has no body.
  if (file.size() <= 8) return "";
  std::string body = file.substr(0, file.size() - 8);
  std::string check(4, '\0');
  for (size_t i = 0; i < body.size(); ++i) check[i % 4] ^= body[i];
  if (Decipher(file.substr(file.size() - 8)).substr(0, 4) != check) return "";
  std::string text = Decipher(body);
  return text.substr(0, text.find('\0'));
}

class HiscoreFolderTest : public testing::Test
{
protected:
  void SetUp() override
  {
    // Taken before anything can fail, because TearDown goes back here even after a failed
    // assertion in SetUp.
    mOld = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "quillon-hiscore-XXXXXX").string();
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    mRoot = pattern;
    fs::current_path(mRoot);
    fs::create_directory(mRoot / "assets");
    fs::create_directory(mRoot / "user");
    TFile::ShutDownFileSystem();
    TFile::SetFolders((mRoot / "user").string().c_str(), "", "");
    TConfig::Set("encryptionkey", kKey);
    TConfig::Set("hbgamehandle", "gastrova");
    TConfig::Set("version", "1.2");
  }

  void TearDown() override
  {
    TFile::ShutDownFileSystem();
    TFile::SetFolders("", "", "");
    TConfig::Clear();
    // Leaves the scratch folder before deleting it; the error code keeps a failed removal from
    // throwing.
    fs::current_path(mOld);
    std::error_code ec;
    fs::remove_all(mRoot, ec);
  }

  fs::path File() const { return mRoot / "user" / "hiscore.dat"; }
  std::string Document() const { return OpenFile(Slurp(File())); }

  fs::path mOld;
  fs::path mRoot;
};

}  // namespace hstest

#endif
