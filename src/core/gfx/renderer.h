#ifndef QUILLON_CORE_RENDERER_H
#define QUILLON_CORE_RENDERER_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"

class TGLDisplayHandler;
class TRendererHUD;
class TTexture;
class TVertexSet;
struct TRendererData;

// Called at the start of every frame end when set; nothing sets it by default.
extern void (*gPostDrawFunc)();

// The one drawing facade: frames, 2D brackets, viewports, clipping, render targets,
// and vertex batches. Checks the drawing state and hands the GL work to the display
// handler. Main thread only.
class TRenderer
{
public:
  enum EBlendMode
  {
    kBlendAlpha = 0,
    kBlendOpaque = 1,
    kBlendAdditive = 2,
    kBlendInvMultiply = 3,
    kBlendMultiply = 4,
  };

  enum ECullMode
  {
    kCullNone = 1,
    kCullClockwise = 2,
    kCullCounterClockwise = 3,
  };

  enum EDrawType
  {
    kPointList = 1,
    kLineList = 2,
    kLineStrip = 3,
    kTriangleList = 4,
    kTriangleStrip = 5,
    kTriangleFan = 6,
  };

  enum ERenderTargetMode
  {
    kRenderTargetOpaque = 0,
    kRenderTargetAlpha = 1,
    kRenderTargetOpaqueOverlay = 2,
    kRenderTargetAlphaOverlay = 3,
    kRenderTargetCaptureAlpha = 4,
  };

  static TRenderer* GetInstance();
  static void ShutDown();

  bool BeginDraw(bool copyFront);
  void EndDraw(bool swap);
  bool InDraw();
  bool In2d();
  bool In3d();
  bool Begin2d();
  void End2d();

  void PushViewport(const TRect& rect);
  void PopViewport();
  void GetViewport(TRect* rect);

  void PushClippingRectangle(const TURect& rect);
  void PopClippingRectangle();
  void SetClippingRectangle(const TURect& rect);
  TURect GetClippingRectangle();

  bool BeginRenderTarget(boost::shared_ptr<TTexture> texture, ERenderTargetMode mode);
  void EndRenderTarget();

  void SetCaptureTexture(boost::shared_ptr<TTexture> texture);
  boost::shared_ptr<TTexture> GetCaptureTexture();

  void SetTexture(const boost::shared_ptr<TTexture>& texture);
  // Whether texture is the one the next vertices are drawn with.
  bool IsCurrentTexture(TTexture* texture) const;
  void SetBlendMode(EBlendMode mode);
  void SetCullMode(ECullMode mode);
  void DrawVertices(EDrawType type, const TVertexSet& verts);
  void FillRect(const TRect& rect, const TColor& color, boost::shared_ptr<TTexture> texture);

  void SetOption(str key, str value);
  bool GetTextureSquareFlag();
  // Switches the statistics overlay; the state before the switch.
  bool ToggleHUD();
  // Installs what makes the overlay (the platform installs the statistics overlay's);
  // while none is installed a switched-on HUD draws nothing.
  typedef TRendererHUD* (*THUDMaker)();
  static void SetHUDMaker(THUDMaker maker);

  // The last measured frame rate; 0 before the first measurement.
  float GetFramesPerSecond();

  TGLDisplayHandler* GetDisplayHandler() { return mHandler; }

  static TRenderer* mInstance;

private:
  TRenderer();
  ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  TRendererData* mData;
  TGLDisplayHandler* mHandler;
};

#endif
