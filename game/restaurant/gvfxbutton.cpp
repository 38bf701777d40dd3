/*
 * Pulses a sprite's alpha and scale along a looping curve while the sprite is visible. The sprite
 * stays with the sprite holder from construction to destruction; its visible flag is the only
 * record of being shown, switched by Show and Hide and tested by Update.
 */
#include "restaurant/gvfxbutton.h"

#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"

const char* const TGVFXButton::kCurve = "config/curves/fx_button.xml";
const char* const TGVFXButton::kTexture = "restaurants/stove_button_effect";

TGVFXButton::TGVFXButton(const TVec2& position) : mCurve(nullptr)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  // Either way the curve belongs to this object, and the destructor deletes it.
  mCurve = resources ? resources->GetBezierUnion(kCurve) : new TBezierFunctionUnion(str(kCurve));
  mCurve->Start(true);
  mSprite = TSprite::Create(kLayer, resources ? resources->GetTexture(kTexture) : boost::shared_ptr<TTexture>());
  mSprite->mDrawSpec.mMatrix.row[2].x = position.x;
  mSprite->mDrawSpec.mMatrix.row[2].y = position.y;
  mSprite->mDrawSpec.mAlpha = 0.0f;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
  mSprite->SetVisible(false);
}

TGVFXButton::~TGVFXButton()
{
  delete mCurve;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

bool TGVFXButton::IsShown() const
{
  return mSprite->mVisible;
}

void TGVFXButton::Show()
{
  mCurve->Start(true);
  // Transparent until the next Update, so the alpha left from the last pulse does not flash up.
  mSprite->mDrawSpec.mAlpha = 0.0f;
  mSprite->SetVisible(true);
}

void TGVFXButton::Hide()
{
  mSprite->SetVisible(false);
}

void TGVFXButton::Update()
{
  if (!mSprite->mVisible) return;
  TUtils* utils = TUtils::GetInstance();
  mCurve->Advance(utils ? utils->mTimers[TUtils::kGameTimer].GetTickTime() : 0.0f);
  mSprite->mDrawSpec.mAlpha = mCurve->getValue("alpha", 0.0f);
  const float scale = mCurve->getValue("scale", 0.0f);
  TMat3& m = mSprite->mDrawSpec.mMatrix;
  // Only the upper 2x2 part takes the scale; row 2 keeps the position set in the constructor.
  m.row[0].x = scale;
  m.row[0].y = 0.0f;
  m.row[1].x = 0.0f;
  m.row[1].y = scale;
}
