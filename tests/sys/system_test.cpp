/*
 * Checks which services a headless and a desktop system are built with, and how the resources
 * folder is found. The search tests build small folder trees under a temporary root and pass the
 * executable path and environment setting in as arguments. The last test goes through the real
 * environment variable instead, so it has to unset it again. A folder counts as resources only if
 * it holds an assets folder.
 */
#include "sys/system.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(TSystem, HeadlessServicesAreFakes)
{
  auto system = sys::TSystem::CreateHeadless("demo", "0.9");
  auto* time = dynamic_cast<sys::TFakeTimeSource*>(&system->Time());
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->Milliseconds(), 0u);
  // The clock is moved through its concrete type and read through the system, which shows both are
  // the same object.
  time->Advance(17);
  EXPECT_EQ(system->Time().Milliseconds(), 17u);
  EXPECT_EQ(system->Folders().UserFolder("demo"), "");
  EXPECT_EQ(system->Product().name, "demo");
  EXPECT_EQ(system->Product().version, "0.9");
  EXPECT_EQ(system->Product().resourcesFolder, "");
}

TEST(TSystem, DesktopServicesUseTheSteadyClockAndTheExecutable)
{
  char arg0[] = "ignored";
  char* argv[] = {arg0, nullptr};
  auto system = sys::TSystem::CreateDesktop(1, argv, "4.2");
  EXPECT_NE(dynamic_cast<sys::TSteadyTimeSource*>(&system->Time()), nullptr);
  uint64_t a = system->Time().Milliseconds();
  uint64_t b = system->Time().Milliseconds();
  // Two readings may fall in the same millisecond, so equality is allowed.
  EXPECT_LE(a, b);
  // The name is that of the running test executable, not of argv[0]; renaming the test program
  // breaks this line.
  EXPECT_EQ(system->Product().name, "system_test");
  EXPECT_EQ(system->Product().version, "4.2");
}

TEST(TProductInfo, ResourcesFolderIsShareOfTheProgramBesideItsBinFolder)
{
  std::string root = testing::TempDir() + "layout_XXXXXX";
  // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
  ASSERT_NE(mkdtemp(&root[0]), nullptr);
  char real[PATH_MAX];
  // The temporary folder may be reached through a link, so the expected paths are built from the
  // resolved root.
  ASSERT_NE(realpath(root.c_str(), real), nullptr);
  root = real;
  const std::string exe = root + "/bin/demo";
  const std::string shared = root + "/share/demo";
  const std::string given = root + "/given";
  const std::string missing = root + "/missing";
  struct TCase
  {
    std::vector<std::string> folders;  // made below the root
    // Null stands for an unset variable. The pointers borrow from the strings above, which must
    // outlive the table.
    const char* environment;
    std::string expected;
  } cases[] = {
      {{"share/demo/assets"}, nullptr, shared},
      {{"share/demo/assets"}, "", shared},
      // The executable's own folder and the ones above it are no longer searched.
      {{"bin/assets", "assets", "share/other/assets", "share/demo"}, nullptr, ""},
      {{"share/demo/assets", "given/assets"}, given.c_str(), given},
      {{"share/demo/assets", "given"}, given.c_str(), shared},
      {{"given"}, given.c_str(), ""},
      // A setting naming no folder at all is not passed over for the shared one.
      {{"share/demo/assets"}, missing.c_str(), ""},
  };
  for (const TCase& c : cases)
  {
    // Each case starts from a bare root with only bin, so folders made for one case cannot satisfy
    // the next.
    ASSERT_EQ(system(("rm -rf '" + root + "' && mkdir -p '" + root + "/bin'").c_str()), 0);
    for (const std::string& folder : c.folders)
      ASSERT_TRUE(sys::MakeFolders(root + "/" + folder, 0755));
    EXPECT_EQ(sys::FindResourcesFolder(exe, "demo", c.environment), c.expected)
        << (c.folders.empty() ? "" : c.folders.front()) << " "
        << (c.environment ? c.environment : "-");
  }
  ASSERT_EQ(system(("rm -rf '" + root + "'").c_str()), 0);
}

TEST(TProductInfo, AFolderNotFoundNamesWhereItWasSought)
{
  std::string root = testing::TempDir() + "sought_XXXXXX";
  ASSERT_NE(mkdtemp(&root[0]), nullptr);
  char real[PATH_MAX];
  ASSERT_NE(realpath(root.c_str(), real), nullptr);
  root = real;
  ASSERT_TRUE(sys::MakeFolders(root + "/bin", 0755));
  // The old entry shows that a failed search replaces the list and does not add to it.
  std::vector<std::string> sought = {"stale"};
  EXPECT_EQ(sys::FindResourcesFolder(root + "/bin/demo", "demo", nullptr, &sought), "");
  EXPECT_EQ(sought, std::vector<std::string>{root + "/share/demo"});
  // A given folder without assets is passed over for the shared one.
  const std::string empty = root + "/empty";
  ASSERT_TRUE(sys::MakeFolders(empty, 0755));
  EXPECT_EQ(sys::FindResourcesFolder(root + "/bin/demo", "demo", empty.c_str(), &sought), "");
  // Entries stand in the order they were tried, and the one from the environment is marked with
  // its variable.
  EXPECT_EQ(sought, (std::vector<std::string>{empty + " (QUILLON_RESOURCES)", root + "/share/demo"}));
  // Found, nothing is reported.
  ASSERT_TRUE(sys::MakeFolders(root + "/share/demo/assets", 0755));
  sought.clear();
  EXPECT_EQ(sys::FindResourcesFolder(root + "/bin/demo", "demo", empty.c_str(), &sought),
            root + "/share/demo");
  EXPECT_TRUE(sought.empty());
  // A given folder that is not there is all that was sought, the shared one notwithstanding.
  EXPECT_EQ(sys::FindResourcesFolder(root + "/bin/demo", "demo", "/none", &sought), "");
  EXPECT_EQ(sought, std::vector<std::string>{"/none (QUILLON_RESOURCES)"});
  ASSERT_EQ(system(("rm -rf '" + root + "'").c_str()), 0);
}

TEST(TProductInfo, ResourcesFolderCanBeGivenByTheEnvironment)
{
  std::string dir = testing::TempDir() + "resources_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  setenv("QUILLON_RESOURCES", dir.c_str(), 1);
  // Without an assets folder inside, the setting is passed over.
  EXPECT_NE(sys::InstalledProductInfo(nullptr, "1").resourcesFolder, dir);
  ASSERT_TRUE(sys::MakeFolders(dir + "/assets", 0755));
  EXPECT_EQ(sys::InstalledProductInfo(nullptr, "1").resourcesFolder, dir);
  unsetenv("QUILLON_RESOURCES");
  // rmdir removes only empty folders, so the inner one goes first.
  rmdir((dir + "/assets").c_str());
  rmdir(dir.c_str());
}
