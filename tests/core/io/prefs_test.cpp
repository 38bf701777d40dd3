/*
 * Checks the preferences store by running TPrefs against a real folder and comparing both its
 * answers and the raw bytes of prefs.dat. The helpers build and take apart the chunk format on
 * their own, so an error shared by the store's reader and writer still shows. Most tests save
 * through one TPrefs and load through a second, because only a fresh store proves what reached the
 * disk. TFile and TConfig hold static state, so the folder, the key and install.txt must be in
 * place before a TPrefs is constructed.
 */
#include "core/io/prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/base/config.h"
#include "core/base/encrypt.h"
#include "core/io/file.h"
#include "core/io/xmlnode.h"

namespace {

namespace fs = std::filesystem;

// Shared by the helpers and, through SetUp, by the store, so that each side can decipher what the
// other wrote.
const char kKey[] = "Gastrova1234";

// A file that cannot be opened gives an empty string, so comparisons fail instead of throwing.
std::string Slurp(const fs::path& p)
{
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const fs::path& p, const std::string& bytes)
{
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct TChunk
{
  std::string tag;
  std::string data;  // deciphered, except for USER
};

// Reads four bytes, lowest first: 01 02 00 00 gives 513. The caller must make sure that at + 4
// lies within the string. Going through unsigned char keeps bytes above 127 from being
// sign-extended.
uint32_t LE32(const std::string& s, size_t at)
{
  const unsigned char* u = reinterpret_cast<const unsigned char*>(s.data() + at);
  return u[0] | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

// The reverse of LE32: 513 becomes 01 02 00 00.
std::string LE32Bytes(uint32_t v)
{
  std::string s;
  for (int i = 0; i < 4; ++i)
    s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// An independent reader of the chunk layout.
std::vector<TChunk> Chunks(const std::string& file)
{
  TEncrypt cipher(kKey);
  std::vector<TChunk> out;
  size_t pos = 0;
  // A chunk header is eight bytes, a four-letter tag and the length of the stored body.
  while (pos + 8 <= file.size())
  {
    TChunk c;
    c.tag = file.substr(pos, 4);
    uint32_t n = LE32(file, pos + 4);
    // substr stops at the end of the file if the length is too large, but pos still moves by the
    // full length, so the check after the loop notices.
    std::string body = file.substr(pos + 8, n);
    pos += 8 + n;
    if (c.tag == "USER")
    {
      c.data = body;
    }
    else
    {
      std::vector<char> plain(body.size());
      EXPECT_EQ(cipher.DecryptBinary(body.data(), body.size(), plain.data(), plain.size(), false), 0);
      // The plain text is shorter than the enciphered body because of the padding; GetLastSize
      // gives the length without it.
      c.data.assign(plain.data(), cipher.GetLastSize());
    }
    out.push_back(c);
  }
  // Equal only if the chunks fill the file exactly. A leftover of fewer than eight bytes leaves
  // pos short of the end.
  EXPECT_EQ(pos, file.size());
  return out;
}

// Enciphers in two passes: the first call has no output buffer and returns the size needed, the
// second fills a buffer of that size. The final false selects raw bytes; Legacy passes true to get
// text that fits an XML attribute.
std::string Sealed(const std::string& plain)
{
  TEncrypt cipher(kKey);
  int need = cipher.EncryptBinary(plain.data(), plain.size(), nullptr, 0, false);
  std::string out(need, '\0');
  cipher.EncryptBinary(plain.data(), plain.size(), &out[0], need, false);
  return out;
}

// The length counts the body as stored, that is, after enciphering.
std::string Chunk(const char* tag, const std::string& body)
{
  return std::string(tag, 4) + LE32Bytes(static_cast<uint32_t>(body.size())) + body;
}

// The plain form is a two-byte key length that includes the terminating zero, then key and value,
// each with its zero. For "kept" and "yes" that is 05 00, "kept\0", "yes\0": 11 bytes before
// enciphering.
std::string Pair(const std::string& key, const std::string& value)
{
  std::string plain;
  plain.push_back(static_cast<char>((key.size() + 1) & 0xFF));
  plain.push_back(static_cast<char>((key.size() + 1) >> 8));
  plain += key;
  plain.push_back('\0');
  plain += value;
  plain.push_back('\0');
  return Chunk("KVPR", Sealed(plain));
}

// The index is stored unenciphered, low byte first: 1025 becomes 01 04. Slot 0 holds the global
// values, which TPrefs addresses as player -1, so player n is stored as n + 1.
std::string User(unsigned index)
{
  return Chunk("USER", std::string{static_cast<char>(index & 0xFF), static_cast<char>(index >> 8)});
}

// The zero is added as a one-character string because appending the literal "\0" would add
// nothing.
std::string Ikey(const std::string& name)
{
  return Chunk("IKEY", Sealed(name + std::string(1, '\0')));
}

// Gives each test an empty folder of its own as the user folder, and resets the static file system
// and config state on both sides of the test.
class PrefsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mDir = fs::temp_directory_path() / ("prefs_test_" + std::to_string(std::random_device()()));
    fs::create_directories(mDir);
    TFile::ShutDownFileSystem();
    TFile::SetFolders(mDir.string().c_str(), "", "");
    TConfig::Clear();
    TConfig::Set("encryptionkey", kKey);
  }
  void TearDown() override
  {
    // Install registers a pointer into mInstall, so the registration has to go before the fixture
    // and its string are destroyed.
    TFile::ShutDownFileSystem();
    TFile::SetFolders("", "", "");
    TConfig::Clear();
    fs::remove_all(mDir);
  }

  // install.txt as the assets would hold it; null text removes it.
  void Install(const char* text)
  {
    mInstall = text ? text : "";
    // Empty text and null text differ: "" registers a block of size 0, so install.txt exists but
    // is empty, while a null pointer removes the file.
    TFile::AddMemoryFile("install.txt", text ? &mInstall[0] : nullptr,
                         static_cast<unsigned>(mInstall.size()));
  }

  fs::path File() const { return mDir / "prefs.dat"; }
  // The n-th kept copy of a damaged file.
  fs::path Bad(int n = 0) const
  {
    return mDir / ("prefs.dat.bad" + (n > 0 ? "." + std::to_string(n) : std::string()));
  }

  fs::path mDir;
  // Holds the bytes behind the registered install.txt, so change it only through Install, which
  // registers the new address and size.
  std::string mInstall = std::string(64, '\0');
};

}  // namespace

TEST_F(PrefsTest, SeveralPlayersWrittenAndReadBack)
{
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
    // Player -1 is the global slot. The last argument asks for a save, and one save writes the
    // values set before it too.
    prefs.SetStr("music", "0.8", -1, false);
    prefs.SetStr("name", "Ann", 0, false);
    prefs.SetStr("name", "Bo", 1, false);
    prefs.SetStr("name", "Cy", 2, false);
    prefs.SetInt("money", -12, 1, false);
    prefs.SetStr("level", "diner 3", 2, true);
  }
  EXPECT_TRUE(fs::exists(File()));
  // Saving goes through a temporary file, which must be gone once the save is done.
  EXPECT_FALSE(fs::exists(mDir / "prefs.dat.tmp"));

