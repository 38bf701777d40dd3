/*
 * Draws through fixed-function OpenGL. Setters mostly record blend, filter, wrap, viewport and
 * clip state, and DrawVertices turns it into GL calls just before drawing. The 2D projection is
 * lazy: a change of viewport, clip or projection marks it dirty, and the next 2D draw rebuilds it.
 * A render target is no separate surface: it is drawn upside down into the upper left corner of
 * the back buffer and copied into its texture by EndRenderTarget, so much of the arithmetic has
 * one form for the screen and one for a target. SetDisplay needs a current GL context and comes
 * before drawing.
 */
#include "gl/gldisplayhandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

#include "core/gfx/drawspec.h"
#include "core/app/platform.h"
#include "core/gfx/texture.h"
#include "core/gfx/vertexset.h"
#include "gl/gltexturedata.h"
#include "mac/platformdata.h"
#include "sys/glcontext.h"

// Does not own the handler; the constructor sets it and the destructor clears it.
TGLDisplayHandler* TGLDisplayHandler::mTheHandler = nullptr;

namespace {

// Indexed directly by TRenderer::EDrawType, so the order must follow that enum. DrawVertices
// checks the range 0 to 6 first and falls back to points.
const GLenum kDrawTypes[7] = {GL_POINTS,    GL_POINTS,         GL_LINES,       GL_LINE_STRIP,
                              GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

const GLenum kWrapModes[3] = {GL_CLAMP_TO_EDGE, GL_REPEAT, GL_MIRRORED_REPEAT};

TRect IntersectRect(const TRect& a, const TRect& b)
{
  TRect r;
  r.Intersect(a, b);
  return r;
}

// Right and bottom are exclusive, so touching edges count as empty just like crossed ones.
bool IsEmpty(const TRect& r)
{
  return r.right <= r.left || r.bottom <= r.top;
}

// Diffuse colours in the byte order GL reads: R, G, B, A.
void ConvertColors(const void* verts, uint32_t count, size_t colorOffset, std::vector<uint8_t>& colors)
{
  colors.resize(size_t(count) * 4);
  const uint8_t* p = static_cast<const uint8_t*>(verts) + colorOffset;
  for (uint32_t i = 0; i < count; ++i, p += 32)
  {
    TColor32 c;
    // Copying the bytes avoids reading a TColor32 through a pointer of another type or alignment.
    std::memcpy(&c.value, p, 4);
    colors[i * 4 + 0] = c.Red();
    colors[i * 4 + 1] = c.Green();
    colors[i * 4 + 2] = c.Blue();
    colors[i * 4 + 3] = c.Alpha();
  }
}

// Looks for a whole word in the space-separated list. A plain substring search would find
// GL_EXT_texture inside GL_EXT_texture3D, so the characters before and after the match must be a
// space or an end of the string. A null list counts as not having the extension.
bool HasExtension(const char* name)
{
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  size_t n = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == 0)) return true;
  return false;
}

}  // namespace

TGLDisplayHandler* TGLDisplayHandler::CreateInstance()
{
  return new TGLDisplayHandler;
}

TGLDisplayHandler::TGLDisplayHandler()
  : mOptionX(0), mOptionY(0), mViewport{0, 0, 320, 240}, mDisplayX(0), mDisplayY(0),
    mDisplayWidth(320), mDisplayHeight(240), mTextureData(nullptr), mCursorHotSpot{0, 0},
    mOrthoFar(-1), mOrthoNear(1), mMaterial(nullptr), mCullMode(1), mSquareOnly(true),
    mBlendMode(0), mFilterMode(1), mWrapS(0), mWrapT(0), mLights{}, mNvidia(false),
    mClipRect(0, 0, 0, 0), mTargetMode(TRenderer::kRenderTargetOpaque), mProjectionDirty(true),
    m3d(true), mDepthWrite(false), mDepthTest(false), mAuxFramebuffer(0), mWhiteTexture(0),
    mBgraColors(-1)
{
  // The handler constructed last becomes the registered one. No GL call is made here, so
  // construction does not need a context.
  mTheHandler = this;
}

TGLDisplayHandler::~TGLDisplayHandler()
{
  mRenderTarget.reset();
  mCursor.reset();
  // The name is nonzero only if BindCoverageTexture created the texture, so a handler that never
  // used it makes no GL call here. Otherwise the context must still be current.
  if (mWhiteTexture)
  {
    GLuint name = mWhiteTexture;
    glDeleteTextures(1, &name);
  }
  // A newer handler may have registered itself since; its pointer must survive the end of this
  // one.
  if (mTheHandler == this) mTheHandler = nullptr;
}

