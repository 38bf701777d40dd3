/*
 * Exercises the sprite tree: its child lists, bounds, hit tests and drawing. A parent holds its
 * children by reference, sorted by layer, while a child points back through a raw mParent that
 * must be cleared on removal. GetRect, HitTest and Draw take the placement of the parent and a
 * depth, where 0 means the sprite alone and -1 the whole tree. Textures are made in memory by
 * Solid, and a picture is centred on its sprite's position, from which the expected coordinates
 * follow.
 */
#include "core/gfx/sprite.h"

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"

namespace {

using glrun::kHeight;
using glrun::kWidth;

TColor32 Rgb(int r, int g, int b, int a = 255)
{
  return TColor32(uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a));
}

// Calls f once for each pixel, in rows from the top. The pitch counts pixels and may exceed w, so
// rows are addressed through it. Returns null when the texture cannot be made or locked; Unlock
// follows only a lock that succeeded.
boost::shared_ptr<TTexture> Solid(unsigned w, unsigned h, const std::function<TColor32(int, int)>& f)
{
  boost::shared_ptr<TTexture> t = TTexture::Create(w, h, true);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!t || !t->Lock(&pixels, &pitch)) return boost::shared_ptr<TTexture>();
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) pixels[y * pitch + x] = f(int(x), int(y));
  t->Unlock();
  return t;
}

// Gives the layers in list order, from the lowest to the highest, which is also the order the
// children are kept in.
std::vector<int> Layers(const TSprite& s)
{
  std::vector<int> out;
  for (const TSpriteRef& c : s.mChildren) out.push_back(c->mLayer);
  return out;
}

class TSpriteTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    glrun::Run();
    renderer = TRenderer::GetInstance();
    renderer->SetOption("texture_rectangle", "1");
  }
  TRenderer* renderer = nullptr;
};

TEST_F(TSpriteTest, ChildrenStaySortedByLayerAndStable)
{
  TSpriteRef root = TSprite::Create(0, TTextureRef());
  TSpriteRef a = TSprite::Create(2, TTextureRef()), b = TSprite::Create(-1, TTextureRef()),
             c = TSprite::Create(0, TTextureRef()), d = TSprite::Create(2, TTextureRef()),
             e = TSprite::Create(1, TTextureRef());
  for (const TSpriteRef& s : {a, b, c, d, e}) root->AddChild(s);
  EXPECT_EQ(Layers(*root), (std::vector<int>{-1, 0, 1, 2, 2}));
  // Equal layers keep their order: a before d.
  auto it = root->mChildren.begin();
  // Position 3 holds the first of the two children on layer 2, after -1, 0 and 1.
  std::advance(it, 3);
  EXPECT_EQ(*it, a);
  // Adding a child again changes nothing.
  root->AddChild(b);
  EXPECT_EQ(root->mChildren.front(), b);
  EXPECT_EQ(root->mChildren.size(), 5u);
  // Changing the layer of an attached child moves it in its parent's list at once: from -1 at the
  // front to 5 at the back.
  b->SetLayer(5);
  EXPECT_EQ(root->mChildren.back(), b);
  EXPECT_EQ(b->mParent, root.get());
  // Another parent takes the child away.
  TSpriteRef other = TSprite::Create(0, TTextureRef());
  other->AddChild(c);
  EXPECT_EQ(c->mParent, other.get());
  EXPECT_EQ(root->mChildren.size(), 4u);
  // A sprite that is not a child gives false, so the move to the other parent is confirmed from
  // both sides.
  EXPECT_FALSE(root->RemoveChild(c));
  EXPECT_TRUE(other->RemoveChild(c));
  EXPECT_EQ(c->mParent, nullptr);
  root->RemoveChildren();
  // The child outlives the list entry because the test still holds it, so its raw parent pointer
  // has to be null by now.
  EXPECT_EQ(a->mParent, nullptr);
  EXPECT_TRUE(root->mChildren.empty());
}

