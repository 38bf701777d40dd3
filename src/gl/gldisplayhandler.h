#ifndef QUILLON_GL_GLDISPLAYHANDLER_H
#define QUILLON_GL_GLDISPLAYHANDLER_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/mat.h"
#include "core/base/rect.h"
#include "core/gfx/renderer.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TTexture;
class TTextureData;
class TVertexSet;

struct TGLViewport
{
  int32_t x, y, width, height;
};

struct TMaterial
{
  TColor diffuse, ambient, specular, emissive;
  float power;
};

struct TLight
{
  int32_t type;  // 0 directional, 1 point, 2 spot
  TColor diffuse, specular, ambient;
  TVec3 position;
  TVec3 direction;
  float unused[6];
};

// Carries out the renderer's drawing in fixed-function OpenGL.
class TGLDisplayHandler
{
public:
  // The colour buffers that texture copies, fills and clears name.
  enum EBuffer
  {
    kBufferBack,
    kBufferFront,
    kBufferAux0,
  };

  static TGLDisplayHandler* CreateInstance();
  static TGLDisplayHandler* GetInstance() { return mTheHandler; }
  ~TGLDisplayHandler();

  void SetDisplay(unsigned width, unsigned height, bool, bool, bool, bool);
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen);
  bool IsFullscreen();
  void RebuildDisplay() {}
  bool BeginDraw(bool copyFront);
  void EndDraw(bool drawCursor);
  void PostEndDraw(bool) {}
  TPoint GetMouse();
  void SetCursor(boost::shared_ptr<TTexture> texture, TPoint hotSpot, bool);

  bool Begin2d();
  void End2d();
  bool Begin3d();
  void End3d();

  void PushViewport(int left, int top, int right, int bottom);
  void PopViewport();
  void SetViewport(int left, int top, int right, int bottom);
  void GetViewport(int* left, int* top, int* right, int* bottom);
  void SetClipRectangle(const TURect& rect);

  void SetBlendMode(TRenderer::EBlendMode mode) { mBlendMode = mode; }
  TRenderer::EBlendMode GetBlendMode() const { return TRenderer::EBlendMode(mBlendMode); }
  void ApplyBlendMode();
  void SetCullMode(TRenderer::ECullMode mode);
  void SetTexture(const boost::shared_ptr<TTexture>& texture);
  void SetTextureData(TTextureData* data) { mTextureData = data; }
  TTextureData* GetTextureData() const { return mTextureData; }

  void SetOption(str key, str value);
  bool GetTextureSquareFlag() const { return mSquareOnly; }
  bool IsSquareOnly() const { return mSquareOnly; }
  bool IsNvidia() const { return mNvidia; }

  void DrawVertices(TRenderer::EDrawType type, const TVertexSet& verts);
  void FillRect(int left, int top, int right, int bottom, const TColor& color,
                boost::shared_ptr<TTexture> texture);
  bool BeginRenderTarget(boost::shared_ptr<TTexture> texture, TRenderer::ERenderTargetMode mode);
  void EndRenderTarget();
  bool RenderTargetIsScreen() const { return !mRenderTarget; }
  bool InCapture() const;
  TTextureData* NewTextureData();

  void SetWorldMatrix(TMat4* m);
  void SetViewMatrix(TMat4* m);
  void SetProjectionMatrix(TMat4* m);
  void SetPerspectiveProjection(float nearZ, float farZ, float fovY, float aspect);
  void SetMaterial(TMaterial* material);
  void ApplyLighting();
  void ApplyFilteringMode(bool linearMagnification, bool mipMapped);
  void ApplyTextureMapMode();
  void ApplyOrthogonalProjection();
  // The 2D projection over the visible viewport r, into the current matrix.
  void LoadOrthogonalProjection(const TRect& r);

  // The off-screen framebuffer standing in for auxiliary colour buffer 0; 0 means none,
  // and the back buffer takes its place.
  void SetAuxFramebuffer(unsigned int framebuffer) { mAuxFramebuffer = framebuffer; }
  void SelectDrawBuffer(EBuffer buffer);
  void SelectReadBuffer(EBuffer buffer);

  int DisplayWidth() const { return mDisplayWidth; }
  int DisplayHeight() const { return mDisplayHeight; }
  boost::shared_ptr<TTexture> GetRenderTarget() const { return mRenderTarget; }
  float OrthoFar() const { return mOrthoFar; }
  float OrthoNear() const { return mOrthoNear; }

private:
  TGLDisplayHandler();
  TGLDisplayHandler(const TGLDisplayHandler&) = delete;
  TGLDisplayHandler& operator=(const TGLDisplayHandler&) = delete;

  void DrawCursor();
  void ClearDepth();
  // The colour array of vertices whose colour sits at colorOffset in each 32 bytes.
  void SetColorPointer(const uint8_t* base, uint32_t count, size_t colorOffset);
  // Whether 2D vertices lie wholly outside the viewport, or are wholly transparent under
  // a blending that then keeps the target as it is.
  bool LeavesNoTrace(const TVertexSet& verts) const;
  // Binds a complete 1x1 white texture: untextured draws in a capture target need one
  // bound, or GL skips the combiner that turns their alpha into coverage.
  void BindCoverageTexture();
  // The target's height while drawing into a texture.
  int TargetHeight() const;
  int TargetWidth() const;
  // Viewport ∩ display (∩ clip when asked).
  TRect VisibleViewport(bool withClip) const;

  int32_t mOptionX, mOptionY;
  std::vector<TGLViewport> mViewports;
  TGLViewport mViewport;
  int32_t mDisplayX, mDisplayY, mDisplayWidth, mDisplayHeight;
  TTextureData* mTextureData;
  boost::shared_ptr<TTexture> mCursor;
  TPoint mCursorHotSpot;
  float mOrthoFar, mOrthoNear;
  TMaterial* mMaterial;
  int32_t mCullMode;
  TMat4 mWorld, mView, mProjection, mWorldView;
  bool mSquareOnly;
  int32_t mBlendMode, mFilterMode, mWrapS, mWrapT;
  TLight* mLights[4];
  bool mNvidia;
  TURect mClipRect;
  boost::shared_ptr<TTexture> mRenderTarget;
  TRenderer::ERenderTargetMode mTargetMode;
  bool mProjectionDirty;
  bool m3d;
  bool mDepthWrite;
  bool mDepthTest;
  unsigned int mAuxFramebuffer;
  unsigned int mWhiteTexture;
  // Whether GL reads the vertices' own B, G, R, A colour bytes (-1 until asked); else
  // they are converted into the scratch buffer, kept to spare an allocation per draw.
  int mBgraColors;
  std::vector<uint8_t> mColorScratch;

  static TGLDisplayHandler* mTheHandler;
};

// True only for a driver whose filled texture rectangles come out wrong; cached.
bool FillRectIsBuggy();

#endif