void TGLDisplayHandler::SetDisplay(unsigned width, unsigned height, bool, bool, bool, bool)
{
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  mNvidia = renderer && (renderer[0] == 'N' || renderer[0] == 'n') &&
            (renderer[1] == 'V' || renderer[1] == 'v');
  mOrthoFar = -1;
  mOrthoNear = 1;
  mDisplayX = 0;
  mDisplayY = 0;
  mDisplayWidth = int32_t(width);
  mDisplayHeight = int32_t(height);
  // A display made again starts a fresh stack; its bottom entry stays for good.
  mViewports.clear();
  // The viewport has to be in place before SetPerspectiveProjection, which derives its aspect and
  // offset from it.
  PushViewport(0, 0, int(width), int(height));
  TMat4 identity;
  SetWorldMatrix(&identity);
  SetViewMatrix(&identity);
  SetPerspectiveProjection(0.1f, 1000.0f, float(M_PI) / 4, 0);
  GLfloat ambient[4] = {1, 1, 1, 1};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  // Static because SetMaterial keeps the pointer after this function returns.
  static TMaterial material = {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, 1};
  SetMaterial(&material);
  glPolygonMode(GL_FRONT, GL_FILL);
  // The scissor test stays on from here, so the rectangle last given to glScissor limits clears as
  // well as drawing.
  glEnable(GL_SCISSOR_TEST);
  glDepthFunc(GL_LEQUAL);
}

void TGLDisplayHandler::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen)
{
  if (width) *width = unsigned(mDisplayWidth);
  if (height) *height = unsigned(mDisplayHeight);
  if (fullscreen) *fullscreen = IsFullscreen();
}

bool TGLDisplayHandler::IsFullscreen()
{
  TPlatformData* data = TPlatformData::GetInstance();
  return data && data->IsFullscreen();
}

void TGLDisplayHandler::ClearDepth()
{
  // glClear leaves the depth buffer alone while depth writes are masked, so the mask is opened for
  // the clear and then put back to what mDepthWrite records.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDepthMask(mDepthWrite ? GL_TRUE : GL_FALSE);
}

bool TGLDisplayHandler::BeginDraw(bool copyFront)
{
  if (copyFront)
  {
    glReadBuffer(GL_FRONT);
    glDrawBuffer(GL_BACK);
    // Both matrices are saved and restored around the copy, and the matrix mode ends as
    // GL_MODELVIEW, which the rest of the class treats as the resting mode.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glWindowPos2i(mDisplayX, mDisplayY);
    glCopyPixels(mDisplayX, mDisplayY, mDisplayWidth, mDisplayHeight, GL_COLOR);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glReadBuffer(GL_BACK);
    glDrawBuffer(GL_BACK);
  }
  ClearDepth();
  return true;
}

void TGLDisplayHandler::EndDraw(bool drawCursor)
{
  if (drawCursor)
    DrawCursor();
  else
    glFlush();
}

TPoint TGLDisplayHandler::GetMouse()
{
  // A coordinate that GetMousePosition does not write stays -1.
  TPoint p{-1, -1};
  sys::GetMousePosition(&p.x, &p.y);
  return p;
}

void TGLDisplayHandler::SetCursor(boost::shared_ptr<TTexture> texture, TPoint hotSpot, bool)
{
  if (texture && texture->GetData())
    static_cast<TGLTextureData*>(texture->GetData())->ProcessColor();
  mCursor = texture;
  mCursorHotSpot = hotSpot;
}

void TGLDisplayHandler::DrawCursor()
{
  if (!mCursor) return;
  TPlatformData* data = TPlatformData::GetInstance();
  if (!data || !data->IsForeground() || !data->IsCursorShown() || !data->IsMouseInContent())
    return;
  TPoint mouse = GetMouse();
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->Begin2d();
  TDrawSpec spec;
  // Puts the hot spot on the mouse, one pixel further right and down: a mouse at (100, 50) with
  // hot spot (3, 2) gives (98, 49).
  spec.mMatrix.row[2] = TVec3(float(mouse.x - mCursorHotSpot.x + 1),
                              float(mouse.y - mCursorHotSpot.y + 1), 1);
  spec.mFlags = TDrawSpec::kDrawCenter;
  // Cursor textures are simple, which the sprite draw would refuse.
  TTextureData* cursorData = mCursor->GetData();
  // The flag is lifted for this one draw and its earlier value put back, since the texture data
  // may be used elsewhere too.
  bool simple = cursorData->HasFlag(TTextureData::kSimple);
  cursorData->SetFlag(TTextureData::kSimple, false);
  mCursor->DrawSprite(spec);
  cursorData->SetFlag(TTextureData::kSimple, simple);
  renderer->End2d();
}

bool TGLDisplayHandler::Begin2d()
{
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  // These two fields mirror GL's depth state; ClearDepth relies on mDepthWrite to restore the
  // mask.
  mDepthTest = false;
  mDepthWrite = false;
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  mBlendMode = TRenderer::kBlendAlpha;
  mFilterMode = 1;
  mWrapS = mWrapT = 0;
  // Must be cleared before the matrices are set, because SetWorldMatrix mirrors x while m3d is
  // true.
  m3d = false;
  TMat4 identity;
  SetWorldMatrix(&identity);
  SetViewMatrix(&identity);
  mProjectionDirty = true;
  return true;
}

void TGLDisplayHandler::End2d()
{
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  m3d = false;
  TMat4 identity;
  SetWorldMatrix(&identity);
  SetViewMatrix(&identity);
}