  TPrefs prefs(true);
  EXPECT_EQ(prefs.GetNumUsers(), 3);
  EXPECT_STREQ(prefs.GetStr("music", "", -1).c_str(), "0.8");
  EXPECT_STREQ(prefs.GetStr("name", "", 0).c_str(), "Ann");
  EXPECT_STREQ(prefs.GetStr("name", "", 1).c_str(), "Bo");
  EXPECT_STREQ(prefs.GetStr("name", "", 2).c_str(), "Cy");
  EXPECT_EQ(prefs.GetInt("money", 0, 1), -12);
  // Numbers are kept as text, so either getter can read them.
  EXPECT_STREQ(prefs.GetStr("money", "", 1).c_str(), "-12");
  EXPECT_STREQ(prefs.GetStr("level", "", 2).c_str(), "diner 3");
  EXPECT_STREQ(prefs.GetStr("level", "none", 0).c_str(), "none");
  EXPECT_EQ(prefs.GetInt("nonnumeric", 5, 0), 5);
  prefs.SetStr("word", "abc", 0, false);
  // The default is for missing keys only. "abc" exists but is no number, so the result is 0 and
  // not 5.
  EXPECT_EQ(prefs.GetInt("word", 5, 0), 0);
}

TEST_F(PrefsTest, ChunkLayoutAsStored)
{
  TConfig::Set("installkey", "MyGame");
  {
    TPrefs prefs(true);
    prefs.SetStr("vol", "7", -1, false);
    prefs.SetStr("b", "2", 0, false);
    prefs.SetStr("a", "1", 0, true);
  }
  std::vector<TChunk> chunks = Chunks(Slurp(File()));
  std::vector<std::string> tags;
  for (const TChunk& c : chunks)
    tags.push_back(c.tag);
  // The first IKEY names the group active at saving, the second opens that group's data. Each USER
  // then starts a slot: the globals first, then player 0.
  EXPECT_EQ(tags, (std::vector<std::string>{"IKEY", "IKEY", "USER", "KVPR", "USER", "KVPR", "KVPR"}));
  ASSERT_EQ(chunks.size(), 7u);
  EXPECT_EQ(chunks[0].data, std::string("mygame\0", 7));  // the install key, lower-cased
  EXPECT_EQ(chunks[1].data, std::string("mygame\0", 7));
  EXPECT_EQ(chunks[2].data, std::string("\0\0", 2));
  // The literal is split before the 7 because "\07" would be read as a single octal escape.
  EXPECT_EQ(chunks[3].data, std::string("\4\0vol\0" "7\0", 8));
  EXPECT_EQ(chunks[4].data, std::string("\1\0", 2));
  EXPECT_EQ(chunks[5].data, std::string("\2\0a\0" "1\0", 6));  // keys in order
  EXPECT_EQ(chunks[6].data, std::string("\2\0b\0" "2\0", 6));
}

