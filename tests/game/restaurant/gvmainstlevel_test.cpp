// The main stations and super flames as the level builds and drives them from the cafe's
// own configuration: the stations of the level's record, the waitress cooking at them,
// and a click on a stove button that reaches it without her.
#include <string>

#include <gtest/gtest.h>

#include "core/gfx/animatedsprite.h"
#include "foundation/shupgrades.h"
#include "level/gvvessa.h"
#include "restaurant/gvcook.h"
#include "restaurant/gvfxbutton.h"
#include "restaurant/gvmainst.h"
#include "restaurant/gvsuperflame.h"
#include "restaurantfixture.h"

namespace {

using restauranttest::TRestaurantFixture;

class GVMainStLevelTest : public TRestaurantFixture
{
protected:
  bool Idle()
  {
    TGVVessa* v = mLevel->GetVessa();
    return !v->GetTarget() && v->GetQueue().empty() && v->GetPath().empty();
  }
  // The waitress sent to the object, and back to standing still.
  bool Visit(TGVGameObject* object)
  {
    if (!object) return false;
    Click(object->GetPosition());
    return StepUntil([&] { return Idle(); }, 20);
  }
  TGVGameObject* Dispenser(int code)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->GetObjectID() == kObjItemSt && object->GetItem().code == code) return object;
    return nullptr;
  }
  static TGVMainSt* Main(TGVMainStBase* st) { return dynamic_cast<TGVMainSt*>(st); }
};

TEST_F(GVMainStLevelTest, FirstLevelHasTheFryerAndTheGrill)
{
  MakeLevel();
  TGVMainSt* left = Main(mLevel->GetLeftSt1());
  TGVMainSt* right = Main(mLevel->GetRightSt1());
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(mLevel->GetLeftSt2(), nullptr);
  EXPECT_EQ(mLevel->GetRightSt2(), nullptr);
  EXPECT_EQ(mLevel->GetSuperFlameLeft(), nullptr);
  EXPECT_EQ(left->GetStationId(), 101);
  EXPECT_TRUE(left->IsLeft());
  EXPECT_FALSE(right->IsLeft());
  EXPECT_EQ(left->GetUpgradeLevel(), 1);
  // Placed from the cafe's files, not at the origin.
  EXPECT_GT(left->GetPosition().y, 0.0f);
  EXPECT_GT(right->GetPosition().x, left->GetPosition().x);
  EXPECT_GT(left->GetCookTime(TGVItemCodes::kItemLeftRaw1), 0.0f);
  EXPECT_GT(right->GetCookTime(TGVItemCodes::kItemRightRaw1), 0.0f);

  // Potatoes into the fryer, fries out with the good-cooking flag.
  ASSERT_TRUE(Visit(Dispenser(TGVItemCodes::kItemLeftRaw1)));
  EXPECT_EQ(mLevel->GetVessa()->GetItem(TGVVessa::kRightHand).code, TGVItemCodes::kItemLeftRaw1);
  ASSERT_TRUE(Visit(left));
  EXPECT_EQ(left->GetState(), TGVMainSt::kMainStCooking);
  EXPECT_EQ(mLevel->ItemsVessaHas_Count(), 0);
  ASSERT_TRUE(StepUntil([&] { return left->GetState() == TGVMainSt::kMainStReady; }, 20));
  ASSERT_TRUE(Visit(left));
  EXPECT_EQ(left->GetState(), TGVMainSt::kMainStEmpty);
  const sItemInfo fries = mLevel->GetVessa()->GetItem(TGVVessa::kRightHand);
  EXPECT_EQ(TGVItemCodes::Decode(fries.code).left, TGVItemCodes::kItemLeft1);
  EXPECT_TRUE(fries.goodCooking);

  // A patty left on the grill burns, and the chef coughs until it is thrown away.
  ASSERT_TRUE(Visit(Dispenser(TGVItemCodes::kItemRightRaw1)));
  ASSERT_TRUE(Visit(right));
  ASSERT_TRUE(StepUntil([&] { return right->GetState() == TGVMainSt::kMainStBurnt; }, 60));
  Steps(2);
  EXPECT_EQ(mLevel->GetCook()->GetState(), TGVCook::kCookCoughing);
  ASSERT_TRUE(Visit(right));
  EXPECT_EQ(right->GetState(), TGVMainSt::kMainStEmpty);
  EXPECT_EQ(mLevel->GetVessa()->GetItem(TGVVessa::kLeftHand).code, TGVItemCodes::kItemRightBurnt1);
  Steps(2);
  EXPECT_EQ(mLevel->GetCook()->GetState(), TGVCook::kCookIdle);
}

