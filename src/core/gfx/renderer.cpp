/*
 * Keeps the drawing state of the program's single renderer and passes the actual work to the
 * display handler. A frame runs from BeginDraw to EndDraw and an off-screen pass from
 * BeginRenderTarget to EndRenderTarget; Begin2d is refused outside both, and DrawVertices outside
 * a 2D or 3D bracket. The flags, the clip stack and the current texture live in TRendererData, so
 * calls that go straight to the handler are not reflected there. EndDraw also measures the frame
 * rate and draws the HUD.
 */
#include "core/gfx/renderer.h"

#include <vector>

#include "core/base/clock.h"
#include "core/gfx/rendererhud.h"
#include "core/gfx/texture.h"
#include "core/gfx/texturedata.h"
#include "core/gfx/vertexset.h"
#include "gl/gldisplayhandler.h"
#include "core/base/log.h"
#include "mac/platformdata.h"

void (*gPostDrawFunc)() = nullptr;

TRenderer* TRenderer::mInstance = nullptr;

namespace {

const int kFrameRing = 15;

TRenderer::THUDMaker gHUDMaker = nullptr;

}  // namespace

struct TRendererData
{
  int32_t frameIndex = 0;
  float fps = 0;
  // Ring of frame end times; frameIndex is the slot that the next EndDraw fills.
  uint32_t frameTimes[kFrameRing] = {};
  bool hudOn = false;
  TRendererHUD* hud = nullptr;  // made on the first frame drawn with the HUD on
  // Null or a texture that can be drawn with: SetTexture stores null in place of a simple one.
  boost::shared_ptr<TTexture> texture;
  boost::shared_ptr<TTexture> capture;
  // The last entry is the rectangle in force. Entries replace each other and are not intersected
  // with those below.
  std::vector<TURect> clipStack;
  bool in2d = false;
  bool in3d = false;
  bool inDraw = false;
  bool inRenderTarget = false;
  bool fpsOption = true;
};

TRenderer* TRenderer::GetInstance()
{
  // mInstance is still null while the constructor runs, so nothing called from there may use
  // GetInstance: it would start building a second renderer.
  if (!mInstance) mInstance = new TRenderer;
  return mInstance;
}

// A GetInstance after this makes a new renderer. The HUD maker is kept outside the instance and
// carries over to it.
void TRenderer::ShutDown()
{
  delete mInstance;
  mInstance = nullptr;
}

TRenderer::TRenderer() : mData(new TRendererData), mHandler(nullptr)
{
  mHandler = TGLDisplayHandler::CreateInstance();
}

TRenderer::~TRenderer()
{
  delete mHandler;
  mHandler = nullptr;
  delete mData->hud;
  delete mData;
}

bool TRenderer::BeginDraw(bool copyFront)
{
  TPlatformData* platform = TPlatformData::GetInstance();
  // The platform layer starts the frame when there is one, otherwise the handler does; EndDraw
  // makes the same choice. When the start fails, inDraw stays false and Begin2d refuses to open.
  mData->inDraw = platform ? platform->BeginDraw(copyFront) : mHandler->BeginDraw(copyFront);
  return mData->inDraw;
}

void TRenderer::EndDraw(bool swap)
{
  // Runs while the frame is still open, so the hook can draw into it.
  if (gPostDrawFunc) gPostDrawFunc();
  TPlatformData* platform = TPlatformData::GetInstance();
  if (platform)
    platform->EndDraw(swap);
  else
    mHandler->EndDraw(swap);

  uint32_t now = TClock::PlatformTime();
  mData->frameTimes[mData->frameIndex] = now;
  mData->frameIndex = (mData->frameIndex + 1) % kFrameRing;
  // The index is back at 0 once every fifteen frames, when slot 0 holds the oldest time of the
  // round. The rate is therefore renewed once a round. The unsigned subtraction stays right when
  // the clock wraps past its 32-bit end.
  if (mData->frameIndex == 0)
  {
    // Fifteen frames inside one millisecond give no figure: keep the last one.
    uint32_t span = now - mData->frameTimes[0];
    if (span != 0) mData->fps = 15000.0f / float(span);
  }
  // Made late, so a maker installed after the HUD was switched on still takes effect at the next
  // frame.
  if (mData->hudOn && !mData->hud && gHUDMaker) mData->hud = gHUDMaker();
  // inDraw is cleared after this call, because the HUD needs it set to open a 2D bracket of its
  // own.
  if (mData->hudOn && mData->hud) mData->hud->Draw(mData->fps);
  mData->inDraw = false;
  mHandler->PostEndDraw(swap);
}

bool TRenderer::InDraw()
{
  return mData->inDraw || mData->inRenderTarget;
}

bool TRenderer::In2d()
{
  return mData->in2d;
}

bool TRenderer::In3d()
{
  return mData->in3d;
}

bool TRenderer::Begin2d()
{
  if (mData->in2d)
  {
    WriteDbg("Begin2d called when already in Begin2d state");
    return false;
  }
  if (mData->in3d)
  {
    WriteDbg("Begin2d called when already in Begin3d state");
    return false;
  }
  if (!mData->inDraw && !mData->inRenderTarget)
  {
    WriteDbg("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!");
    return false;
  }
  mData->in2d = mHandler->Begin2d();
  return mData->in2d;
}

