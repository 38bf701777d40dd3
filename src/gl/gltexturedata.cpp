/*
 * Keeps a texture's pixels either in a padded GL texture or in a plain array in memory, and
 * copies, fills, clears and edits them in both forms. CreateSurface picks the form and must
 * succeed first; later calls branch on whether the array or a GL name exists. CopyPixels picks a
 * drawing path by the source's form and by its target. Several operations on GL textures draw into
 * the handler's auxiliary buffer 0 and read the result back, so buffers must be selected before
 * the drawing and the copy that use them.
 */
#include "gl/gltexturedata.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "core/gfx/vertexset.h"
#include "gl/gldisplayhandler.h"
#include "mac/debug.h"

namespace {

TGLDisplayHandler* Handler()
{
  return TGLDisplayHandler::GetInstance();
}

// GL holds errors until they are read, so draining old ones makes the next glGetError report just
// the calls made since.
void DiscardErrors()
{
  while (glGetError() != GL_NO_ERROR)
  {
  }
}

// Display-sized work area: auxiliary-buffer operations fit inside it only.
bool FitsDisplay(int right, int bottom)
{
  TGLDisplayHandler* h = Handler();
  return h && right <= h->DisplayWidth() && bottom <= h->DisplayHeight();
}

// The viewport of the whole display for work in the auxiliary buffer, whatever the
// renderer's viewport is.
struct TFullViewport
{
  GLint saved[4];
  // Needs an existing handler. The destructor puts the saved viewport back, so the object's scope
  // must end before normal drawing resumes.
  TFullViewport()
  {
    glGetIntegerv(GL_VIEWPORT, saved);
    glViewport(0, 0, Handler()->DisplayWidth(), Handler()->DisplayHeight());
  }
  ~TFullViewport() { glViewport(saved[0], saved[1], saved[2], saved[3]); }
};

}  // namespace

TGLTextureData::TGLTextureData()
  : mName(kNoName), mLevel(0), mLockBuffer(nullptr), mCpuPixels(nullptr), mColorKeyDone(false)
{
}

// Deleting the GL texture needs the GL context current. The lock buffer belongs to this object, so
// a pointer handed out by Lock ends here too.
TGLTextureData::~TGLTextureData()
{
  if (mCpuPixels)
  {
    delete[] mCpuPixels;
  }
  else if (mName != kNoName)
  {
    GLuint name = mName;
    glDeleteTextures(1, &name);
  }
  delete[] mLockBuffer;
}

// Picks the storage form and its size. A CPU-only surface is exactly w x h with no offsets; a GL
// surface is padded and half of each margin goes into mOffsetX and mOffsetY. If TexturePow2 gives
// 512 and 256 for 300 x 200, a square-only handler gets 512 x 512 with offsets 106 and 156,
// another one 512 x 256 with offsets 106 and 28. False means a refused size or a GL error.
bool TGLTextureData::CreateSurface(unsigned int w, unsigned int h, bool clear)
{
  mLevel = 0;
  TGLDisplayHandler* handler = Handler();
  // Must come before the kCpuOnly test below: a kSimple image wider than the display switches to
  // the array here.
  if (handler && unsigned(handler->DisplayWidth()) < w && HasFlag(kSimple)) SetFlag(kCpuOnly, true);
  if (w == 0 || h == 0 || w > 16384 || h > 16384)
  {
    WriteDbg("Texture surface of %ux%u refused", w, h);
    return false;
  }
  if (HasFlag(kCpuOnly))
  {
    mWidth = mSurfaceWidth = w;
    mHeight = mSurfaceHeight = h;
    mOffsetX = mOffsetY = 0;
    delete[] mCpuPixels;
    mCpuPixels = new TColor32[size_t(w) * size_t(h)];
    if (clear) Clear();
    return true;
  }
  mWidth = w;
  mHeight = h;
  bool square = handler ? handler->IsSquareOnly() : true;
  uint32_t pw = TexturePow2(w), ph = TexturePow2(h);
  if (square)
  {
    if (w == h && pw == w)
      mSurfaceWidth = mSurfaceHeight = w;
    else
      mSurfaceWidth = mSurfaceHeight = std::max(pw, ph);
  }
  else
  {
    mSurfaceWidth = pw;
    mSurfaceHeight = ph;
  }
  mOffsetX = int32_t((mSurfaceWidth - w) / 2);
  mOffsetY = int32_t((mSurfaceHeight - h) / 2);

  if (mName == kNoName)
  {
    GLuint name = 0;
    glGenTextures(1, &name);
    mName = name;
  }
  glBindTexture(GL_TEXTURE_2D, mName);
  // The parameters are set directly below, so the handler's record of them no longer holds; zero
  // marks it unknown.
  mSamplerKey = 0;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, HasFlag(kAlpha) ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  DiscardErrors();
  glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(mSurfaceWidth), GLsizei(mSurfaceHeight), 0,
               GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  GLenum error = glGetError();
  if (error != GL_NO_ERROR)
  {
    WriteDbg("Texture surface of %ux%u could not be made (GL error 0x%x)", mSurfaceWidth,
             mSurfaceHeight, unsigned(error));
    return false;
  }
  if (clear) Clear();
  return true;
}