TEST_F(TSpriteTest, CountIsPublishedAndThePickTargetGoesWithTheLastSprite)
{
  // Sprites held elsewhere may be alive, so the counts are compared with this starting value
  // rather than with 0.
  int before = gSpriteCount;
  {
    TSpriteRef s = TSprite::Create(0, TTextureRef());
    EXPECT_EQ(gSpriteCount, before + 1);
    EXPECT_EQ(TPlatform::GetConfig("current_sprite_count", ""), str::getFormatted("%d", before + 1));
  }
  EXPECT_EQ(TPlatform::GetConfig("current_sprite_count", ""), str::getFormatted("%d", before));
  // The pick target is released with the last sprite, which can be seen only when no other sprite
  // exists.
  if (before == 0)
  {
    TSpriteRef s = TSprite::Create(0, Solid(4, 4, [](int, int) { return Rgb(1, 1, 1); }));
    // An alpha threshold of 0 asks for a test by pixel, and that is what brings the pick target
    // into being. The 4x4 picture is centred on the origin, so (0, 0) lies inside it.
    EXPECT_TRUE(s->HitTest(TPoint{0, 0}, TDrawSpec(), 0, -1));
    EXPECT_TRUE(gPickTarget);
    s.reset();
    EXPECT_FALSE(gPickTarget);
  }
}

TEST_F(TSpriteTest, RectanglesUniteDownTheTree)
{
  TSpriteRef root = TSprite::Create(0, TTextureRef());
  TRect empty = root->GetRect(TDrawSpec(), -1);
  // With nothing to cover, the rectangle is inside out. Uniting it by minimum and maximum with a
  // real one gives the real one unchanged.
  EXPECT_EQ(empty.left, 10000000);
  EXPECT_EQ(empty.right, -10000000);
  TSpriteRef child = TSprite::Create(0, Solid(40, 30, [](int, int) { return Rgb(1, 2, 3); }));
  child->mDrawSpec = TDrawSpec(TVec2(100, 100), 1, 1, 0);
  TSpriteRef grand = TSprite::Create(0, Solid(10, 10, [](int, int) { return Rgb(1, 2, 3); }));
  grand->mDrawSpec = TDrawSpec(TVec2(50, 0), 1, 2, 0);
  grand->SetVisible(false);
  root->AddChild(child);
  child->AddChild(grand);
  // Depth 0 leaves the grandchild out: 40x30 centred on (100, 100) runs from 80 to 120 and from 85
  // to 115.
  TRect own = child->GetRect(TDrawSpec(), 0);
  EXPECT_EQ(own.left, 80);
  EXPECT_EQ(own.top, 85);
  EXPECT_EQ(own.right, 120);
  EXPECT_EQ(own.bottom, 115);
  // The invisible grandchild still counts: centred on (150, 100), 20 pixels wide.
  TRect all = root->GetRect(TDrawSpec(), -1);
  EXPECT_EQ(all.left, 80);
  EXPECT_EQ(all.right, 160);
  EXPECT_EQ(all.top, 85);
  EXPECT_EQ(all.bottom, 115);
  // The root has no picture of its own, so without its children the result is the inside-out
  // rectangle again.
  EXPECT_EQ(root->GetRect(TDrawSpec(), 0).left, 10000000);
}

TEST_F(TSpriteTest, HitTestsByRectangleAndByPixel)
{
  // Left half opaque, right half transparent.
  TSpriteRef s = TSprite::Create(0, Solid(40, 40, [](int x, int) { return Rgb(9, 9, 9, x < 20 ? 255 : 0); }));
  s->mDrawSpec = TDrawSpec(TVec2(200, 200), 1, 1, 0);
  TDrawSpec identity;
  // The third argument is the alpha threshold. -1 tests the rectangle only, so the transparent
  // half counts as hit.
  EXPECT_TRUE(s->HitTest(TPoint{215, 200}, identity, -1, -1));
  // The pixel here has alpha 0 and still reaches a threshold of 0.
  EXPECT_TRUE(s->HitTest(TPoint{215, 200}, identity, 0, -1));
  // The picture spans 180 to 220 and the right edge does not belong to it.
  EXPECT_FALSE(s->HitTest(TPoint{220, 200}, identity, -1, -1));
  // 185 - 180 is column 5, in the opaque half; 210 on the next line is column 30, in the
  // transparent one.
  EXPECT_TRUE(s->HitTest(TPoint{185, 190}, identity, 128, -1));
  EXPECT_FALSE(s->HitTest(TPoint{210, 190}, identity, 128, -1));
  // The parent's placement moves the test with it.
  TDrawSpec moved(TVec2(100, 0), 1, 1, 0);
  // Moved by 100 the picture starts at 280, so 285 is column 5 again.
  EXPECT_TRUE(s->HitTest(TPoint{285, 190}, moved, 128, -1));
  // A child counts only with depth.
  TSpriteRef child = TSprite::Create(0, Solid(10, 10, [](int, int) { return Rgb(9, 9, 9); }));
  child->mDrawSpec = TDrawSpec(TVec2(10, 0), 1, 1, 0);
  s->AddChild(child);
  // The child covers 205 to 215 and is opaque where its parent is transparent, so the hit comes
  // from the child.
  EXPECT_TRUE(s->HitTest(TPoint{210, 200}, identity, 128, -1));
  EXPECT_FALSE(s->HitTest(TPoint{210, 200}, identity, 128, 0));
  s->SetVisible(false);
  // Hiding a sprite takes it out of hit tests, although GetRect still counts hidden ones.
  EXPECT_FALSE(s->HitTest(TPoint{185, 190}, identity, -1, -1));
  TSpriteRef bare = TSprite::Create(0, TTextureRef());
  bare->AddChild(child);
  EXPECT_FALSE(bare->HitTest(TPoint{210, 200}, identity, -1, -1));
  // Testing by pixel must not leave a drawing bracket open behind it.
  EXPECT_FALSE(renderer->InDraw());
}