TEST_F(PrefsTest, SlotsGrowShrinkAndStayUntouchedOnReads)
{
  TPrefs prefs(true);
  // Writing to player 3 also creates players 0 to 2, which makes four.
  prefs.SetStr("k", "v", 3, false);
  EXPECT_EQ(prefs.GetNumUsers(), 4);
  EXPECT_STREQ(prefs.GetStr("k", "d", 7).c_str(), "d");
  EXPECT_EQ(prefs.GetNumUsers(), 4);

  prefs.SetStr("name", "p0", 0, false);
  prefs.SetStr("name", "p1", 1, false);
  prefs.SetStr("name", "p2", 2, false);
  // The players behind a deleted one move down, so p1 becomes player 0.
  prefs.DeleteUser(0);
  EXPECT_EQ(prefs.GetNumUsers(), 3);
  EXPECT_STREQ(prefs.GetStr("name", "", 0).c_str(), "p1");
  // With three players left, index 3 is one past the last and nothing is deleted.
  prefs.DeleteUser(3);
  EXPECT_EQ(prefs.GetNumUsers(), 3);

  // A user index the loader would refuse is not stored.
  testing::internal::CaptureStderr();
  prefs.SetStr("k", "v", 1024, false);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("too large"), std::string::npos);
  EXPECT_EQ(prefs.GetNumUsers(), 3);
  // Player 1023 is the highest allowed and is stored as slot 1024. The save happens within this
  // call, so the second store sees it while the first is still alive.
  prefs.SetStr("k", "v", 1023, true);
  EXPECT_EQ(prefs.GetNumUsers(), 1024);
  TPrefs again(false);
  EXPECT_EQ(again.GetNumUsers(), 1024);
  EXPECT_STREQ(again.GetStr("k", "", 1023).c_str(), "v");
}