void TRenderer::End2d()
{
  if (!mData->in2d)
  {
    WriteDbg("End2d called when not in Begin2d state");
    return;
  }
  // Only logged: the bracket is closed all the same, or in2d would stay set and block the next
  // Begin2d.
  if (!mData->inDraw && !mData->inRenderTarget)
    WriteDbg("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
  mHandler->End2d();
  mData->in2d = false;
}

void TRenderer::PushViewport(const TRect& rect)
{
  mHandler->PushViewport(rect.left, rect.top, rect.right, rect.bottom);
}

void TRenderer::PopViewport()
{
  mHandler->PopViewport();
}

void TRenderer::GetViewport(TRect* rect)
{
  if (!rect) return;
  mHandler->GetViewport(&rect->left, &rect->top, &rect->right, &rect->bottom);
}

void TRenderer::PushClippingRectangle(const TURect& rect)
{
  mData->clipStack.push_back(rect);
  mHandler->SetClipRectangle(rect);
}

void TRenderer::PopClippingRectangle()
{
  // The bottom entry stays for good.
  if (mData->clipStack.size() < 2) return;
  mData->clipStack.pop_back();
  mHandler->SetClipRectangle(mData->clipStack.back());
}

// Changes the top entry without growing the stack. On an empty stack the rectangle becomes the
// bottom entry, which PopClippingRectangle leaves in place.
void TRenderer::SetClippingRectangle(const TURect& rect)
{
  if (mData->clipStack.empty())
    mData->clipStack.push_back(rect);
  else
    mData->clipStack.back() = rect;
  mHandler->SetClipRectangle(rect);
}

TURect TRenderer::GetClippingRectangle()
{
  if (mData->clipStack.empty()) return TURect(0, 0, 0, 0);
  return mData->clipStack.back();
}

bool TRenderer::BeginRenderTarget(boost::shared_ptr<TTexture> texture, ERenderTargetMode mode)
{
  if (!texture || texture->IsSimple()) return false;
  // A target cannot be opened inside a frame or inside another target. EndRenderTarget can
  // therefore clear both flags without closing an outer bracket.
  if (mData->inDraw || mData->inRenderTarget) return false;
  // The target is drawn in the back buffer, so it must fit the display.
  unsigned width = 0, height = 0;
  mHandler->GetDisplay(&width, &height, nullptr);
  if (texture->GetWidth() > width || texture->GetHeight() > height)
  {
    WriteDbg("Render target of %ux%u is larger than the display", texture->GetWidth(),
             texture->GetHeight());
    return false;
  }
  bool ok = mHandler->BeginRenderTarget(texture, mode);
  mData->inRenderTarget = ok;
  mData->inDraw = ok;
  return ok;
}

void TRenderer::EndRenderTarget()
{
  mHandler->EndRenderTarget();
  mData->inRenderTarget = false;
  mData->inDraw = false;
}

// A null texture ends capturing. One that differs in size from the display is ignored, and the
// earlier capture texture stays.
void TRenderer::SetCaptureTexture(boost::shared_ptr<TTexture> texture)
{
  if (texture)
  {
    // The screen window covers the whole display.
    unsigned width = 0, height = 0;
    mHandler->GetDisplay(&width, &height, nullptr);
    if (texture->GetWidth() != width || texture->GetHeight() != height) return;
  }
  mData->capture = texture;
}

boost::shared_ptr<TTexture> TRenderer::GetCaptureTexture()
{
  return mData->capture;
}

void TRenderer::SetTexture(const boost::shared_ptr<TTexture>& texture)
{
  if (texture && texture->IsSimple())
    mData->texture.reset();
  else
    mData->texture = texture;
  mHandler->SetTexture(mData->texture);
}

bool TRenderer::IsCurrentTexture(TTexture* texture) const
{
  // The handler's texture is changed behind the renderer's back by a few copies, which
  // put it back afterwards.
  return texture && mData->texture.get() == texture &&
         mHandler->GetTextureData() == texture->GetData();
}

void TRenderer::SetBlendMode(EBlendMode mode)
{
  mHandler->SetBlendMode(mode);
}

void TRenderer::SetCullMode(ECullMode mode)
{
  mHandler->SetCullMode(mode);
}

void TRenderer::DrawVertices(EDrawType type, const TVertexSet& verts)
{
  if (!mData->in2d && !mData->in3d)
  {
    WriteDbg("DrawVertices called when not in Begin2d or Begin3d state");
    return;
  }
  mHandler->DrawVertices(type, verts);
}

// With a texture the rectangle goes to the handler as it is. Without one it is relative to the
// viewport's corner and is cut to the viewport: in a viewport from (100, 50) to (300, 250), the
// rectangle (-10, 0, 20, 20) moves to (90, 50, 120, 70) and is filled as (100, 50, 120, 70).
void TRenderer::FillRect(const TRect& rect, const TColor& color, boost::shared_ptr<TTexture> texture)
{
  if (texture)
  {
    mHandler->FillRect(rect.left, rect.top, rect.right, rect.bottom, color, texture);
    return;
  }
  TRect view;
  GetViewport(&view);
  TRect placed{rect.left + view.left, rect.top + view.top, rect.right + view.left,
               rect.bottom + view.top};
  TRect visible;
  visible.Intersect(placed, view);
  if (visible.right <= visible.left || visible.bottom <= visible.top) return;
  mHandler->FillRect(visible.left, visible.top, visible.right, visible.bottom, color, texture);
}

void TRenderer::SetOption(str key, str value)
{
  if (key == "fps") mData->fpsOption = value.to_int() != 0;
  mHandler->SetOption(key, value);
}

bool TRenderer::GetTextureSquareFlag()
{
  return mHandler->GetTextureSquareFlag();
}

// Switching off keeps the HUD object, and EndDraw uses it again after the next switch on.
bool TRenderer::ToggleHUD()
{
  bool was = mData->hudOn;
  mData->hudOn = !was;
  return was;
}

void TRenderer::SetHUDMaker(THUDMaker maker)
{
  gHUDMaker = maker;
}

float TRenderer::GetFramesPerSecond()
{
  return mData->fps;
}
