// Scoring: the amounts of the restaurant's scores file, the three combo runs, tips and
// mood bonuses, the floor at 0, and the floating message of every event.
#include "level/gvscoresys.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"

namespace {

using leveltest::TLevelFixture;

struct sFly
{
  int layer;
  std::string text;
  TVec2 position;
  std::string curve;
  TVec2 box;
};

// A room contract that only writes down the fly texts and the audience's reactions.
class TRecordingContract : public TGVRoomContract
{
public:
  TRecordingContract(std::vector<sFly>* flies, std::vector<std::string>* crowd) : mFlies(flies), mCrowd(crowd) {}
  void CreateFlyText(int layer, const str& text, const TVec2& position, const str& curve, const TVec2& box) override
  {
    mFlies->push_back(sFly{layer, text.c_str(), position, curve.c_str(), box});
  }
  void CrowdComboApplause(int n) override { mCrowd->push_back("applause " + std::to_string(n)); }
  void CrowdAddHat(int n) override { mCrowd->push_back("hat " + std::to_string(n)); }
  void CrowdComboSound(int n) override { mCrowd->push_back("sound " + std::to_string(n)); }

private:
  std::vector<sFly>* mFlies;
  std::vector<std::string>* mCrowd;
};

class GVScoreSysTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TRecordingContract(&mFlies, &mCrowd)));
    SetScores({{"deliver", 10}, {"dish", 40}, {"clear", 15}, {"penalty", -50}, {"color", 25}, {"tips_min", 5},
               {"tips_max", 55}, {"max_mood", 70}, {"good_cooking", 12}, {"dessert", 30}, {"food_loss", -8}});
  }

  // The restaurant's scores element holds exactly these amounts.
  void SetScores(std::initializer_list<std::pair<const char*, int>> values)
  {
    // Amounts not listed are set to 0 before the given ones are written, so nothing carries over
    // from the loaded file or an earlier call. Init then reads them again, which also sets the
    // combo runs back to 1.
    TXmlNode* root = TResourceManager::GetInstance()->GetXml("config/1/scores.xml");
    // A failed ASSERT here leaves only SetScores, not the test that called it.
    ASSERT_NE(root, nullptr);
    TXmlNode* scores = root->GetChild("scores");
    if (!scores) scores = root->CreateChild("scores");
    for (const char* name : {"donut", "yoghurt", "coffee", "smoothie", "dish", "dessert", "deliver", "clear",
                             "penalty", "color", "extra_tips", "star", "tips_min", "tips_max", "max_mood",
                             "good_cooking", "food_loss"})
      scores->SetAttribute(name, 0);
    for (const auto& v : values) scores->SetAttribute(v.first, v.second);
    TGVScoreSys::GetInstance()->Init();
    Score() = 0;
    mFlies.clear();
  }

  TGVScoreSys* Scores() { return TGVScoreSys::GetInstance(); }
  int& Score() { return Record().levelscore; }
  std::string Text(const char* label, const char* a = "", const char* b = "", const char* c = "")
  {
    // Expected texts come from the string table by label, so a change of wording does not break
    // the tests, while a wrong label or argument does.
    return mPlatform->GetStringTable()->GetString(label, a, b, c, "", "").c_str();
  }

  std::vector<sFly> mFlies;
  std::vector<std::string> mCrowd;
};

TEST_F(GVScoreSysTest, DeliveriesRunUpToSixAndOtherEventsBreakTheRun)
{
  const TVec2 at(300, 200);
  std::vector<int> gains;
  for (int i = 0; i < 8; ++i)
  {
    int before = Score();
    Scores()->AddDeliver(at, false, false);
    gains.push_back(Score() - before);
  }
  EXPECT_EQ(gains, (std::vector<int>{10, 20, 30, 40, 50, 60, 60, 60}));
  ASSERT_EQ(mFlies.size(), 8u);
  EXPECT_EQ(mFlies[0].text, Text("deliver_combo", "10"));
  EXPECT_EQ(mFlies[1].text, Text("deliver_combo_m", "2", "20"));
  EXPECT_EQ(mFlies[7].text, Text("deliver_combo_m", "6", "60"));
  EXPECT_EQ(mFlies[0].layer, 900);
  EXPECT_EQ(mFlies[0].curve, "config/curves/fx_message_center.xml");
  EXPECT_EQ(mFlies[0].position.x, 360);
  EXPECT_EQ(mFlies[0].position.y, 180);
  EXPECT_EQ(mFlies[0].box.x, 200);
  EXPECT_EQ(mFlies[0].box.y, 200);

  // A payment ends the run; clearing after it ends the payments'.
  Scores()->AddMoney(at, 40, 5);
  EXPECT_EQ(Scores()->GetDeliverCombo(), 1);
  // The counters hold the factor for the next event: one payment leaves 2, and the two clears
  // below leave 3. A broken run goes back to 1.
  EXPECT_EQ(Scores()->GetPayCombo(), 2);
  int before = Score();
  Scores()->AddDeliver(at, false, false);
  EXPECT_EQ(Score() - before, 10);
  Scores()->AddClear(at);
  Scores()->AddClear(at);
  EXPECT_EQ(Scores()->GetClearCombo(), 3);
  EXPECT_EQ(Scores()->GetPayCombo(), 1);
  EXPECT_EQ(Scores()->GetDeliverCombo(), 1);
  // Colours, penalties and trash neither count nor break a run.
  Scores()->AddColor(2, 1, at);
  Scores()->AddPenalty(at);
  Scores()->AddTrashPenalty(at, 1);
  EXPECT_EQ(Scores()->GetClearCombo(), 3);
  // A new level starts every run afresh.
  Scores()->Init();
  EXPECT_EQ(Scores()->GetClearCombo(), 1);
}