TEST_F(PrefsTest, ReadOnlyStoreNeverWrites)
{
  TPrefs prefs(false);
  prefs.SetStr("k", "v", 0, true);
  // The value is still kept in memory for as long as the store lives.
  EXPECT_STREQ(prefs.GetStr("k", "", 0).c_str(), "v");
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PrefsTest, InstallGroupsFollowInstallTxt)
{
  TConfig::Set("installkey", "alpha");
  {
    TPrefs prefs(true);
    prefs.SetStr("who", "alpha player", 0, true);
  }
  // A new install key starts an empty group; the alpha group stays in the file beside it.
  TConfig::Set("installkey", "beta");
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
    prefs.SetStr("who", "beta player", 0, true);
  }
  // With the config key cleared, install.txt alone chooses the group.
  TConfig::Set("installkey", "");

  // Empty install.txt: the group active at saving.
  Install("");
  {
    TPrefs prefs(true);
    EXPECT_STREQ(prefs.GetStr("who", "", 0).c_str(), "beta player");
  }
  // install.txt names the other group; the first is kept and written back unchanged.
  Install("ALPHA");
  {
    TPrefs prefs(true);
    EXPECT_STREQ(prefs.GetStr("who", "", 0).c_str(), "alpha player");
    // Saving under alpha must not touch beta, which the last two checks confirm: beta keeps its
    // player and has no "more".
    prefs.SetStr("more", "x", 0, true);
  }
  Install(nullptr);
  TConfig::Set("installkey", "beta");
  TPrefs prefs(false);
  EXPECT_STREQ(prefs.GetStr("who", "", 0).c_str(), "beta player");
  EXPECT_STREQ(prefs.GetStr("more", "none", 0).c_str(), "none");
}

TEST_F(PrefsTest, DamagedFilesLoadWhatPrecedesTheDamageAndAreKeptAside)
{
  // An enciphered block whose last plain byte is no pad count.
  std::string undecipherable;
  {
    TEncrypt cipher(kKey);
    // Tries blocks that differ with i until one leaves GetLastSize at 0, so the test does not
    // depend on a fixed cipher result.
    for (uint32_t i = 0;; ++i)
    {
      std::string block = LE32Bytes(i) + LE32Bytes(~i);
      char plain[8];
      cipher.DecryptBinary(block.data(), 8, plain, 8, false);
      if (cipher.GetLastSize() == 0)
      {
        undecipherable = block;
        break;
      }
    }
  }
  // The sound part that starts eight of the nine cases. A store with no install.txt and no install
  // key reads the group named "unknown" here.
  const std::string head = Ikey("unknown") + Ikey("unknown") + User(0) + Pair("kept", "yes");
  // Each case breaks one rule of the format. The cut file keeps a whole header plus 4 body bytes
  // of the last chunk (8 + 4 = 12), 4194305 is one more than 4 MiB, and the short pair claims a
  // key of 9 bytes while only 2 follow. Where a "lost" pair stands behind the damage, it must not
  // be loaded even though it is sound itself.
  struct
  {
    const char* what;
    std::string bytes;
    // False only when the file does not start with an IKEY, since then nothing in it is used.
    bool keptValue;
  } cases[] = {
      {"cut inside a chunk", (head + Pair("lost", "no")).substr(0, head.size() + 12), true},
      {"short header", head + "KVP", true},
      {"length 0", head + std::string("KVPR") + LE32Bytes(0), true},
      {"length above 4 MiB", head + std::string("KVPR") + LE32Bytes(4194305) + std::string(64, 'x'), true},
      {"user index 1025", head + User(1025) + Pair("lost", "no"), true},
      {"unknown tag", head + Chunk("XTRA", Sealed("x")) + Pair("lost", "no"), true},
      {"undecipherable chunk", head + Chunk("KVPR", undecipherable) + Pair("lost", "no"), true},
      {"first chunk not the key", User(0) + Pair("kept", "yes"), false},
      {"short key pair", head + Chunk("KVPR", Sealed(std::string("\x09\0ab", 4))), true},
  };
  for (auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // Occupies the first backup name, so the damaged file has to go to the next one,
    // prefs.dat.bad.1.
    Spit(Bad(), "an older damaged file");
    fs::remove(Bad(1));
    Spit(File(), c.bytes);
    testing::internal::CaptureStderr();
    {
      // The read-only store comes first because it must leave the damaged file in place for the
      // writable store below.
      TPrefs readOnly(false);
      EXPECT_STREQ(readOnly.GetStr("kept", "-", -1).c_str(), c.keptValue ? "yes" : "-");
      EXPECT_STREQ(readOnly.GetStr("lost", "-", -1).c_str(), "-");
    }
    EXPECT_EQ(Slurp(File()), c.bytes);  // nothing written by a read-only store
    {
      TPrefs prefs(true);
      prefs.SetStr("new", "1", -1, true);
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("damaged"), std::string::npos) << log;
    EXPECT_EQ(Slurp(Bad()), "an older damaged file") << "an earlier copy is never replaced";
    EXPECT_EQ(Slurp(Bad(1)), c.bytes);
    // The rewritten file has to hold both the values rescued from the damaged one and the new one.
    TPrefs reread(false);
    EXPECT_STREQ(reread.GetStr("new", "", -1).c_str(), "1");
    EXPECT_STREQ(reread.GetStr("kept", "-", -1).c_str(), c.keptValue ? "yes" : "-");
  }

  // A whole file is never put aside.
  fs::remove(Bad());
  fs::remove(Bad(1));
  {
    TPrefs prefs(true);
    prefs.SetStr("again", "2", -1, true);
  }
  EXPECT_FALSE(fs::exists(Bad()));
}