// Replaces the contents from rows that lie pitch pixels apart. The array path copies the overlap
// alone and leaves the rest as it was. The plain GL path ignores rows and reads mSurfaceHeight
// rows, so the caller's block must cover the padded surface, not just the image.
bool TGLTextureData::FillSurface(unsigned int pitch, unsigned int rows, TColor32* pixels)
{
  if (!pixels) return false;
  if (mCpuPixels)
  {
    unsigned height = std::min(mHeight, rows);
    unsigned width = std::min(mWidth, pitch);
    for (unsigned r = 0; r < height; ++r)
      std::memcpy(mCpuPixels + size_t(r) * mSurfaceWidth, pixels + size_t(r) * pitch,
                  width * sizeof(TColor32));
    return true;
  }
  if (mName == kNoName) return false;
  DiscardErrors();
  if (HasFlag(kMipMap))
  {
    GLuint name = mName;
    // The texture is replaced by a new one whose name may differ, so a name read earlier with
    // GetName must not be kept.
    glDeleteTextures(1, &name);
    glGenTextures(1, &name);
    mName = name;
    glBindTexture(GL_TEXTURE_2D, mName);
    mSamplerKey = 0;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint result = gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA, GLint(pitch), GLint(rows), GL_BGRA,
                                     GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (result != 0)
    {
      WriteDbg("Mip-maps of a %ux%u texture failed: %s", pitch, rows,
               reinterpret_cast<const char*>(gluErrorString(GLenum(result))));
      return false;
    }
    return true;
  }
  glBindTexture(GL_TEXTURE_2D, mName);
  // Makes GL step pitch pixels from row to row. The setting is global, so it goes back to 0 before
  // other uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch));
  glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(mSurfaceWidth), GLsizei(mSurfaceHeight), 0,
               GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  GLenum error = glGetError();
  if (error != GL_NO_ERROR)
  {
    WriteDbg("Texture upload of %ux%u failed (GL error 0x%x)", mSurfaceWidth, mSurfaceHeight,
             unsigned(error));
    return false;
  }
  return true;
}

// Gives out writable pixels whose rows are mSurfaceWidth apart, not mWidth. An array is handed out
// directly; a GL texture is read back into mLockBuffer, and changes reach it only in Unlock.
bool TGLTextureData::Lock(TColor32** pixels, unsigned int* pitch)
{
  if (!pixels || !pitch) return false;
  *pitch = mSurfaceWidth;
  if (mCpuPixels)
  {
    *pixels = mCpuPixels;
    return true;
  }
  if (mName == kNoName) return false;
  if (!mLockBuffer) mLockBuffer = new TColor32[size_t(mSurfaceWidth) * size_t(mSurfaceHeight)];
  glFinish();
  glBindTexture(GL_TEXTURE_2D, mName);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mLockBuffer);
  *pixels = mLockBuffer;
  return true;
}

