/*
 * Draws a rail of up to three pieces, places a thumb image on it and turns mouse movement into a
 * value from 0 to 1. Init reads the style, loads the textures and adopts the thumb. Pressing the
 * thumb starts a drag; each move then goes through SetValue, which clamps, moves the thumb and
 * notifies the parent. The thickness depends on the rail, the thumb and the scale, so it is
 * computed again whenever textures change. Geometry is worked out for a vertical slider and
 * transposed for a horizontal one.
 */
#include "core/ui/slider.h"

#include <cstdlib>

#include "core/ui/image.h"
#include "core/ui/message.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "core/gfx/vertexset.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"

namespace {

boost::shared_ptr<TTexture> LoadTexture(const str& file)
{
  // An empty name gives a null texture, which sizing and drawing treat as a missing piece.
  if (file.length() == 0) return boost::shared_ptr<TTexture>();
  return TTexture::Get(file, 0);
}

int TextureHeight(const boost::shared_ptr<TTexture>& texture)
{
  return texture ? int(texture->GetHeight()) : 0;
}

bool Contains(const TRect& r, const TPoint& p)
{
  // The right and bottom edges are outside: a rectangle from 0 to 10 contains 9 but not 10.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

}  // namespace

TWindow* TSliderDynamicCreate()
{
  return new TSlider;
}

// The matrix either keeps the axes or swaps them. With size 10 by 40 at position (5, 7), the far
// corner lands at (15, 47), or transposed at (45, 17). The texture coordinates follow the
// untransposed corner, so the picture turns with the rectangle.
TTransformedLitVert* MakeQuad2d(TTransformedLitVert* out, TVec2 position, TVec2 size, TVec2 extra,
                                TVec2 uvScale, bool transpose, float alpha)
{
  static const float sOffsets[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
  static const float xformNormal[4] = {1, 0, 0, 1};
  static const float xform90[4] = {0, 1, 1, 0};
  const float* m = transpose ? xform90 : xformNormal;
  float w = size.x + extra.x;
  float h = size.y + extra.y;
  TColor32 diffuse(0xffu, 0xffu, 0xffu, uint8_t(int(255.0f * alpha) & 0xff));
  for (int i = 0; i < 6; ++i)
  {
    float cx = sOffsets[i][0], cy = sOffsets[i][1];
    out->mPos = TVec3(cx * w * m[0] + cy * h * m[1] + position.x, cy * h * m[3] + cx * w * m[2] + position.y, 0.1f);
    out->mRhw = 0.5f;
    out->mDiffuse = diffuse;
    out->mSpecular = TColor32(0, 0, 0, 255);
    // A scale above 1 stops short of the texture's padding: at 1.28 the far edge reads 1 / 1.28,
    // about 0.78.
    out->mUV = TVec2(cx / uvScale.x, cy / uvScale.y);
    ++out;
  }
  return out;
}

// The thumb exists from the start but has no parent yet, so the slider itself owns it until
// adoption.
TSlider::TSlider()
  : mDragging(0), mInitialized(false), mThumb(new TImage(true)), mValue(0.0f), mScale(1.0f), mAlpha(1.0f),
    mCrossOffset(0), mThickness(0), mHorizontal(false)
{
}

TSlider::~TSlider()
{
  // An adopted thumb goes with the other children.
  if (mThumb && mThumb->GetParent() != this) delete mThumb;
}

void TSlider::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  // The base class sees every call, but the slider's own settings are read only the first time.
  if (mInitialized) return;
  mInitialized = true;

  int w = style.GetInt("w", 0);
  int h = style.GetInt("h", 0);
  // A boolean reads as the number 0, so true and false both decide the orientation.
  if (style.GetNumber("hslider", -1) >= 0)
    mHorizontal = style.GetBool("hslider", false);
  else
    mHorizontal = w > h;
  str railTop = style.GetString("railtop", "");
  str railMid = style.GetString("railmid", "");
  str railBot = style.GetString("railbot", "");
  str thumbFile = style.GetString("sliderimage", "");
  str thumbRollFile = style.GetString("sliderrollimage", "");
  SetName(style.GetString("name", GetName()));
  float scale = float(style.GetNumber("scale", 1.0));
  mCrossOffset = style.GetInt("yoffset", 0);

  boost::shared_ptr<TTexture> normal = LoadTexture(thumbFile);
  boost::shared_ptr<TTexture> rollover = LoadTexture(thumbRollFile);
  // The scale must be set before the textures, because both setters below size with it.
  mScale = scale;
  SetRailTexture(LoadTexture(railTop), LoadTexture(railMid), LoadTexture(railBot));
  SetSliderTexture(normal, rollover);
  UpdateSliderPos();
  if (!mThumb->GetParent())
  {
    AdoptChild(mThumb, true);
    SetSliderSize();
  }
}

void TSlider::SetValue(float value, bool silent)
{
  // NaN (a drag over a slider of no length) counts as 0.
  if (!(value >= 0.0f)) value = 0.0f;
  if (value > 1.0f) value = 1.0f;
  mValue = value;
  if (!mThumb) return;
  UpdateSliderPos();
  // The parent is told even if the value is the same as before.
  if (!silent) Notify(TMessage::kSliderValChanged);
}

void TSlider::SetRailTexture(boost::shared_ptr<TTexture> top, boost::shared_ptr<TTexture> middle,
                             boost::shared_ptr<TTexture> bottom)
{
  mRailTop = top;
  mRailMiddle = middle;
  mRailBottom = bottom;
  SetSliderSize();
}

void TSlider::SetSliderTexture(boost::shared_ptr<TTexture> normal, boost::shared_ptr<TTexture> rollover)
{
  mThumbNormal = normal;
  mThumbRollover = rollover;
  mThumb->SetTexture(normal, mScale);
  if (!mThumb->GetParent()) AdoptChild(mThumb, true);
  // The thumb has just taken the size of its new texture, so the thickness is measured after that.
  SetSliderSize();
}

// The thickness is the widest of the scaled rail pieces and the thumb with its offset. With a rail
// 20 wide, a thumb 24 across and an offset of -3, it is 24 + 3 = 27. Texture width counts for the
// rail in both orientations, since a horizontal rail is drawn turned.
void TSlider::SetSliderSize()
{
  int thickness = 0;
  const boost::shared_ptr<TTexture>* pieces[3] = {&mRailTop, &mRailMiddle, &mRailBottom};
  for (const boost::shared_ptr<TTexture>* piece : pieces)
  {
    if (!*piece) continue;
    int width = int(float((*piece)->GetWidth()) * mScale);
    if (width > thickness) thickness = width;
  }
  if (mThumb)
  {
    int across = int(mHorizontal ? mThumb->GetWindowHeight() : mThumb->GetWindowWidth()) + std::abs(mCrossOffset);
    if (across > thickness) thickness = across;
  }
  mThickness = thickness;
  if (mHorizontal)
    SetWindowSize(GetWindowWidth(), unsigned(thickness));
  else
    SetWindowSize(unsigned(thickness), GetWindowHeight());
}

void TSlider::UpdateSliderPos()
{
  if (!mThumb) return;
  float length = float(mHorizontal ? GetWindowWidth() : GetWindowHeight());
  float thumbLength = float(mHorizontal ? mThumb->GetWindowWidth() : mThumb->GetWindowHeight());
  // The thumb's own length is taken off so that it stops at the rail's end: length 200, thumb 20
  // and value 0.5 give 90.
  int along = int((length - thumbLength) * mValue);
  if (mHorizontal)
    mThumb->SetWindowPos(along, mCrossOffset);
  else
    mThumb->SetWindowPos(mCrossOffset, along);
}

int TSlider::BuildTexture(boost::shared_ptr<TTexture> texture, int offset, TTransformedLitVert* out, bool stretch)
{
  if (!texture) return 0;
  float width = float(texture->GetWidth());
  float height = float(texture->GetHeight());
  TVec2 size(width, height);
  TVec2 uvScale(1, 1);
  TPoint internal = texture->GetInternalSize();
  // The picture may fill only part of its texture: 100 pixels in an internal 128 give a scale of
  // 1.28.
  if (internal.x != int(texture->GetWidth()) && width != 0) uvScale.x = float(internal.x) / width;
  if (internal.y != int(texture->GetHeight()) && height != 0) uvScale.y = float(internal.y) / height;

  int length = int(mHorizontal ? GetWindowWidth() : GetWindowHeight());
  int textureWidth = int(texture->GetWidth());
  TVec2 position;
  // Centres the piece across the rail: a thickness of 24 and a texture 20 wide leave 2 on the near
  // side.
  if (mHorizontal)
    position = TVec2(float(offset), float((int(GetWindowHeight()) - textureWidth) / 2));
  else
    position = TVec2(float((int(GetWindowWidth()) - textureWidth) / 2), float(offset));
  // The middle piece takes what the end pieces leave: 300 with ends of 20 and 30 gives 250. A
  // missing end counts as 0.
  if (stretch) size.y = float(length - TextureHeight(mRailTop) - TextureHeight(mRailBottom));

  MakeQuad2d(out, position, size, TVec2(0, 0), uvScale, mHorizontal, mAlpha);
  return int(size.y);
}

void TSlider::Draw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  // A 2D pass is ended below only if it was begun here, so a caller's open pass stays open.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  TTransformedLitVert vertices[6];
  // The pieces share these six vertices, so each must be drawn before the next is built.
  TVertexSet set(vertices, 6);