bool TGLDisplayHandler::Begin3d()
{
  m3d = true;
  mBlendMode = TRenderer::kBlendAlpha;
  mFilterMode = 1;
  mWrapS = mWrapT = 1;
  // Saves the depth test, mask and function for End3d to restore, so each Begin3d needs its End3d
  // or the attribute stack grows.
  glPushAttrib(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  mDepthTest = mDepthWrite = true;
  SetCullMode(TRenderer::kCullCounterClockwise);
  // mProjection holds the matrix without the flips made for GL. Loading it again replaces whatever
  // 2D drawing left in GL and picks the y direction that fits the current target. The local copy
  // keeps the argument apart from the member being assigned.
  TMat4 projection = mProjection;
  SetProjectionMatrix(&projection);
  return true;
}

void TGLDisplayHandler::End3d()
{
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glPopAttrib();
}

int TGLDisplayHandler::TargetHeight() const
{
  return mRenderTarget ? int(mRenderTarget->GetHeight()) : mDisplayHeight;
}

int TGLDisplayHandler::TargetWidth() const
{
  return mRenderTarget ? int(mRenderTarget->GetWidth()) : mDisplayWidth;
}

// Adds an entry and makes it current. SetViewport writes to the top entry, so the new one must be
// pushed first or the caller's viewport would be overwritten and PopViewport could not bring it
// back.
void TGLDisplayHandler::PushViewport(int left, int top, int right, int bottom)
{
  mViewports.push_back(TGLViewport{left, top, right - left, bottom - top});
  SetViewport(left, top, right, bottom);
}

void TGLDisplayHandler::PopViewport()
{
  // The bottom entry stays for good.
  if (mViewports.size() < 2) return;
  mViewports.pop_back();
  const TGLViewport& v = mViewports.back();
  SetViewport(v.x, v.y, v.x + v.width, v.y + v.height);
}

// Takes edges measured from the top left. The full rectangle is recorded even when it reaches
// outside the display, because the projections need to know how much was cut off; only the visible
// part goes to glViewport. If nothing is visible, GL keeps its former viewport.
void TGLDisplayHandler::SetViewport(int left, int top, int right, int bottom)
{
  mProjectionDirty = true;
  mViewport = TGLViewport{left, top, right - left, bottom - top};
  if (!mViewports.empty()) mViewports.back() = mViewport;
  int r = std::min(right, mDisplayWidth), b = std::min(bottom, mDisplayHeight);
  int l = std::max(left, 0), t = std::max(top, 0);
  int w = r - l, h = b - t;
  if (w <= 0 || h <= 0) return;
  // GL counts rows from the bottom. On a display 240 high, a viewport from row 10 to row 110 has h
  // = 100 and starts at y = 130. A target lies against the top of the buffer with its own row 0
  // lowest, so its top is added, not subtracted: a target 64 high starts at y = 176 for t = 0.
  int y = mRenderTarget ? mDisplayHeight - TargetHeight() + t : mDisplayHeight - t - h;
  glViewport(l, y, w, h);
}

void TGLDisplayHandler::GetViewport(int* left, int* top, int* right, int* bottom)
{
  if (left) *left = mViewport.x;
  if (top) *top = mViewport.y;
  if (right) *right = mViewport.x + mViewport.width;
  if (bottom) *bottom = mViewport.y + mViewport.height;
}

// Records the rectangle as given and converts it for the current target. Calling it again with
// mClipRect, as the target and prescaled paths do, recomputes the scissor after the target or
// scissor has changed.
void TGLDisplayHandler::SetClipRectangle(const TURect& rect)
{
  mClipRect = rect;
  mProjectionDirty = true;
  int w = int(rect.right) - int(rect.left), h = int(rect.bottom) - int(rect.top);
  int y = mRenderTarget ? mDisplayHeight - TargetHeight() + int(rect.top)
                        : mDisplayHeight - int(rect.bottom);
  // A negative size would be a GL error and leave the old scissor in force; zero clips everything
  // instead.
  glScissor(int(rect.left), y, std::max(w, 0), std::max(h, 0));
}

// The part of the viewport that lies on the display, and also inside the clip rectangle if
// withClip is set. The result may be empty, so callers test it with IsEmpty before dividing by its
// size or loading a projection.
TRect TGLDisplayHandler::VisibleViewport(bool withClip) const
{
  TRect view{mViewport.x, mViewport.y, mViewport.x + mViewport.width,
             mViewport.y + mViewport.height};
  TRect display{mDisplayX, mDisplayY, mDisplayX + mDisplayWidth, mDisplayY + mDisplayHeight};
  TRect r = IntersectRect(view, display);
  if (withClip)
  {
    TRect clip{int32_t(mClipRect.left), int32_t(mClipRect.top), int32_t(mClipRect.right),
               int32_t(mClipRect.bottom)};
    r = IntersectRect(r, clip);
  }
  return r;
}

// Replaces the current GL matrix, so the caller selects GL_PROJECTION first. Coordinates are
// relative to the viewport's own corner: with a viewport from x = -20 to 300, ox is 20 and the
// visible 300 pixels show x from 20 to 320. On screen y grows downward; in a target it grows
// upward in the buffer, which stores the top row first.
void TGLDisplayHandler::LoadOrthogonalProjection(const TRect& r)
{
  float ox = mViewport.x < 0 ? float(-mViewport.x) : 0;
  float oy = mViewport.y < 0 ? float(-mViewport.y) : 0;
  float w = float(r.right - r.left), h = float(r.bottom - r.top);
  glLoadIdentity();
  // With near 1 and far -1 the z factor is -2 / (-1 - 1) = 1, so a vertex's z passes through
  // unchanged.
  if (mRenderTarget)
    glOrtho(ox, ox + w, oy, oy + h, mOrthoNear, mOrthoFar);
  else
    glOrtho(ox, ox + w, oy + h, oy, mOrthoNear, mOrthoFar);
}

void TGLDisplayHandler::ApplyOrthogonalProjection()
{
  // The projection spans the same area as glViewport, so pixels keep their size.
  TRect r = VisibleViewport(false);
  // Cleared even when nothing is visible; a later viewport change marks it dirty again.
  mProjectionDirty = false;
  if (IsEmpty(r)) return;
  glMatrixMode(GL_PROJECTION);
  LoadOrthogonalProjection(r);
  glMatrixMode(GL_MODELVIEW);
}

void TGLDisplayHandler::SetProjectionMatrix(TMat4* m)
{
  if (!m) return;
  mProjection = *m;
  TMat4 gl = *m;
  // The x factor of -1 pairs with the mirrored x that SetWorldMatrix gives 3D scenes. In a target
  // y is flipped as well, to match the upside-down layout there.
  gl.Scale(-1, mRenderTarget ? -1.0f : 1.0f, 1);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(&gl.row[0].x);
  glMatrixMode(GL_MODELVIEW);
  // GL now holds this matrix in place of the 2D one, so the next 2D draw has to load its own.
  mProjectionDirty = true;
}

// Fits the perspective to the visible part of the viewport, so that clipping crops the picture and
// does not squeeze it. An aspect of 0 takes the visible part's width over height; any other value
// is height over width and is inverted. With nothing visible the old projection stays.
void TGLDisplayHandler::SetPerspectiveProjection(float nearZ, float farZ, float fovY, float aspect)
{
  TRect v{mViewport.x, mViewport.y, mViewport.x + mViewport.width, mViewport.y + mViewport.height};
  TRect r = VisibleViewport(true);
  if (IsEmpty(r) || mViewport.width <= 0 || mViewport.height <= 0) return;
  float rw = float(r.right - r.left), rh = float(r.bottom - r.top);
  float vw = float(mViewport.width), vh = float(mViewport.height);
  float a = aspect == 0 ? rw / rh : 1 / aspect;
  float ratio = rh / vh;
  // Narrows the angle to the visible height. If 240 of 480 rows show and fovY is 90 degrees, it
  // becomes 2 * atan(0.5 * 1), about 53 degrees.
  if (ratio != 1) fovY = 2 * std::atan(ratio * std::tan(fovY / 2));
  // The shift of the visible part's centre, in half viewport sizes. For a viewport 0 to 640 of
  // which 0 to 320 shows, x is (0 + 320 - 640) / 640 = -0.5.
  TVec2 offset((float(r.left - v.left) + float(r.right - v.right)) / vw,
               (float(r.top - v.top) + float(r.bottom - v.bottom)) / vh);
  TMat4 m;
  m.OffsetPerspective(nearZ, farZ, fovY, a, offset);
  SetProjectionMatrix(&m);
}

// A null m keeps the stored world matrix and only recombines it with the view, which is how
// SetViewMatrix uses it. Vectors are rows here, so world times view applies the world first. The
// GL mirroring is done on a copy and mWorldView stays without it.
void TGLDisplayHandler::SetWorldMatrix(TMat4* m)
{
  if (m) mWorld = *m;
  mWorldView = mWorld * mView;
  TMat4 gl = mWorldView;
  // Rotation by pi about Y, then z negated: the left-handed scene in GL's terms.
  if (m3d) gl = gl * TMat4(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(&gl.row[0].x);
}

void TGLDisplayHandler::SetViewMatrix(TMat4* m)
{
  if (m) mView = *m;
  SetWorldMatrix(nullptr);
}

// Sends the values to GL at once, so later changes inside the material need another call. Null
// gives black with alpha 1 and no shininess. The pointer is also kept.
void TGLDisplayHandler::SetMaterial(TMaterial* material)
{
  mMaterial = material;
  GLfloat none[4] = {0, 0, 0, 1};
  const GLfloat* d = material ? &material->diffuse.r : none;
  const GLfloat* a = material ? &material->ambient.r : none;
  const GLfloat* s = material ? &material->specular.r : none;
  const GLfloat* e = material ? &material->emissive.r : none;
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, s);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material ? material->power : 0);
}

