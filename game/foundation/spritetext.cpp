/*
 * Draws text at a fixed screen rectangle before the base sprite's image; the placement worked out
 * from the parent supplies only the alpha.
 */
#include "foundation/spritetext.h"

#include "core/gfx/texture.h"
#include "core/text/textgraphic.h"

boost::shared_ptr<TSpriteText> TSpriteText::Create(int layer)
{
  return boost::shared_ptr<TSpriteText>(new TSpriteText(layer));
}

TSpriteText::TSpriteText(int layer) : TSprite(layer), mTextGraphic(nullptr), mTextRect{0, 0, 0, 0} {}

TSpriteText::~TSpriteText()
{
  TTextGraphic::Destroy(mTextGraphic);
  mTextGraphic = nullptr;
}

void TSpriteText::SetColor(TColor& color)
{
  if (mTextGraphic) mTextGraphic->SetColor(color);
}

void TSpriteText::Draw(const TDrawSpec& parent, int depth)
{
  // Returning here also skips TSprite::Draw, so a hidden sprite draws neither text nor image nor
  // children.
  if (!mVisible) return;
  TDrawSpec placed = mDrawSpec.GetRelative(parent);
  if (mTextGraphic) mTextGraphic->Draw(mTextRect, 1.0f, 0, placed.mAlpha, boost::shared_ptr<TTexture>());
  TSprite::Draw(parent, depth);
}