// Uploads the whole lock buffer again for a GL texture. Without kAlpha the image's pixels first
// get alpha 255, whatever the caller wrote; padding beyond mWidth and mHeight is left alone.
void TGLTextureData::Unlock()
{
  TColor32* pixels = mCpuPixels ? mCpuPixels : mLockBuffer;
  if (!pixels) return;
  if (!HasFlag(kAlpha))
  {
    for (uint32_t r = 0; r < mHeight; ++r)
      for (uint32_t c = 0; c < mWidth; ++c) pixels[size_t(r) * mSurfaceWidth + c].SetAlpha(255);
  }
  if (mCpuPixels || mName == kNoName) return;
  glFinish();
  glBindTexture(GL_TEXTURE_2D, mName);
  glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(mSurfaceWidth), GLsizei(mSurfaceHeight), 0,
               GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mLockBuffer);
  glFinish();
}

// Makes pure magenta fully transparent and other pixels opaque, once per object. The mark is set
// first, so a failed Lock is not tried again.
void TGLTextureData::ProcessColor()
{
  if (mColorKeyDone) return;
  mColorKeyDone = true;
  // Set before Unlock runs: without kAlpha, Unlock would raise the alpha of the keyed pixels back
  // to 255.
  SetFlag(kAlpha, true);
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  if (!Lock(&pixels, &pitch)) return;
  size_t count = size_t(mSurfaceWidth) * mSurfaceHeight;
  for (size_t i = 0; i < count; ++i)
  {
    TColor32& p = pixels[i];
    if (p.Blue() == 255 && p.Green() == 0 && p.Red() == 255)
      p = TColor32(0u);
    else
      p.SetAlpha(255);
  }
  Unlock();
}

// A null source means the whole image, an empty target the screen or current render target. Array
// pixels go through DrawSFB or, into a texture, DrawSV; GL textures go through Draw or DrawVV. An
// empty rectangle, or a target without a GL texture, copies nothing. Scissoring is on at exit,
// whatever it was at entry.
void TGLTextureData::CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target)
{
  TGLDisplayHandler* handler = Handler();
  if (!handler) return;
  TRect whole{0, 0, int32_t(mWidth), int32_t(mHeight)};
  const TRect* rect = source ? source : &whole;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return;
  if (target)
    glDisable(GL_SCISSOR_TEST);
  else
    glEnable(GL_SCISSOR_TEST);
  TRenderer::EBlendMode saved = handler->GetBlendMode();
  handler->SetBlendMode(TRenderer::kBlendOpaque);
  glDisable(GL_BLEND);

  TGLTextureData* dest = target ? static_cast<TGLTextureData*>(target->GetData()) : nullptr;
  if (mCpuPixels)
  {
    if (!target)
      DrawSFB(x, y, rect);
    else if (dest && dest->HasTexture())
      DrawSV(x, y, rect, dest);
  }
  else if (mName != kNoName)
  {
    if (!target)
      Draw(x, y, rect, true);
    else if (dest && dest->HasTexture())
      DrawVV(x, y, rect, dest);
  }

  handler->SetBlendMode(saved);
  glEnable(GL_SCISSOR_TEST);
}

