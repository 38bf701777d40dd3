/*
 * Exercises file lookup, reading, writing and directory listing against small real folder trees
 * that the tests build with Put. The usual order is to create files, set the folders and switches,
 * call TFile::ScanForResources, and then look names up through Exists, Open, TranslateResource or
 * the hb_ functions. The name map, the mask set and the folder names are static state of TFile, so
 * they outlive any single handle and the order of those setup calls decides what a test sees.
 * Names without a prefix mean assets, "user:", "common:" and "desktop:" select configured folders,
 * and "::" gives a native path.
 */
#include "core/io/file.h"

#include <sys/stat.h>

#include <cstring>
#include <set>

#include "core/io/directorysearch.h"
#include "core/io/memoryfile.h"
#include "../vfsfixture.h"

namespace {

// Passes the same name variable back to GetNextFile until it returns false, and keeps the order in
// which names arrive. The tests compare that order exactly.
std::vector<std::string> Enumerate(const char* folder, bool subfolders)
{
  std::vector<std::string> names;
  str name;
  while (TFile::GetNextFile(folder, &name, subfolders)) names.push_back(name.c_str());
  return names;
}

TEST_F(VfsTest, NamesAreCaseInsensitiveAndTakeTheAssetsPrefix)
{
  Put("assets/images/logo.png", "logo");
  TFile::ScanForResources();
  for (const char* name : {"images/logo.png", "Images/Logo.PNG", "assets/images/logo.png",
                           "assets\\images/logo.png", "ASSETS/IMAGES/LOGO.PNG"})
  {
    SCOPED_TRACE(name);
    EXPECT_TRUE(TFile::Exists(name));
    EXPECT_EQ(ReadAll(name), "logo");
  }
  EXPECT_FALSE(TFile::Exists("images/other.png"));
  // The prefix with nothing after it names no file.
  EXPECT_FALSE(TFile::Exists("assets/"));
  // Case and backslashes are folded before the lookup, so both spellings must give one identical
  // location.
  EXPECT_EQ(TFile::TranslateResource("Images\\Logo.PNG", true),
            TFile::TranslateResource("images\\logo.png", true));
}

TEST_F(VfsTest, AssetsAreFoundWhateverTheirCaseOnDisk)
{
  // The folder and file keep their mixed case on disk, while lookups use lower case. The scan
  // therefore has to remember the disk spelling for a case-sensitive file system to open the file.
  Put("assets/Images/Title Logo.PNG", "mixed");
  Put("assets/SOUNDS/Click.OGG", "click");
  TFile::ScanForResources();
  EXPECT_EQ(ReadAll("images/title logo.png"), "mixed");
  EXPECT_EQ(ReadAll("sounds/click.ogg"), "click");
  // Native names are lower-cased like every other name, and still found.
  EXPECT_EQ(ReadAll("::assets/Images/TITLE LOGO.png"), "mixed");
  EXPECT_EQ(ReadAll("::ASSETS/sounds/click.ogg"), "click");
}

TEST_F(VfsTest, ScanSkipsSvnAndMaskedNamesAndReadsTheMaskFile)
{
  Put("assets/images/a.png", "a");
  Put("assets/images/secret.png", "s");
  Put("assets/hidden/x.txt", "x");
  Put("assets/.svn/entries", "svn");
  // Gives two mask entries: CR, LF, tab and trailing spaces separate them, and case is folded. The
  // first hides one file, the second hides the whole folder "hidden".
  Put("final.txt", "Images/Secret.PNG\r\n\thidden  \n");
  // Lists a.png, which must stay visible because SetVantora was not called and this list is not in
  // use.
  Put("vantora.txt", "images/a.png");
  TFile::ScanForResources();
  EXPECT_TRUE(TFile::Exists("images/a.png"));
  EXPECT_FALSE(TFile::Exists("images/secret.png"));
  EXPECT_FALSE(TFile::Exists("hidden/x.txt"));
  EXPECT_FALSE(TFile::Exists(".svn/entries"));
  // A masked file is left out of the map itself, not just refused when it is opened.
  EXPECT_EQ(TFile::mResourceMap.count("images/secret.png"), 0u);
  EXPECT_EQ(ReadAll("images/secret.png"), "<missing>");
  // A write bypasses the mask check but still finds no location for an asset name.
  EXPECT_FALSE(TFile().Open("images/secret.png", kFileWrite));
}

TEST_F(VfsTest, LinkedFolderLoopsEndTheScan)
{
  Put("assets/images/a.png", "a");
  // "up" leads back to assets and "here" to images itself, so following them blindly would give
  // endless names such as images/up/images/a.png. The map size of 1 below shows that the loops add
  // no extra entries.
  fs::create_directory_symlink("..", "assets/images/up");
  fs::create_directory_symlink(".", "assets/images/here");
  TFile::ScanForResources();
  EXPECT_EQ(ReadAll("images/a.png"), "a");
  EXPECT_EQ(TFile::mResourceMap.size(), 1u);
}

TEST_F(VfsTest, VantoraSwitchesTheMaskList)
{
  Put("assets/images/a.png", "a");
  Put("assets/images/b.png", "b");
  Put("final.txt", "images/a.png");
  Put("vantora.txt", "images/b.png");
  // Must come before the scan, which picks the mask file. With the switch on, vantora.txt replaces
  // final.txt rather than adding to it, so a.png is visible again although final.txt lists it.
  TFile::SetVantora(true);
  TFile::ScanForResources();
  EXPECT_TRUE(TFile::Exists("images/a.png"));
  EXPECT_FALSE(TFile::Exists("images/b.png"));
}

TEST_F(VfsTest, MaskTextTokensAndClearing)
{
  // Tokens apply from left to right: a.png is added, "-*" empties the set, then B.PNG is added in
  // lower case. That leaves b.png alone. Of the calls in this test, this one with "-*" is the one
  // that returns true.
  EXPECT_TRUE(TFile::InternalAddFileMask("a.png -* B.PNG", true));
  EXPECT_EQ(TFile::mIgnoredFiles, (std::set<str>{"b.png"}));
  EXPECT_FALSE(TFile::InternalAddFileMask("c.png\n\n d.png", true));
  // With false as the second argument the named mask is removed, so b.png is gone from the set
  // compared below.
  EXPECT_FALSE(TFile::InternalAddFileMask("b.png", false));
  EXPECT_EQ(TFile::mIgnoredFiles, (std::set<str>{"c.png", "d.png"}));
  // Text made of separators alone adds no empty mask, which the final size of 2 confirms.
  EXPECT_FALSE(TFile::InternalAddFileMask(" \t\r\n", true));
  EXPECT_FALSE(TFile::InternalAddFileMask("", true));
  EXPECT_EQ(TFile::mIgnoredFiles.size(), 2u);
}

TEST_F(VfsTest, MaskFileOfOneHundredThousandBytesIsIgnored)
{
  // The limit lies between these two sizes: 99999 bytes are still read, 100000 are not.
  struct
  {
    size_t size;
    bool read;
  } cases[] = {{99999, true}, {100000, false}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.size);
    // Without a fresh start, x.png from the first case would still be in the set and the second
    // case would fail.
    Reset();
    std::string text = "x.png";
    // Pads with separators, so the one token stays x.png at either size: 5 characters plus 99994
    // spaces make 99999.
    text += std::string(c.size - text.size(), ' ');
    Put("final.txt", text);
    TFile::ScanForResources();
    EXPECT_EQ(TFile::mIgnoredFiles.count("x.png"), c.read ? 1u : 0u);
  }
}