TEST_F(GVScoreSysTest, GoodCookingAndDessertBonusesFlyRight)
{
  const TVec2 at(100, 100);
  Scores()->AddDeliver(at, true, true);
  EXPECT_EQ(Score(), 10 + 12 + 30);
  ASSERT_EQ(mFlies.size(), 3u);
  // With bonuses the delivery's own message takes the left curve instead of the centre one, which
  // keeps it apart from the bonuses on the right.
  EXPECT_EQ(mFlies[0].curve, "config/curves/fx_message_left.xml");
  EXPECT_EQ(mFlies[1].text, Text("deliver_good_cooking", "12"));
  EXPECT_EQ(mFlies[1].curve, "config/curves/fx_message_right.xml");
  EXPECT_EQ(mFlies[2].text, Text("pay_dessert", "30"));
  EXPECT_EQ(mFlies[2].curve, "config/curves/fx_message_right.xml");
}

TEST_F(GVScoreSysTest, TipsFollowTheMood)
{
  struct sCase
  {
    int mood;
    int tip;
  };
  // (55 - 5) / 10 = 5 per mood point, rounded down to fives, never below tips_min.
  for (const sCase& c : {sCase{0, 5}, sCase{1, 5}, sCase{7, 35}, sCase{9, 45}})
    EXPECT_EQ(Scores()->Tip(c.mood), c.tip) << c.mood;

  const TVec2 at(100, 100);
  Scores()->AddMoney(at, 40, 7);
  // Mood 7 gives a tip of 7 * 5 = 35 on top of the price. The first payment of a run is written
  // without a factor.
  EXPECT_EQ(Score(), 40 + 35);
  ASSERT_EQ(mFlies.size(), 2u);
  EXPECT_EQ(mFlies[0].text, "+40");
  EXPECT_EQ(mFlies[1].text, Text("pay_tips", "35"));
  // At full mood the bonus replaces the tip; the second payment pays twice.
  mFlies.clear();
  Scores()->AddMoney(at, 40, 10);
  // The run multiplies only the price, 2 * 40 = 80, and the mood bonus stays at 70, so the score
  // goes from 75 to 225.
  EXPECT_EQ(Score(), 75 + 80 + 70);
  ASSERT_EQ(mFlies.size(), 2u);
  EXPECT_EQ(mFlies[0].text, Text("pay_money_m", "2", "80"));
  EXPECT_EQ(mFlies[1].text, Text("pay_max_mood", "70"));
}

TEST_F(GVScoreSysTest, TooSmallATipStepPaysNoTip)
{
  // (9 - 0) / 10 rounds down to a step of 0, so even mood 9 earns nothing, and a tip of 0 sends no
  // message of its own.
  SetScores({{"tips_min", 0}, {"tips_max", 9}});
  Scores()->AddMoney(TVec2(100, 100), 20, 9);
  EXPECT_EQ(Score(), 20);
  EXPECT_EQ(mFlies.size(), 1u);
}

TEST_F(GVScoreSysTest, TheScoreNeverFallsBelowZero)
{
  Score() = 30;
  Scores()->AddPenalty(TVec2(100, 100));
  // 30 - 50 would be -20. The message still names the full 50, not the 30 that were really lost.
  EXPECT_EQ(Score(), 0);
  ASSERT_EQ(mFlies.size(), 1u);
  EXPECT_EQ(mFlies[0].text, Text("customer_left", "50"));
  EXPECT_EQ(mFlies[0].position.y, 70);
  // The floor applies after each call, so the second loss starts from 0 again. Added up, the two
  // would be -4000000000, below the range of a 32-bit int.
  Scores()->AddScore(-2000000000);
  Scores()->AddScore(-2000000000);
  EXPECT_EQ(Score(), 0);
  Score() = 2000000000;
  Scores()->AddScore(2000000000);
  // The sum of 4000000000 does not fit a 32-bit int either and would turn negative if it wrapped.
  // The exact result is left open; only its sign is checked.
  EXPECT_GT(Score(), 0);
}