// Draws the rectangle as one textured quad through the handler. 3D drawing is ended and begun
// again around it, and 2D is begun and ended here if it was not active. DrawVV passes toScreen as
// false to get the flipped placement its read-back needs.
void TGLTextureData::Draw(int x, int y, const TRect* source, bool toScreen)
{
  TGLDisplayHandler* handler = Handler();
  TRenderer* renderer = TRenderer::GetInstance();
  TRect whole{0, 0, int32_t(mWidth), int32_t(mHeight)};
  TRect rect = source ? *source : whole;
  bool in3d = renderer->In3d(), in2d = renderer->In2d();
  TRenderer::EBlendMode blend = handler->GetBlendMode();
  if (in3d) handler->End3d();
  if (!in2d)
  {
    handler->Begin2d();
    handler->SetBlendMode(blend);
  }
  float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);
  // With a display 600 high and a rectangle 100 high, the screen corners run from 500 to 600,
  // those in a render target from 0 to 100.
  float H = float(handler->DisplayHeight());
  TVec2 corners[4];
  if (toScreen && !handler->RenderTargetIsScreen())
  {
    corners[0] = TVec2(0, 0), corners[1] = TVec2(w, 0), corners[2] = TVec2(w, h),
    corners[3] = TVec2(0, h);
  }
  else if (toScreen)
  {
    corners[0] = TVec2(0, H - h), corners[1] = TVec2(w, H - h), corners[2] = TVec2(w, H),
    corners[3] = TVec2(0, H);
  }
  else
  {
    // Upside down at the bottom, for a read-back from the buffer's first rows.
    corners[0] = TVec2(0, H), corners[1] = TVec2(w, H), corners[2] = TVec2(w, H - h),
    corners[3] = TVec2(0, H - h);
  }
  // Coordinates are fractions of the padded surface, not of the image: 300 pixels of a 512-wide
  // surface end at about 0.586.
  TVec2 uv[2] = {TVec2(float(rect.left) / float(mSurfaceWidth), float(rect.top) / float(mSurfaceHeight)),
                 TVec2(float(rect.right) / float(mSurfaceWidth),
                       float(rect.bottom) / float(mSurfaceHeight))};
  TTransformedLitVert verts[4];
  TColor white{1, 1, 1, 1};
  CreateVertsFromRect(TVec2(float(x), float(y)), verts, corners, uv, TMat3(), 1.0f, white);

  handler->PushViewport(0, 0, handler->DisplayWidth(), handler->DisplayHeight());
  renderer->PushClippingRectangle(
      TURect(0, 0, uint32_t(handler->DisplayWidth()), uint32_t(handler->DisplayHeight())));
  TTextureData* previous = handler->GetTextureData();
  handler->SetTextureData(this);
  TVertexSet set(verts, 4);
  handler->DrawVertices(TRenderer::kTriangleFan, set);
  handler->SetTextureData(previous);
  renderer->PopClippingRectangle();
  handler->PopViewport();

  if (!in2d) handler->End2d();
  if (in3d) handler->Begin3d();
}

// Draws the quad into auxiliary buffer 0, then copies it from there into the target. A start left
// of the target becomes an offset into the drawn block: x = -10 with w = 64 gives sx = 10, w = 54
// and x = 0.
void TGLTextureData::DrawVV(int x, int y, const TRect* rect, TGLTextureData* target)
{
  TGLDisplayHandler* handler = Handler();
  int sx = 0, sy = 0;
  int w = rect->right - rect->left, h = rect->bottom - rect->top;
  // Only what lands inside the target surface and the work area can be copied.
  if (x < 0) sx = -x, w += x, x = 0;
  if (y < 0) sy = -y, h += y, y = 0;
  w = std::min({w, int(target->mSurfaceWidth) - x, handler->DisplayWidth() - sx});
  h = std::min({h, int(target->mSurfaceHeight) - y, handler->DisplayHeight() - sy});
  if (w <= 0 || h <= 0) return;
  handler->SelectDrawBuffer(TGLDisplayHandler::kBufferAux0);
  Draw(0, 0, rect, false);
  handler->SelectReadBuffer(TGLDisplayHandler::kBufferAux0);
  glFinish();
  glBindTexture(GL_TEXTURE_2D, target->mName);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, sx, sy, w, h);
  handler->SelectReadBuffer(TGLDisplayHandler::kBufferBack);
  handler->SelectDrawBuffer(TGLDisplayHandler::kBufferBack);
}

