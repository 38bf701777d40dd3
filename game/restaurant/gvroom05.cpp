/*
 * Sets up the studio interior and drives its audience. Init fills the tv, the common pieces and
 * the badge from one TGVRoomBuilder; the constructor then hands the sprites to the root and
 * creates the crowd. Update walks audience members and hats through their TStorage registries,
 * pruning each registry after its walk. The destructor takes the sprites and the badge off the
 * root, then empties those registries and destroys the crowd.
 */
#include "restaurant/gvroom05.h"

#include <climits>
#include <cmath>

#include "core/app/platform.h"
#include "core/gfx/sprite.h"
#include "core/io/stringtable.h"
#include "core/io/xmlnode.h"
#include "core/text/textgraphic.h"
#include "foundation/configreader.h"
#include "foundation/leveldata.h"
#include "foundation/spriteholder.h"
#include "foundation/spritetext.h"
#include "restaurant/gvfxcrowd.h"
#include "restaurant/gvfxhat.h"
#include "restaurant/gvfxhumanofcrowd.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/storage.h"

namespace {

// NaN and infinity become 0 and values past int's range stop at its limits, since casting them
// would be undefined. float(INT_MAX) is 2147483648, already one too large for int, hence the >=.
int32_t Truncate(float value)
{
  if (!std::isfinite(value)) return 0;
  if (value >= float(INT_MAX)) return INT_MAX;
  if (value <= float(INT_MIN)) return INT_MIN;
  return int32_t(value);
}

}  // namespace

TGVRoom05::TGVRoom05()
{
  Init();
  TGVRoomBuilder::Hand(HandOrder());
  TGVFXCrowd::Create();
}

TGVRoom05::~TGVRoom05()
{
  TGVRoomBuilder::TakeBack(HandOrder());
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    if (mBadgeText) holder->RemoveChild(mBadgeText);
  TStorage<TGVFXHumanOfCrowd, 0>::DestroyAll();
  TGVFXCrowd::Destroy();
  TStorage<TGVFXHat, 0>::DestroyAll();
}

std::vector<boost::shared_ptr<TSprite>> TGVRoom05::HandOrder() const
{
  // The tv goes ahead of the common list. The badge is absent because BuildBadge adds it to the
  // root itself, and the destructor relies on this list naming the sprites that were handed over.
  std::vector<boost::shared_ptr<TSprite>> order = TGVRoomBuilder::HandOrder01(mParts);
  order.insert(order.begin(), mTv);
  return order;
}

void TGVRoom05::Init()
{
  TGVRoomBuilder builder;
  mTv = builder.Make("tv", builder.Texture("restaurants/%d/interior/tv"));
  builder.BuildWall(mParts);
  builder.BuildFloor(mParts);
  builder.BuildFixtures(mParts);
  builder.BuildDecor(mParts);
  builder.BuildClosedText(mParts);
  BuildBadge(builder);
}

void TGVRoom05::BuildBadge(const TGVRoomBuilder& builder)
{
  TXmlNode* node = TGVObjectConfig::Child(builder.GetInterior(),
                                          str::getFormatted(TGVRoomBuilder::kInteriorFile, builder.GetWorld()), "interior01");
  mBadgeText = TSpriteText::Create(TGVObjectConfig::Int(node, "text_layer"));
  // Without the bought item the text object stays as created: no graphic, no rectangle, not on the
  // root.
  if (builder.Decor(&TLevelData::upginterior01) == 0) return;
  const str label = TConfigReader::HasAttribute(node, "text") ? node->GetAttribute("text") : str();
  str text;
  if (TPlatform* platform = TPlatform::GetInstance()) text = platform->GetStringTable()->GetString(label, 0, nullptr);
  mBadgeText->mTextGraphic = TTextGraphic::Create(text, 100, 50, TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter,
                                                  TGVRoomBuilder::kClosedTextFont, 20, TColor{0, 0, 0, 0});
  const float x = TGVObjectConfig::Float(node, "text_pos_x");
  const float y = TGVObjectConfig::Float(node, "text_pos_y");
  // A box 160 wide and 40 high centred on the point: x 300 and y 100 give 220, 80, 380, 120.
  mBadgeText->mTextRect = TRect{Truncate(x - 80), Truncate(y - 20), Truncate(x + 80), Truncate(y + 20)};
  mBadgeText->mDrawSpec.mAlpha = 1.0f;
  mBadgeText->SetVisible(true);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mBadgeText);
}

void TGVRoom05::Update(float)
{
  TStorage<TGVFXHumanOfCrowd, 0>::ForEach(&TGVFXHumanOfCrowd::Update);
  TStorage<TGVFXHumanOfCrowd, 0>::Remove();
  TStorage<TGVFXHat, 0>::ForEach(&TGVFXHat::Update);
  TStorage<TGVFXHat, 0>::Remove();
  TGVRoomBuilder::UpdateClosedSign(mParts);
}

void TGVRoom05::UpgradeCenterSt()
{
  TGVRoomBuilder().UpgradeCenterSt(mParts);
}

void TGVRoom05::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TGVRoomBuilder::SetParams(interior, element, sprite);
}