TEST_F(GVScoreSysTest, TrashPenaltyByCount)
{
  Score() = 100;
  const TVec2 bin(700, 500);
  // A count of 0 costs nothing and shows nothing. Otherwise food_loss is taken once per item: 2 *
  // -8 brings 100 to 84, and one more brings it to 76.
  Scores()->AddTrashPenalty(bin, 0);
  EXPECT_EQ(Score(), 100);
  EXPECT_TRUE(mFlies.empty());
  Scores()->AddTrashPenalty(bin, 2);
  EXPECT_EQ(Score(), 84);
  Scores()->AddTrashPenalty(bin, 1);
  EXPECT_EQ(Score(), 76);
  ASSERT_EQ(mFlies.size(), 2u);
  EXPECT_EQ(mFlies[0].text, Text("trash_penalty_m", "16"));
  EXPECT_EQ(mFlies[1].text, Text("trash_penalty", "8"));
  EXPECT_EQ(mFlies[0].position.x, 700);
  EXPECT_EQ(mFlies[0].position.y, 380);
}

TEST_F(GVScoreSysTest, ColourMatchesNameTheirColour)
{
  Scores()->AddColor(3, 1, TVec2(100, 100));
  Scores()->AddColor(6, 3, TVec2(100, 100));
  // The second argument multiplies the amount: 1 * 25 for colour 3 and 3 * 25 for colour 6.
  EXPECT_EQ(Score(), 25 + 75);
  ASSERT_EQ(mFlies.size(), 2u);
  EXPECT_EQ(mFlies[0].text, Text("color_combo", "0000FF", "25"));
  EXPECT_EQ(mFlies[1].text, Text("color_combo_m", "00FFDD", "3", "75"));
  EXPECT_EQ(TStatistics::GetInstance()->GetColourCombos(3, 0), 1);
  struct sCase
  {
    int colour;
    const char* code;
  };
  // Colours 1 to 6 have a code; the numbers on either side of them give an empty string.
  for (const sCase& c : {sCase{1, "FF0000"}, sCase{2, "00FF00"}, sCase{4, "FFFF00"}, sCase{5, "FF00FF"},
                         sCase{0, ""}, sCase{7, ""}})
    EXPECT_STREQ(TGVScoreSys::ColorCode(c.colour).c_str(), c.code);
}

TEST_F(GVScoreSysTest, AmountsByIndex)
{
  EXPECT_EQ(Scores()->GetCost(TGVScoreSys::kDish), 40);
  EXPECT_EQ(Scores()->GetCost(TGVScoreSys::kFoodLoss), -8);
  EXPECT_EQ(Scores()->GetCost(-1), 0);
  EXPECT_EQ(Scores()->GetCost(17), 0);
}

TEST_F(GVScoreSysTest, AMissingScoresFileCountsNothing)
{
  // No restaurant 9 has a scores file.
  User()->mWorld = 9;
  testing::internal::CaptureStderr();
  // Init must replace the amounts that SetUp put in place with zeros, not keep them when the new
  // file cannot be read. A delivery afterwards still goes through and pays 0.
  Scores()->Init();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("config/9/scores.xml"), std::string::npos) << log;
  for (int i = 0; i < TGVScoreSys::kValueCount; ++i) EXPECT_EQ(Scores()->GetCost(i), 0);
  Scores()->AddDeliver(TVec2(), false, false);
  EXPECT_EQ(Score(), 0);
}

TEST_F(GVScoreSysTest, TheAudienceOfTheStudioCheersCombos)
{
  // Init is not called again, so the amounts stay as SetUp left them and the changed world number
  // alone makes the audience react.
  User()->mWorld = 5;
  Scores()->AddDeliver(TVec2(), false, false);
  EXPECT_TRUE(mCrowd.empty());
  Scores()->AddDeliver(TVec2(), false, false);
  Scores()->AddDeliver(TVec2(), false, false);
  // The first delivery is silent. From factor 2 on, each sends applause, hat and sound in this
  // order; applause and sound carry the factor, the hat stays at 1.
  EXPECT_EQ(mCrowd, (std::vector<std::string>{"applause 2", "hat 1", "sound 2", "applause 3", "hat 1", "sound 3"}));
  mCrowd.clear();
  User()->mWorld = 1;
  // This is the fourth delivery of the run, so only the restaurant keeps the audience quiet.
  Scores()->AddDeliver(TVec2(), false, false);
  EXPECT_TRUE(mCrowd.empty());
}

}  // namespace
