// The options window: sliders and toggles set from the current player's preferences,
// volumes heard while a slider moves and kept only by SaveVolumes, in one save.
#include "screens/options.h"

#include <gtest/gtest.h>

#include "core/io/prefs.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "foundation/settings.h"
#include "mac/soundmanager.h"
#include "screenfixture.h"

namespace {

// Each test makes the options window from script text inside the fixture's modal, moves its
// widgets as a player would, and compares three places that can disagree: the widget, the sound
// manager's group volumes and the preferences read back through Reread(). Only SaveVolumes()
// carries a slider's value to the preferences, so what is heard and what is stored are checked
// apart.
class OptionsTest : public screentest::TScreenTest
{
protected:
  // Null when the script made no window of that type. Find looks children up by name in the one
  // modal, so Close() must come before a second Make(), or two windows would share the same names.
  TOptions* Make()
  {
    Lua("MakeDialog{ OptionsWindow{ name = 'options', x = 0, y = 0, w = 400, h = 300,"
        "  Slider{ name = 'sfxlevelslider', x = 10, y = 10, w = 200, h = 20 },"
        "  Slider{ name = 'musiclevelslider', x = 10, y = 50, w = 200, h = 20 },"
        "  Button{ name = 'fullscreen', x = 10, y = 100, w = 40, h = 40, type = kToggle },"
        "  Button{ name = 'mutebox', x = 10, y = 150, w = 40, h = 40, type = kToggle } } }");
    return Find<TOptions>("options");
  }
  TSlider* Slider(const char* name) { return Find<TSlider>(name); }
  TButton* Toggle(const char* name) { return Find<TButton>(name); }
  // The toggle must exist: the result of the lookup is used without a null check.
  bool IsOn(const char* name) { return (Toggle(name)->GetButtonFlags() & TButton::kOn) != 0; }
  float Volume(int group) { return mPlatform->GetSoundManager()->GetVolume(group); }
};

}  // namespace

TEST_F(OptionsTest, APlayerWithoutStoredVolumesHearsAndSeesTheDefaults)
{
  Settings()->CreateNewUser("Ann");
  // A level other than the default is set first, so the 0.75 expected below cannot be one left
  // over from before the window was made.
  mPlatform->GetSoundManager()->SetTypeVolume(TSettings::kEffectsGroup, 0.1f);
  ASSERT_NE(Make(), nullptr) << mLog;
  EXPECT_FLOAT_EQ(Slider("sfxlevelslider")->GetValue(), 0.75f);
  EXPECT_FLOAT_EQ(Slider("musiclevelslider")->GetValue(), 0.75f);
  for (int group : {TSettings::kEffectsGroup, TSettings::kDefaultGroup, TSettings::kMusicGroup})
    EXPECT_FLOAT_EQ(Volume(group), 0.75f) << group;
}

TEST_F(OptionsTest, AMovedSliderIsHeardAtOnceAndKeptOnlyBySaveVolumes)
{
  Settings()->CreateNewUser("Ann");
  Make();
  Slider("sfxlevelslider")->SetValue(0.4f, false);
  EXPECT_FLOAT_EQ(Volume(TSettings::kEffectsGroup), 0.4f);
  EXPECT_FLOAT_EQ(Volume(TSettings::kDefaultGroup), 0.4f);
  EXPECT_FLOAT_EQ(Volume(TSettings::kMusicGroup), 0.75f);
  Slider("musiclevelslider")->SetValue(0.25f, false);
  EXPECT_FLOAT_EQ(Volume(TSettings::kMusicGroup), 0.25f);
  // Still the stored default, 0.75 * 1000 = 750, though 0.4 is already heard. The last argument is
  // the player's index and -1 is the fallback for a missing value.
  EXPECT_EQ(Reread()->GetInt("soundlevel", -1, 0), 750);

  // Chosen to tell cutting from rounding: 0.4567 * 1000 = 456.7 is stored as 456, where rounding
  // would give 457.
  Slider("sfxlevelslider")->SetValue(0.4567f, false);
  profiletest::TSaveCounter saves(UserFolder());
  Lua("SaveVolumes()");
  // Both values in one write of the file.
  EXPECT_EQ(saves.Count("prefs.dat"), 1);
  EXPECT_EQ(Reread()->GetInt("soundlevel", -1, 0), 456);
  EXPECT_EQ(Reread()->GetInt("musiclevel", -1, 0), 250);

  // A restart shows what was kept.
  RestartGame();
  // RestartGame pushed a new, empty modal, so the window has to be made again before its sliders
  // can be found.
  Make();
  EXPECT_FLOAT_EQ(Slider("sfxlevelslider")->GetValue(), 0.456f);
  EXPECT_FLOAT_EQ(Slider("musiclevelslider")->GetValue(), 0.25f);
}

