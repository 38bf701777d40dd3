/*
 * Puts up the interior with its street and keeps the street moving. The constructor makes the
 * swarm and birds, has Init fill the sprites through one TGVRoomBuilder, hands them to the sprite
 * root and draws the first car's time. Update walks and prunes cars and birds through their
 * TStorage registries and counts a single timer down to the next car. The destructor uses the same
 * hand order to take the sprites back, while the badge text is added and removed on its own.
 */
#include "restaurant/gvroom02.h"

#include <climits>
#include <cmath>

#include "core/app/platform.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "core/io/stringtable.h"
#include "core/io/xmlnode.h"
#include "core/text/textgraphic.h"
#include "foundation/configreader.h"
#include "foundation/leveldata.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/spritetext.h"
#include "restaurant/gvbirdswarm.h"
#include "restaurant/gvfxbird.h"
#include "restaurant/gvfxcar.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/storage.h"

namespace {

// Casting a float beyond int's range is undefined, so large values stop at the limits and NaN or
// infinity gives 0. Fractions drop toward zero: -12.7 gives -12.
int32_t Truncate(float value)
{
  if (!std::isfinite(value)) return 0;
  if (value >= float(INT_MAX)) return INT_MAX;
  if (value <= float(INT_MIN)) return INT_MIN;
  return int32_t(value);
}

}  // namespace

TGVRoom02::TGVRoom02() : mCarTimer(0.0f)
{
  BirdSwarm::Create();
  for (int i = 0; i < kBirds; ++i) new TGVFXBird;
  Init();
  TGVRoomBuilder::Hand(HandOrder());
  TPlatform* platform = TPlatform::GetInstance();
  Reseed(platform ? platform->Rand() : 0u);
}

TGVRoom02::~TGVRoom02()
{
  BirdSwarm::Destroy();
  TGVRoomBuilder::TakeBack(HandOrder());
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
    if (mBadgeText) holder->RemoveChild(mBadgeText);
  TStorage<TGVFXCar, 0>::DestroyAll();
  TStorage<TGVFXBird, 0>::DestroyAll();
}

void TGVRoom02::Reseed(unsigned seed)
{
  mRandom.Seed(seed);
  mCarTimer = kFirstCarMin + kFirstCarSpread * Uniform();
}

float TGVRoom02::Uniform()
{
  // Multiplied as double, so the draw's low bits are not lost before the result is narrowed. The
  // factor is close to 1/2^32: a draw of 2147483648 gives about 0.5.
  return float(double(mRandom.Rand32()) * 2.3283063671497593e-10);
}

std::vector<boost::shared_ptr<TSprite>> TGVRoom02::HandOrder() const
{
  const sRoomParts& p = mParts;
  return {p.mBackgroundTop, p.mWall,         p.mFloor,       p.mHoodLeft,    p.mHoodRight,     p.mCenterTable,
          p.mCenterTableCover, p.mRightTableRaw, p.mLeftTableRaw, p.mCounter1, p.mCounter2,      p.mTableFruits,
          p.mUpgrade01,     p.mUpgrade02,    p.mUpgrade03,   p.mClosedSign,  p.mClosedText,    mTreeShadows};
}

void TGVRoom02::Init()
{
  TGVRoomBuilder builder;
  builder.BuildBackgroundTop(mParts);
  builder.BuildFloor(mParts);
  builder.BuildWall(mParts);
  builder.BuildFixtures(mParts);
  builder.BuildDecor(mParts);
  mTreeShadows = TSprite::Create(0, boost::shared_ptr<TTexture>());
  // BuildDecor must have run first, as the layer is taken from mUpgrade01: trees on layer 7 put
  // the shadows on 6. Unbought, the blank sprite above stays, so HandOrder still has a sprite to
  // list.
  if (builder.Decor(&TLevelData::upginterior01) != 0)
  {
    mTreeShadows = builder.Make("interior01", builder.Texture("restaurants/%d/interior/tree_shadows"));
    // At the trees' place, one layer behind them.
    mTreeShadows->SetLayer(mParts.mUpgrade01->mLayer - 1);
  }
  builder.BuildClosedText(mParts);
  BuildBadge(builder);
}

void TGVRoom02::BuildBadge(const TGVRoomBuilder& builder)
{
  TXmlNode* node = TGVObjectConfig::Child(builder.GetInterior(), str::getFormatted(TGVRoomBuilder::kInteriorFile,
                                                                                   builder.GetWorld()),
                                          "interior03");
  mBadgeText = TSpriteText::Create(TGVObjectConfig::Int(node, "text_layer"));
  // Unbought, the text object exists but has no graphic and is not added to the root.
  if (builder.Decor(&TLevelData::upginterior03) == 0) return;
  str text;
  const str label = TConfigReader::HasAttribute(node, "text") ? node->GetAttribute("text") : str();
  if (TPlatform* platform = TPlatform::GetInstance()) text = platform->GetStringTable()->GetString(label, 0, nullptr);
  mBadgeText->mTextGraphic = TTextGraphic::Create(text, 100, 50, TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter,
                                                  TGVRoomBuilder::kClosedTextFont, 20, TColor{0, 0, 0, 0});
  mBadgeText->SetVisible(true);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mBadgeText);
  const float x = TGVObjectConfig::Float(node, "text_pos_x");
  const float y = TGVObjectConfig::Float(node, "text_pos_y");
  mBadgeText->mTextRect = TRect{Truncate(x - 80), Truncate(y - 20), Truncate(x + 80), Truncate(y + 20)};
  mBadgeText->mDrawSpec.mAlpha = 1.0f;
}

TColor TGVRoom02::CarColour(int k)
{
  static const TColor kColours[] = {{0.0f, 0.8f, 0.8f, 1.0f}, {0.8f, 0.0f, 0.8f, 1.0f}, {0.8f, 0.8f, 0.0f, 1.0f},
                                    {0.8f, 0.8f, 0.8f, 1.0f}};
  if (k < 0) k = 0;
  if (k > 3) k = 3;
  return kColours[k];
}

void TGVRoom02::Update(float dt)
{
  TStorage<TGVFXCar, 0>::ForEach(&TGVFXCar::Update);
  TStorage<TGVFXCar, 0>::Remove();
  TStorage<TGVFXBird, 0>::ForEach(&TGVFXBird::Update);
  TStorage<TGVFXBird, 0>::Remove();
  TGVRoomBuilder::UpdateClosedSign(mParts);
  // A NaN step would leave the timer NaN, which never compares below 0, so no further car would
  // come.
  if (!std::isfinite(dt)) return;
  mCarTimer -= dt;
  // The timer is set anew rather than added to, so a timer of 0.5 and a step of 30 bring one car,
  // not several.
  if (mCarTimer < 0.0f)
  {
    // A draw of 0.74 gives 2.96 and so tint 2. The tint is drawn before the next time, an order
    // that a fixed seed's results depend on.
    new TGVFXCar(CarColour(int(mRandom.RandDouble() * 4.0)));
    mCarTimer = kCarMin + kCarSpread * Uniform();
  }
}

void TGVRoom02::UpgradeCenterSt()
{
  TGVRoomBuilder().UpgradeCenterSt(mParts);
}

void TGVRoom02::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TGVRoomBuilder::SetParams(interior, element, sprite);
}