// Doubled stations and both stove buttons from the record; a click on a charged button
// boosts its side at once, without the waitress walking there.
TEST_F(GVMainStLevelTest, PairsAndStoveButtons)
{
  Record().upggarnishst1 = 1;
  Record().upggarnishst2 = 1;
  Record().upgmeatst1 = 2;
  Record().upgmeatst2 = 2;
  Record().upgflamesleft = 1;
  Record().upgflamesright = 1;
  MakeLevel();
  ASSERT_NE(Main(mLevel->GetLeftSt2()), nullptr);
  EXPECT_EQ(Main(mLevel->GetLeftSt1())->GetStationId(), 201);
  EXPECT_EQ(Main(mLevel->GetLeftSt2())->GetStationId(), 202);
  EXPECT_EQ(Main(mLevel->GetRightSt2())->GetUpgradeLevel(), 2);
  EXPECT_NE(mLevel->GetLeftSt1()->GetPosition().x, mLevel->GetLeftSt2()->GetPosition().x);
  TGVSuperFlame* left = dynamic_cast<TGVSuperFlame*>(mLevel->GetSuperFlameLeft());
  TGVSuperFlame* right = dynamic_cast<TGVSuperFlame*>(mLevel->GetSuperFlameRight());
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->GetFirst(), mLevel->GetLeftSt1());
  EXPECT_EQ(left->GetSecond(), mLevel->GetLeftSt2());
  EXPECT_EQ(right->GetSecond(), mLevel->GetRightSt2());

  EXPECT_FALSE(mLevel->IsLeftSuperFlameButtonReady());
  ASSERT_TRUE(StepUntil([&] { return mLevel->IsLeftSuperFlameButtonReady(); }, left->GetRechargeTime() + 1));
  ClearSounds();
  Click(left->GetPosition());
  EXPECT_EQ(CountSound(TGVSuperFlame::kFireSound), 1);
  EXPECT_TRUE(Main(mLevel->GetLeftSt1())->IsBoosted());
  EXPECT_TRUE(Main(mLevel->GetLeftSt2())->IsBoosted());
  EXPECT_FALSE(Main(mLevel->GetRightSt1())->IsBoosted());
  EXPECT_FALSE(mLevel->IsLeftSuperFlameButtonReady());
  EXPECT_TRUE(mLevel->IsRightSuperFlameButtonReady());
  EXPECT_TRUE(mLevel->GetVessa()->GetQueue().empty());
  EXPECT_EQ(mLevel->GetVessa()->GetTarget(), nullptr);
}