// A pipe in the file's place would block the reader for ever, a folder reads as an
// endless size and a huge file would be read whole: none of them is read.
TEST_F(PrefsTest, EachDamagedFileGetsItsOwnCopyUpToFive)
{
  // Seven different damaged files against a limit of five copies. Rounds 0 to 4 fill prefs.dat.bad
  // and .bad.1 to .bad.4; rounds 5 and 6 find no free name, yet their new values must still be
  // saved.
  for (int i = 0; i < 7; ++i)
  {
    Spit(File(), "damaged " + std::to_string(i));
    testing::internal::CaptureStderr();
    {
      TPrefs prefs(true);
      prefs.SetStr("n", std::to_string(i).c_str(), -1, true);
    }
    std::string log = testing::internal::GetCapturedStderr();
    if (i < 5)
      EXPECT_NE(log.find("kept as user:prefs.dat.bad"), std::string::npos) << log;
    else
      EXPECT_NE(log.find("5 damaged copies of user:prefs.dat are kept already"), std::string::npos)
          << log;
    TPrefs reread(false);
    EXPECT_STREQ(reread.GetStr("n", "", -1).c_str(), std::to_string(i).c_str());
  }
  // Each copy still has the text of its own round, so no later round replaced an earlier copy.
  for (int n = 0; n < 5; ++n)
    EXPECT_EQ(Slurp(Bad(n)), "damaged " + std::to_string(n));
  EXPECT_FALSE(fs::exists(Bad(5)));
}

TEST_F(PrefsTest, AnythingButARegularFileIsKeptAsideUnread)
{
  struct
  {
    const char* what;
    // Serves twice: it picks what to create, and it is the type expected in the original place and
    // later under the backup name.
    fs::file_type type;
  } cases[] = {
      {"folder", fs::file_type::directory},
      {"pipe", fs::file_type::fifo},
      {"3 GB file", fs::file_type::regular},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    // The backup left by the previous case would otherwise take the name that Bad() checks.
    fs::remove_all(mDir);
    fs::create_directories(mDir);
    if (c.type == fs::file_type::directory)
    {
      fs::create_directory(File());
      // With something inside, the folder cannot simply be deleted as an empty one.
      Spit(File() / "inside", "x");
    }
    else if (c.type == fs::file_type::fifo)
    {
      ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    }
    else
    {
      // Sparse: no disk space is used.
      Spit(File(), "");
      // 3221225472 bytes is also more than a signed 32-bit size can hold.
      fs::resize_file(File(), 3ull << 30);
    }
    testing::internal::CaptureStderr();
    {
      TPrefs readOnly(false);
      EXPECT_STREQ(readOnly.GetStr("k", "default", -1).c_str(), "default");
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::status(File()).type(), c.type) << "a read-only store moves nothing";
    size_t at = log.find("Preferences: user:prefs.dat");
    ASSERT_NE(at, std::string::npos) << log;
    // The prefix searched for above is 27 characters long, so starting at 30 skips the first
    // mention of the file and finds only a second one.
    EXPECT_EQ(log.find("prefs.dat", at + 30), std::string::npos) << "one line: " << log;

    testing::internal::CaptureStderr();
    {
      TPrefs prefs(true);
      EXPECT_STREQ(prefs.GetStr("k", "default", -1).c_str(), "default");
      prefs.SetStr("k", "v", -1, true);
    }
    log = testing::internal::GetCapturedStderr();
    // The type survives the move, which shows that the thing itself was renamed and not copied by
    // reading it.
    EXPECT_EQ(fs::status(Bad()).type(), c.type) << log;
    EXPECT_EQ(fs::status(File()).type(), fs::file_type::regular) << log;
    TPrefs reread(false);
    EXPECT_STREQ(reread.GetStr("k", "", -1).c_str(), "v");
  }
}