TEST_F(VfsTest, EmptyFolderRootsMatchNothing)
{
  // With no folders known, no name may reach the file system's root instead.
  Put("probe.txt", "p");
  std::string here = fs::current_path().string();
  for (const char* name : {"user:probe.txt", "common:probe.txt", "desktop:probe.txt"})
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(TFile::TranslateResource(name, false), "");
    EXPECT_FALSE(TFile::Exists(name));
    EXPECT_FALSE(TFile().Open(name, kFileWrite));
  }
  // Drops the leading slash of the current path. If the empty common folder were simply joined
  // with "/" and this name, the result would be the real absolute path of probe.txt, so an empty
  // answer proves that no such join happens.
  std::string absolute = "common:" + here.substr(1) + "/probe.txt";
  EXPECT_EQ(TFile::TranslateResource(absolute.c_str(), false), "");
  EXPECT_TRUE(TFile::mResourceMap.empty());
}

TEST_F(VfsTest, FolderNamesMayNotClimbOut)
{
  fs::create_directories("home/user");
  Put("home/secret.txt", "s");
  // The user folder is given with a trailing slash, and the stored name must come out without it.
  TFile::SetFolders(S(mRoot + "/home/user/"), S(mRoot + "/home/common"), S(mRoot + "/home/desk"));
  EXPECT_EQ(TFile::mUserDir, (mRoot + "/home/user").c_str());
  // The cases climb directly, climb after going down ("a/../.." goes down one and up two), name
  // the parent itself, and mix both kinds of slash.
  for (const char* name : {"user:../secret.txt", "user:a/../../secret.txt", "common:..",
                           "desktop:x/..\\..\\y", "user:..\\secret.txt"})
  {
    SCOPED_TRACE(name);
    EXPECT_EQ(TFile::TranslateResource(name, false), "");
    EXPECT_FALSE(TFile().Open(name, kFileRead));
    EXPECT_FALSE(TFile().Open(name, kFileWrite));
  }
  // Names that only look alike stay inside.
  EXPECT_NE(TFile::TranslateResource("user:..a/b..", false), "");
}

