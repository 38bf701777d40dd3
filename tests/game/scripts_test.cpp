// The game's window scripts: every one compiles in the dialect, and the loading screen the
// end-to-end run never reaches builds its window with the bar where its keys put it and,
// for a restaurant, its name on the sign.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "core/ui/windowscript.h"
#include "foundation/loader.h"
#include "lauxlib.h"
#include "lua.h"
#include "windowtypes.h"
#include "../core/windowfixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path kScripts = fs::path(QUILLON_SOURCE_DIR) / "assets" / "scripts";

std::string ReadAll(const fs::path& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(GameScripts, EveryScriptCompiles)
{
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(kScripts))
  {
    if (entry.path().extension() != ".lua") continue;
    ++count;
    std::string text = ReadAll(entry.path());
    lua_State* L = lua_open();
    std::string name = entry.path().filename().string();
    EXPECT_EQ(luaL_loadbuffer(L, text.data(), text.size(), name.c_str()), 0)
        << name << ": " << (lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
    lua_close(L);
  }
  EXPECT_GE(count, 11);
}

TEST(GameScripts, TheLoaderScreenPutsItsBarLowInTheMiddle)
{
  // The scripts read their files from the assets folder of the working folder.
  fs::path old = fs::current_path();
  fs::current_path(QUILLON_SOURCE_DIR);
  {
    TWindowRun run;
    RegisterGameWindowTypes(run.wm);
    TModalWindow* modal = new TModalWindow;
    run.wm->PushModal(modal);
    testing::internal::CaptureStderr();
    run.wm->GetScript()->DoLuaString("ReadFile( 'scripts/gamestyle.lua' ) ReadFile( 'scripts/loader.lua' )");
    std::string log = testing::internal::GetCapturedStderr();
    TWindow* found = modal->GetChildWindow("loader", -1);
    TLoader* loader = found ? found->GetCast<TLoader>() : nullptr;
    ASSERT_NE(loader, nullptr) << log;
    EXPECT_EQ(loader->GetWindowWidth(), 800u);
    ASSERT_TRUE(loader->GetProgressBar());
    const TVec3& at = loader->GetProgressBar()->mDrawSpec.mMatrix.row[2];
    EXPECT_EQ(at.x, 400.0f);
    EXPECT_EQ(at.y, 530.0f);
    EXPECT_NE(modal->GetChildWindow("picture", -1), nullptr);
    // The menu's screen has no sign to name.
    EXPECT_EQ(modal->GetChildWindow("restaurant", -1), nullptr);
    modal->DestroyAllChildren();
    run.wm->ClearDestroyedWindows();
  }
  fs::current_path(old);
}

// A restaurant's loading screen writes the restaurant's name on the sign of its picture;
// the picture leaves the sign empty for it.
TEST(GameScripts, ARestaurantsLoadingScreenNamesItOnItsSign)
{
  fs::path old = fs::current_path();
  fs::current_path(QUILLON_SOURCE_DIR);
  {
    TWindowRun run;
    RegisterGameWindowTypes(run.wm);
    const char* const names[] = {"Vessa's Cafe", "Quenby's Garden", "Trattoria", "Sakura House", "Vessa TV Studio"};
    for (int restaurant = 1; restaurant <= 5; ++restaurant)
    {
      SCOPED_TRACE(restaurant);
      TModalWindow* modal = new TModalWindow;
      run.wm->PushModal(modal);
      testing::internal::CaptureStderr();
      run.wm->GetScript()->DoLuaString(("ReadFile( 'scripts/gamestyle.lua' ) gLoadingPicture = 'ui/loading/restaurant" +
                                        std::to_string(restaurant) + ".png' ReadFile( 'scripts/loader.lua' )")
                                           .c_str());
      std::string log = testing::internal::GetCapturedStderr();
      TWindow* found = modal->GetChildWindow("restaurant", -1);
      TText* sign = found ? found->GetCast<TText>() : nullptr;
      ASSERT_NE(sign, nullptr) << log;
      EXPECT_EQ(std::string(sign->GetText().c_str()), names[restaurant - 1]);
      modal->DestroyAllChildren();
      run.wm->ClearDestroyedWindows();
    }
  }
  fs::current_path(old);
}
