/*
 * Shows the item in a customer's hand as a single sprite registered with the sprite holder.
 * Construction loads the pictures of the hand-held codes, SetItem picks one of them, and the
 * sprite stays hidden until SetVisible shows it. Position and scale are written straight into the
 * sprite's matrix, in separate rows.
 */
#include "level/gvcustomeritem.h"

#include "core/gfx/drawspec.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"

namespace {

// The hand-held items; every other code keeps the picture shown.
const int kHandCodes[] = {
  TGVItemCodes::kItemSnackBottom,
  TGVItemCodes::kItemSnackTop1,
  TGVItemCodes::kItemSnackTop2,
  TGVItemCodes::kItemDessert,
};

int CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

}  // namespace

TGVCustomerItem::TGVCustomerItem()
{
  Init();
  SetItem(0);
  SetScale(kScale);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TGVCustomerItem::~TGVCustomerItem()
{
  // Needs mSprite, so it comes before the reset.
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
  mSprite.reset();
  mTextures.clear();
}

void TGVCustomerItem::Init()
{
  if (TResourceManager* resources = TResourceManager::GetInstance())
  {
    int world = CurrentWorld();
    for (int code : kHandCodes)
    {
      boost::shared_ptr<TTexture> texture = resources->GetTexture(TGVItemCodes::TextureName(code, world));
      // A missing picture gets no entry, and SetItem then leaves the sprite as it is.
      if (texture) mTextures[code] = texture;
    }
  }
  mSprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mSprite->SetVisible(false);
}

bool TGVCustomerItem::SetItem(int code)
{
  // Tests the old code, so mItem is replaced only afterwards. With a bottom in hand, a top changes
  // the code but not the picture; after SetItem(0) the next item shows its own.
  if (mItem.code == 0 && code >= TGVItemCodes::kItemSnackBottom && code <= TGVItemCodes::kItemDessert)
  {
    std::map<int, boost::shared_ptr<TTexture>>::const_iterator found = mTextures.find(code);
    if (found != mTextures.end()) mSprite->SetTexture(found->second);
  }
  mItem = sItemInfo::Make(code);
  return true;
}

void TGVCustomerItem::SetVisible(bool visible)
{
  mSprite->SetVisible(visible);
}

bool TGVCustomerItem::IsVisible() const
{
  return mSprite->mVisible;
}

void TGVCustomerItem::SetPosition(const TVec2& position)
{
  // Writes only the translation row, so the scale in rows 0 and 1 survives.
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
}

void TGVCustomerItem::SetScale(float scale)
{
  TMat3 m;
  m.Scale(scale);
  mSprite->mDrawSpec.mMatrix.row[0] = m.row[0];
  mSprite->mDrawSpec.mMatrix.row[1] = m.row[1];
}

void TGVCustomerItem::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  TGVGameObject::SetLayer(layer);
}

bool TGVCustomerItem::HitTest(const TPoint& point, const TDrawSpec& spec)
{
  return mSprite->mVisible && mSprite->HitTest(point, spec, -1, -1);
}
