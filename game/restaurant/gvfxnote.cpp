/*
 * Floats one note along a fixed curve with a random sideways drift of its own. The constructor
 * seeds the generator before drawing the drift's size and then its sign. Each Update advances the
 * curve and the elapsed time by the same step, places the sprite from both, and queues the note
 * for removal when the curve ends.
 */
#include "restaurant/gvfxnote.h"

#include "core/app/platform.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "restaurant/storage.h"

const char* const TGVFXNote::kTexture = "restaurants/note";
const char* const TGVFXNote::kCurveFile = "config/curves/fx_note.xml";

TGVFXNote::TGVFXNote() : mCurve(kCurveFile), mDrift(0.0f), mElapsed(0.0f)
{
  TStorage<TGVFXNote, 0>::mHolder.insert(this);
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
  // 2^-32 keeps the factor below 1, so the drift stays below its maximum.
  mDrift = float(double(mRandom.Rand32()) * (1.0 / 4294967296.0) * double(kMaxDrift));
  // Draws below 0.5 truncate to 0 and make the drift negative.
  if (int(mRandom.RandDouble() * 2.0) == 0) mDrift = -mDrift;
  boost::shared_ptr<TTexture> texture;
  if (TResourceManager* resources = TResourceManager::GetInstance()) texture = resources->GetTexture(kTexture);
  mSprite = TSprite::Create(kLayer, texture);
  // Invisible until the first Update, which is where the sprite gets its position.
  mSprite->mDrawSpec.mAlpha = 0.0f;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TGVFXNote::~TGVFXNote()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVFXNote::Update()
{
  const float dt = TGVEffectCurve::FrameStep();
  mElapsed += dt;
  mCurve.Advance(dt);
  // The curve gives an absolute x each frame, so the drift is added as speed times elapsed time:
  // -20 after half a second is -10 pixels.
  mSprite->mDrawSpec.mMatrix.row[2].x = mCurve.Value("posX") + mDrift * mElapsed;
  mSprite->mDrawSpec.mMatrix.row[2].y = mCurve.Value("posY");
  mSprite->mDrawSpec.mAlpha = mCurve.Value("alpha");
  if (mCurve.IsComplete()) TStorage<TGVFXNote, 0>::mRemoveHolder.insert(this);
}
