/*
 * Turns the interior file and the player's counters into placed sprites. The constructor fixes the
 * restaurant, its "interior" element and the two records; the Build methods then choose textures,
 * let Make create the sprites and SetParams place them, and store the results in the caller's
 * sRoomParts. The static functions work on finished parts: they put them on the sprite root, take
 * them off and reveal the closed notice. A room must therefore build its parts before it hands
 * them over or updates the sign.
 */
#include "restaurant/gvroombuilder.h"

#include <climits>
#include <cmath>

#include "core/app/platform.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "core/io/stringtable.h"
#include "core/text/textgraphic.h"
#include "foundation/leveldata.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/spritetext.h"
#include "foundation/userdata.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVRoomBuilder::kInteriorFile = "config/%d/interior.xml";
const char* const TGVRoomBuilder::kClosedTextFont = "fonts/arial.mvec";
const char* const TGVRoomBuilder::kClosedTextLabel = "closed_rest";

namespace {

// Keeps the cast inside int's range, outside which it is undefined: 3e9 gives INT_MAX, -3e9 gives
// INT_MIN, NaN or infinity gives 0, and 59.9 gives 59.
int32_t Truncate(float value)
{
  if (!std::isfinite(value)) return 0;
  if (value >= float(INT_MAX)) return INT_MAX;
  if (value <= float(INT_MIN)) return INT_MIN;
  return int32_t(value);
}

// One default-made record, built on the first call and then shared, answers for a missing player
// record, so that callers of Current and Decor need no special case.
const TLevelData& FreshRecord()
{
  static const TLevelData fresh;
  return fresh;
}

}  // namespace

TGVRoomBuilder::TGVRoomBuilder() : TGVRoomBuilder(TGVObjectConfig::CurrentWorld()) {}

TGVRoomBuilder::TGVRoomBuilder(int world) : mWorld(world), mInterior(nullptr), mCurrent(nullptr), mDecor(nullptr)
{
  mFile = str::getFormatted(kInteriorFile, world);
  mInterior = TGVObjectConfig::Element(mFile, "interior");
  if (TUserData* user = TUserData::GetInstance())
  {
    mCurrent = &user->GetPlayData();
    mDecor = user->GetHighLevelDataForWorld(unsigned(world));
    // A restaurant without a record of its own falls back to the record in play, so mDecor is null
    // only when there is no player record.
    if (!mDecor) mDecor = mCurrent;
  }
}

int TGVRoomBuilder::Current(int TLevelData::*counter) const
{
  return mCurrent ? mCurrent->*counter : FreshRecord().*counter;
}

int TGVRoomBuilder::Decor(int TLevelData::*counter) const
{
  return mDecor ? mDecor->*counter : FreshRecord().*counter;
}

str TGVRoomBuilder::Texture(const char* pattern) const
{
  return str::getFormatted(pattern, mWorld);
}

str TGVRoomBuilder::Texture(const char* pattern, int number) const
{
  return str::getFormatted(pattern, mWorld, number);
}

boost::shared_ptr<TSprite> TGVRoomBuilder::Make(const char* element, const str& texture) const
{
  // Starts without a texture; with no resource manager the sprite is still made and placed, so
  // callers get a sprite they can use.
  boost::shared_ptr<TSprite> sprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  if (TResourceManager* resources = TResourceManager::GetInstance()) sprite->SetTexture(resources->GetTexture(texture));
  SetParams(mInterior, element, sprite);
  return sprite;
}