void TGLDisplayHandler::ApplyLighting()
{
  // Runs for each kLit draw, so changes to the lights or the view are picked up without a separate
  // notice. Null slots are switched off, so that no light lingers from an earlier draw.
  glEnable(GL_LIGHTING);
  for (int i = 0; i < 4; ++i)
  {
    GLenum id = GLenum(GL_LIGHT0 + i);
    if (!mLights[i])
    {
      glDisable(id);
      continue;
    }
    TLight light = *mLights[i];
    TVec4 dir = TVec4(light.direction, 0) * mView;
    // GL's handedness: rotation by pi about Y, then z negated.
    light.direction = TVec3(-dir.x, dir.y, dir.z);
    light.position = TVec3(-light.position.x, light.position.y, light.position.z);
    glEnable(id);
    glLightfv(id, GL_AMBIENT, &light.ambient.r);
    glLightfv(id, GL_DIFFUSE, &light.diffuse.r);
    glLightfv(id, GL_SPECULAR, &light.specular.r);
    if (light.type == 0)
    {
      // GL wants the direction toward the light, with w = 0 marking it as infinitely far away,
      // hence the negation. The direction has already been through the view matrix, and GL
      // multiplies a position by the modelview, so identity is loaded to keep it from being
      // transformed twice.
      GLfloat p[4] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
      glPushMatrix();
      glLoadIdentity();
      glLightfv(id, GL_POSITION, p);
      glPopMatrix();
    }
    else if (light.type == 1 || light.type == 2)
    {
      if (light.type == 2) glLightfv(id, GL_SPOT_DIRECTION, &light.direction.x);
      GLfloat p[4] = {light.position.x, light.position.y, light.position.z, 1};
      glLightfv(id, GL_POSITION, p);
    }
  }
}

