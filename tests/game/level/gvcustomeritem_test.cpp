// The item in a customer's hand: which code chooses the picture, the half size, and its
// visibility and placement.
#include "level/gvcustomeritem.h"

#include <memory>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"

namespace {

using leveltest::TLevelFixture;

class GVCustomerItemTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
  }
  // The pictures of restaurant 1's hand items, loaded from the generated resources; false
  // when they are not built.
  bool LoadPictures()
  {
    TResourceManager* resources = TResourceManager::GetInstance();
    for (int code : {3, 4, 5, 9}) resources->AddTexture(TGVItemCodes::TextureName(code, 1), false);
    return bool(Picture(3)) && bool(Picture(9));
  }
  boost::shared_ptr<TTexture> Picture(int code)
  {
    return TResourceManager::GetInstance()->GetTexture(TGVItemCodes::TextureName(code, 1));
  }
};

TEST_F(GVCustomerItemTest, StoresEveryCodeAndDrawsAtHalfSize)
{
  TGVCustomerItem item;
  EXPECT_EQ(item.GetObjectID(), kObjCustomerItem);
  EXPECT_EQ(item.GetItem().code, 0);
  EXPECT_FALSE(item.IsVisible());
  EXPECT_FLOAT_EQ(item.GetSprite()->mDrawSpec.mMatrix.row[0].x, 0.5f);
  EXPECT_FLOAT_EQ(item.GetSprite()->mDrawSpec.mMatrix.row[1].y, 0.5f);
  for (int code : {3, 9, 0, 1, 2, 42})
  {
    EXPECT_TRUE(item.SetItem(code));
    EXPECT_EQ(item.GetItem().code, code);
  }
}

// The picture is chosen by the first code given to an empty hand; later codes keep it.
TEST_F(GVCustomerItemTest, PictureChangesOnlyWhileTheHandIsEmpty)
{
  if (!LoadPictures()) GTEST_SKIP() << "the generated resources are not built";
  TGVCustomerItem item;
  EXPECT_FALSE(item.GetSprite()->mTexture);
  item.SetItem(3);
  EXPECT_EQ(item.GetSprite()->mTexture, Picture(3));
  item.SetItem(9);
  EXPECT_EQ(item.GetItem().code, 9);
  EXPECT_EQ(item.GetSprite()->mTexture, Picture(3));
  item.SetItem(0);
  item.SetItem(9);
  EXPECT_EQ(item.GetSprite()->mTexture, Picture(9));

  TGVCustomerItem dessert;
  dessert.SetItem(9);
  EXPECT_EQ(dessert.GetSprite()->mTexture, Picture(9));
  // A code without a picture is stored and keeps what is shown.
  TGVCustomerItem none;
  none.SetItem(2);
  EXPECT_FALSE(none.GetSprite()->mTexture);
}

TEST_F(GVCustomerItemTest, PlacementAndHits)
{
  TGVCustomerItem item;
  item.SetPosition(TVec2(50, 60));
  EXPECT_FLOAT_EQ(item.GetSprite()->mDrawSpec.mMatrix.row[2].x, 50);
  EXPECT_FLOAT_EQ(item.GetSprite()->mDrawSpec.mMatrix.row[2].y, 60);
  // The stored position is the object's own, not the picture's.
  EXPECT_FLOAT_EQ(item.GetPosition().x, 0);
  item.SetLayer(77);
  EXPECT_EQ(item.GetSprite()->mLayer, 77);
  item.SetScale(0.5f);
  item.SetScale(0.5f);
  EXPECT_FLOAT_EQ(item.GetSprite()->mDrawSpec.mMatrix.row[0].x, 0.5f);
  // Hidden, it is never hit.
  EXPECT_FALSE(item.HitTest(TPoint{50, 60}, TDrawSpec()));
  item.SetVisible(true);
  EXPECT_TRUE(item.IsVisible());
}

}  // namespace
