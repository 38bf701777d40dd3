#ifndef QUILLON_SYS_GLCONTEXT_H
#define QUILLON_SYS_GLCONTEXT_H

#include <memory>
#include <string>

namespace sys {

// The window and its OpenGL compatibility context (RGBA, double buffer, depth,
// swap interval 1), plus a display-sized off-screen framebuffer that stands in for
// auxiliary colour buffer 0, which Mesa does not offer. Headless runs get the same
// thing from SDL's offscreen video driver.
class TGLContext
{
public:
  // Null, with the reason in error, when the window or context cannot be made.
  static std::unique_ptr<TGLContext> Create(unsigned width, unsigned height, bool fullscreen,
                                            const std::string& title, std::string* error);
  ~TGLContext();

  // Keeps the context (and so every texture) and gives the window and the auxiliary
  // buffer the new size and mode. Full screen takes the display mode of exactly that
  // size where the display has one, else the desktop's own mode with the frame centred
  // and scaled up. A failed switch leaves a window of the size and answers false.
  bool Resize(unsigned width, unsigned height, bool fullscreen);
  bool IsFullscreen() const { return mFullscreen; }
  // The frame is shown scaled on a larger desktop-sized window.
  bool IsScaled() const { return mScale != 1.0f || mOffsetX != 0 || mOffsetY != 0; }
  float Scale() const { return mScale; }
  bool MakeCurrent();
  void Swap();
  void SetTitle(const std::string& title);
  // The window system's own pointer over the window; off while a software cursor is
  // drawn in its place.
  void ShowSystemCursor(bool show);
  // The GL name of the framebuffer object behind auxiliary buffer 0.
  unsigned AuxFramebuffer() const { return mAuxFramebuffer; }
  unsigned Width() const { return mWidth; }
  unsigned Height() const { return mHeight; }
  // The last context error text, empty when there is none.
  std::string LastError() const { return mError; }

private:
  TGLContext();
  TGLContext(const TGLContext&) = delete;
  TGLContext& operator=(const TGLContext&) = delete;

  bool MakeAuxBuffer();
  void FreeAuxBuffer();
  bool ApplyMode(unsigned width, unsigned height, bool fullscreen);
  void PresentScaled();
  void FreePresentBuffer();

  struct TImpl;
  std::unique_ptr<TImpl> mImpl;
  unsigned mAuxFramebuffer;
  unsigned mAuxColor;
  unsigned mWidth;
  unsigned mHeight;
  std::string mError;
  bool mFullscreen = false;
  // Where the frame lies in a desktop full-screen window (window pixels, top left).
  float mScale = 1.0f;
  int mOffsetX = 0;
  int mOffsetY = 0;
  unsigned mPresentFramebuffer = 0;
  unsigned mPresentColor = 0;
};

// The pointer position in content pixels, as the event pump last saw it; (-1, -1)
// until the first mouse event.
void SetMousePosition(int x, int y);
void GetMousePosition(int* x, int* y);

}  // namespace sys

#endif
