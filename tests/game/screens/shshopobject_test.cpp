// The shop's scene objects: the three looks with their textures and tints (dimmed not
// owned, full brightness previewed, owned keeping the brightness it had), the counters'
// and trees' second sprite kept at its own place and layer, and the name badge's text
// shown only while previewed or owned.
#include "screens/shshopobject.h"

#include <gtest/gtest.h>

#include "core/gfx/sprite.h"
#include "foundation/spritetext.h"
#include "screens/shccafenamebadge.h"
#include "screens/shcounters.h"
#include "screens/shtrees.h"
#include "shopfixture.h"

namespace {

using shoptest::U;

// Grey and alpha are passed separately because the looks move them in opposite ways: the dimmed
// look is 0.5 with alpha 1, the preview 1.0 with alpha 0. The checks are non-fatal, so one call
// reports each channel that is off.
void ExpectTint(const boost::shared_ptr<TSprite>& sprite, float grey, float alpha)
{
  EXPECT_FLOAT_EQ(sprite->mDrawSpec.mTint.r, grey);
  EXPECT_FLOAT_EQ(sprite->mDrawSpec.mTint.g, grey);
  EXPECT_FLOAT_EQ(sprite->mDrawSpec.mTint.b, grey);
  EXPECT_FLOAT_EQ(sprite->mDrawSpec.mTint.a, alpha);
}

// Searches the holder's list by pointer identity. A caller that asks after destroying the owner
// must hold its own shared pointer to the sprite, as the tests below do.
bool InRoot(const boost::shared_ptr<TSprite>& sprite)
{
  for (const auto& s : TSpriteHolder::GetInstance()->mSprites)
    if (s == sprite) return true;
  return false;
}

class ShopObjectTest : public shoptest::TShopFixture
{
protected:
  // The skip returns from SetUp before the shop document is laid out, and gtest then leaves out
  // the test body.
  void SetUp() override
  {
    shoptest::TShopFixture::SetUp();
    Open(3, true);
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    ShopDocument({}, 1, 5,
                 "");
  }
  // Takes an object through construction, Init and its first look. The document must be in place
  // before the call, so tests with their own document set it first. Starting from kNoLook makes
  // the first SetState a real change; a plain object ignores a state it already has.
  template <class T>
  std::unique_ptr<T> Make(int id)
  {
    std::unique_ptr<T> object(new T(id));
    EXPECT_EQ(object->GetState(), TSHShopObject::kNoLook);
    object->Init();
    object->SetState(TSHShopObject::kNotOwned);
    return object;
  }
  boost::shared_ptr<TTexture> Texture(const char* name) { return TResourceManager::GetInstance()->GetTexture(name); }
};

TEST_F(ShopObjectTest, LooksAndTintsFollowTheState)
{
  std::unique_ptr<TSHShopObject> wall = Make<TSHShopObject>(U::kUpgWall);
  EXPECT_EQ(wall->mCost, shoptest::Price(U::kUpgWall));
  // Layer and x both depend on the id, so values read for another upgrade would show: an id of 15
  // gives layer 115 and x 150.
  EXPECT_EQ(wall->GetSprite()->mLayer, 100 + U::kUpgWall);
  EXPECT_FLOAT_EQ(wall->GetSprite()->mDrawSpec.mMatrix.row[2].x, 10.0f * U::kUpgWall);
  EXPECT_EQ(wall->GetSprite()->mTexture, Texture("restaurants/1/interior/wall01"));
  ExpectTint(wall->GetSprite(), 0.5f, 1.0f);
  EXPECT_TRUE(TSpriteHolder::GetInstance()->mNeedSort);
  // The preview is the upgraded picture at full brightness; back again it is dimmed.
  wall->SetState(TSHShopObject::kPreview);
  EXPECT_EQ(wall->GetSprite()->mTexture, Texture("restaurants/1/interior/wall02"));
  ExpectTint(wall->GetSprite(), 1.0f, 0.0f);
  wall->SetState(TSHShopObject::kNotOwned);
  EXPECT_EQ(wall->GetSprite()->mTexture, Texture("restaurants/1/interior/wall01"));
  ExpectTint(wall->GetSprite(), 0.5f, 1.0f);
  // Owned from the start: dimmed like the rest of the picture.
  wall->SetState(TSHShopObject::kOwned);
  EXPECT_EQ(wall->GetSprite()->mTexture, Texture("restaurants/1/interior/wall02"));
  // Becoming owned swaps the texture and leaves the tint of the state before: 0.5 here from
  // kNotOwned, 1.0 for the floor below, which comes from kPreview.
  ExpectTint(wall->GetSprite(), 0.5f, 1.0f);
  // Bought while previewed: full brightness stays.
  std::unique_ptr<TSHShopObject> floor = Make<TSHShopObject>(U::kUpgFloor);
  floor->SetState(TSHShopObject::kPreview);
  floor->SetState(TSHShopObject::kOwned);
  ExpectTint(floor->GetSprite(), 1.0f, 0.0f);
  // The same state again touches nothing.
  floor->GetSprite()->mDrawSpec.mTint = TColor{0.2f, 0.2f, 0.2f, 1};
  // A grey of 0.2 belongs to no look, so a repeated SetState that wrote the tint again would be
  // noticed.
  floor->SetState(TSHShopObject::kOwned);
  ExpectTint(floor->GetSprite(), 0.2f, 1.0f);
  // This copy keeps the sprite alive past its owner, so the check shows that the destructor took
  // it out of the holder's list.
  const boost::shared_ptr<TSprite> sprite = floor->GetSprite();
  floor.reset();
  EXPECT_FALSE(InRoot(sprite));
}

TEST_F(ShopObjectTest, TheCountersSecondSpriteKeepsItsOwnPlaceAndLayer)
{
  std::unique_ptr<TSHCounters> counters = Make<TSHCounters>(U::kUpgCounters);
  const boost::shared_ptr<TSprite> second = counters->mSecond.mSprite;
  EXPECT_TRUE(InRoot(second));
  EXPECT_EQ(second->mLayer, 250);
  // Layer and position calls on the object reach the first sprite only, while a state change below
  // retextures and tints both.
  counters->SetLayer(7);
  EXPECT_EQ(counters->GetSprite()->mLayer, 7);
  EXPECT_EQ(second->mLayer, 250);
  counters->SetPosition(TVec2(5, 6));
  EXPECT_FLOAT_EQ(counters->GetSprite()->mDrawSpec.mMatrix.row[2].x, 5.0f);
  EXPECT_FLOAT_EQ(second->mDrawSpec.mMatrix.row[2].x, 700.0f);
  EXPECT_FLOAT_EQ(second->mDrawSpec.mMatrix.row[2].y, 400.0f);
  EXPECT_EQ(counters->GetSprite()->mTexture, Texture("restaurants/1/interior/counter1"));
  EXPECT_EQ(second->mTexture, Texture("restaurants/1/interior/counter2"));
  ExpectTint(second, 0.5f, 1.0f);
  // The preview already shows the upgraded counters.
  counters->SetState(TSHShopObject::kPreview);
  EXPECT_EQ(counters->GetSprite()->mTexture, Texture("restaurants/1/interior/upg_counter1"));
  EXPECT_EQ(second->mTexture, Texture("restaurants/1/interior/upg_counter2"));
  ExpectTint(second, 1.0f, 0.0f);
  counters.reset();
  EXPECT_FALSE(InRoot(second));
}

TEST_F(ShopObjectTest, TheTreesShowNothingUntilPreviewed)
{
  std::unique_ptr<TSHTrees> trees = Make<TSHTrees>(U::kUpgInterior01);
  // Make leaves the trees in kNotOwned, where both sprites carry the stub texture instead of a
  // picture.
  EXPECT_EQ(trees->GetSprite()->mTexture, Texture("shop/common/stub"));
  EXPECT_EQ(trees->mSecond.mSprite->mTexture, Texture("shop/common/stub"));
  EXPECT_EQ(trees->mSecond.mSprite->mLayer, 250);
}

TEST_F(ShopObjectTest, TheBadgeShowsItsTextWhilePreviewedOrOwned)
{
  // Replaces the document from SetUp, and has to come before Make, whose Init reads it.
  Document("config/1/shop.xml",
           "<shop><interior01 cost=\"70\" pos_x=\"300\" pos_y=\"100\" layer=\"12\" text=\"windowtitle\""
           " text_layer=\"13\" text_pos_x=\"300.7\" text_pos_y=\"100.2\"/></shop>");
  std::unique_ptr<TSHCCafeNameBadge> badge = Make<TSHCCafeNameBadge>(U::kUpgInterior01);
  ASSERT_TRUE(badge->GetText());
  const TRect r = badge->GetText()->mTextRect;
  // The box is 160 by 40 around the text position, with fractions dropped: 300.7 gives 300 - 80 =
  // 220 and 300 + 80 = 380, and 100.2 gives 80 and 120.
  EXPECT_EQ(r.left, 220);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 380);
  EXPECT_EQ(r.bottom, 120);
  EXPECT_EQ(badge->GetText()->mLayer, 13);
  EXPECT_EQ(badge->mCost, 70);
  EXPECT_FALSE(badge->GetText()->mVisible);
  badge->SetState(TSHShopObject::kPreview);
  EXPECT_TRUE(badge->GetText()->mVisible);
  badge->SetState(TSHShopObject::kOwned);
  EXPECT_TRUE(badge->GetText()->mVisible);
  // Set on every call, also for the state it already has; the text is never tinted.
  badge->GetText()->SetVisible(false);
  // With the plain object's same-state shortcut alone, the text hidden by hand would stay hidden
  // here.
  badge->SetState(TSHShopObject::kOwned);
  EXPECT_TRUE(badge->GetText()->mVisible);
  // Grey 1 with alpha 1 is neither the dimmed nor the preview pair, so a tint passed on from the
  // badge's look would fail.
  ExpectTint(badge->GetText(), 1.0f, 1.0f);
  badge->SetState(TSHShopObject::kNotOwned);
  EXPECT_FALSE(badge->GetText()->mVisible);
}

TEST_F(ShopObjectTest, AMissingElementReadsAsNoAttributes)
{
  Document("config/1/shop.xml", "<shop/>");
  // Anything logged while the element is missing is captured and dropped; the test looks only at
  // the fallback values.
  testing::internal::CaptureStderr();
  std::unique_ptr<TSHCounters> counters = Make<TSHCounters>(U::kUpgCounters);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(counters->mCost, 0);
  // With the element present this layer is 250 and x is 700, so both come from the document and
  // fall back to 0 without it.
  EXPECT_EQ(counters->mSecond.mSprite->mLayer, 0);
  EXPECT_FLOAT_EQ(counters->mSecond.mSprite->mDrawSpec.mMatrix.row[2].x, 0.0f);
  // Updating never moves the look by itself.
  counters->Update(0.5f);
  counters->SetState(TSHShopObject::kPreview);
  counters->Update(0.5f);
  EXPECT_EQ(counters->GetState(), TSHShopObject::kPreview);
}

}  // namespace
