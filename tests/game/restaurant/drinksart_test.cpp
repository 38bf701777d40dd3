// The drink stations of every restaurant find their pictures in the game set of that
// restaurant, and each animated picture holds every animation its station plays.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "foundation/resourcemanager.h"
#include "level/gvlevel.h"
#include "restaurant/gvchilist.h"
#include "restaurant/gvcoffeest.h"
#include "restaurant/gvjukebox.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurant/gvyoghurtst.h"

namespace {

using leveltest::TLevelFixture;

// Runs both tests once for each restaurant number from 1 to 5. SetUp turns the number into a level
// and starts level play with textures on, or skips the test when no resources have been generated.
// One test raises the upgrades, makes the level and looks at the sprites of its live objects. The
// other makes no level of its own and reads animation scripts straight from the resource manager.
class DrinksArtTest : public TLevelFixture, public ::testing::WithParamInterface<int>
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    // The skip returns from SetUp at once, so Start is not reached and the test body does not run,
    // though TearDown still does.
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    leveltest::sLevelOptions options;
    // Restaurant 1 gives level 1, restaurant 3 gives 21 and restaurant 5 gives 41.
    options.level = unsigned(GetParam() - 1) * 10 + 1;
    options.textures = true;
    Start(options);
  }

  // The first object with the id decides: null means that none has it or that this one is not a T.
  // Needs MakeLevel to have run.
  template <class T>
  T* Find(int kind)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
      if (object->GetObjectID() == kind) return dynamic_cast<T*>(object);
    return nullptr;
  }

  // A missing texture ends only this call, so the caller's loop still checks the remaining names.
  static void ExpectAnimations(const str& name, const std::vector<std::string>& functions)
  {
    SCOPED_TRACE(name.c_str());
    boost::shared_ptr<TAnimatedTexture> texture = TResourceManager::GetInstance()->GetAnimTexture(name);
    ASSERT_TRUE(texture);
    const std::string script = texture->GetScript().c_str();
    // The opening bracket ends the name, so "Work" is not satisfied by "function Work01(".
    for (const std::string& f : functions) EXPECT_NE(script.find("function " + f + "("), std::string::npos) << f;
  }
};

TEST_P(DrinksArtTest, EveryStationHasItsPictures)
{
  TLevelData& r = Record();
  r.upgcoffee = r.upgchili = r.upgjukebox = r.upgyoghurt1 = r.upgyoghurt2 = r.upgsmoothie1 = r.upgsmoothie2 = 1;
  r.upgfruit1 = r.upgfruit2 = 1;
  // Drops what starting up logged, so the search below sees only messages from making the level.
  mLog.clear();
  MakeLevel();
  // Any mention of these path parts counts as a failure, whatever the message says.
  for (const char* part : {"coffee_st", "chili_st", "jukebox", "smoothie_st", "yoghurt_st", "progress/"})
    EXPECT_EQ(mLog.find(part), std::string::npos) << mLog;

  TGVCoffeeSt* coffee = Find<TGVCoffeeSt>(kObjCoffeeSt);
  ASSERT_NE(coffee, nullptr);
  EXPECT_TRUE(coffee->GetSprite()->mTexture);
  EXPECT_TRUE(coffee->GetGlow()->mTexture);
  TGVChiliSt* chili = Find<TGVChiliSt>(kObjChiliSt);
  ASSERT_NE(chili, nullptr);
  EXPECT_TRUE(chili->GetSprite()->mTexture);
  EXPECT_TRUE(chili->GetGlow()->mTexture);
  TGVJukeBox* jukebox = Find<TGVJukeBox>(kObjJukeBox);
  ASSERT_NE(jukebox, nullptr);
  for (const boost::shared_ptr<TSprite>& s : {jukebox->GetBody(), jukebox->GetGlow(), jukebox->GetProgressBack()})
    EXPECT_TRUE(s->mTexture);
  EXPECT_GT(jukebox->GetProgressBar()->GetNumFrames(), 2);
  // Find stops at the first match, so this loop is what reaches every smoothie and yoghurt
  // station; the station id tells them apart in a failure.
  for (TGVGameObject* object : mLevel->GetObjects())
  {
    if (auto* st = dynamic_cast<TGVSmoothiesSt*>(object))
    {
      EXPECT_TRUE(st->GetSprite()->mTexture) << st->GetStationId();
    }
    if (auto* st = dynamic_cast<TGVYoghurtSt*>(object))
    {
      EXPECT_TRUE(st->GetSprite()->mTexture) << st->GetStationId();
    }
  }
}

TEST_P(DrinksArtTest, AnimationsHoldWhatTheStationsPlay)
{
  const int w = GetParam();
  // For restaurant 3 the first name becomes restaurants/3/objects/coffee_st/coffee_st01.
  const str objects = str::getFormatted("restaurants/%d/objects/", w);
  for (const char* name : {"coffee_st/coffee_st01", "coffee_st/coffee_st02"}) ExpectAnimations(objects + name, {"DoAnim"});
  for (const char* name : {"smoothie_st/smoothie_st101", "smoothie_st/smoothie_st201", "smoothie_st/smoothie_st202"})
    ExpectAnimations(objects + name, {"Empty", "Work01", "Work02", "Smoothie01", "Smoothie02"});
  for (const char* name : {"yoghurt_st/yoghurt01", "yoghurt_st/yoghurt02"})
    ExpectAnimations(objects + name, {"Empty", "Work", "Ready"});
}

INSTANTIATE_TEST_SUITE_P(Restaurants, DrinksArtTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Names the case in test output and filters, as in
                           // Restaurants/DrinksArtTest.EveryStationHasItsPictures/Restaurant3;
                           // googletest wants these suffixes unique and without spaces or
                           // punctuation.
                           return "Restaurant" + std::to_string(info.param);
                         });

}  // namespace
