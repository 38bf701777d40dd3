/*
 * Drives an order bubble made of a cloud sprite, a highlight one layer up and an item graphic two
 * layers up, which are moved and scaled together. Show and Hide only set fade flags; Update then
 * moves the alpha step by step, and GetItem offers nothing until the fade has ended. Blinking runs
 * beside the fade and scales all three parts from a curve that starts over whenever it completes.
 */
#include "level/gvcloud.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "level/gvroomcontract.h"
#include "mac/debug.h"

const char* const TGVCloud::kCloudTexture = "customers/cloud";
const char* const TGVCloud::kBlinkTexture = "customers/cloud_a";
const char* const TGVCloud::kBlinkCurve = "config/curves/fx_blink.xml";

namespace {

boost::shared_ptr<TSprite> MakeSprite(const char* texture)
{
  boost::shared_ptr<TTexture> image;
  if (TResourceManager* resources = TResourceManager::GetInstance()) image = resources->GetTexture(texture);
  return TSprite::Create(0, image);
}

// Writes the translation row alone, so a scale set earlier survives a move.
void Place(TSprite& sprite, const TVec2& at)
{
  sprite.mDrawSpec.mMatrix.row[2].x = at.x;
  sprite.mDrawSpec.mMatrix.row[2].y = at.y;
}

// Rows 0 and 1 are replaced from a fresh matrix, so the scale is absolute: calling it each frame
// of a blink does not multiply up.
void Scale(TSprite& sprite, float scale)
{
  TMat3 m;
  m.Scale(scale);
  sprite.mDrawSpec.mMatrix.row[0] = m.row[0];
  sprite.mDrawSpec.mMatrix.row[1] = m.row[1];
}

}  // namespace

TGVCloud::TGVCloud()
  : mItemGraphic(nullptr), mFadingIn(false), mFadingOut(false), mBlinking(false), mBlinkCurve(nullptr)
{
  mCloudSprite = MakeSprite(kCloudTexture);
  mCloudSprite->mDrawSpec.mAlpha = 0.0f;
  mBlinkSprite = MakeSprite(kBlinkTexture);
  mBlinkSprite->mDrawSpec.mAlpha = kBlinkAlpha;
  mBlinkSprite->SetVisible(false);
  if (TGVRoomContract* contract = TGVRoomContract::GetInstance()) mItemGraphic = contract->CreateItem();
  if (mItemGraphic)
    mItemGraphic->SetAlpha(0.0f);
  else
    WriteDbg("No item graphic for an order bubble; it shows and offers no order");
  // The curve belongs to the bubble whichever way it was made; the destructor deletes it.
  if (TResourceManager* resources = TResourceManager::GetInstance())
    mBlinkCurve = resources->GetBezierUnion(kBlinkCurve);
  else
    mBlinkCurve = new TBezierFunctionUnion(str(kBlinkCurve));
  mBlinkCurve->Start(false);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mCloudSprite);
    holder->AddChild(mBlinkSprite);
  }
}

TGVCloud::~TGVCloud()
{
  delete mItemGraphic;
  delete mBlinkCurve;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mCloudSprite);
    holder->RemoveChild(mBlinkSprite);
  }
}

bool TGVCloud::SetItem(sItemInfo item, bool)
{
  return mItemGraphic ? mItemGraphic->SetItem(item) : false;
}

sItemInfo TGVCloud::GetItem()
{
  // Refusing during a fade keeps an order from being served before it is readable or after it was
  // withdrawn.
  if (mFadingIn || mFadingOut || !mItemGraphic) return sItemInfo::Empty();
  return mItemGraphic->GetItem();
}

void TGVCloud::Show()
{
  mFadingIn = true;
  mFadingOut = false;
}

void TGVCloud::Hide()
{
  mFadingIn = false;
  mFadingOut = true;
  SetOrderBlink(false);
}

void TGVCloud::SetOrderBlink(bool on)
{
  mBlinkSprite->SetVisible(on);
  mBlinking = on;
}

void TGVCloud::SetAlpha(float alpha)
{
  mCloudSprite->mDrawSpec.mAlpha = alpha;
  if (mItemGraphic) mItemGraphic->SetAlpha(alpha);
}

float TGVCloud::GetAlpha() const
{
  return mCloudSprite->mDrawSpec.mAlpha;
}

void TGVCloud::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  Place(*mCloudSprite, position);
  Place(*mBlinkSprite, position);
  if (mItemGraphic) mItemGraphic->SetPosition(position);
}

void TGVCloud::SetScale(float scale)
{
  Scale(*mBlinkSprite, scale);
  Scale(*mCloudSprite, scale);
  if (mItemGraphic) mItemGraphic->SetScale(scale);
}

void TGVCloud::SetLayer(int layer)
{
  mCloudSprite->SetLayer(layer);
  mBlinkSprite->SetLayer(layer + 1);
  if (mItemGraphic) mItemGraphic->SetLayer(layer + 2);
  TGVGameObject::SetLayer(layer);
}

float TGVCloud::BlinkStep(float dt)
{
  TUtils* utils = TUtils::GetInstance();
  return utils ? utils->mTimers[TUtils::kPanelTimer].GetTickTime() : dt;
}

void TGVCloud::Update(float dt)
{
  if (mFadingIn)
  {
    // Starts from the current alpha, so a Show during a fade-out turns back without a jump. From
    // 0, a step of 0.1 seconds gives 0.51 and a second one 1.02, which is clamped to 1.
    float alpha = GetAlpha() + kFadeSpeed * dt;
    if (alpha >= 1.0f)
    {
      mFadingIn = false;
      alpha = 1.0f;
    }
    SetAlpha(alpha);
  }
  else if (mFadingOut)
  {
    float alpha = GetAlpha() - kFadeSpeed * dt;
    if (alpha <= 0.0f)
    {
      mFadingOut = false;
      // The item is emptied only once it is invisible, and in the same step that ends the fade, so
      // GetItem cannot offer the old order again.
      if (mItemGraphic) mItemGraphic->SetItem(sItemInfo::Empty());
      alpha = 0.0f;
    }
    SetAlpha(alpha);
  }
  if (mBlinking)
  {
    mBlinkCurve->Advance(BlinkStep(dt));
    SetScale(mBlinkCurve->getValue("scale", 0.0f));
    if (mBlinkCurve->IsComplete()) mBlinkCurve->Start(false);
  }
}