// The endless upgrades of a side: doubled, the running cooking moves onto the first of the
// pair; sped up, both are rebuilt faster and the stove button over them keeps its charge.
TEST_F(GVMainStLevelTest, EndlessUpgradesCarryTheCookingOver)
{
  User()->mGameMode = TUserData::kEndlessEasy;
  User()->SetCurrLevelNum(1);
  Record().upggarnishst1 = 1;
  Record().upggarnishst2 = 0;
  Record().upgflamesleft = 1;
  MakeLevel();
  TGVMainSt* single = Main(mLevel->GetLeftSt1());
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(single->GetStationId(), 101);
  ASSERT_TRUE(single->SetItem(sItemInfo::Make(TGVItemCodes::kItemLeftRaw2)));
  Steps(40);
  const int frame = single->GetProgressFrame();
  const float left = single->GetStateTimer();

  mLevel->EndlessUpgrade(TSHUpgrades::kUpgMLDouble);
  TGVMainSt* first = Main(mLevel->GetLeftSt1());
  TGVMainSt* second = Main(mLevel->GetLeftSt2());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetStationId(), 201);
  EXPECT_EQ(second->GetStationId(), 202);
  EXPECT_EQ(first->GetState(), TGVMainSt::kMainStCooking);
  EXPECT_EQ(first->GetRawCode(), TGVItemCodes::kItemLeftRaw2);
  EXPECT_EQ(first->GetProgressFrame(), frame);
  EXPECT_FLOAT_EQ(first->GetStateTimer(), left);
  EXPECT_EQ(second->GetState(), TGVMainSt::kMainStEmpty);
  TGVSuperFlame* flame = dynamic_cast<TGVSuperFlame*>(mLevel->GetSuperFlameLeft());
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->GetFirst(), first);
  EXPECT_EQ(flame->GetSecond(), second);

  ASSERT_TRUE(StepUntil([&] { return mLevel->IsLeftSuperFlameButtonReady(); }, flame->GetRechargeTime() + 1));
  mLevel->EndlessUpgrade(TSHUpgrades::kUpgMLSpeedUp);
  first = Main(mLevel->GetLeftSt1());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetUpgradeLevel(), 2);
  EXPECT_EQ(Main(mLevel->GetLeftSt2())->GetStationTextureName().c_str(), std::string("restaurants/1/objects/main_left/station202"));
  EXPECT_TRUE(mLevel->IsLeftSuperFlameButtonReady());
  flame = dynamic_cast<TGVSuperFlame*>(mLevel->GetSuperFlameLeft());
  EXPECT_EQ(flame->GetFirst(), first);
}

}  // namespace

namespace {

// With the game's pictures loaded, every station of every restaurant finds each of its
// pictures under the names it asks for.
class GVMainStPicturesTest : public leveltest::TLevelFixture
{
};

TEST_F(GVMainStPicturesTest, EveryRestaurantFindsItsPictures)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
  for (unsigned world = 1; world <= 5; ++world)
  {
    SCOPED_TRACE(world);
    leveltest::sLevelOptions options;
    options.level = (world - 1) * 10 + 1;
    options.textures = true;
    Start(options);
    ASSERT_EQ(User()->mWorld, world);
    for (bool left : {true, false})
    {
      TGVMainSt st(101, left);
      for (const boost::shared_ptr<TSprite>& s :
           {st.GetStationSprite(), st.GetBakewareSprite(), st.GetLidSprite(), st.GetProgressBack()})
        EXPECT_TRUE(s->mTexture) << left;
      for (const boost::shared_ptr<TAnimatedSprite>& s :
           {st.GetGreenBar(), st.GetRedBar(), st.GetCookEffect(), st.GetSteam(), st.GetBadSteam(), st.GetTurbo()})
        EXPECT_GT(s->GetNumFrames(), 1) << left;
      EXPECT_EQ(st.GetOil() != nullptr, left && (world == 1 || world == 5));
      if (st.GetOil())
      {
        EXPECT_TRUE(st.GetOil()->mTexture);
      }
      for (int code : {st.FirstRawCode(), st.FirstRawCode() + 1, st.FirstRawCode() + 2})
      {
        ASSERT_TRUE(st.SetItem(sItemInfo::Make(code)));
        EXPECT_TRUE(st.GetItemSprite()->mVisible) << code;
        st.SetState(TGVMainSt::kMainStReady);
        EXPECT_TRUE(st.GetItemSprite()->mVisible) << code;
        st.SetState(TGVMainSt::kMainStOvercooking);
        st.SetState(TGVMainSt::kMainStBurnt);
        EXPECT_TRUE(st.GetItemSprite()->mVisible) << code;
        st.SetItem(sItemInfo::Empty());
      }
    }
    TGVSuperFlame flame(TGVObjectConfig::WorldPath("config/%d/o_super_flame_left.xml"), nullptr, nullptr);
    for (const boost::shared_ptr<TSprite>& s :
         {flame.GetChargedSprite(), flame.GetDisabledSprite(), flame.GetHoverSprite(), flame.GetPulse()->GetSprite()})
      EXPECT_TRUE(s->mTexture);
    Stop();
  }
}

}  // namespace