TEST_F(TSpriteTest, TreeDrawsInLayerOrderWithComposedPlacements)
{
  // Captures the colour by value, because the returned function is called after fill has ended.
  auto fill = [](TColor32 c) { return [c](int, int) { return c; }; };
  TSpriteRef root = TSprite::Create(0, Solid(40, 40, fill(Rgb(255, 0, 0))));
  root->mDrawSpec = TDrawSpec(TVec2(400, 300), 1, 1, 0);
  TSpriteRef behind = TSprite::Create(-1, Solid(40, 40, fill(Rgb(0, 255, 0))));
  behind->mDrawSpec = TDrawSpec(TVec2(-20, 0), 1, 1, 0);
  TSpriteRef front = TSprite::Create(1, Solid(40, 40, fill(Rgb(0, 0, 255))));
  front->mDrawSpec = TDrawSpec(TVec2(20, 0), 1, 1, 0);
  // Its own scale and its parent's offset: 32x32 centred on (420, 350). A texture that
  // fills its surface clamps at the edges, so the magnified edge stays exact.
  TSpriteRef grand = TSprite::Create(0, Solid(16, 16, fill(Rgb(255, 255, 0))));
  grand->mDrawSpec = TDrawSpec(TVec2(0, 50), 0.5f, 2, 0);
  // Has the highest layer and sits at the root's own place, so it would cover the centre in white
  // if hidden sprites were drawn.
  TSpriteRef hidden = TSprite::Create(5, Solid(40, 40, fill(Rgb(255, 255, 255))));
  hidden->SetVisible(false);
  root->AddChild(front);
  root->AddChild(behind);
  root->AddChild(hidden);
  front->AddChild(grand);

  ASSERT_TRUE(renderer->BeginDraw(false));
  ASSERT_TRUE(renderer->Begin2d());
  renderer->FillRect(TRect{0, 0, kWidth, kHeight}, TColor{0, 0, 0, 1}, TTextureRef());
  root->Draw(TDrawSpec(), -1);
  // Depth 0 draws the sprite alone.
  root->mDrawSpec = TDrawSpec(TVec2(100, 100), 1, 1, 0);
  root->Draw(TDrawSpec(), 0);
  renderer->End2d();
  // Reads the frame while it is still open, before EndDraw finishes it.
  std::vector<TColor32> frame = glrun::ReadFrame();
  renderer->EndDraw(false);

  EXPECT_TRUE(glrun::MatchFrame("sprite_tree", frame, [](int x, int y) {
    // Grandchild: half transparent over black.
    if (x >= 404 && x < 436 && y >= 334 && y < 366) return Rgb(128, 128, 0);
    if (y >= 280 && y < 320)
    {
      // Each sprite is 40 wide: front covers 400 to 440, root 380 to 420 and behind 360 to 400.
      // Root shows only where front leaves it free, and behind only left of root, since a negative
      // layer is drawn before its parent.
      if (x >= 400 && x < 440) return Rgb(0, 0, 255);
      if (x >= 380 && x < 400) return Rgb(255, 0, 0);
      if (x >= 360 && x < 380) return Rgb(0, 255, 0);
    }
    if (x >= 80 && x < 120 && y >= 80 && y < 120) return Rgb(255, 0, 0);
    return Rgb(0, 0, 0);
  }, 1));
}

}  // namespace
