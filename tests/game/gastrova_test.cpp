// The game from the outside: the real program started twice over one scratch home folder
// with the off-screen video driver, driven by event scripts, read back through captured
// frames, its error stream and the game-state commands of the state log.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "programfixture.h"

using namespace programtest;

namespace {

// Where the screens put things, in game coordinates.
const int kFullScreenToggle[] = {512, 384};
// The effect slider's row and ends, and its knob at the default volume.
const int kSliderRow = 236, kSliderLeft = 380, kSliderRight = 576, kDefaultKnob = 518;

}  // namespace

TEST(GastrovaProgram, APlayerAndTheOptionsMadeInOneRunAreThereInTheNext)
{
  ASSERT_EQ(access(GASTROVA_PROGRAM, X_OK), 0) << GASTROVA_PROGRAM;
  std::string home = testing::TempDir() + "gastrova_program_XXXXXX";
  ASSERT_NE(mkdtemp(&home[0]), nullptr);

  // The first run starts full screen: make a player, visit the restaurant map, switch to a
  // window, turn the effects down and quit through the quit dialog.
  TScript first(home);
  first.FullScreen(true);
  first.Frames("loading", 3).Wait(3000).Capture("menu-new");
  first.Click(kPlay[0], kPlay[1]).Wait(1000).Type("Ann").Wait(300).Click(kDialogLeftButton[0], kDialogLeftButton[1]);
  first.Wait(1500).Capture("map").Click(kMapBack[0], kMapBack[1]).Wait(1200).Capture("menu-ann");
  first.Click(kOptions[0], kOptions[1]).Wait(1000).Capture("options-before");
  first.Click(kFullScreenToggle[0], kFullScreenToggle[1]).Wait(1200);
  first.FullScreen(false);
  first.Move(kDefaultKnob, kSliderRow).Move(kDefaultKnob + 1, kSliderRow).Down(kDefaultKnob + 1, kSliderRow);
  // The pointer leaves the knob, so it shows its normal look again.
  first.Move(470, kSliderRow).Move(420, kSliderRow).Up(420, kSliderRow).Move(300, 300).Wait(500);
  first.Capture("options-after");
  first.Click(kOptionsOk[0], kOptionsOk[1]).Wait(800).Click(kQuit[0], kQuit[1]).Wait(1000).Capture("quit");
  first.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(10000);
  TRun run = RunGame(home, "first", first.Text());
  ExpectCleanRun(run);
  struct stat saved;
  EXPECT_EQ(stat((home + "/data/gastrova/prefs.dat").c_str(), &saved), 0) << "no save in the data folder";

  // The loading bar grows across consecutive frames over the menu.
  std::vector<int> bar;
  for (int i = 1; i <= 3; ++i)
  {
    char name[32];
    snprintf(name, sizeof name, "loading-%02d", i);
    TPngImage frame = Frame(home, name);
    bar.push_back(CountColour(frame, 240, 325, 560, 326, kMint));
  }
  EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << bar[0] << " " << bar[1] << " " << bar[2];
  EXPECT_GT(bar[2], bar[0]) << bar[0] << " " << bar[1] << " " << bar[2];
  EXPECT_GT(bar[1], 0);

  // The menu draws its board; a greeting only once there is a player.
  TPngImage menuNew = Frame(home, "menu-new");
  EXPECT_GT(CountColour(menuNew, 260, 200, 540, 240, kChalk), 8000);
  EXPECT_LT(LightPixels(menuNew, 250, 192, 550, 238), 20);
  TPngImage menuAnn = Frame(home, "menu-ann");
  EXPECT_GT(LightPixels(menuAnn, 250, 192, 550, 238), 200);
  // Play leads the new player to the map: its level board is paper, and the menu's chalk
  // board is gone.
  TPngImage map = Frame(home, "map");
  EXPECT_GT(CountColour(map, 100, 440, 560, 460, kPaper), 5000);
  EXPECT_LT(CountColour(map, 260, 200, 540, 240, kChalk), 500);
  // The options show the full-screen switch on, then off, and the knob moved left.
  TPngImage before = Frame(home, "options-before");
  TPngImage after = Frame(home, "options-after");
  EXPECT_GT(CountColour(before, 490, 362, 534, 406, kMint, 40), 20);
  EXPECT_EQ(CountColour(after, 490, 362, 534, 406, kMint), 0);
  int knobBefore = KnobCentre(before, kSliderRow, kSliderLeft, kSliderRight);
  int knobAfter = KnobCentre(after, kSliderRow, kSliderLeft, kSliderRight);
  EXPECT_GT(knobBefore, 500);
  EXPECT_GT(knobAfter, 0);
  EXPECT_LT(knobAfter, 470);
  // The quit dialog's title strip.
  EXPECT_GT(CountColour(Frame(home, "quit"), 220, 150, 580, 180, kMint), 2000);
  // Menu time runs while the menu shows, and the new player's progress reached the metrics.
  EXPECT_TRUE(Has(run.states, "MainMenuScreenTime\t1")) << run.states;
  EXPECT_TRUE(Has(run.states, "LatestLevelStory\t1")) << run.states;

  // The second run starts in a window, greets Ann and shows the volume she left.
  TScript second(home);
  second.FullScreen(false);
  second.Wait(3000).Capture("menu-again").Click(kOptions[0], kOptions[1]).Wait(1000).Capture("options-again");
  second.Click(kOptionsOk[0], kOptionsOk[1]).Wait(800).Close().Wait(1000);
  second.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(10000);
  run = RunGame(home, "second", second.Text());
  ExpectCleanRun(run);
  TPngImage menuAgain = Frame(home, "menu-again");
  EXPECT_GT(LightPixels(menuAgain, 250, 192, 550, 238), 200);
  // Only a windowed game takes the clicks at these places: the options opened.
  TPngImage again = Frame(home, "options-again");
  int knobAgain = KnobCentre(again, kSliderRow, kSliderLeft, kSliderRight);
  EXPECT_NEAR(knobAgain, knobAfter, 2);
  EXPECT_EQ(CountColour(again, 490, 362, 534, 406, kMint), 0);
  EXPECT_TRUE(Has(run.states, "LatestLevelStory\t1")) << run.states;
  // The frames and logs stay for a look when something failed.
  if (!testing::Test::HasFailure()) std::filesystem::remove_all(home);
}