TEST_F(VfsTest, WritingUserFilesMakesPrivateFoldersAndCachesTheName)
{
  fs::create_directories("home/user");
  TFile::SetFolders(S(mRoot + "/home/user"), "", "");
  {
    TFile f;
    // Opening for writing creates the missing folders new and deep, in lower case like the name
    // itself.
    ASSERT_TRUE(f.Open("user:New/Deep/File.dat", kFileWrite));
    // The file is still open and no scan has run, so the name must enter the map when the file is
    // opened.
    EXPECT_EQ(Enumerate("user:", true), (std::vector<std::string>{"user:new/deep/file.dat"}));
    EXPECT_EQ(f.Write("abc", 3), 3u);
  }
  EXPECT_EQ(Get("home/user/new/deep/file.dat"), "abc");
  struct stat st;
  ASSERT_EQ(stat("home/user/new", &st), 0);
  // The mask 077 selects the group and other bits: mode 0700 gives 0, while 0755 would give 055
  // and fail.
  EXPECT_EQ(st.st_mode & 077, 0u) << "folders below the user folder are private";
  EXPECT_EQ(ReadAll("user:new/deep/file.dat"), "abc");

  // Appending adds at the end.
  {
    TFile f;
    ASSERT_TRUE(f.Open("user:new/deep/file.dat", kFileAppend));
    f.Write("de", 2);
  }
  EXPECT_EQ(ReadAll("USER:new/deep/FILE.DAT"), "abcde");
}

TEST_F(VfsTest, UserFilesNeedReadAndWriteAccessWhenChecked)
{
  fs::create_directories("home/user");
  TFile::SetFolders(S(mRoot + "/home/user"), "", "");
  Put("home/user/ro.dat", "r");
  fs::permissions("home/user/ro.dat", fs::perms::owner_read, fs::perm_options::replace);
  // Probes whether permissions bind this process at all. A user with full rights can open a
  // read-only file for writing, and then the checks below would mean nothing.
  if (TFile().Open("::home/user/ro.dat", kFileWrite)) GTEST_SKIP() << "running with full rights";
  EXPECT_FALSE(TFile::Exists("user:ro.dat"));
  // A failed check must not be remembered, or the name would stay missing after the permissions
  // change below.
  EXPECT_TRUE(TFile::mResourceMap.empty());
  fs::permissions("home/user/ro.dat", fs::perms::owner_read | fs::perms::owner_write,
                  fs::perm_options::replace);
  EXPECT_TRUE(TFile::Exists("user:ro.dat"));
  fs::remove("home/user/ro.dat");
  EXPECT_TRUE(TFile::Exists("user:ro.dat")) << "a checked name stays cached";
}

