/*
 * Runs the file helpers against a real temporary folder: lookup that ignores case, sorted listing,
 * replacing, moving without overwriting, and telling kinds of path apart. The fixture makes a new
 * root for each test and removes it with its contents afterwards. The lookup test needs a file
 * system that tells Images from images.
 */
#include "sys/nativefs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class NativeFsTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "quillon-nfs-XXXXXX").string();
    // mkdtemp changes its argument in place and needs a terminating zero, hence the writable copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    mRoot = buf.data();
  }
  void TearDown() override { fs::remove_all(mRoot); }

  void Put(const std::string& rel)
  {
    fs::path p = fs::path(mRoot) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  }

  std::string mRoot;
};

TEST_F(NativeFsTest, FindsPathsWhateverTheirCase)
{
  Put("Images/Sub/Logo.PNG");
  // Two folders that differ only in case, each with its own file, so a lookup may have to try both
  // to find the rest of the path.
  Put("images/other.png");
  struct
  {
    const char* asked;
    const char* found;
  } cases[] = {
      {"/images/sub/logo.png", "/Images/Sub/Logo.PNG"},
      {"/IMAGES/SUB/LOGO.png", "/Images/Sub/Logo.PNG"},
      {"/images/other.png", "/images/other.png"},   // the exact path wins
      {"/Images/other.png", "/images/other.png"},   // only in the lower-case folder
      {"/images//sub/./logo.png", "/Images/Sub/Logo.PNG"},
      {"/images/sub/missing.png", ""},
      {"/nothing/logo.png", ""},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.asked);
    std::string found = sys::FindCaseless(mRoot + c.asked);
    // Found paths are compared by the file they lead to, not by spelling, so a doubled slash or a
    // dot in the result does not matter.
    if (*c.found == 0)
      EXPECT_EQ(found, "");
    else
      EXPECT_TRUE(fs::equivalent(found, mRoot + c.found)) << found;
  }
  EXPECT_EQ(sys::FindCaseless(""), "");
}

TEST_F(NativeFsTest, ListingIsSortedAndMarksFolders)
{
  Put("b");
  Put("a");
  Put("C/x");
  std::vector<sys::TFolderEntry> entries;
  ASSERT_TRUE(sys::ListFolder(mRoot, &entries));
  ASSERT_EQ(entries.size(), 3u);
  // Upper case sorts before lower by byte value: C is 67, a is 97.
  EXPECT_EQ(entries[0].name, "C");
  EXPECT_TRUE(entries[0].isFolder);
  EXPECT_EQ(entries[1].name, "a");
  EXPECT_FALSE(entries[1].isFolder);
  EXPECT_FALSE(sys::ListFolder(mRoot + "/none", &entries));
  // A failed listing also empties the vector, which still held three entries.
  EXPECT_TRUE(entries.empty());
}

TEST_F(NativeFsTest, ReplaceFileSwapsInTheNewContent)
{
  std::string from = mRoot + "/new", to = mRoot + "/old";
  std::ofstream(from) << "new";
  std::ofstream(to) << "old";
  ASSERT_TRUE(sys::ReplaceFile(from, to));
  EXPECT_FALSE(fs::exists(from));
  std::ifstream in(to);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "new");
  EXPECT_FALSE(sys::ReplaceFile(mRoot + "/gone", to));
}

TEST_F(NativeFsTest, MoveToFreeNameNeverReplaces)
{
  std::ofstream(mRoot + "/a") << "a";
  std::ofstream(mRoot + "/b") << "b";
  EXPECT_EQ(sys::MoveToFreeName(mRoot + "/a", mRoot + "/b"), sys::kMoveTargetTaken);
  EXPECT_TRUE(fs::exists(mRoot + "/a"));
  std::ifstream in(mRoot + "/b");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "b");
  EXPECT_EQ(sys::MoveToFreeName(mRoot + "/a", mRoot + "/c"), sys::kMoved);
  EXPECT_FALSE(fs::exists(mRoot + "/a"));
  fs::create_directory(mRoot + "/folder");
  EXPECT_EQ(sys::MoveToFreeName(mRoot + "/folder", mRoot + "/folder.bad"), sys::kMoved);
  EXPECT_TRUE(fs::is_directory(mRoot + "/folder.bad"));
  EXPECT_EQ(sys::MoveToFreeName(mRoot + "/gone", mRoot + "/d"), sys::kMoveFailed);
}

TEST_F(NativeFsTest, PathKindTellsFilesFromWhatMustNotBeOpened)
{
  std::ofstream(mRoot + "/file") << "12345";
  // Opening a pipe for reading can block until a writer comes, so it must not pass for a file.
  ASSERT_EQ(mkfifo((mRoot + "/pipe").c_str(), 0600), 0);
  fs::create_directory(mRoot + "/folder");
  // Starts nonzero so that an unwritten size would show; for the pipe, the 5 left from the file
  // must go to 0.
  unsigned long long size = 99;
  EXPECT_EQ(sys::PathKind(mRoot + "/file", &size), sys::kPathFile);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(sys::PathKind(mRoot + "/pipe", &size), sys::kPathOther);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(sys::PathKind(mRoot + "/folder", nullptr), sys::kPathFolder);
  EXPECT_EQ(sys::PathKind(mRoot + "/none", nullptr), sys::kPathMissing);
  EXPECT_EQ(sys::PathKind("", nullptr), sys::kPathMissing);
}

}  // namespace
