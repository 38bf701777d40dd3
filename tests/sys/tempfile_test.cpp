/*
 * Creates, resolves and removes temporary files inside a fresh folder for each test. The fixture
 * makes that folder before the test body and deletes it with all its contents afterwards, so tests
 * share no files.
 */
#include "sys/tempfile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

class TempFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string pattern = (fs::temp_directory_path() / "quillon-tmp-XXXXXX").string();
    // mkdtemp changes its argument in place and needs a terminated, writable buffer, hence the
    // copy and the added zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    ASSERT_NE(mkdtemp(buf.data()), nullptr);
    mRoot = buf.data();
  }
  void TearDown() override { fs::remove_all(mRoot); }

  std::string mRoot;
};

}  // namespace

TEST_F(TempFileTest, EachFileIsNewPrivateAndKeepsItsSuffix)
{
  std::set<std::string> names;
  // The suffix .swf comes twice to show that equal suffixes still give different names.
  for (const char* suffix : {".swf", ".txt", ".html", ".swf", ""})
  {
    std::string path = "untouched";
    FILE* file = sys::CreateTempFile(mRoot, suffix, &path);
    ASSERT_NE(file, nullptr) << suffix;
    EXPECT_EQ(fputs("data", file) >= 0, true);
    EXPECT_EQ(fclose(file), 0);
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(mRoot));
    EXPECT_EQ(path.substr(path.size() - strlen(suffix)), suffix);
    EXPECT_TRUE(names.insert(path).second) << path;
    struct stat info;
    // lstat does not follow links, so a link in place of a regular file would show.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 4);
  }
  EXPECT_EQ(sys::kTempFolder, std::string("/tmp"));
}

TEST_F(TempFileTest, AFolderThatCannotTakeFilesGivesNone)
{
  std::string path = "untouched";
  EXPECT_EQ(sys::CreateTempFile(mRoot + "/missing", ".txt", &path), nullptr);
  // On failure the output path keeps its old value.
  EXPECT_EQ(path, "untouched");
}

TEST_F(TempFileTest, RemovingAndResolving)
{
  std::string path;
  FILE* file = sys::CreateTempFile(mRoot, ".txt", &path);
  ASSERT_NE(file, nullptr);
  fclose(file);
  fs::create_directories(mRoot + "/a/b");
  // Relative parts and links resolve to the one real path.
  fs::create_symlink(mRoot + "/a", mRoot + "/link");
  std::string real = fs::canonical(mRoot).string();
  // The path climbs from a/b back to the root, so it must shorten to the file directly below it.
  EXPECT_EQ(sys::AbsolutePath(mRoot + "/a/b/../../" + fs::path(path).filename().string()),
            real + "/" + fs::path(path).filename().string());
  EXPECT_EQ(sys::AbsolutePath(mRoot + "/link/b"), real + "/a/b");
  EXPECT_EQ(sys::AbsolutePath(mRoot + "/none"), "");
  EXPECT_EQ(sys::AbsolutePath(""), "");

  EXPECT_TRUE(sys::RemoveFile(path));
  EXPECT_FALSE(fs::exists(path));
  // The file is already gone, so a second removal reports false.
  EXPECT_FALSE(sys::RemoveFile(path));
  EXPECT_FALSE(sys::RemoveFile(""));
}