  struct
  {
    boost::shared_ptr<TTexture> texture;
    bool stretch;
  } pieces[3] = {{mRailTop, false}, {mRailMiddle, true}, {mRailBottom, false}};
  int offset = 0;
  for (auto& piece : pieces)
  {
    // A missing piece takes no room and draws nothing.
    if (!piece.texture) continue;
    offset += BuildTexture(piece.texture, offset, vertices, piece.stretch);
    renderer->SetBlendMode(TRenderer::kBlendAlpha);
    renderer->SetCullMode(TRenderer::kCullNone);
    renderer->SetTexture(piece.texture);
    renderer->DrawVertices(TRenderer::kTriangleList, set);
  }

  if (opened) renderer->End2d();
}

bool TSlider::IsOverThumb(const TPoint& p) const
{
  if (!mThumb) return false;
  return Contains(mThumb->GetRect(), p);
}

void TSlider::ShowThumb(bool rollover)
{
  if (!mThumb) return;
  // Without a rollover picture the thumb keeps its normal one rather than vanishing.
  boost::shared_ptr<TTexture> texture = rollover && mThumbRollover ? mThumbRollover : mThumbNormal;
  // SetTexture also resizes the thumb, so it is called only when the picture or the scale differs.
  if (mThumb->GetTexture() != texture || mThumb->GetScale() != mScale) mThumb->SetTexture(texture, mScale);
}

