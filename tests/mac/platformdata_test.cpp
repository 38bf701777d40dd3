/*
 * Checks what TPlatformData takes from the system it is given: the clock, the product's identity,
 * the folders and the resources folder, and how its event queue is ordered. MakeData builds each
 * object around a fake clock, so time moves only when a test moves it. Most tests capture stderr
 * around the construction, because start-up writes log lines there.
 */
#include "mac/platformdata.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "sys/system.h"

namespace {

// The returned object owns the clock through its system; time only borrows it and must not be used
// after that object is gone.
std::unique_ptr<TPlatformData> MakeData(const std::string& product, sys::TFakeTimeSource** time,
                                        std::unique_ptr<sys::TFolders> folders = nullptr,
                                        const std::string& resources = "")
{
  sys::TProductInfo info;
  info.name = product;
  info.version = "3.1";
  info.resourcesFolder = resources;
  // Starting at 5000 instead of 0 shows that Timer subtracts the moment of creation: the first
  // reading must still be 0.
  std::unique_ptr<sys::TFakeTimeSource> clock(new sys::TFakeTimeSource(5000));
  if (time) *time = clock.get();
  std::unique_ptr<sys::TSystem> system(
      new sys::TSystem(std::move(clock), std::move(folders), info));
  return std::unique_ptr<TPlatformData>(new TPlatformData(0, nullptr, false, std::move(system)));
}

}  // namespace

TEST(TPlatformData, TimerCountsFromCreationAndClampsTo32Bits)
{
  sys::TFakeTimeSource* time = nullptr;
  testing::internal::CaptureStderr();
  auto data = MakeData("Quillon", &time);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(data->Timer(), 0u);
  time->Advance(250);
  EXPECT_EQ(data->Timer(), 250u);
  // The elapsed time is now 250 + 4294967296 ms. Cut to 32 bits it would read 250 again; the timer
  // stays at its largest value instead.
  time->Advance(0x100000000ull);
  EXPECT_EQ(data->Timer(), 0xFFFFFFFFu);
  // A source that stepped back reads as the start, not as a huge count.
  time->Set(0);
  EXPECT_EQ(data->Timer(), 0u);
}

TEST(TPlatformData, IdentityAndFolders)
{
  std::unique_ptr<sys::TFolders> folders(
      new sys::TFixedFolders("/u/quillon", "/c/quillon", "/home/x/Desktop"));
  // The mixed case is deliberate: the product name must come back in lower case.
  auto data = MakeData("QuilLon", nullptr, std::move(folders));
  EXPECT_EQ(data->GetProductName(), "quillon");
  EXPECT_EQ(data->GetVersion(), "3.1");
  EXPECT_EQ(data->mUserFolder, "/u/quillon");
  EXPECT_EQ(data->mCommonFolder, "/c/quillon");
  EXPECT_EQ(data->mDesktopFolder, "/home/x/Desktop");
}

TEST(TPlatformData, MissingUserFolderIsLogged)
{
  testing::internal::CaptureStderr();
  // No folders object is passed, so the user folder stays empty and the constructor logs that
  // instead of failing.
  auto data = MakeData("quillon", nullptr);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(data->mUserFolder, "");
  EXPECT_NE(log.find("No user folder"), std::string::npos);
}

TEST(TPlatformData, LaterSubsystemsStartEmpty)
{
  testing::internal::CaptureStderr();
  auto data = MakeData("quillon", nullptr);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(data->mFontData, nullptr);  // the font cache comes with the platform data
  EXPECT_EQ(data->mMiniVecDraw, nullptr);
  // The window manager, the asset registry and the string table come with it too.
  EXPECT_NE(data->mWindowManager, nullptr);
  EXPECT_NE(data->mAssetManager, nullptr);
  EXPECT_EQ(data->mSoundManager, nullptr);
  EXPECT_NE(data->mStringTable, nullptr);
  EXPECT_EQ(data->mCursorMode, 0);
  EXPECT_TRUE(data->IsForeground());
}

TEST(TPlatformData, EntersTheResourcesFolder)
{
  // The current folder belongs to the whole process, so it is kept here and restored at the end
  // for the tests that follow.
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  std::string dir = testing::TempDir() + "platformdata_res_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  testing::internal::CaptureStderr();
  auto data = MakeData("quillon", nullptr, nullptr, dir);
  testing::internal::GetCapturedStderr();
  char now[4096];
  ASSERT_NE(getcwd(now, sizeof now), nullptr);
  char real[4096];
  // getcwd reports a path with its links resolved, and the temporary folder may be reached through
  // a link, so both sides are compared in resolved form.
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  EXPECT_STREQ(now, real);
  // The process has to leave the folder before it is removed.
  ASSERT_EQ(chdir(old), 0);
  rmdir(dir.c_str());
}

TEST(TPlatformData, EventsComeLastInFirstOutAfterAPendingQuit)
{
  testing::internal::CaptureStderr();
  auto data = MakeData("quillon", nullptr);
  testing::internal::GetCapturedStderr();
  data->QueueEvent(TEvent{TEvent::kEvKeyDown, 'A', 1, 2, TEvent::kShift});
  data->QueueEvent(TEvent{TEvent::kEvChar, 'a', 0, 0, 0});
  // The quit is kept apart from the queue: requested last, it still comes first. The two queued
  // events then come out in reverse, the character before the key.
  data->Exit(3);
  TEvent e;
  ASSERT_TRUE(data->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvQuit));
  ASSERT_TRUE(data->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvChar));
  ASSERT_TRUE(data->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvKeyDown));
  EXPECT_EQ(e.param, 'A');
  EXPECT_EQ(e.x, 1);
  EXPECT_EQ(e.modifiers, unsigned(TEvent::kShift));
  // With nothing left the call still succeeds and gives an idle event; only a null pointer makes
  // it return false.
  ASSERT_TRUE(data->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvIdle));
  EXPECT_FALSE(data->GetEvent(nullptr));
}