// Sets GL's blending from mBlendMode. During a capture the colour channels carry coverage, so the
// alpha and inverse multiply modes add to what is there: two layers of coverage 128 saturate at
// 255. An unknown mode leaves GL's blending as it was.
void TGLDisplayHandler::ApplyBlendMode()
{
  bool capture = InCapture();
  switch (mBlendMode)
  {
  case TRenderer::kBlendAlpha:
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, capture ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    break;
  case TRenderer::kBlendOpaque:
    glDisable(GL_BLEND);
    break;
  case TRenderer::kBlendAdditive:
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    break;
  case TRenderer::kBlendInvMultiply:
    glEnable(GL_BLEND);
    if (capture)
      glBlendFunc(GL_ONE, GL_ONE);
    else
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR);
    break;
  case TRenderer::kBlendMultiply:
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    break;
  default:
    break;
  }
}

void TGLDisplayHandler::SetCullMode(TRenderer::ECullMode mode)
{
  mCullMode = mode;
  bool target = bool(mRenderTarget);
  switch (mode)
  {
  case TRenderer::kCullNone:
    glDisable(GL_CULL_FACE);
    break;
  case TRenderer::kCullClockwise:
    glEnable(GL_CULL_FACE);
    // GL culls back faces by default, so naming the opposite winding as front culls the requested
    // one. The y flip in a target reverses every winding, so there the two values swap.
    glFrontFace(target ? GL_CW : GL_CCW);
    break;
  case TRenderer::kCullCounterClockwise:
    glEnable(GL_CULL_FACE);
    glFrontFace(target ? GL_CCW : GL_CW);
    break;
  default:
    break;
  }
}

void TGLDisplayHandler::SetTexture(const boost::shared_ptr<TTexture>& texture)
{
  // A raw pointer: it does not keep the texture alive, so the caller must hold the texture until
  // its draws are done.
  mTextureData = texture ? texture->GetData() : nullptr;
}

void TGLDisplayHandler::SetOption(str key, str value)
{
  if (key == "x")
    mOptionX = value.to_int();
  else if (key == "y")
    mOptionY = value.to_int();
  else if (key == "texture_rectangle")
    mSquareOnly = value.to_int() == 0;
}

bool TGLDisplayHandler::InCapture() const
{
  return mRenderTarget && mTargetMode == TRenderer::kRenderTargetCaptureAlpha;
}

// Acts on the texture bound at the moment, so DrawVertices binds first. A filter mode other than 0
// or 1 leaves the texture's filters unchanged.
void TGLDisplayHandler::ApplyFilteringMode(bool linearMagnification, bool mipMapped)
{
  if (mFilterMode == 0)
  {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipMapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  else if (mFilterMode == 1)
  {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipMapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                    linearMagnification ? GL_LINEAR : GL_NEAREST);
  }
}

void TGLDisplayHandler::ApplyTextureMapMode()
{
  if (mWrapS >= 0 && mWrapS <= 2)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(kWrapModes[mWrapS]));
  if (mWrapT >= 0 && mWrapT <= 2)
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(kWrapModes[mWrapT]));
}

