/*
 * Checks how the user, common and desktop folders are found from environment variables and a
 * user-dirs.dirs file. Each test gets a temporary root and puts its variables in a map that
 * Folders() hands over as the lookup, instead of setting the process environment. Tests build up
 * state step by step, so later expectations rest on folders and variables set earlier in the same
 * test.
 */
#include "sys/folders.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class FoldersTest : public testing::Test
{
protected:
  void SetUp() override
  {
    mRoot = testing::TempDir() + "folders_test_XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so mRoot then holds the real path.
    ASSERT_NE(mkdtemp(&mRoot[0]), nullptr);
  }
  void TearDown() override
  {
    std::string cmd = "rm -rf '" + mRoot + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  sys::TXdgFolders Folders()
  {
    // The lookup reads mEnv at the time of the call and gives an empty string for a name not set.
    return sys::TXdgFolders([this](const char* name) {
      auto it = mEnv.find(name);
      return it == mEnv.end() ? std::string() : it->second;
    });
  }
  // Makes missing parents too. A failed ASSERT here leaves only this helper, not the test that
  // called it.
  void MakeDir(const std::string& path) { ASSERT_TRUE(sys::MakeFolders(path, 0755)); }
  unsigned ModeOf(const std::string& path)
  {
    struct stat st;
    // 0 stands for a path that could not be read, which no expected mode equals.
    return stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 0777) : 0;
  }

  std::string mRoot;
  std::map<std::string, std::string> mEnv;
};

}  // namespace

TEST_F(FoldersTest, UserFolderIsMadePrivateUnderTheDataHome)
{
  mEnv["XDG_DATA_HOME"] = mRoot + "/data/";
  std::string user = Folders().UserFolder("gastrova");
  EXPECT_EQ(user, mRoot + "/data/gastrova");
  EXPECT_TRUE(sys::IsFolder(user));
  EXPECT_EQ(ModeOf(user), 0700u);
  EXPECT_EQ(ModeOf(mRoot + "/data"), 0700u);
  // A second call finds the folder.
  EXPECT_EQ(Folders().UserFolder("gastrova"), user);
}

TEST_F(FoldersTest, UserFolderFallsBackToHome)
{
  mEnv["HOME"] = mRoot;
  mEnv["XDG_DATA_HOME"] = "relative/is/ignored";
  EXPECT_EQ(Folders().UserFolder("gastrova"), mRoot + "/.local/share/gastrova");
  EXPECT_TRUE(sys::IsFolder(mRoot + "/.local/share/gastrova"));
}

TEST_F(FoldersTest, UserFolderRefusesBadNamesAndMissingHome)
{
  EXPECT_EQ(Folders().UserFolder("gastrova"), "");  // no HOME, no XDG_DATA_HOME
  mEnv["HOME"] = mRoot;
  // HOME is set now, so the name alone is left as the reason for refusal.
  for (const char* bad : {"", ".", "..", "a/b", "../x"}) EXPECT_EQ(Folders().UserFolder(bad), "");
  // A file in the way is not a folder.
  MakeDir(mRoot + "/.local/share");
  std::ofstream(mRoot + "/.local/share/blocked") << "x";
  EXPECT_EQ(Folders().UserFolder("blocked"), "");
}

TEST_F(FoldersTest, CommonFolderIsOnlyOneThatExists)
{
  mEnv["XDG_DATA_DIRS"] = mRoot + "/a:relative:" + mRoot + "/b/";
  EXPECT_EQ(Folders().CommonFolder("gastrova"), "");
  EXPECT_FALSE(sys::IsFolder(mRoot + "/a/gastrova"));
  MakeDir(mRoot + "/b/gastrova");
  EXPECT_EQ(Folders().CommonFolder("gastrova"), mRoot + "/b/gastrova");
  // With both present, the earlier entry in the list wins.
  MakeDir(mRoot + "/a/gastrova");
  EXPECT_EQ(Folders().CommonFolder("gastrova"), mRoot + "/a/gastrova");
  EXPECT_EQ(Folders().CommonFolder(".."), "");
}

TEST_F(FoldersTest, DesktopFromUserDirsOrHome)
{
  mEnv["HOME"] = mRoot;
  EXPECT_EQ(Folders().DesktopFolder(), "");
  MakeDir(mRoot + "/Desktop");
  EXPECT_EQ(Folders().DesktopFolder(), mRoot + "/Desktop");

  MakeDir(mRoot + "/.config");
  MakeDir(mRoot + "/Schreibtisch");
  std::ofstream(mRoot + "/.config/user-dirs.dirs")
      << "# written by xdg-user-dirs-update\n"
      << "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
      << "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n";
  EXPECT_EQ(Folders().DesktopFolder(), mRoot + "/Schreibtisch");

  MakeDir(mRoot + "/cfg");
  MakeDir(mRoot + "/abs/desk");
  mEnv["XDG_CONFIG_HOME"] = mRoot + "/cfg";
  // An absolute path is taken as written, and the file under XDG_CONFIG_HOME is used in place of
  // the one in .config.
  std::ofstream(mRoot + "/cfg/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"" << mRoot << "/abs/desk\"\n";
  EXPECT_EQ(Folders().DesktopFolder(), mRoot + "/abs/desk");

  // A named desktop that does not exist means no desktop.
  std::ofstream(mRoot + "/cfg/user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/gone\"\n";
  // The existing Desktop folder under HOME is not used as a fallback once the file names another.
  EXPECT_EQ(Folders().DesktopFolder(), "");
}

TEST_F(FoldersTest, FixedFoldersTouchNothing)
{
  sys::TFixedFolders f(mRoot + "/never", "", "");
  EXPECT_EQ(f.UserFolder("x"), mRoot + "/never");
  EXPECT_FALSE(sys::IsFolder(mRoot + "/never"));
  EXPECT_EQ(f.CommonFolder("x"), "");
  EXPECT_EQ(f.DesktopFolder(), "");
}
