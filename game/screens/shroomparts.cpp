/*
 * Builds the furniture sprites that the shop rooms share. Init looks up the interior element once
 * and hands it to Make for each piece; Make loads the texture and lets SetParams place the sprite.
 * The rooms call Make and SetParams directly for pieces of their own, and reach the shared ones
 * through Sprites.
 */
#include "screens/shroomparts.h"

#include <string>

#include "core/gfx/drawspec.h"
#include "core/gfx/sprite.h"
#include "foundation/leveldata.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/gvroombuilder.h"

TXmlNode* TSHRoomParts::Interior()
{
  return TGVObjectConfig::Element(TGVObjectConfig::WorldPath(TGVRoomBuilder::kInteriorFile), "interior");
}

boost::shared_ptr<TSprite> TSHRoomParts::Make(TXmlNode* interior, const char* element, const char* texture)
{
  boost::shared_ptr<TSprite> sprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  std::string name(texture);
  // Only the first "%d" is replaced: in restaurant 5, "restaurants/%d/interior/tv" becomes
  // "restaurants/5/interior/tv". A name without one is used as it is.
  const std::string::size_type at = name.find("%d");
  if (at != std::string::npos) name.replace(at, 2, std::to_string(TGVObjectConfig::CurrentWorld()));
  if (TResourceManager* resources = TResourceManager::GetInstance())
    sprite->SetTexture(resources->GetTexture(str(name.c_str())));
  SetParams(interior, element, sprite);
  return sprite;
}

// The sprite must not be null, as it is dereferenced unchecked.
void TSHRoomParts::SetParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TXmlNode* node =
    TGVObjectConfig::Child(interior, TGVObjectConfig::WorldPath(TGVRoomBuilder::kInteriorFile), element);
  const TVec2 position(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y"));
  // Replaces the whole draw spec, so a tint set earlier is lost; tint after placing.
  sprite->mDrawSpec = TDrawSpec(position, 1.0f, 1.0f, 0);
  sprite->SetLayer(TGVObjectConfig::Int(node, "layer"));
}

void TSHRoomParts::Init()
{
  TXmlNode* interior = Interior();
  mHoodLeft = Make(interior, "cooker_hood_left", "restaurants/%d/interior/cooker_hood_left01");
  mHoodRight = Make(interior, "cooker_hood_right", "restaurants/%d/interior/cooker_hood_right01");
  mCenterTable = Make(interior, "center_table01", "restaurants/%d/interior/center_table01");
  mRightTableRaw = Make(interior, "right_table_raw", "restaurants/%d/interior/right_table_raw");
  mLeftTableRaw = Make(interior, "left_table_raw", "restaurants/%d/interior/left_table_raw");
  mTableFruits = Make(interior, "table_fruits", "restaurants/%d/interior/table_fruits");
  TUserData* user = TUserData::GetInstance();
  // Both values must be 0: with 0 and 1 the table stays visible, as it does without user data.
  if (user && user->mPrevData.upgfruit1 == 0 && user->mPrevData.upgfruit2 == 0) mTableFruits->SetVisible(false);
}

std::vector<boost::shared_ptr<TSprite>> TSHRoomParts::Sprites() const
{
  return {mHoodLeft, mHoodRight, mCenterTable, mRightTableRaw, mLeftTableRaw, mTableFruits};
}

void TSHRoomParts::SetTint(const TColor& tint)
{
  for (const boost::shared_ptr<TSprite>& sprite : Sprites())
    if (sprite) sprite->mDrawSpec.mTint = tint;
}