void TGVRoomBuilder::SetParams(TXmlNode* interior, const str& element, boost::shared_ptr<TSprite>& sprite)
{
  TXmlNode* node = TGVObjectConfig::Child(interior, TGVObjectConfig::WorldPath(kInteriorFile), element);
  const TVec2 position(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y"));
  // The whole draw spec is replaced, so a tint or alpha set on the sprite earlier is lost.
  sprite->mDrawSpec = TDrawSpec(position, 1.0f, 1.0f, 0);
  sprite->SetLayer(TGVObjectConfig::Int(node, "layer"));
}

void TGVRoomBuilder::BuildWall(sRoomParts& parts) const
{
  // The counter starts at 0 and the texture names at 1: upgwall 2 in restaurant 3 gives
  // "restaurants/3/interior/wall03".
  parts.mWall = Make("wall", Texture("restaurants/%d/interior/wall0%d", Decor(&TLevelData::upgwall) + 1));
}

void TGVRoomBuilder::BuildFloor(sRoomParts& parts) const
{
  parts.mFloor = Make("floor", Texture("restaurants/%d/interior/floor0%d", Decor(&TLevelData::upgfloor) + 1));
}

void TGVRoomBuilder::BuildBackgroundTop(sRoomParts& parts) const
{
  parts.mBackgroundTop = Make("background_top01", Texture("restaurants/%d/interior/background_top01"));
}

void TGVRoomBuilder::BuildFixtures(sRoomParts& parts) const
{
  parts.mHoodLeft = Make("cooker_hood_left", Texture("restaurants/%d/interior/cooker_hood_left01"));
  parts.mHoodRight = Make("cooker_hood_right", Texture("restaurants/%d/interior/cooker_hood_right01"));
  parts.mCenterTable = Make("center_table01", Texture("restaurants/%d/interior/center_table01"));
  // The element changes along with the texture, so each form of the cover has its own place and
  // layer.
  if (Current(&TLevelData::upgvegetplace) == 0)
    parts.mCenterTableCover = Make("center_table_w1", Texture("restaurants/%d/interior/center_table_w1"));
  else
    parts.mCenterTableCover = Make("center_table_w2", Texture("restaurants/%d/interior/center_table_w2"));
  parts.mRightTableRaw = Make("right_table_raw", Texture("restaurants/%d/interior/right_table_raw"));
  parts.mLeftTableRaw = Make("left_table_raw", Texture("restaurants/%d/interior/left_table_raw"));
  parts.mClosedSign = Make("closed_rest", Texture("restaurants/%d/interior/closed_rest"));
  parts.mClosedSign->SetVisible(false);
  // Unsigned, as the shop counts: 1 is the plain counter, 2 the bought one.
  const bool upgraded = unsigned(Decor(&TLevelData::counters)) > 1;
  // A count of 0 or 1 gives the plain pair, 2 or more the bought one; a negative count becomes a
  // large unsigned number and also gives the bought pair. The elements stay the same, so only the
  // picture changes.
  parts.mCounter1 = Make("counter1", Texture(upgraded ? "restaurants/%d/interior/upg_counter1" : "restaurants/%d/interior/counter1"));
  parts.mCounter2 = Make("counter2", Texture(upgraded ? "restaurants/%d/interior/upg_counter2" : "restaurants/%d/interior/counter2"));
  parts.mTableFruits = Make("table_fruits", Texture("restaurants/%d/interior/table_fruits"));
  // Either fruit upgrade is enough to show the table. The sprite is made in both cases, so the
  // parts have no gap.
  if (Current(&TLevelData::upgfruit1) == 0 && Current(&TLevelData::upgfruit2) == 0) parts.mTableFruits->SetVisible(false);
}

void TGVRoomBuilder::BuildDecor(sRoomParts& parts) const
{
  // Until it is bought the first item is a blank sprite rather than a null pointer, so rooms can
  // hand it over like the others.
  if (Decor(&TLevelData::upginterior01) != 0)
    parts.mUpgrade01 = Make("interior01", Texture("restaurants/%d/interior/upgrade01"));
  else
    parts.mUpgrade01 = TSprite::Create(0, boost::shared_ptr<TTexture>());
  parts.mUpgrade02 = Make("interior02", Texture(Decor(&TLevelData::upginterior02) != 0 ? "restaurants/%d/interior/upg_upgrade02"
                                                                                         : "restaurants/%d/interior/upgrade02"));
  parts.mUpgrade03 = Make("interior03", Texture(Decor(&TLevelData::upginterior03) != 0 ? "restaurants/%d/interior/upg_upgrade03"
                                                                                         : "restaurants/%d/interior/upgrade03"));
}

void TGVRoomBuilder::BuildClosedText(sRoomParts& parts) const
{
  TXmlNode* node = TGVObjectConfig::Child(mInterior, mFile, "closed_rest_text");
  parts.mClosedText = TSpriteText::Create(TGVObjectConfig::Int(node, "layer"));
  str text;
  if (TPlatform* platform = TPlatform::GetInstance()) text = platform->GetStringTable()->GetString(kClosedTextLabel, 0, nullptr);
  parts.mClosedText->mTextGraphic = TTextGraphic::Create(text, 100, 50, TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter,
                                                         kClosedTextFont, 20, TColor{0, 0, 0, 0});
  parts.mClosedText->SetVisible(false);
  const float x = TGVObjectConfig::Float(node, "pos_x");
  const float y = TGVObjectConfig::Float(node, "pos_y");
  // The box is 120 by 40 around the point: x 400 and y 300 give 340, 280, 460, 320.
  parts.mClosedText->mTextRect = TRect{Truncate(x - 60), Truncate(y - 20), Truncate(x + 60), Truncate(y + 20)};
  parts.mClosedText->mDrawSpec.mAlpha = 1.0f;
}

void TGVRoomBuilder::UpgradeCenterSt(sRoomParts& parts) const
{
  // Changes the existing cover instead of making a new sprite, since the sprite root was handed
  // this one and a new one would have to be swapped in there too.
  if (TResourceManager* resources = TResourceManager::GetInstance())
    parts.mCenterTableCover->SetTexture(resources->GetTexture(Texture("restaurants/%d/interior/center_table_w2")));
  SetParams(mInterior, "center_table_w2", parts.mCenterTableCover);
}

bool TGVRoomBuilder::ClosedSignDue()
{
  TUserData* user = TUserData::GetInstance();
  // A time of exactly 0 already counts as run out; without a player record the sign is not due.
  return user && user->GetCurrGameMode() == TUserData::kStory && user->GetTimeLeft() <= 0.0f;
}

void TGVRoomBuilder::UpdateClosedSign(sRoomParts& parts)
{
  if (!ClosedSignDue()) return;
  parts.mClosedSign->SetVisible(true);
  parts.mClosedText->SetVisible(true);
}

std::vector<boost::shared_ptr<TSprite>> TGVRoomBuilder::HandOrder01(const sRoomParts& p)
{
  // Leaves out mBackgroundTop, which a room that has one adds itself. TGVRoom04 swaps the first
  // two entries by index, so floor and wall must keep these places.
  return {p.mFloor,     p.mWall,        p.mHoodLeft,  p.mHoodRight, p.mCenterTable, p.mCenterTableCover,
          p.mRightTableRaw, p.mLeftTableRaw, p.mCounter1, p.mCounter2,  p.mTableFruits, p.mUpgrade01,
          p.mUpgrade02, p.mUpgrade03,   p.mClosedSign, p.mClosedText};
}

void TGVRoomBuilder::Hand(const std::vector<boost::shared_ptr<TSprite>>& sprites)
{
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!holder) return;
  for (const boost::shared_ptr<TSprite>& sprite : sprites)
    if (sprite) holder->AddChild(sprite);
  // The sprites were added in list order, not by layer, so one sort is asked for after the last of
  // them.
  holder->mNeedSort = true;
}

void TGVRoomBuilder::TakeBack(const std::vector<boost::shared_ptr<TSprite>>& sprites)
{
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!holder) return;
  for (const boost::shared_ptr<TSprite>& sprite : sprites)
    if (sprite) holder->RemoveChild(sprite);
}