TEST_F(OptionsTest, WithoutAPlayerTheGlobalVolumesAreUsed)
{
  Make();
  Slider("musiclevelslider")->SetValue(0.5f, false);
  Lua("SaveVolumes()");
  // Player index -1 addresses the global values; 0.5 is stored as 500, and saving must not create
  // a player.
  EXPECT_EQ(Reread()->GetInt("musiclevel", -1, -1), 500);
  EXPECT_EQ(Reread()->GetNumUsers(), 0);
}

TEST_F(OptionsTest, TheTogglesShowTheMuteSwitchAndTheDisplayMode)
{
  // The mute toggle is on for exactly 1, not for every non-zero value: 2 shows as off.
  struct Case
  {
    int soundoff;
    bool on;
  } cases[] = {{0, false}, {1, true}, {2, false}};
  Settings()->CreateNewUser("Ann");
  for (const Case& c : cases)
  {
    // Set before Make(), since each case checks the toggle as a freshly made window shows it.
    Prefs()->SetInt("soundoff", c.soundoff, 0, false);
    Make();
    EXPECT_EQ(IsOn("mutebox"), c.on) << c.soundoff;
    Close();
  }
  TOptions* options = Make();
  // The display here is never full screen: the toggle follows it on every frame.
  Toggle("fullscreen")->SetOn(true);
  EXPECT_TRUE(options->OnTaskAnimate());
  EXPECT_FALSE(IsOn("fullscreen"));
}

TEST_F(OptionsTest, MissingOrWronglyTypedChildrenAreSkipped)
{
  // The only child has a slider's name but is a button, and the other three are absent. Saving and
  // animating must both cope, and nothing is stored, so the fallback -1 comes back.
  Lua("MakeDialog{ OptionsWindow{ name = 'options', x = 0, y = 0, w = 400, h = 300,"
      "  Button{ name = 'sfxlevelslider', x = 10, y = 10, w = 200, h = 20 } } }");
  TOptions* options = Find<TOptions>("options");
  ASSERT_NE(options, nullptr);
  Lua("SaveVolumes()");
  options->OnTaskAnimate();
  EXPECT_EQ(Reread()->GetInt("soundlevel", -1, -1), -1);
  // The Lua function lives as long as the window: present while it is open, gone once Close() has
  // destroyed it.
  EXPECT_EQ(Global("SaveVolumes"), "function");
  Close();
  EXPECT_EQ(Global("SaveVolumes"), "nil");
}

// Each player keeps their own volumes; the dialog shows the current player's.
TEST_F(OptionsTest, VolumesAreKeptPerPlayer)
{
  Settings()->CreateNewUser("Ann");
  Make();
  Slider("sfxlevelslider")->SetValue(0.3f, false);
  Lua("SaveVolumes()");
  // The window is closed before the player changes, so each Make() shows the values of the player
  // then current.
  Close();
  Settings()->CreateNewUser("Bob");
  Make();
  // A new player starts from the volumes of the one current before.
  Slider("sfxlevelslider")->SetValue(0.6f, false);
  Slider("musiclevelslider")->SetValue(0.2f, false);
  Lua("SaveVolumes()");
  Close();
  Settings()->SetCurrentUser(0);
  Make();
  EXPECT_FLOAT_EQ(Slider("sfxlevelslider")->GetValue(), 0.3f);
  // Ann never moved this slider, so she keeps 0.75; Bob's 0.2 must not reach her.
  EXPECT_FLOAT_EQ(Slider("musiclevelslider")->GetValue(), 0.75f);
  EXPECT_FLOAT_EQ(Volume(TSettings::kEffectsGroup), 0.3f);
  Close();
  Settings()->SetCurrentUser(1);
  Make();
  EXPECT_FLOAT_EQ(Slider("sfxlevelslider")->GetValue(), 0.6f);
  EXPECT_FLOAT_EQ(Slider("musiclevelslider")->GetValue(), 0.2f);
  EXPECT_EQ(Reread()->GetInt("soundlevel", -1, 0), 300);
  EXPECT_EQ(Reread()->GetInt("soundlevel", -1, 1), 600);
}