TEST_F(VfsTest, SecondScanAddsUserAndCommonFolders)
{
  Put("assets/a.txt", "a");
  Put("home/user/prefs.dat", "p");
  Put("home/user/saves/first.dat", "f");
  Put("home/common/shared.txt", "c");
  TFile::ScanForResources();
  // The files under home already exist, but no folder points at them yet, so a.txt is the sole
  // entry.
  EXPECT_EQ(TFile::mResourceMap.size(), 1u);
  TFile::SetFolders(S(mRoot + "/home/user"), S(mRoot + "/home/common"), "");
  TFile::ScanForResources();
  EXPECT_EQ(Enumerate("user:", false), (std::vector<std::string>{"user:prefs.dat"}));
  EXPECT_EQ(Enumerate("user:", true),
            (std::vector<std::string>{"user:prefs.dat", "user:saves/first.dat"}));
  EXPECT_EQ(Enumerate("common:", false), (std::vector<std::string>{"common:shared.txt"}));
  EXPECT_EQ(ReadAll("user:saves/first.dat"), "f");
  EXPECT_EQ(ReadAll("a.txt"), "a");
}

TEST_F(VfsTest, ActiveXSkipsTheUserFolders)
{
  Put("home/user/prefs.dat", "p");
  TFile::SetFolders(S(mRoot + "/home/user"), "", "");
  TConfig::Set("activex", "1");
  TFile::ScanForResources();
  EXPECT_EQ(TFile::mResourceMap.count("user:prefs.dat"), 0u);
}

TEST_F(VfsTest, EnumerationOfAssetFolders)
{
  Put("assets/images/b.png", "");
  Put("assets/images/a.png", "");
  Put("assets/images/sub/c.png", "");
  Put("assets/sounds/x.ogg", "");
  TFile::ScanForResources();
  // The files were created as b, then a, yet they come back sorted. The folder name is folded to
  // lower case, and without subfolders sub/c.png is left out.
  EXPECT_EQ(Enumerate("Images", false),
            (std::vector<std::string>{"images/a.png", "images/b.png"}));
  EXPECT_EQ(Enumerate("images", true),
            (std::vector<std::string>{"images/a.png", "images/b.png", "images/sub/c.png"}));
  EXPECT_TRUE(Enumerate("music", true).empty());
}

TEST_F(VfsTest, NativeNamesMustExist)
{
  // Writing through a native name does not create the file, unlike a "user:" name.
  EXPECT_FALSE(TFile().Open("::data.bin", kFileWrite));
  Put("data.bin", "d");
  EXPECT_EQ(ReadAll("::data.bin"), "d");
  EXPECT_EQ(ReadAll("::"), "<missing>");
  EXPECT_TRUE(TFile::mResourceMap.empty()) << "native names are not cached";
}

TEST_F(VfsTest, NativeNamesThatLookLikeLocationsAreFiles)
{
  static const char block[] = "memory";
  TFile::AddMemoryFile("block", (void*)block, 6);
  str location = TFile::TranslateResource("block", true);
  // A memory block's location is text starting with '&', so a disk file whose name has the same
  // text could be mistaken for it. The checks below keep the two apart.
  ASSERT_EQ(location[0], '&');
  // The same text given as a native name reads a file of that name, not the block.
  EXPECT_EQ(ReadAll(("::" + std::string(location.c_str())).c_str()), "<missing>");
  Put(location.c_str(), "disk");
  EXPECT_EQ(ReadAll(("::" + std::string(location.c_str())).c_str()), "disk");
  Put("@0:0,4", "arch");
  EXPECT_EQ(ReadAll("::@0:0,4"), "arch");
  // The "./" in front keeps the path from starting with a location mark while still naming the
  // same file.
  EXPECT_EQ(TFile::TranslateResource("::@0:0,4", true), "./@0:0,4");

  // A user folder whose name starts like a location stays a folder.
  fs::create_directories("&home");
  TFile::SetFolders("&home", "", "");
  EXPECT_EQ(TFile::TranslateResource("user:f.dat", false), "./&home/f.dat");
  {
    TFile f;
    ASSERT_TRUE(f.Open("user:f.dat", kFileWrite));
    f.Write("u", 1);
  }
  EXPECT_EQ(Get("&home/f.dat"), "u");
}

