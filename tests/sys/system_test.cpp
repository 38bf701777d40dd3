#include "sys/system.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

TEST(TSystem, HeadlessServicesAreFakes)
{
  auto system = sys::TSystem::CreateHeadless("demo", "0.9");
  auto* time = dynamic_cast<sys::TFakeTimeSource*>(&system->Time());
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->Milliseconds(), 0u);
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
  EXPECT_LE(a, b);
  EXPECT_EQ(system->Product().name, "system_test");
  EXPECT_EQ(system->Product().version, "4.2");
}

TEST(TProductInfo, ResourcesFolderIsTheNearestHoldingAssets)
{
  // The test binary lies in the build tree below the source tree's top, which holds
  // "assets", unless the build directory is elsewhere.
  sys::TProductInfo info = sys::InstalledProductInfo(nullptr, "1");
  std::string exe = sys::ExecutablePath(nullptr);
  ASSERT_FALSE(exe.empty());
  if (!info.resourcesFolder.empty())
  {
    EXPECT_TRUE(sys::IsFolder(info.resourcesFolder + "/assets"));
  }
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
  rmdir((dir + "/assets").c_str());
  rmdir(dir.c_str());
}