// Cuts the placed rectangle to the target's image and moves the source start with it: x = -8 with
// rect->left = 0 gives cut.left = 0 and srcLeft = 8. An empty cut or a negative source start
// copies nothing.
void TGLTextureData::DrawSV(int x, int y, const TRect* rect, TGLTextureData* target)
{
  TGLDisplayHandler* handler = Handler();
  TRect dest{x, y, x + (rect->right - rect->left), y + (rect->bottom - rect->top)};
  TRect image{0, 0, int32_t(target->mWidth), int32_t(target->mHeight)};
  TRect cut;
  cut.Intersect(dest, image);
  int srcLeft = rect->left + (cut.left - dest.left);
  int srcTop = rect->top + (cut.top - dest.top);
  // The source itself stays inside this surface.
  cut.right = std::min(cut.right, cut.left + int(mSurfaceWidth) - srcLeft);
  cut.bottom = std::min(cut.bottom, cut.top + int(mSurfaceHeight) - srcTop);
  int w = cut.right - cut.left, h = cut.bottom - cut.top;
  if (w <= 0 || h <= 0 || srcLeft < 0 || srcTop < 0) return;
  glBindTexture(GL_TEXTURE_2D, target->mName);
  target->mSamplerKey = 0;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Row length and skips make GL read the sub-rectangle straight out of mCpuPixels, for
  // glDrawPixels and glTexSubImage2D alike.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(mSurfaceWidth));
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, srcLeft);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, srcTop);
  glPixelStorei(GL_UNPACK_SKIP_IMAGES, 0);
  if (handler->IsNvidia() && FitsDisplay(w, h))
  {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, handler->DisplayWidth(), 0, handler->DisplayHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    handler->SelectDrawBuffer(TGLDisplayHandler::kBufferAux0);
    handler->SelectReadBuffer(TGLDisplayHandler::kBufferAux0);
    glDisable(GL_TEXTURE_2D);
    glWindowPos2i(0, 0);
    glDrawPixels(w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mCpuPixels);
    glBindTexture(GL_TEXTURE_2D, target->mName);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, cut.left, cut.top, 0, 0, w, h);
    handler->SelectReadBuffer(TGLDisplayHandler::kBufferBack);
    handler->SelectDrawBuffer(TGLDisplayHandler::kBufferBack);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  else
  {
    glTexSubImage2D(GL_TEXTURE_2D, 0, cut.left, cut.top, w, h, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, mCpuPixels);
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

// Sends the whole image to glDrawPixels, shifted so that the corner of rect lands on x, y, and
// lets the scissor box cut it. That needs GL_SCISSOR_TEST on, as CopyPixels sets it for an empty
// target.
void TGLTextureData::DrawSFB(int x, int y, const TRect* rect)
{
  TGLDisplayHandler* handler = Handler();
  TRenderer* renderer = TRenderer::GetInstance();
  // Screen pixels of the placed rectangle, cut to the viewport; the scissor keeps the
  // rest of the image out.
  TRect view;
  renderer->GetViewport(&view);
  TRect placed{x, y, x + (rect->right - rect->left), y + (rect->bottom - rect->top)};
  TRect visible;
  visible.Intersect(placed, view);
  if (visible.right <= visible.left || visible.bottom <= visible.top) return;
  int H = handler->DisplayHeight();
  bool target = !handler->RenderTargetIsScreen();
  int th = target ? int(handler->GetRenderTarget()->GetHeight()) : H;
  int vw = visible.right - visible.left, vh = visible.bottom - visible.top;
  // GL counts rows from the bottom: on a 600-high display, visible rows 50 to 150 become a box
  // starting at 450, 100 high. In a render target 256 high, rows count upward from 600 - 256 =
  // 344.
  glScissor(visible.left, target ? H - th + visible.top : H - visible.bottom, vw, vh);
  glDisable(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(mSurfaceWidth));
  // The origin may lie outside the window; glWindowPos2i keeps such a position valid, where
  // glRasterPos could mark it invalid and nothing would be drawn.
  int originX = x - rect->left, originY = y - rect->top;
  if (target)
  {
    glWindowPos2i(originX, H - th + originY);
    glPixelZoom(1, 1);
  }
  else
  {
    // Rows run downward on the screen.
    glWindowPos2i(originX, H - originY);
    glPixelZoom(1, -1);
  }
  glDrawPixels(GLsizei(mWidth), GLsizei(mHeight), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mCpuPixels);
  glPixelZoom(1, 1);
  glWindowPos2i(0, 0);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  handler->SetClipRectangle(renderer->GetClippingRectangle());
}

// Writes the array, uploads a block of the colour, or draws a rectangle in auxiliary buffer 0 and
// copies it over. Coordinates count from the padded surface's corner; without kAlpha the colour is
// made opaque.
void TGLTextureData::FillRect(int left, int top, int right, int bottom, const TColor& color)
{
  TColor c = color;
  if (!HasFlag(kAlpha)) c.a = 1;
  // Fills stay inside the surface.
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, int(mSurfaceWidth));
  bottom = std::min(bottom, int(mSurfaceHeight));
  if (right <= left || bottom <= top) return;
  TColor32 packed(c);
  if (mCpuPixels)
  {
    for (int r = top; r < bottom; ++r)
      for (int col = left; col < right; ++col) mCpuPixels[size_t(r) * mSurfaceWidth + size_t(col)] = packed;
    return;
  }
  if (mName == kNoName) return;
  TGLDisplayHandler* handler = Handler();
  if (FillRectIsBuggy() || !handler || !FitsDisplay(right, bottom))
  {
    std::vector<TColor32> block(size_t(right - left) * size_t(bottom - top), packed);
    glFinish();
    glBindTexture(GL_TEXTURE_2D, mName);
    glTexSubImage2D(GL_TEXTURE_2D, 0, left, top, right - left, bottom - top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, block.data());
    return;
  }
  glDisable(GL_SCISSOR_TEST);
  handler->SelectDrawBuffer(TGLDisplayHandler::kBufferAux0);
  {
    TFullViewport full;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel and row 0 is the buffer's first row, so the copy below can use left,
    // top on both sides.
    glOrtho(0, handler->DisplayWidth(), 0, handler->DisplayHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glColor4f(c.r, c.g, c.b, c.a);
    glRecti(left, top, right, bottom);
    glColor4f(1, 1, 1, 1);
    handler->SelectReadBuffer(TGLDisplayHandler::kBufferAux0);
    glBindTexture(GL_TEXTURE_2D, mName);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, left, top, left, top, right - left, bottom - top);
    handler->SelectReadBuffer(TGLDisplayHandler::kBufferBack);
    handler->SelectDrawBuffer(TGLDisplayHandler::kBufferBack);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  glEnable(GL_SCISSOR_TEST);
}

// Blanks the padded surface, margins included. A GL texture goes through FillRect where
// FillRectIsBuggy holds, gets a fresh upload when it exceeds the display, and is otherwise copied
// from the cleared auxiliary buffer 0.
void TGLTextureData::Clear()
{
  if (mCpuPixels)
  {
    std::memset(static_cast<void*>(mCpuPixels), 0, size_t(mSurfaceWidth) * mSurfaceHeight * 4);
    return;
  }
  if (mName == kNoName) return;
  TGLDisplayHandler* handler = Handler();
  if (FillRectIsBuggy())
  {
    FillRect(0, 0, int(mSurfaceWidth), int(mSurfaceHeight), TColor{0, 0, 0, 0});
    return;
  }
  if (!handler || !FitsDisplay(int(mSurfaceWidth), int(mSurfaceHeight)))
  {
    std::vector<TColor32> zero(size_t(mSurfaceWidth) * mSurfaceHeight);
    glBindTexture(GL_TEXTURE_2D, mName);
    glTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, GLsizei(mSurfaceWidth), GLsizei(mSurfaceHeight), 0,
                 GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, zero.data());
    return;
  }
  // The bindings are saved because selecting the auxiliary buffer can change them, and drawing
  // into a texture may be under way.
  GLint drawFb = 0, readFb = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  handler->SelectDrawBuffer(TGLDisplayHandler::kBufferAux0);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  handler->SelectReadBuffer(TGLDisplayHandler::kBufferAux0);
  glBindTexture(GL_TEXTURE_2D, mName);
  glCopyTexImage2D(GL_TEXTURE_2D, mLevel, GL_RGBA, 0, 0, GLsizei(mSurfaceWidth),
                   GLsizei(mSurfaceHeight), 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFb));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFb));
  // GL_BACK belongs to the default framebuffer, bound as 0; naming it for a framebuffer object is
  // a GL error.
  if (drawFb == 0) glDrawBuffer(GL_BACK);
  if (readFb == 0) glReadBuffer(GL_BACK);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}
