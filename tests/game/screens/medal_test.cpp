// The medals window: earned medals in full, the others faint and without their picture,
// read once when the window is made; a medal the configuration does not name is skipped.
#include "screens/medal.h"

#include <string>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/ui/image.h"
#include "core/ui/text.h"
#include "screenfixture.h"

namespace {

const char* const kNames[TMedal::kMedals] = {
  "gastrova_completed", "gastrova_expert", "gastrova_totalscore", "gastrova_vessa", "gastrova_quenby",
  "gastrova_italian", "gastrova_japanese", "gastrova_vessatv", "gastrova_superservice",
};

class MedalTest : public screentest::TScreenTest
{
protected:
  void SetUp() override
  {
    TScreenTest::SetUp();
    for (int i = 0; i < TMedal::kMedals; ++i)
      TPlatform::SetConfig(("hbgamemedalname" + std::to_string(i + 1)).c_str(), kNames[i]);
  }
  TMedal* Make()
  {
    std::string children;
    for (const char* name : kNames)
      children += std::string("Text{ name = '") + name + "', x = 0, y = 0, w = 100, h = 20 }, Bitmap{ name = '" + name +
                  "_pic', x = 0, y = 30, w = 10, h = 10 },";
    Lua("MakeDialog{ MedalsWindow{ name = 'medals', x = 0, y = 0, w = 800, h = 600, " + children + " } }");
    return Find<TMedal>("medals");
  }
};

}  // namespace

TEST_F(MedalTest, APlayerWithNoMedalSeesNineFaintTextsAndNoPicture)
{
  Settings()->CreateNewUser("Ann");
  TMedal* medals = Make();
  ASSERT_NE(medals, nullptr) << mLog;
  for (int i = 1; i <= TMedal::kMedals; ++i)
  {
    ASSERT_NE(medals->GetText(i), nullptr) << i;
    ASSERT_NE(medals->GetPicture(i), nullptr) << i;
    EXPECT_FALSE(Shown((std::string(kNames[i - 1]) + "_pic").c_str())) << i;
    EXPECT_TRUE(Shown(kNames[i - 1])) << i;
  }
}

TEST_F(MedalTest, EarnedMedalsKeepTheirPictureUntilTheWindowIsMadeAgain)
{
  Settings()->CreateNewUser("Ann");
  User()->mMedals[TUserData::kMedalCompleted] = 1;
  User()->mMedals[TUserData::kMedalWorld3] = 1;
  TMedal* medals = Make();
  ASSERT_NE(medals, nullptr);
  for (int i = 1; i <= TMedal::kMedals; ++i)
  {
    bool earned = i == 1 || i == 6;
    EXPECT_EQ(Shown((std::string(kNames[i - 1]) + "_pic").c_str()), earned) << i;
  }
  // A medal earned while the window is open shows only in the next one.
  User()->mMedals[TUserData::kMedalSuperService] = 1;
  EXPECT_FALSE(Shown("gastrova_superservice_pic"));
  Close();
  Make();
  EXPECT_TRUE(Shown("gastrova_superservice_pic"));
}

TEST_F(MedalTest, AMedalWithoutANameFindsNoWindow)
{
  Settings()->CreateNewUser("Ann");
  TPlatform::SetConfig("hbgamemedalname4", "");
  TMedal* medals = Make();
  ASSERT_NE(medals, nullptr);
  EXPECT_EQ(medals->GetText(4), nullptr);
  EXPECT_EQ(medals->GetPicture(4), nullptr);
  // Its windows stay as the script made them.
  EXPECT_TRUE(Shown("gastrova_vessa_pic"));
  EXPECT_FALSE(Shown("gastrova_quenby_pic"));
  // No player at all: every medal is faint.
  Close();
  Settings()->SetCurrentUser(-1);
  Make();
  EXPECT_FALSE(Shown("gastrova_completed_pic"));
}