TEST_F(PrefsTest, EmptyFileIsReportedAndTakenAsNone)
{
  Spit(File(), "");
  testing::internal::CaptureStderr();
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
    prefs.SetStr("k", "v", -1, true);
  }
  std::string log = testing::internal::GetCapturedStderr();
  // Comparing the whole log also rules out a second message.
  EXPECT_EQ(log, "Preferences: user:prefs.dat is empty; defaults used\n");
  EXPECT_FALSE(fs::exists(Bad())) << "nothing in it to keep";
  TPrefs reread(false);
  EXPECT_STREQ(reread.GetStr("k", "", -1).c_str(), "v");
}

TEST_F(PrefsTest, StoreThatWouldNotLoadAgainIsNotSaved)
{
  {
    TPrefs prefs(true);
    prefs.SetStr("small", "1", -1, true);
  }
  std::string before = Slurp(File());
  // Each value stays below the 4 MiB chunk limit of 4194304 bytes, but five of them make 17.5
  // million bytes, so it is the total that is refused.
  std::string big(3500000, 'x');
  testing::internal::CaptureStderr();
  {
    TPrefs prefs(true);
    for (int i = 0; i < 4; ++i)
      prefs.SetStr(("big" + std::to_string(i)).c_str(), big.c_str(), -1, false);
    // Only this call asks for a save, so the first four values raise no message of their own.
    prefs.SetStr("big4", big.c_str(), -1, true);
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Preferences not saved"), std::string::npos) << log;
  EXPECT_EQ(Slurp(File()), before);
}

TEST_F(PrefsTest, StaleTemporaryFileAndWriteFailures)
{
  {
    TPrefs prefs(true);
    prefs.SetStr("k", "first", -1, true);
  }
  std::string good = Slurp(File());
  // A crash mid-save leaves at most a temporary file beside the whole old one.
  Spit(mDir / "prefs.dat.tmp", "half a fi");
  {
    TPrefs prefs(true);
    EXPECT_STREQ(prefs.GetStr("k", "", -1).c_str(), "first");
    // The leftover temporary file must not hinder a save; it is overwritten and then gone.
    prefs.SetStr("k", "second", -1, true);
  }
  EXPECT_FALSE(fs::exists(mDir / "prefs.dat.tmp"));

  // The temporary name cannot be written: logged, the old file stays whole.
  std::string before = Slurp(File());
  // A folder with content can neither be opened for writing nor removed like a file.
  fs::create_directories(mDir / "prefs.dat.tmp" / "blocker");
  testing::internal::CaptureStderr();
  {
    TPrefs prefs(true);
    prefs.SetStr("k", "third", -1, true);
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Preferences not saved"), std::string::npos) << log;
  EXPECT_EQ(Slurp(File()), before);
  // Shows that the second save really changed the file, so "before" is not just the first version.
  EXPECT_NE(before, good);
}

namespace {

// The older XML form: install groups with one element per slot, enciphered
// inside a document with a check value.
std::string LegacyInner()
{
  TXmlNode root;
  TXmlNode* install = root.CreateChild("install");
  // The mixed case is deliberate: the tests choose this group as "alpha".
  install->SetAttribute("hbinstallkey", "Alpha");
  TXmlNode* global = install->CreateChild("global");
  global->SetAttribute("volume", "7");
  TXmlNode* player = install->CreateChild("player");
  player->SetAttribute("name", "Ann");
  player->SetAttribute("medals", "3");
  TXmlNode* other = root.CreateChild("install");
  other->SetAttribute("hbinstallkey", "beta");
  // The element is called "g", not "global": the first child of a group is its global slot
  // whatever its name, and the children after it are players.
  other->CreateChild("g")->SetAttribute("volume", "2");
  return root.AsString().c_str();
}

// Wraps the inner document in the outer one: data1 holds the enciphered text, data2 the check
// value. A checkDelta of 0 gives a valid file, anything else one whose check fails.
std::string Legacy(const std::string& inner, int checkDelta)
{
  TEncrypt cipher(kKey);
  // The size includes the terminating zero, while the check value below leaves it out.
  int need = cipher.EncryptBinary(inner.c_str(), inner.size() + 1, nullptr, 0, true);
  std::vector<char> text(need);
  cipher.EncryptBinary(inner.c_str(), inner.size() + 1, text.data(), need, true);
  uint32_t check = 0;
  // Each byte is XORed into one of four byte positions in turn: "AB" gives 0x41 ^ 0x4200 = 0x4241.
  // The signed cast matters above 127: 0xC3 is widened to 0xFFFFFFC3 and so flips all the higher
  // bits as well.
  for (size_t i = 0; i < inner.size(); ++i)
    check ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(inner[i])))
             << (8 * (i % 4));
  TXmlNode outer;
  outer.CreateChild("data1")->SetAttribute("data", text.data());
  outer.CreateChild("data2")->SetAttribute("data", static_cast<int>(check) + checkDelta);
  return outer.AsString().c_str();
}

}  // namespace

