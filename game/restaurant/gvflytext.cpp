/*
 * Shows a text that drifts and fades along a curve and then asks to be removed. The constructor
 * registers the object in its storage and hands the sprite to the sprite holder, Update turns the
 * curve's offsets into the text rectangle and the alpha, and the destructor takes the sprite out
 * again.
 */
#include "restaurant/gvflytext.h"

#include <climits>
#include <cmath>

#include "core/text/textgraphic.h"
#include "foundation/spriteholder.h"
#include "foundation/spritetext.h"
#include "restaurant/storage.h"

const char* const TGVFlyText::kFont = "fonts/vagrounded.mvec";

namespace {

unsigned BoxSize(float size)
{
  // Written as a negation so that NaN ends here too; 119.9 gives 119.
  if (!(size > 0.0f)) return 0;
  if (size >= float(UINT_MAX)) return UINT_MAX;
  return unsigned(size);
}

// Toward zero, clamped to int: a curve far off screen never overflows the rectangle.
int32_t Truncate(float value)
{
  if (!std::isfinite(value)) return 0;
  // float(INT_MAX) rounds up to 2147483648, which an int cannot hold, so equality has to be
  // clamped as well.
  if (value >= float(INT_MAX)) return INT_MAX;
  if (value <= float(INT_MIN)) return INT_MIN;
  return int32_t(value);
}

}  // namespace

TGVFlyText::TGVFlyText(int layer, const str& text, const TVec2& position, const str& curveFile, const TVec2& box)
  : mCurve(curveFile), mPosition(position), mAlpha(1.0f), mBoxWidth(BoxSize(box.x)), mBoxHeight(BoxSize(box.y))
{
  TStorage<TGVFlyText, 0>::mHolder.insert(this);
  mSprite = TSpriteText::Create(layer);
  mSprite->mTextGraphic = TTextGraphic::Create(text, mBoxWidth, mBoxHeight,
                                               TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter, kFont,
                                               kLineHeight, TColor{0, 0, 0, 0});
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mSprite);
    holder->mNeedSort = true;
  }
}

TGVFlyText::~TGVFlyText()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVFlyText::Update()
{
  mCurve.Advance(TGVEffectCurve::FrameStep());
  const float x = mPosition.x + mCurve.Value("off_x");
  const float y = mPosition.y + mCurve.Value("off_y");
  mAlpha = mCurve.Value("alpha");
  // The halves are whole numbers: a width of 101 gives 50 on either side, a rectangle 100 wide.
  const float halfWidth = float(mBoxWidth / 2);
  const float halfHeight = float(mBoxHeight / 2);
  mSprite->mTextRect = TRect{Truncate(x - halfWidth), Truncate(y - halfHeight), Truncate(x + halfWidth), Truncate(y + halfHeight)};
  mSprite->mDrawSpec.mAlpha = mAlpha;
  // The text is only noted for removal, so it is not deleted inside its own Update.
  if (mCurve.IsComplete()) TStorage<TGVFlyText, 0>::mRemoveHolder.insert(this);
}
