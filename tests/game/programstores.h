#ifndef GASTROVA_TESTS_GAME_PROGRAMSTORES_H
#define GASTROVA_TESTS_GAME_PROGRAMSTORES_H

// The stores a run of the program left in its home folder, opened as a restarted game opens
// them: through the game's own classes, with the program's key.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "mac/platformdata.h"
#include "sys/system.h"
#include "sys/timesource.h"

namespace programtest {

// A platform over the home folder's data folder; the caller deletes it.
inline TPlatform* OpenPlatform(const std::string& home)
{
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(
      std::unique_ptr<sys::TTimeSource>(new sys::TFakeTimeSource),
      std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(home + "/data/gastrova")),
      sys::TProductInfo{"gastrova", "1.0", "", {}}));
  TPlatform::SetConfig("encryptionkey", GASTROVA_ENCRYPTION_KEY);
  return new TPlatform(new TPlatformData(0, nullptr, false, std::move(system)));
}

// The save as a restarted game reads it; what opening and closing log is dropped.
class TSave
{
public:
  explicit TSave(const std::string& home)
  {
    testing::internal::CaptureStderr();
    mPlatform = OpenPlatform(home);
    mPrefs.reset(new TPrefs(false));
    testing::internal::GetCapturedStderr();
  }
  ~TSave()
  {
    mPrefs.reset();
    testing::internal::CaptureStderr();
    delete mPlatform;
    testing::internal::GetCapturedStderr();
  }
  std::vector<std::string> Names()
  {
    std::vector<std::string> names;
    for (int i = 0; i < mPrefs->GetNumUsers(); ++i)
      names.push_back(mPrefs->GetStr("name", "", i).c_str());
    return names;
  }
  int Int(const char* key, int player, int fallback = -99)
  {
    return mPrefs->GetInt(key, fallback, player);
  }

private:
  TPlatform* mPlatform;
  std::unique_ptr<TPrefs> mPrefs;
};

}  // namespace programtest

#endif
