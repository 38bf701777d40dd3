// The credits, help, medals and hiscore screens of the real program, opened from the main
// menu with scripted input over one home folder: the credits scroll, the help turns to
// its page of guests, the medals show the ones the player earned, and the hiscore screen
// shows the table this computer keeps. Each screen's frame is checked.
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
#include "mac/hbhiscores.h"
#include "mac/platformdata.h"
#include "programfixture.h"
#include "programstores.h"
#include "sys/system.h"
#include "sys/timesource.h"

using namespace programtest;

namespace {

// Where the screens put things, in game coordinates.
const int kHiscores[] = {120, 474};
const int kMedals[] = {120, 527};
const int kHelp[] = {680, 474};
const int kCredits[] = {680, 527};
const int kScreenBack[] = {400, 548};
const int kHelpNext[] = {672, 548};
const int kHiscoreBack[] = {400, 552};
const TColour kInk = {59, 42, 32};
const TColour kWarning = {176, 63, 40};
const TColour kGold = {242, 177, 52};
const TColour kStandIn = {242, 193, 46};

// The game's stores as a restarted game reads them, through the game's own classes.
class TStores
{
public:
  explicit TStores(const std::string& home)
  {
    testing::internal::CaptureStderr();
    mPlatform = OpenPlatform(home);
    mPrefs.reset(new TPrefs(true));
    mHiscores.reset(new THbHiscores(true));
    testing::internal::GetCapturedStderr();
  }
  ~TStores()
  {
    testing::internal::CaptureStderr();
    mHiscores.reset();
    mPrefs.reset();
    delete mPlatform;
    testing::internal::GetCapturedStderr();
  }
  // A row of the story table under a player's name.
  void Score(const char* name, int score)
  {
    mHiscores->SetProperty(THbHiscores::kUserName, name);
    mHiscores->SetProperty(THbHiscores::kGameMode, "gastrova_story");
    mHiscores->LogScore(score, false, "", "");
  }
  void Earn(int player, int medal) { mPrefs->SetInt(("medal" + std::to_string(medal)).c_str(), 1, player, true); }
  int Players() { return mPrefs->GetNumUsers(); }

private:
  TPlatform* mPlatform;
  std::unique_ptr<TPrefs> mPrefs;
  std::unique_ptr<THbHiscores> mHiscores;
};

class GastrovaHiscore : public TProgramTest
{
protected:
  GastrovaHiscore() : TProgramTest("gastrova_hiscore", "GASTROVA_SCREENS_KEEP") {}
};

int Differing(const TPngImage& a, const TPngImage& b, unsigned l, unsigned t, unsigned r, unsigned bottom)
{
  int n = 0;
  for (unsigned y = t; y < bottom; ++y)
    for (unsigned x = l; x < r; ++x)
    {
      const unsigned char* p = a.At(x, y);
      const unsigned char* q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 60) ++n;
    }
  return n;
}

// Strongly red, green or blue pixels: a guest's colour over its mask.
int Tinted(const TPngImage& image, unsigned l, unsigned t, unsigned r, unsigned b, int channel)
{
  return Count(image, l, t, r, b, [channel](const unsigned char* p) {
    int own = p[channel], others = 0;
    for (int c = 0; c < 3; ++c)
      if (c != channel) others = std::max(others, int(p[c]));
    return own > 150 && own - others > 90;
  });
}

}  // namespace

TEST_F(GastrovaHiscore, CreditsHelpMedalsAndTheLocalHiscoresFromTheMenu)
{
  // Run 1: the first player names herself, and the credits and the help are read.
  TScript one = Script();
  one.Wait(3000).Click(kPlay[0], kPlay[1]).Wait(1000).Type("Ann").Wait(300);
  one.Click(kDialogLeftButton[0], kDialogLeftButton[1]).Wait(1500).Click(kMapBack[0], kMapBack[1]).Wait(1500);
  one.Click(kCredits[0], kCredits[1]).Wait(800).Capture("credits-start").Wait(3500).Capture("credits");
  one.Click(kScreenBack[0], kScreenBack[1]).Wait(1000);
  one.Click(kHelp[0], kHelp[1]).Wait(1000).Capture("help-first");
  for (int page = 2; page <= 4; ++page) one.Click(kHelpNext[0], kHelpNext[1]).Wait(600);
  one.Wait(600).Capture("help").Click(kScreenBack[0], kScreenBack[1]).Wait(1000);
  Run("one", one);

  // The credits: the header colour on the card, and the text has moved between frames.
  TPngImage start = Shot("credits-start");
  TPngImage later = Shot("credits");
  EXPECT_GT(CountColour(start, 60, 112, 740, 500, kWarning, 30), 100);
  EXPECT_GT(CountColour(start, 60, 112, 740, 500, kInk, 40), 1000);
  EXPECT_GT(Differing(start, later, 60, 112, 740, 500), 2000);
  // The help: drawn pictures, no stand-ins, and the guests in their colours on page 4.
  TPngImage help = Shot("help-first");
  EXPECT_LT(CountColour(help, 40, 110, 760, 270, kStandIn, 12), 200);
  EXPECT_GT(CountColour(help, 40, 110, 760, 270, kInk, 40), 2000);
  TPngImage guests = Shot("help");
  EXPECT_GT(Tinted(guests, 70, 150, 170, 300, 0), 150);
  EXPECT_GT(Tinted(guests, 210, 150, 310, 300, 1), 150);
  EXPECT_GT(Tinted(guests, 350, 150, 450, 300, 2), 150);
  EXPECT_GT(Differing(help, guests, 40, 110, 760, 500), 20000);

  // Between the runs: two medals earned and a table of three on this computer.
  {
    TStores stores(mHome);
    ASSERT_EQ(stores.Players(), 1);
    stores.Earn(0, 1);
    stores.Earn(0, 4);
    stores.Score("Ann", 4200);
    stores.Score("Quenby", 3100);
    stores.Score("<b>Tom\\", 900);
  }

  // Run 2: the medals and the hiscores.
  TScript two = Script();
  two.Wait(3000).Click(kMedals[0], kMedals[1]).Wait(1200).Capture("medals");
  two.Click(kScreenBack[0], kScreenBack[1]).Wait(1000);
  two.Click(kHiscores[0], kHiscores[1]).Wait(3500).Capture("hiscore");
  two.Click(kHiscoreBack[0], kHiscoreBack[1]).Wait(1500).Capture("menu-after");
  Run("two", two);

  // The story medal and the first restaurant's in gold; the expert medal faint.
  TPngImage medals = Shot("medals");
  EXPECT_GT(CountColour(medals, 110, 132, 210, 232, kGold, 30), 800);
  EXPECT_GT(CountColour(medals, 110, 260, 210, 360, kGold, 30), 200);
  EXPECT_LT(CountColour(medals, 350, 132, 450, 232, kGold, 30), 100);
  // Three rows written on the board, the table centred with no on-line panel.
  TPngImage hiscore = Shot("hiscore");
  EXPECT_GT(CountColour(hiscore, 200, 185, 600, 270, kInk, 40), 600);
  EXPECT_LT(CountColour(hiscore, 200, 275, 600, 420, kInk, 40), 50);
  // The menu is back after the screen: its board is in the middle again.
  EXPECT_GT(LightPixels(Shot("menu-after"), 250, 192, 550, 238), 200);
}