TEST_F(VfsTest, ClosedHandlesHaveFixedResults)
{
  TFile f;
  char c;
  EXPECT_EQ(f.Read(&c, 1), 0u);
  EXPECT_EQ(f.Write("x", 1), 0u);
  EXPECT_EQ(f.Tell(), -1);
  EXPECT_EQ(f.Size(), 0);
  EXPECT_TRUE(f.AtEOF());
  EXPECT_FALSE(f.Flush());
  EXPECT_EQ(f.Close(), 0);
  // These have no result to check; they just have to return on a closed handle.
  f.Seek(3, kSeekStart);
  f.Unget();

  EXPECT_EQ(hb_open("nothing.txt", kFileRead), nullptr);
  EXPECT_EQ(hb_open("::x", 9), nullptr);
  hb_close(nullptr);
  EXPECT_EQ(hb_tell(nullptr), -1);
  EXPECT_EQ(hb_getc(nullptr), -1);
  // End of file and error are both reported for a null handle, so a read loop testing either one
  // stops.
  EXPECT_NE(hb_eof(nullptr), 0);
  EXPECT_NE(hb_error(nullptr), 0);
  char line[4] = "zzz";
  EXPECT_EQ(hb_gets(nullptr, line, 4), nullptr);
}

TEST_F(VfsTest, DiskFileReadSeekUngetAndSize)
{
  Put("assets/data.bin", "0123456789");
  TFile::ScanForResources();
  TFile* f = hb_open("data.bin", kFileRead);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(hb_error(f), 0);
  EXPECT_EQ(f->Size(), 10);
  EXPECT_EQ(hb_getc(f), '0');
  EXPECT_EQ(hb_getc(f), '1');
  hb_ungetc(f);
  hb_ungetc(f);  // a second step back in a row does nothing
  EXPECT_EQ(hb_getc(f), '1');
  // Two before the end of 10 bytes is position 8, so the read of 8 bytes below gets just 2 and
  // reaches the end.
  hb_seek(f, -2, kSeekEnd);
  EXPECT_EQ(hb_tell(f), 8);
  EXPECT_EQ(f->Size(), 10);
  EXPECT_EQ(hb_tell(f), 8) << "Size keeps the position";
  char buf[8];
  EXPECT_EQ(hb_read(f, buf, 8), 2);
  EXPECT_EQ(hb_eof(f), 1);
  EXPECT_EQ(hb_getc(f), -1);
  hb_seek(f, 1, kSeekStart);
  // Moves on from position 1 to 3, where the byte is '3'.
  hb_seek(f, 2, kSeekCurrent);
  EXPECT_EQ(hb_getc(f), '3');
  EXPECT_EQ(hb_read(f, buf, -1), 0);
  hb_close(f);
}

TEST_F(VfsTest, LinesKeepTheirEndsAndTheLastLineIsNotLost)
{
  Put("assets/text.txt", "one\ntwo\r\nlast");
  static const char block[] = "a\nb";
  TFile::AddMemoryFile("mem.txt", (void*)block, 3);
  TFile::ScanForResources();
  for (const char* name : {"text.txt", "mem.txt"})
  {
    SCOPED_TRACE(name);
    TFile* f = hb_open(name, kFileRead);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> lines;
    char buf[64];
    // Unlike fgets, hb_gets returns a pointer to the terminating NUL rather than to the start of
    // the buffer. It returns null once nothing is left to read, so a last line without an end
    // still counts.
    while (char* end = hb_gets(f, buf, sizeof buf))
    {
      EXPECT_EQ(*end, 0);
      EXPECT_EQ(end, buf + strlen(buf));
      lines.push_back(buf);
    }
    // In the disk file CR ends a line as well as LF, so "two\r\n" arrives as two lines, "two\r"
    // and "\n".
    if (std::string(name) == "text.txt")
      EXPECT_EQ(lines, (std::vector<std::string>{"one\n", "two\r", "\n", "last"}));
    else
      EXPECT_EQ(lines, (std::vector<std::string>{"a\n", "b"}));
    hb_close(f);
  }
}