void TSlider::Notify(int type)
{
  if (!mParent) return;
  mParent->SendWindowMessage(new TMessage(type, GetName()));
}

// A press beside the thumb leaves the value alone and only tells the parent on which side it fell;
// moving by a page is up to the receiver.
bool TSlider::OnMouseDown(const TPoint& p)
{
  if (!mThumb) return false;
  if (IsOverThumb(p))
  {
    mDragging = 1;
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->AddMouseListener(this);
    return true;
  }
  const TRect& thumb = mThumb->GetRect();
  bool before = mHorizontal ? p.x < thumb.left : p.y < thumb.top;
  Notify(before ? TMessage::kSliderPageUp : TMessage::kSliderPageDown);
  return true;
}

bool TSlider::OnMouseMove(const TPoint& p)
{
  TWindowManager* manager = TWindowManager::GetInstance();
  ShowThumb(IsOverThumb(p) || mDragging);
  TRect client;
  GetClientRect(&client);
  // The slider listens while the pointer is inside it or a drag is on, and stops once neither
  // holds.
  if (Contains(client, p) || mDragging)
  {
    if (manager) manager->AddMouseListener(this);
  }
  else
  {
    if (manager) manager->RemoveMouseListener(this);
    ShowThumb(false);
  }
  if (!mDragging) return false;

  // The pointer may be beyond the ends during a drag; 250 on a width of 200 gives 1.25, which
  // SetValue clamps to 1.
  float value = mHorizontal ? float(p.x) / float(GetWindowWidth()) : float(p.y) / float(GetWindowHeight());
  SetValue(value, false);
  return true;
}

bool TSlider::OnMouseUp(const TPoint& p)
{
  if (!mDragging) return false;
  mDragging = 0;
  ShowThumb(IsOverThumb(p));
  TRect client;
  GetClientRect(&client);
  // Released inside, the slider goes on listening so that the rollover keeps working; released
  // outside, it stops.
  if (!Contains(client, p))
  {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
    ShowThumb(false);
  }
  Notify(TMessage::kSliderMouseUp);
  return true;
}

bool TSlider::OnMouseLeave()
{
  // Leaving the window does not end a drag; only releasing the button does.
  if (mDragging) return true;
  ShowThumb(false);
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->RemoveMouseListener(this);
  return true;
}
