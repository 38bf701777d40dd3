// The front-end screens of the real program, one run per step over one home folder: two
// players made and one refused, one renamed and one deleted, the map opened and a level
// started from it and left, the options changed (kept after a restart); each run's frames
// and the save file it left are checked.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "mac/debug.h"
#include "mac/identity.h"
#include "mac/platformdata.h"
#include "programfixture.h"
#include "programstores.h"
#include "sys/system.h"
#include "sys/timesource.h"

using namespace programtest;

namespace {

// Where the screens put things, in game coordinates.
const int kChangePlayer[] = {400, 428};
const int kDialogRightButton[] = {498, 403};
const int kListNew[] = {182, 438};
const int kListRename[] = {400, 438};
const int kListDelete[] = {618, 438};
const int kListOk[] = {400, 506};
const int kListRow0[] = {240, 150};
const int kListRow1[] = {240, 204};
const int kMapSwitch[] = {700, 36};
const int kMapCafe2[] = {285, 130};
const int kFullScreen[] = {512, 384};
const int kEffectsRow = 236, kMusicRow = 290, kDefaultKnob = 518;
const TColour kTomato = {224, 87, 60};
const TColour kGrass = {156, 207, 122};
const TColour kMustard = {242, 177, 52};
const TColour kInk = {59, 42, 32};

class GastrovaScreens : public TProgramTest
{
protected:
  GastrovaScreens() : TProgramTest("gastrova_screens", "GASTROVA_SCREENS_KEEP") {}
  // args follow the program's name on its command line.
  TRun Run(const std::string& name, TScript& script, const std::vector<std::string>& args = {})
  {
    return TProgramTest::Run(name, script, {}, args);
  }
};

// Light letters on the menu's chalk board: a greeting.
bool Greets(const TPngImage& menu)
{
  return LightPixels(menu, 250, 192, 550, 238) > 200;
}

int Tomato(const TPngImage& image, unsigned l, unsigned t, unsigned r, unsigned b)
{
  return CountColour(image, l, t, r, b, kTomato, 30);
}

}  // namespace

// A new player's first map visit, left from its level through the pause panel's main-menu
// button: the menu the name entry came from is gone with the level, and a new one greets.
TEST_F(GastrovaScreens, ANewPlayersFirstLevelLeftThroughThePausePanelBringsTheMenuBack)
{
  TScript script = Script(true);
  script.Wait(3000).Click(kPlay[0], kPlay[1]).Wait(1000).Type("Cy").Wait(300);
  script.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(1500);
  script.Click(kMapPlay[0], kMapPlay[1]).PassIntro().Wait(6000).Key("return").Wait(2500);
  script.Key("escape").Wait(1000).Click(kDialogRightButton[0], kDialogRightButton[1]).Wait(3000);
  script.Capture("menu-after-first-level");
  Run("first-level", script);
  EXPECT_TRUE(Greets(Shot("menu-after-first-level")));
}