TEST_F(VfsTest, LineReadingLimits)
{
  Put("assets/text.txt", "abcdef\n");
  TFile::ScanForResources();
  TFile* f = hb_open("text.txt", kFileRead);
  ASSERT_NE(f, nullptr);
  char buf[4] = "zzz";
  // There is no room for a character, so none is consumed: the next call still starts at 'a'.
  EXPECT_NE(hb_gets(f, buf, 1), nullptr);
  EXPECT_EQ(buf[0], 0) << "size 1 stores only the NUL";
  // Size 4 means three characters and the NUL, so "abcdef\n" is split into "abc", "def" and "\n".
  EXPECT_NE(hb_gets(f, buf, 4), nullptr);
  EXPECT_STREQ(buf, "abc");
  EXPECT_NE(hb_gets(f, buf, 4), nullptr);
  EXPECT_STREQ(buf, "def");
  EXPECT_NE(hb_gets(f, buf, 4), nullptr);
  EXPECT_STREQ(buf, "\n");
  EXPECT_EQ(hb_gets(f, buf, 4), nullptr);
  // At the end the buffer is emptied too, so the previous line does not linger in it.
  EXPECT_STREQ(buf, "");
  hb_close(f);
}

TEST_F(VfsTest, RenameReplacesTheOldFileInOneStep)
{
  fs::create_directories("home/user");
  TFile::SetFolders(S(mRoot + "/home/user"), "", "");
  Put("home/user/prefs.dat", "old");
  TFile::ScanForResources();
  {
    // The new content goes to a temporary name, is flushed, and the handle closes with this block
    // before the rename, so prefs.dat is never seen half written.
    TFile f;
    ASSERT_TRUE(f.Open("user:prefs.dat.tmp", kFileWrite));
    f.Write("new", 3);
    EXPECT_TRUE(f.Flush());
  }
  EXPECT_TRUE(TFile::Rename("user:prefs.dat.tmp", "user:prefs.dat"));
  EXPECT_EQ(ReadAll("user:prefs.dat"), "new");
  // The old name must leave the map as well as the disk, because a cached name would otherwise
  // still be reported as existing.
  EXPECT_FALSE(TFile::Exists("user:prefs.dat.tmp"));
  EXPECT_FALSE(fs::exists("home/user/prefs.dat.tmp"));

  // Keeping a damaged file aside replaces the one kept before.
  Put("home/user/prefs.dat.bad", "older");
  EXPECT_TRUE(TFile::Rename("user:prefs.dat", "user:prefs.dat.bad"));
  EXPECT_EQ(Get("home/user/prefs.dat.bad"), "new");
  EXPECT_FALSE(TFile::Exists("user:prefs.dat"));

  EXPECT_FALSE(TFile::Rename("user:missing.dat", "user:other.dat"));
  // No desktop folder is set, so the source has no location.
  EXPECT_FALSE(TFile::Rename("desktop:a", "user:b"));
  static const char block[] = "m";
  TFile::AddMemoryFile("m.bin", (void*)block, 1);
  // A memory block has no disk file that could be moved.
  EXPECT_FALSE(TFile::Rename("m.bin", "user:m.bin"));
}

TEST_F(VfsTest, DirectoryListingIsSortedAndSkipsDots)
{
  for (const char* n : {"b.txt", "A.txt", "c.txt", "a.txt"}) Put(std::string("d/") + n, "");
  fs::create_directory("d/sub");
  {
    TDirectorySearch search("d");
    std::vector<std::string> names;
    std::vector<bool> folders;
    str name;
    bool isFolder;
    while (search.GetNextFile(&name, &isFolder))
    {
      names.push_back(name.c_str());
      folders.push_back(isFolder);
    }
    // The order is by byte value, not by alphabet: 'A' (65) sorts before 'a' (97), and both before
    // 'b'.
    EXPECT_EQ(names, (std::vector<std::string>{"A.txt", "a.txt", "b.txt", "c.txt", "sub"}));
    EXPECT_EQ(folders, (std::vector<bool>{false, false, false, false, true}));
    // Asking again after the end stays false and does not restart the listing.
    EXPECT_FALSE(search.GetNextFile(&name, &isFolder));
  }
  {
    // With null in place of the folder flag, folders are left out: 4 files are counted although
    // the listing above has 5 entries.
    TDirectorySearch search("d");
    str name;
    int files = 0;
    while (search.GetNextFile(&name, nullptr)) ++files;
    EXPECT_EQ(files, 4);
  }
  // A folder that cannot be found behaves like an empty one.
  TDirectorySearch missing("no-such-folder");
  str name;
  EXPECT_FALSE(missing.GetNextFile(&name, nullptr));
}

}  // namespace
