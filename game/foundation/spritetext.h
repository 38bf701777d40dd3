#ifndef GASTROVA_FOUNDATION_SPRITETEXT_H
#define GASTROVA_FOUNDATION_SPRITETEXT_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/gfx/sprite.h"

class TTextGraphic;

// A sprite that shows one block of markup text in a screen rectangle, with the alpha
// of its place in the sprite tree: fly texts, name badges and shop buttons.
class TSpriteText : public TSprite
{
public:
  static boost::shared_ptr<TSpriteText> Create(int layer);
  ~TSpriteText() override;

  // Draws the text (when there is a graphic), then the sprite's own image and children.
  void Draw(const TDrawSpec& parent, int depth) override;
  // Nothing without a text graphic.
  void SetColor(TColor& color);

  // Owned; set by the user, who destroys the old one before putting another in.
  TTextGraphic* mTextGraphic;
  // Left and top place the text, the height bounds it; the tree's matrix never moves it.
  TRect mTextRect;

private:
  explicit TSpriteText(int layer);
};

#endif