TEST_F(GastrovaScreens, PlayersMapLevelAndOptionsThroughTheRealScreens)
{
  // Run 1: the first player names herself through Play and sees the map; a second
  // player comes from the player list, and a name in use is refused there.
  TScript one = Script(true);
  one.Wait(3000).Capture("menu-new");
  one.Click(kPlay[0], kPlay[1]).Wait(1000).Capture("name-empty");
  one.Type("Ann").Wait(300).Capture("name-typed").Click(kDialogLeftButton[0], kDialogLeftButton[1]);
  one.Wait(1500).Capture("map-first").Click(kMapBack[0], kMapBack[1]).Wait(1500).Capture("menu-ann");
  one.Click(kChangePlayer[0], kChangePlayer[1]).Wait(1000).Capture("players-one");
  one.Click(kListNew[0], kListNew[1]).Wait(800).Type("Bob").Wait(200).Click(kDialogLeftButton[0], kDialogLeftButton[1]);
  one.Wait(800).Capture("players-two");
  one.Click(kListNew[0], kListNew[1]).Wait(800).Type("Ann").Wait(200).Click(kDialogLeftButton[0], kDialogLeftButton[1]);
  one.Wait(600).Capture("name-taken").Click(kDialogRightButton[0], kDialogRightButton[1]).Wait(600);
  one.Click(kListOk[0], kListOk[1]).Wait(1500).Capture("menu-bob");
  Run("one", one);

  // No greeting and no change-player button without a player.
  TPngImage menuNew = Shot("menu-new");
  EXPECT_FALSE(Greets(menuNew));
  EXPECT_LT(Tomato(menuNew, 300, 410, 500, 446), 200);
  // The name entry shows OK only once something is typed.
  EXPECT_LT(Tomato(Shot("name-empty"), 220, 385, 380, 420), 200);
  EXPECT_GT(Tomato(Shot("name-typed"), 220, 385, 380, 420), 2000);
  // The map: its grass, restaurant 1 open with its red awning, the board below.
  TPngImage mapFirst = Shot("map-first");
  EXPECT_GT(CountColour(mapFirst, 0, 60, 800, 420, kGrass, 20), 60000);
  EXPECT_GT(Tomato(mapFirst, 60, 240, 190, 270), 300);
  EXPECT_TRUE(Greets(Shot("menu-ann")));
  TPngImage taken = Shot("name-taken");
  // The refusal is written in the warning colour on the name panel.
  EXPECT_GT(CountColour(taken, 200, 311, 600, 351, {176, 63, 40}, 30), 50);
  EXPECT_TRUE(Greets(Shot("menu-bob")));
  {
    TSave save(mHome);
    EXPECT_EQ(save.Names(), (std::vector<std::string>{"Ann", "Bob"}));
    EXPECT_EQ(save.Int("curuser", -1), 1);
  }

  // Run 2: Ann is renamed, Bob deleted; with Bob gone the renamed player is current.
  TScript two = Script(true);
  two.Wait(3000).Click(kChangePlayer[0], kChangePlayer[1]).Wait(1000);
  two.Click(kListRow0[0], kListRow0[1]).Wait(300).Click(kListRename[0], kListRename[1]).Wait(800);
  two.Capture("rename").Type("ette").Wait(200).Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(800);
  two.Capture("players-renamed");
  two.Click(kListRow1[0], kListRow1[1]).Wait(300).Click(kListDelete[0], kListDelete[1]).Wait(800);
  two.Capture("players-deleted").Click(kListOk[0], kListOk[1]).Wait(1500).Capture("menu-annette");
  Run("two", two);
  // The renamed player's row is chosen with Bob's below it; then Bob's row is gone.
  TPngImage renamed = Shot("players-renamed");
  TPngImage deleted = Shot("players-deleted");
  EXPECT_GT(CountColour(renamed, 80, 136, 400, 164, kMustard, 30), 3000);
  EXPECT_GT(CountColour(renamed, 80, 192, 300, 214, kInk, 40), 40);
  EXPECT_GT(CountColour(deleted, 80, 136, 400, 164, kMustard, 30), 3000);
  EXPECT_EQ(CountColour(deleted, 80, 192, 300, 214, kInk, 40), 0);
  EXPECT_TRUE(Greets(Shot("menu-annette")));
  {
    TSave save(mHome);
    EXPECT_EQ(save.Names(), (std::vector<std::string>{"Annette"}));
    EXPECT_EQ(save.Int("curuser", -1), 0);
  }

  // Run 3: the map starts level 1, the level is left through its pause panel and the
  // menu comes back.
  TScript three = Script(true);
  three.Wait(3000).Click(kPlay[0], kPlay[1]).Wait(1500).Capture("map");
  three.Click(kMapPlay[0], kMapPlay[1]).Wait(1200).Capture("intro").Wait(800).Key("return").Wait(800).Key("return");
  three.Wait(6000).Capture("level-start").Key("return").Wait(2500);
  three.Capture("level").Key("escape").Wait(1000).Capture("level-paused");
  three.Click(kDialogRightButton[0], kDialogRightButton[1]).Wait(3000).Capture("menu-after-level");
  TRun run = Run("three", three);
  TPngImage map = Shot("map");
  // The current level's mark burns under the pan of fire, so the board is not plain there.
  EXPECT_GT(Tomato(map, 40, 420, 110, 470), 50);
  EXPECT_LT(CountColour(Shot("level"), 0, 60, 800, 420, kGrass, 20), 5000);
  // Ann has not scored yet, so the map's Play showed the intro comic first, not the map.
  EXPECT_LT(CountColour(Shot("intro"), 0, 60, 800, 420, kGrass, 20), 5000);
  EXPECT_TRUE(Greets(Shot("menu-after-level")));
  EXPECT_TRUE(Has(run.states, "LatestLevelStory\t1")) << run.states;
  {
    TSave save(mHome);
    EXPECT_EQ(save.Int("world1", 0), 1);
    EXPECT_EQ(save.Int("world2", 0), 0);
  }

  // Run 4: the options: both volumes down, sound off, and a window instead of the whole
  // screen.
  TScript four = Script(true);
  four.Wait(3000).Click(kOptions[0], kOptions[1]).Wait(1000).Capture("options-before");
  four.Click(kMute[0], kMute[1]).Wait(500).Click(kFullScreen[0], kFullScreen[1]).Wait(1200);
  four.FullScreen(false);
  for (int row : {kEffectsRow, kMusicRow})
  {
    four.Move(kDefaultKnob, row).Move(kDefaultKnob + 1, row).Down(kDefaultKnob + 1, row);
    four.Move(470, row).Move(420, row).Up(420, row);
  }
  four.Move(300, 300).Wait(500).Capture("options-after").Click(kOptionsOk[0], kOptionsOk[1]).Wait(800);
  Run("four", four);
  int effects = 0, music = 0;
  {
    TSave save(mHome);
    effects = save.Int("soundlevel", 0);
    music = save.Int("musiclevel", 0);
    EXPECT_GT(effects, 200);
    EXPECT_LT(effects, 600);
    EXPECT_GT(music, 200);
    EXPECT_LT(music, 600);
    EXPECT_EQ(save.Int("soundoff", 0), 1);
    EXPECT_EQ(save.Int("fullscreen", -1), 0);
  }

  // Run 5: a restart opens in a window with the options as they were left.
  TScript five = Script(false);
  five.Wait(3000).Click(kOptions[0], kOptions[1]).Wait(1000).Capture("options-again");
  five.Click(kOptionsOk[0], kOptionsOk[1]).Wait(800);
  Run("five", five);
  TPngImage before = Shot("options-before");
  TPngImage after = Shot("options-after");
  TPngImage again = Shot("options-again");
  int knobBefore = KnobCentre(before, kEffectsRow, 380, 576);
  int effectsAfter = KnobCentre(after, kEffectsRow, 380, 576);
  int musicAfter = KnobCentre(after, kMusicRow, 380, 576);
  EXPECT_GT(knobBefore, 500);
  EXPECT_LT(effectsAfter, 470);
  EXPECT_LT(musicAfter, 470);
  EXPECT_NEAR(KnobCentre(again, kEffectsRow, 380, 576), effectsAfter, 2);
  EXPECT_NEAR(KnobCentre(again, kMusicRow, 380, 576), musicAfter, 2);
  // The sound-off box ticked, the full-screen box not.
  EXPECT_GT(CountColour(again, 490, 318, 534, 362, kMint, 40), 20);
  EXPECT_EQ(CountColour(again, 490, 362, 534, 406, kMint), 0);
  {
    TSave save(mHome);
    EXPECT_EQ(save.Int("soundlevel", 0), effects);
    EXPECT_EQ(save.Int("musiclevel", 0), music);
  }
}