// Tells whether a 2D draw can be skipped. All vertices must lie beyond the same edge; a shape
// reaching past two different edges is still drawn, since it may cross the view. In a view 320
// wide, a quad from x = 330 to 360 is skipped, while one touching x = 320 exactly is kept.
// Positions are compared as stored, without the world matrix, so this counts on the identity that
// Begin2d sets.
bool TGLDisplayHandler::LeavesNoTrace(const TVertexSet& verts) const
{
  const uint8_t* base = static_cast<const uint8_t*>(verts.GetVerts());
  uint32_t count = verts.GetCount();
  if (!base || !count) return false;
  TRect r = VisibleViewport(false);
  if (IsEmpty(r)) return false;
  // The pixels of the 2D projection, as ApplyOrthogonalProjection sets it.
  float ox = mViewport.x < 0 ? float(-mViewport.x) : 0;
  float oy = mViewport.y < 0 ? float(-mViewport.y) : 0;
  float right = ox + float(r.right - r.left), bottom = oy + float(r.bottom - r.top);
  bool left = true, above = true, past = true, below = true, clear = true;
  for (uint32_t i = 0; i < count; ++i)
  {
    const TTransformedLitVert* v = reinterpret_cast<const TTransformedLitVert*>(base + size_t(i) * 32);
    left = left && v->mPos.x < ox;
    past = past && v->mPos.x > right;
    above = above && v->mPos.y < oy;
    below = below && v->mPos.y > bottom;
    clear = clear && v->mDiffuse.Alpha() == 0;
  }
  if (left || past || above || below) return true;
  // Blending by the source's alpha keeps what is there when that alpha is nothing; a
  // capture writes coverage whatever the alpha.
  return clear && !InCapture() && (mBlendMode == TRenderer::kBlendAlpha || mBlendMode == TRenderer::kBlendAdditive);
}

void TGLDisplayHandler::DrawVertices(TRenderer::EDrawType type, const TVertexSet& verts)
{
  // Quads wholly off the viewport or wholly transparent are common on a play field
  // (effects leaving it, parts faded out); GL would draw nothing of them.
  if (verts.GetKind() == TVertexSet::kTransformedLit && !m3d && TRenderer::GetInstance()->In2d() &&
      (type == TRenderer::kTriangleFan || type == TRenderer::kTriangleList || type == TRenderer::kTriangleStrip) &&
      LeavesNoTrace(verts))
    return;
  GLenum primitive = (int(type) >= 0 && int(type) <= 6) ? kDrawTypes[type] : GL_POINTS;
  // Points and lines are drawn without a texture even if one is set.
  bool untexturedType = type >= TRenderer::kPointList && type <= TRenderer::kLineStrip;
  bool capture = InCapture();
  ApplyBlendMode();

  TGLTextureData* data = static_cast<TGLTextureData*>(mTextureData);
  bool textured = !untexturedType && data && data->HasTexture();
  if (textured)
  {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, data->GetName());
    bool mipMapped = data->HasFlag(TTextureData::kMipMap);
    // Most quads find their texture as the last one left it.
    uint32_t key = 1u | uint32_t(mipMapped) << 1 | uint32_t(mFilterMode & 0xFF) << 8 |
                   uint32_t(mWrapS & 0xFF) << 16 | uint32_t(mWrapT & 0xFF) << 24;
    if (data->mSamplerKey != key)
    {
      ApplyFilteringMode(true, mipMapped);
      ApplyTextureMapMode();
      data->mSamplerKey = key;
    }
  }
  else if (capture)
  {
    // Capture multiplies vertex alpha by texture alpha; with no texture, vertex alpha alone is the
    // coverage. The combiner runs only while texturing is enabled, so the white texture is bound
    // to keep it active.
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    BindCoverageTexture();
  }
  else
  {
    glDisable(GL_TEXTURE_2D);
  }

  const uint8_t* base = static_cast<const uint8_t*>(verts.GetVerts());
  uint32_t count = verts.GetCount();
  int kind = verts.GetKind();
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Prescaled vertices are left out because they get a projection of their own below, over the
  // whole target.
  if (mProjectionDirty && kind != TVertexSet::kPreScaledTransformedLit &&
      TRenderer::GetInstance()->In2d())
    ApplyOrthogonalProjection();

  if (base && count)
  {
    // Vertices of each kind are 32 bytes, with the position at 0 and texture coordinates at 24.
    // What lies between differs: a normal at 12 for kLit, a colour at 12 for kColored and at 16
    // for the transformed kinds.
    glVertexPointer(3, GL_FLOAT, 32, base);
    glTexCoordPointer(2, GL_FLOAT, 32, base + 24);
    if (kind == TVertexSet::kLit)
    {
      glDisableClientState(GL_COLOR_ARRAY);
      ApplyLighting();
      glEnableClientState(GL_NORMAL_ARRAY);
      glNormalPointer(GL_FLOAT, 32, base + 12);
      glDrawArrays(primitive, 0, GLsizei(count));
      glDisableClientState(GL_NORMAL_ARRAY);
    }
    else if (kind == TVertexSet::kColored)
    {
      glDisable(GL_LIGHTING);
      glEnableClientState(GL_COLOR_ARRAY);
      SetColorPointer(base, count, 12);
      glDrawArrays(primitive, 0, GLsizei(count));
    }
    else if (kind == TVertexSet::kTransformedLit || kind == TVertexSet::kPreScaledTransformedLit)
    {
      int tw = TargetWidth(), th = TargetHeight();
      bool prescaled = kind == TVertexSet::kPreScaledTransformedLit;
      // In 2D the projection just applied is already the one of these pixels; setting it
      // again for every quad would make GL revalidate its state each time.
      bool ownProjection = prescaled || mProjectionDirty || !TRenderer::GetInstance()->In2d();
      if (prescaled)
      {
        TRect view{mViewport.x, mViewport.y, mViewport.x + mViewport.width,
                   mViewport.y + mViewport.height};
        TRect clip{int32_t(mClipRect.left), int32_t(mClipRect.top), int32_t(mClipRect.right),
                   int32_t(mClipRect.bottom)};
        // Prescaled positions are pixels of the whole target, so the viewport is opened to its
        // full size. The scissor takes over the cropping that the old viewport did, narrowed by
        // the clip rectangle.
        TRect r = IntersectRect(view, clip);
        int rw = std::max(r.right - r.left, 0), rh = std::max(r.bottom - r.top, 0);
        int y = mRenderTarget ? mDisplayHeight - th + r.top : mDisplayHeight - r.top - rh;
        glScissor(r.left, y, rw, rh);
        PushViewport(0, 0, tw, th);
      }
      if (ownProjection)
      {
        // Read after PushViewport, so for prescaled vertices it covers the full target.
        TRect r = VisibleViewport(false);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        if (!IsEmpty(r)) LoadOrthogonalProjection(r);
        glMatrixMode(GL_MODELVIEW);
      }
      glDisable(GL_LIGHTING);
      glEnableClientState(GL_COLOR_ARRAY);
      SetColorPointer(base, count, 16);
      glDrawArrays(primitive, 0, GLsizei(count));
      if (ownProjection)
      {
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
      }
      if (prescaled)
      {
        // PopViewport restores the caller's viewport and marks the projection dirty;
        // SetClipRectangle then replaces the temporary scissor.
        PopViewport();
        SetClipRectangle(mClipRect);
      }
    }
  }

  // The arrays stay on for the next quad; End2d turns them off.
  if (capture && !textured) glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
}

