/*
 * Shows a texture as a window, scaled, flipped, faded or turned by a quarter. Init loads the
 * texture from the style, and SetTexture and SetRotate size the window to it through
 * SizeToTexture. Setters that change the look ask for a redraw, and Draw passes the stored values
 * to the texture as a draw specification. The opaque flag has to agree with the texture and alpha,
 * so it is updated separately from the drawing.
 */
#include "core/ui/image.h"

#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"

namespace {

void InvalidateScreen()
{
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}

}  // namespace

TWindow* TImageDynamicCreate()
{
  return new TImage(true);
}

TImage::TImage(bool) : mScale(1.0f), mAlpha(1.0f), mDrawFlags(0), mRotated(false)
{
  SetFlags(GetFlags() | kOpaque);
}

TImage::~TImage() {}

void TImage::Init(TWindowStyle& style)
{
  str image = style.GetString("image", "");
  str mask = style.GetString("mask", "");
  float scale = float(style.GetNumber("scale", 1.0));
  bool alpha = style.GetBool("alpha", false);
  bool mipmap = style.GetBool("mipmap", false);
  bool hflip = style.GetBool("hflip", false);
  bool vflip = style.GetBool("vflip", false);
  bool rotate = style.GetBool("rotate", false);

  unsigned textureFlags = (alpha ? TTexture::kTextureAlpha : 0) | (mipmap ? TTexture::kTextureMipMap : 0);
  if (alpha) SetFlags(GetFlags() & ~unsigned(kOpaque));
  mDrawFlags = (hflip ? TDrawSpec::kDrawFlipH : 0) | (vflip ? TDrawSpec::kDrawFlipV : 0);

  boost::shared_ptr<TTexture> texture;
  if (image.length() != 0 && mask.length() != 0)
    texture = TTexture::GetMerged(image, mask, textureFlags);
  else if (image.length() != 0)
    texture = TTexture::Get(image, textureFlags);

  // Set directly, before SetTexture, so that the window is sized once with its sides already
  // swapped.
  mRotated = rotate;
  SetTexture(texture, scale);

  // Last, so that a size or position in the style wins over the texture's. Placement keeps
  // a size that is already set, so the axes that the style sizes are cleared first.
  const double kAbsent = -1e300;
  // An impossible default tells a missing entry from one that is set, even to 0.
  bool styleWidth = style.GetNumber("w", kAbsent) != kAbsent;
  bool styleHeight = style.GetNumber("h", kAbsent) != kAbsent;
  if (styleWidth || styleHeight)
    SetWindowSize(styleWidth ? 0 : GetWindowWidth(), styleHeight ? 0 : GetWindowHeight());
  TWindow::Init(style);
}

void TImage::SizeToTexture()
{
  // Without a texture the window keeps its size.
  if (!mTexture) return;
  // Rounds to the nearest pixel: 25 at scale 0.5 gives 13. When rotated, a 100 by 40 texture makes
  // a window 40 by 100.
  unsigned w = unsigned(float(mTexture->GetWidth()) * mScale + 0.5f);
  unsigned h = unsigned(float(mTexture->GetHeight()) * mScale + 0.5f);
  if (mRotated)
    SetWindowSize(h, w);
  else
    SetWindowSize(w, h);
}

void TImage::SetTexture(boost::shared_ptr<TTexture> texture, float scale)
{
  mTexture = texture;
  mScale = scale;
  SizeToTexture();
  InvalidateScreen();
}

void TImage::SetRotate(bool rotate)
{
  if (rotate == mRotated) return;
  mRotated = rotate;
  SizeToTexture();
  InvalidateScreen();
}

void TImage::SetDrawFlags(unsigned flags)
{
  mDrawFlags = flags;
  InvalidateScreen();
}

void TImage::SetAlpha(float alpha)
{
  mAlpha = alpha;
  // Opaque needs full alpha and a texture without an alpha channel; with no texture set the flag
  // is cleared.
  bool opaque = alpha == 1.0f && mTexture && !mTexture->HasAlpha();
  SetFlags(opaque ? (GetFlags() | kOpaque) : (GetFlags() & ~unsigned(kOpaque)));
  InvalidateScreen();
}

void TImage::Draw()
{
  if (!mTexture) return;
  TRenderer* renderer = TRenderer::GetInstance();
  // Ends the 2D mode below only if it was begun here, so a caller already drawing in 2D keeps it.
  bool opened = !renderer->In2d() && renderer->Begin2d();

  TDrawSpec spec;
  if (mScale != 1.0f) spec.mMatrix.Scale(mScale);
  spec.mAlpha = mAlpha;
  spec.mFlags = mDrawFlags | TDrawSpec::kDrawCenter;
  if (mRotated)
  {
    // A quarter turn in radians, with the centre at the texture's height in unscaled pixels; it
    // goes with the swapped sides from SizeToTexture.
    spec.mCenter = TVec2(0, float(mTexture->GetHeight()));
    spec.mMatrix.Rotate(1.5707964f);
  }
  mTexture->DrawSprite(spec);

  if (opened) renderer->End2d();
}
