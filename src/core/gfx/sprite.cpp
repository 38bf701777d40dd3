/*
 * Implements the tree of 2D sprites. Draw and GetRect walk it downwards, each node combining its
 * own placement with the one its parent hands on. Parents own their children through shared
 * pointers, while mParent is a plain pointer that has to be cleared whenever a child leaves.
 * Children must stay sorted by layer, since Draw relies on it; AddChild and SetLayer re-sort for
 * that reason. HitTest draws the subtree into a tiny target shared by all sprites and reads one
 * pixel back.
 */
#include "core/gfx/sprite.h"

#include "core/base/config.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"

int gSpriteCount = 0;
boost::shared_ptr<TTexture> gPickTarget;

namespace {

void PublishCount()
{
  TConfig::Set("current_sprite_count", str::getFormatted("%d", gSpriteCount));
}

// Stable: an element moves before another only when its layer is strictly smaller.
bool LayerBefore(const boost::shared_ptr<TSprite>& a, const boost::shared_ptr<TSprite>& b)
{
  return a->mLayer < b->mLayer;
}

}  // namespace

boost::shared_ptr<TSprite> TSprite::Create(int layer, boost::shared_ptr<TTexture> texture)
{
  boost::shared_ptr<TSprite> sprite(new TSprite(layer));
  if (texture) sprite->SetTexture(texture);
  return sprite;
}

TSprite::TSprite(int layer) : mParent(nullptr), mVisible(true), mLayer(layer)
{
  ++gSpriteCount;
  PublishCount();
}

TSprite::~TSprite()
{
  // Children may be held elsewhere and outlive this sprite; without this their mParent would point
  // to freed memory.
  RemoveChildren();
  --gSpriteCount;
  if (gSpriteCount == 0) gPickTarget.reset();
  PublishCount();
}

// Each level passes depth - 1 on: 1 draws the sprite and its direct children, while a negative
// depth does not reach 0 on the way down. Hiding a sprite hides its whole subtree.
void TSprite::Draw(const TDrawSpec& parent, int depth)
{
  if (!mVisible) return;
  TDrawSpec placed = mDrawSpec.GetRelative(parent);
  TSpriteList::iterator it = mChildren.begin();
  if (depth != 0)
  {
    // Children on negative layers lie behind this sprite's own image.
    for (; it != mChildren.end() && (*it)->mLayer < 0; ++it) (*it)->Draw(placed, depth - 1);
  }
  if (mTexture) mTexture->DrawSprite(placed);
  if (depth != 0)
  {
    // Goes on where the first loop stopped, which works only because the list is in layer order.
    for (; it != mChildren.end(); ++it) (*it)->Draw(placed, depth - 1);
  }
}

bool TSprite::RemoveChild(boost::shared_ptr<TSprite> child)
{
  for (TSpriteList::iterator it = mChildren.begin(); it != mChildren.end(); ++it)
  {
    if (it->get() != child.get()) continue;
    child->mParent = nullptr;
    mChildren.erase(it);
    return true;
  }
  return false;
}

TRect TSprite::GetRect(const TDrawSpec& parent, int depth)
{
  TDrawSpec placed = mDrawSpec.GetRelative(parent);
  // Starts inside out, so the first real rectangle replaces every side. It is returned like this
  // when neither the sprite nor a visited descendant has an image.
  TRect rect{10000000, 10000000, -10000000, -10000000};
  if (mTexture)
  {
    float w = float(mTexture->GetWidth()), h = float(mTexture->GetHeight());
    if (placed.mFlags & TDrawSpec::kDrawSourceRect)
    {
      // The drawn size, so that the rectangle matches what the image covers.
      w = float(placed.mSourceRect.right) - float(placed.mSourceRect.left);
      h = float(placed.mSourceRect.bottom) - float(placed.mSourceRect.top);
    }
    // The image is centred on the placement unless the spec names its own centre. A 64 by 32 image
    // starts at (-32, -16).
    TVec2 origin = (placed.mFlags & TDrawSpec::kDrawCenter) ? -placed.mCenter
                                                             : TVec2(w * -0.5f, h * -0.5f);
    TVec2 corners[4] = {origin, origin + TVec2(w, 0), origin + TVec2(0, h), origin + TVec2(w, h)};
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (int i = 0; i < 4; ++i)
    {
      TVec2 p = corners[i] * placed.mMatrix;
      if (i == 0 || p.x < minX) minX = p.x;
      if (i == 0 || p.y < minY) minY = p.y;
      if (i == 0 || p.x > maxX) maxX = p.x;
      if (i == 0 || p.y > maxY) maxY = p.y;
    }
    rect = TRect{int32_t(minX), int32_t(minY), int32_t(maxX), int32_t(maxY)};
  }
  if (depth != 0)
  {
    for (const boost::shared_ptr<TSprite>& child : mChildren)
    {
      TRect childRect = child->GetRect(placed, depth - 1);
      rect.Union(rect, childRect);
    }
  }
  return rect;
}

// Checks the rectangle first and draws only for points inside it. A sprite without an image of its
// own fails even where its children cover the point.
bool TSprite::HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth)
{
  if (!mTexture || !mVisible) return false;
  TRect r = GetRect(parent, depth);
  if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) return false;
  if (threshold < 0) return true;

  if (!gPickTarget) gPickTarget = TTexture::Create(4, 4, true);
  if (!gPickTarget) return false;
  TRenderer* renderer = TRenderer::GetInstance();
  // Refused while a frame or another target is open, so pixel-exact tests have to be made between
  // frames.
  if (!renderer->BeginRenderTarget(gPickTarget, TRenderer::kRenderTargetCaptureAlpha)) return false;
  renderer->FillRect(TRect{1, 1, 2, 2}, TColor{0, 0, 0, 0}, gPickTarget);
  bool began = renderer->Begin2d();
  TDrawSpec moved(parent);
  // The tested point lands on pixel (1, 1) of the target.
  moved.mMatrix.row[2].x += float(1 - point.x);
  // A point at (120, 45) shifts the drawing by (-119, -44), which brings it to (1, 1).
  moved.mMatrix.row[2].y += float(1 - point.y);
  Draw(moved, depth);
  if (began) renderer->End2d();
  renderer->EndRenderTarget();
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!gPickTarget->Lock(&pixels, &pitch)) return false;
  // The pitch counts pixels here, so this index is row 1, column 1.
  int alpha = pixels[pitch + 1].Alpha();
  gPickTarget->Unlock();
  return alpha >= threshold;
}

void TSprite::SetTexture(boost::shared_ptr<TTexture> texture)
{
  mTexture = texture;
}

void TSprite::ResortSprites()
{
  mChildren.sort(LayerBefore);
}

void TSprite::SetLayer(int layer)
{
  if (layer == mLayer) return;
  mLayer = layer;
  if (mParent) mParent->ResortSprites();
}

void TSprite::AddChild(boost::shared_ptr<TSprite> child)
{
  if (!child || child->mParent == this) return;
  // Keeps the child alive while it moves between parents.
  boost::shared_ptr<TSprite> keep = child;
  if (child->mParent) child->mParent->RemoveChild(child);
  mChildren.push_back(child);
  // The sort is stable and the child was appended, so among equal layers the newest is drawn last,
  // on top.
  ResortSprites();
  child->mParent = this;
}

void TSprite::RemoveChildren()
{
  for (const boost::shared_ptr<TSprite>& child : mChildren) child->mParent = nullptr;
  mChildren.clear();
}