// Points GL at the vertex colours, converting them only if GL cannot read their byte order. The
// extension test waits for the first draw, since it needs a context; -1 means not tested yet.
void TGLDisplayHandler::SetColorPointer(const uint8_t* base, uint32_t count, size_t colorOffset)
{
  if (mBgraColors < 0)
    mBgraColors = HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
  // A packed colour lies in memory as B, G, R, A, which GL can read as it stands.
  if (mBgraColors)
  {
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, 32, base + colorOffset);
    return;
  }
  // GL reads client arrays only at glDrawArrays, so the converted colours live in a member that
  // outlasts this call. The next conversion overwrites them, so the draw must come first.
  ConvertColors(base, count, colorOffset, mColorScratch);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColorScratch.data());
}

// Fills a rectangle given in pixels of the whole display or target, regardless of the current
// viewport but within the scissor. With a texture the fill goes to its data and the screen is
// untouched. Outside a capture blending is off, so the colour replaces what is there whatever its
// alpha.
void TGLDisplayHandler::FillRect(int left, int top, int right, int bottom, const TColor& color,
                                 boost::shared_ptr<TTexture> texture)
{
  if (texture)
  {
    if (texture->GetData())
      static_cast<TGLTextureData*>(texture->GetData())->FillRect(left, top, right, bottom, color);
    return;
  }
  bool capture = InCapture();
  int32_t savedBlend = mBlendMode;
  if (capture)
  {
    glEnable(GL_TEXTURE_2D);
    BindCoverageTexture();
    // ApplyBlendMode reads the member, so alpha blending is stored for the moment and the caller's
    // mode put back at the end.
    mBlendMode = TRenderer::kBlendAlpha;
    ApplyBlendMode();
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
  }
  else
  {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
  }
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (!mRenderTarget)
  {
    glOrtho(mDisplayX, mDisplayX + mDisplayWidth, mDisplayY, mDisplayY + mDisplayHeight,
            mOrthoNear, mOrthoFar);
    PushViewport(0, 0, mDisplayWidth, mDisplayHeight);
    glColor4f(color.r, color.g, color.b, color.a);
    // This projection has y growing upward, so rows are turned over: on a display 240 high, rows
    // 10 to 60 become y = 230 to 180.
    glRecti(left, mDisplayHeight - top, right, mDisplayHeight - bottom);
  }
  else
  {
    int tw = TargetWidth(), th = TargetHeight();
    glOrtho(mDisplayX, mDisplayX + tw, mDisplayY + th, mDisplayY, mOrthoNear, mOrthoFar);
    PushViewport(0, 0, tw, th);
    glColor4f(color.r, color.g, color.b, color.a);
    // Here y runs from th at the lowest row to 0, so the two turns cancel: with th = 128, row 10
    // becomes y = 118, which lies 10 rows above the target's base.
    glRecti(left, th - bottom, right, th - top);
  }
  // Without a colour array GL uses the current colour, so white is put back to keep this fill from
  // tinting later draws.
  glColor4f(1, 1, 1, 1);
  PopViewport();
  if (capture)
  {
    mBlendMode = savedBlend;
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Binds a 1 by 1 opaque white texture, made on first use. The minifying filter must be set because
// GL's default expects mipmaps, and without them the texture would be incomplete and not take part
// in texturing.
void TGLDisplayHandler::BindCoverageTexture()
{
  if (!mWhiteTexture)
  {
    GLuint name = 0;
    glGenTextures(1, &name);
    mWhiteTexture = name;
    glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
    const GLuint white = 0xFFFFFFFFu;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &white);
  }
  glBindTexture(GL_TEXTURE_2D, mWhiteTexture);
}

bool TGLDisplayHandler::BeginRenderTarget(boost::shared_ptr<TTexture> texture,
                                          TRenderer::ERenderTargetMode mode)
{
  // Both fields come first: TargetWidth, TargetHeight, SetViewport and InCapture all read them.
  mRenderTarget = texture;
  mTargetMode = mode;
  int tw = TargetWidth(), th = TargetHeight();
  PushViewport(0, 0, tw, th);
  // Clears touch only the target's area of the back buffer.
  glScissor(0, mDisplayHeight - th, tw, th);
  if (mode == TRenderer::kRenderTargetCaptureAlpha)
  {
    // Sets up the combiner so that red, green and blue each become vertex alpha times texture
    // alpha, while the output alpha is the constant 1. Blending by source alpha then adds the full
    // coverage to the cleared buffer, and EndRenderTarget reads it back from a colour channel.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_ALPHA);
    GLfloat white[4] = {1, 1, 1, 1};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, white);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(mDepthWrite ? GL_TRUE : GL_FALSE);
  }
  else
  {
    ClearDepth();
    if ((mode == TRenderer::kRenderTargetOpaqueOverlay ||
         mode == TRenderer::kRenderTargetAlphaOverlay) &&
        texture->GetData())
      texture->GetData()->CopyPixels(0, 0, nullptr, boost::shared_ptr<TTexture>());
  }
  // Comes after the clears and CopyPixels, which need the scissor over the whole target; drawing
  // from here on obeys the clip rectangle.
  SetClipRectangle(mClipRect);
  return true;
}