// The menu's developer key opens every level only in a game started with this machine's
// cheat code; a wrong code leaves it a plain key.
TEST_F(GastrovaScreens, OnlyThisMachinesCheatCodeOpensTheDeveloperKey)
{
  TScript wrong = Script(true);
  wrong.Wait(3000).Click(kPlay[0], kPlay[1]).Wait(1000).Type("Dev").Wait(300);
  wrong.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(1500).Click(kMapBack[0], kMapBack[1]).Wait(1500);
  wrong.Key("o").Wait(300).Click(kPlay[0], kPlay[1]).Wait(1500).Capture("map-wrong-code");
  wrong.Click(kMapBack[0], kMapBack[1]).Wait(1000);
  TRun run = Run("wrong", wrong, {"--cheat=0123456789abcdef"});
  EXPECT_FALSE(Has(run.states, "LatestLevelStory\t50")) << run.states;
  {
    TSave save(mHome);
    EXPECT_EQ(save.Int("world1", 0), 1);
    EXPECT_EQ(save.Int("world5", 0), 0);
  }

  std::string code = hbCheatCodeFor(GASTROVA_ENCRYPTION_KEY, hbGetComputerId()).c_str();
  ASSERT_EQ(code.size(), 16u);
  TScript right = Script(true);
  right.Wait(3000).Key("o").Wait(300).Click(kPlay[0], kPlay[1]).Wait(1500).Capture("map-all");
  // The endless map names the restaurant under the pointer with its best scores; Story
  // goes back to the story map.
  right.Click(kMapSwitch[0], kMapSwitch[1]).Wait(1500).Move(kMapCafe2[0], kMapCafe2[1]).Wait(500);
  right.Capture("map-endless").Click(kMapSwitch[0], kMapSwitch[1]).Wait(1500).Capture("map-story-again");
  right.Click(kMapBack[0], kMapBack[1]).Wait(1000);
  run = Run("right", right, {"--cheat=" + code});
  EXPECT_TRUE(Has(run.states, "LatestLevelStory\t50")) << run.states;
  TPngImage endless = Shot("map-endless");
  // Three difficulty buttons on the board and the pointed restaurant's name; back on the
  // story map its level marks show again.
  EXPECT_GT(Tomato(endless, 50, 460, 210, 495), 2000);
  EXPECT_GT(Tomato(endless, 450, 460, 610, 495), 2000);
  EXPECT_GT(LightPixels(endless, 200, 14, 600, 56), 200);
  EXPECT_GT(CountColour(Shot("map-story-again"), 100, 462, 144, 506, {255, 244, 224}, 10), 300);
  {
    TSave save(mHome);
    for (const char* world : {"world1", "world2", "world3", "world4", "world5"}) EXPECT_EQ(save.Int(world, 0), 1) << world;
  }
  // The cloud over the studio is gone, and level 2's mark is open, no longer a padlock.
  const TColour white = {255, 255, 255};
  EXPECT_GT(CountColour(Shot("map-wrong-code"), 620, 250, 760, 330, white, 4), 4000);
  EXPECT_LT(CountColour(Shot("map-all"), 620, 250, 760, 330, white, 4), 1500);
  const TColour padlockGrey = {184, 178, 168};
  EXPECT_GT(CountColour(Shot("map-wrong-code"), 100, 462, 144, 506, padlockGrey, 12), 300);
  EXPECT_LT(CountColour(Shot("map-all"), 100, 462, 144, 506, padlockGrey, 12), 50);
}