TEST_F(PrefsTest, LegacyFileIsReadAndRewrittenAsChunks)
{
  std::string inner = LegacyInner();
  inner += "caf\xC3\xA9";  // bytes above 127 weigh in the check value as signed bytes
  Spit(File(), Legacy(inner, 0));
  // The older form records no active group, and with an empty install.txt the first group, Alpha,
  // is used.
  Install("");
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 1);
    EXPECT_STREQ(prefs.GetStr("volume", "", -1).c_str(), "7");
    EXPECT_STREQ(prefs.GetStr("name", "", 0).c_str(), "Ann");
    EXPECT_EQ(prefs.GetInt("medals", 0, 0), 3);
  }
  // Nothing was set in the block above; opening an old file with a writable store is enough to
  // convert it. That is no damage, so no copy is kept.
  std::string rewritten = Slurp(File());
  EXPECT_EQ(rewritten.substr(0, 4), "IKEY");
  EXPECT_FALSE(fs::exists(Bad()));

  Install("beta");
  TPrefs prefs(false);
  EXPECT_STREQ(prefs.GetStr("volume", "", -1).c_str(), "2");
  // Empty again: now the converted file itself names the group that was active, alpha.
  Install("");
  TPrefs saved(false);
  EXPECT_STREQ(saved.GetStr("name", "", 0).c_str(), "Ann");
}

TEST_F(PrefsTest, LegacyFileWithWrongCheckIsKeptAside)
{
  std::string legacy = Legacy(LegacyInner(), 1);
  Spit(File(), legacy);
  testing::internal::CaptureStderr();
  {
    TPrefs prefs(true);
    EXPECT_EQ(prefs.GetNumUsers(), 0);
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Slurp(Bad()), legacy);
  // The rejected file is set aside and a new, empty store in chunk form takes its place.
  EXPECT_EQ(Slurp(File()).substr(0, 4), "IKEY");
}

TEST_F(PrefsTest, LegacyFileWithoutKeyIsTheInnerDocument)
{
  // Without a key there is no outer document to decipher. The store complains but still reads the
  // file as plain XML.
  TConfig::Set("encryptionkey", "");
  Spit(File(), LegacyInner());
  Install("alpha");
  testing::internal::CaptureStderr();
  {
    TPrefs prefs(false);
    EXPECT_STREQ(prefs.GetStr("name", "", 0).c_str(), "Ann");
  }
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: No encryption key set before TPrefs construction!"), std::string::npos);
}