// Moves the finished picture from the back buffer into the texture, then returns to the display.
// Does nothing without a target. A capture writes only the texture's alpha and leaves its colours
// alone.
void TGLDisplayHandler::EndRenderTarget()
{
  if (!mRenderTarget) return;
  TGLTextureData* data = static_cast<TGLTextureData*>(mRenderTarget->GetData());
  int tw = TargetWidth(), th = TargetHeight();
  if (data && data->HasTexture())
  {
    if (mTargetMode != TRenderer::kRenderTargetCaptureAlpha)
    {
      glBindTexture(GL_TEXTURE_2D, data->GetName());
      glReadBuffer(GL_BACK);
      // GL copies the lowest row first, and that row holds the top of the picture, so the texture
      // needs no flip.
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, mDisplayHeight - th, tw, th);
      bool opaque = mTargetMode == TRenderer::kRenderTargetOpaque ||
                    mTargetMode == TRenderer::kRenderTargetOpaqueOverlay;
      TColor32* pixels = nullptr;
      unsigned pitch = 0;
      // The copy may bring in the buffer's alpha, so in the opaque modes each pixel is set to 255.
      // The pitch counts pixels, not bytes, and may exceed tw.
      if (opaque && data->HasFlag(TTextureData::kAlpha) && data->Lock(&pixels, &pitch))
      {
        for (int r = 0; r < th; ++r)
          for (int c = 0; c < tw; ++c) pixels[size_t(r) * pitch + size_t(c)].SetAlpha(255);
        data->Unlock();
      }
    }
    else if (data->HasFlag(TTextureData::kAlpha))
    {
      glFinish();
      std::vector<TColor32> coverage(size_t(tw) * size_t(th));
      glReadBuffer(GL_BACK);
      glReadPixels(0, mDisplayHeight - th, tw, th, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                   coverage.data());
      TColor32* pixels = nullptr;
      unsigned pitch = 0;
      if (data->Lock(&pixels, &pitch))
      {
        for (int r = 0; r < th; ++r)
          for (int c = 0; c < tw; ++c)
            pixels[size_t(r) * pitch + size_t(c)].SetAlpha(coverage[size_t(r) * tw + c].Blue());
        data->Unlock();
      }
    }
  }
  // Has to be read before the target is released, since InCapture is false without one. The
  // release in turn comes before SetClipRectangle and PopViewport, so that both compute their rows
  // for the display again.
  bool capture = InCapture();
  mRenderTarget.reset();
  if (capture) glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  SetClipRectangle(mClipRect);
  PopViewport();
}

TTextureData* TGLDisplayHandler::NewTextureData()
{
  return new TGLTextureData;
}

// Without an auxiliary framebuffer, kBufferAux0 falls back to the back buffer. The framebuffer is
// bound first because glDrawBuffer changes the one that is bound. Drawing and reading are selected
// separately, so pixels can be copied from one buffer to another.
void TGLDisplayHandler::SelectDrawBuffer(EBuffer buffer)
{
  if (buffer == kBufferAux0 && mAuxFramebuffer)
  {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mAuxFramebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    return;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(buffer == kBufferFront ? GL_FRONT : GL_BACK);
}

void TGLDisplayHandler::SelectReadBuffer(EBuffer buffer)
{
  if (buffer == kBufferAux0 && mAuxFramebuffer)
  {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mAuxFramebuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(buffer == kBufferFront ? GL_FRONT : GL_BACK);
}

bool FillRectIsBuggy()
{
  static bool done = false;
  static bool answer = false;
  if (!done)
  {
    // The affected driver exists only on an old desktop system this program never
    // runs on; the renderer name alone does not make it so.
    done = true;
    answer = false;
  }
  return answer;
}
