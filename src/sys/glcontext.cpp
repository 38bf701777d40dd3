/*
 * Opens an SDL window with an OpenGL context, keeps an off-screen colour buffer of the frame's
 * size beside it, and shows finished frames. Create and Resize both go through ApplyMode, which
 * settles window mode, scale and offsets; Swap reads these to decide whether PresentScaled must
 * first enlarge the frame. The GL objects belong to the context, so it has to be current whenever
 * they are made or freed. The pointer position is kept apart from the class, in two variables
 * shared by the whole process.
 */
#include "sys/glcontext.h"

#include <algorithm>
#include <string>

#include <SDL.h>
#include <SDL_opengl.h>

#include "sys/framecapture.h"
#include "sys/sdleventsource.h"

namespace sys {

namespace {

int gMouseX = -1;
int gMouseY = -1;

// Deletes an off-screen framebuffer and its colour renderbuffer, where made, and
// forgets both.
void DeleteFramebuffer(unsigned& framebuffer, unsigned& color)
{
  if (framebuffer)
  {
    GLuint name = framebuffer;
    glDeleteFramebuffers(1, &name);
  }
  if (color)
  {
    GLuint name = color;
    glDeleteRenderbuffers(1, &name);
  }
  // Zeroed names make a second call harmless, which lets the Free methods run at any time the
  // context is current.
  framebuffer = 0;
  color = 0;
}

}  // namespace

void SetMousePosition(int x, int y)
{
  gMouseX = x;
  gMouseY = y;
}

// Either pointer may be null when only one coordinate is wanted.
void GetMousePosition(int* x, int* y)
{
  if (x) *x = gMouseX;
  if (y) *y = gMouseY;
}

// Holds the SDL handles here so that the header needs no SDL types.
struct TGLContext::TImpl
{
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

TGLContext::TGLContext()
  : mImpl(new TImpl), mAuxFramebuffer(0), mAuxColor(0), mWidth(0), mHeight(0)
{
}

// Builds in the order SDL needs: video, attributes, window, context, then the auxiliary buffer. A
// non-null result can still come with error text, when only the switch to full screen failed, so
// callers must test the pointer and not the text.
std::unique_ptr<TGLContext> TGLContext::Create(unsigned width, unsigned height, bool fullscreen,
                                               const std::string& title, std::string* error)
{
  std::unique_ptr<TGLContext> result(new TGLContext);
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return std::unique_ptr<TGLContext>();
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video start-up failed");

  // SDL applies these attributes when it creates the window and context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  // The window is made as a window; full screen follows once the context stands.
  Uint32 flags = SDL_WINDOW_OPENGL;
  TImpl& impl = *result->mImpl;
  impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 int(width), int(height), flags);
  if (!impl.window)
  {
    // Called only for the error text, and before the clean-up, whose own SDL calls could replace
    // the message.
    fail("window creation failed");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  if (!impl.context)
  {
    fail("drawing context creation failed");
    SDL_DestroyWindow(impl.window);
    // With the window forgotten, the destructor neither destroys it again nor shuts video down a
    // second time.
    impl.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl.window, impl.context);
  // Not every driver can wait for the vertical blank; drawing works either way.
  SDL_GL_SetSwapInterval(1);
  result->mWidth = width;
  result->mHeight = height;
  // From here on the destructor undoes everything when result is dropped; the text is copied out
  // before that happens.
  if (!result->MakeAuxBuffer())
  {
    if (error) *error = result->mError;
    return nullptr;
  }
  if (fullscreen && !result->ApplyMode(width, height, true))
  {
    // A display that refuses full screen still gets its window.
    if (error) *error = result->mError;
  }
  return result;
}

// Takes things down in reverse order: GL objects while the context is current, then the context,
// then the window. The handles keep their old values, so the last test still tells whether video
// was started.
TGLContext::~TGLContext()
{
  if (mImpl->context)
  {
    SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
    FreeAuxBuffer();
    FreePresentBuffer();
    SDL_GL_DeleteContext(mImpl->context);
  }
  if (mImpl->window) SDL_DestroyWindow(mImpl->window);
  if (mImpl->window || mImpl->context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Makes the buffer at mWidth x mHeight, so both must be set beforehand. Earlier contents are lost,
// and framebuffer 0 is left bound.
bool TGLContext::MakeAuxBuffer()
{
  FreeAuxBuffer();
  GLuint fb = 0, color = 0;
  glGenFramebuffers(1, &fb);
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(mWidth), GLsizei(mHeight));
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The names are stored before the status is judged, so that FreeAuxBuffer can delete an
  // incomplete pair.
  mAuxFramebuffer = fb;
  mAuxColor = color;
  if (status != GL_FRAMEBUFFER_COMPLETE)
  {
    mError = "auxiliary buffer incomplete";
    FreeAuxBuffer();
    return false;
  }
  return true;
}

void TGLContext::FreeAuxBuffer()
{
  DeleteFramebuffer(mAuxFramebuffer, mAuxColor);
}

bool TGLContext::Resize(unsigned width, unsigned height, bool fullscreen)
{
  MakeCurrent();
  mWidth = width;
  mHeight = height;
  bool switched = ApplyMode(width, height, fullscreen);
  // MakeAuxBuffer stands first so that it runs even after a refused switch: the window then still
  // has the new size and needs a buffer to match.
  return MakeAuxBuffer() && switched;
}

// Tries the display mode of exactly this size, or desktop full screen when the display lists none,
// and falls back to a centred window if the attempt is refused. Every way out gives
// SetContentMapping the same offset and scale that the members hold.
bool TGLContext::ApplyMode(unsigned width, unsigned height, bool fullscreen)
{
  SDL_Window* window = mImpl->window;
  mScale = 1.0f;
  mOffsetX = mOffsetY = 0;
  // The present buffer has the old frame size; PresentScaled makes a new one when it next needs
  // it.
  FreePresentBuffer();
  if (fullscreen)
  {
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) display = 0;
    SDL_DisplayMode mode;
    bool exact = false;
    // The search stops at the first match, which leaves that mode in place for the calls below.
    for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n && !exact; ++i)
      exact = SDL_GetDisplayMode(display, i, &mode) == 0 && unsigned(mode.w) == width &&
              unsigned(mode.h) == height;
    if (exact)
    {
      SDL_SetWindowSize(window, int(width), int(height));
      if (SDL_SetWindowDisplayMode(window, &mode) == 0 &&
          SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
      {
        mFullscreen = true;
        SetContentMapping(0, 0, 1.0f);
        return true;
      }
    }
    else if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0)
    {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(window, &w, &h);
      if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
      // The smaller ratio keeps the whole frame visible. An 800x600 frame on 1280x1024 gets
      // min(1.6, 1.71) = 1.6, so it covers 1280x960 with offsets 0 and (1024 - 960) / 2 = 32.
      float scale = std::min(float(w) / float(width), float(h) / float(height));
      if (scale > 0)
      {
        mScale = scale;
        mOffsetX = int((float(w) - float(width) * scale) / 2);
        mOffsetY = int((float(h) - float(height) * scale) / 2);
      }
      mFullscreen = true;
      SetContentMapping(mOffsetX, mOffsetY, mScale);
      return true;
    }
    mError = std::string("full screen refused: ") + SDL_GetError();
  }
  SDL_SetWindowFullscreen(window, 0);
  SDL_SetWindowSize(window, int(width), int(height));
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  mFullscreen = false;
  mScale = 1.0f;
  mOffsetX = mOffsetY = 0;
  SetContentMapping(0, 0, 1.0f);
  // Reaching this point with full screen requested means it was refused, so only a request for a
  // window succeeds here.
  return !fullscreen;
}

void TGLContext::FreePresentBuffer()
{
  DeleteFramebuffer(mPresentFramebuffer, mPresentColor);
}

void TGLContext::PresentScaled()
{
  // The frame is drawn at the bottom left of the larger window: copy it aside, clear
  // the window black and put it back scaled into the middle.
  if (!mPresentFramebuffer)
  {
    GLuint fb = 0, color = 0;
    glGenFramebuffers(1, &fb);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(mWidth), GLsizei(mHeight));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    mPresentFramebuffer = fb;
    mPresentColor = color;
  }
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(mImpl->window, &w, &h);
  GLint oldRead = 0, oldDraw = 0;
  // The bindings, scissor state and clear colour are put back at the end, so drawing code finds
  // them as it left them.
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &oldRead);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &oldDraw);
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // The scissor test would clip both the clear and the blits.
  glDisable(GL_SCISSOR_TEST);
  GLint bw = GLint(mWidth), bh = GLint(mHeight);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mPresentFramebuffer);
  glBlitFramebuffer(0, 0, bw, bh, 0, 0, bw, bh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mPresentFramebuffer);
  // GL counts from the bottom, mOffsetY from the top. For 800x600 scaled by 1.6 in a window 1024
  // high, bottom is 1024 - 32 - 960 = 32.
  GLint left = mOffsetX, bottom = h - mOffsetY - GLint(float(bh) * mScale);
  glBlitFramebuffer(0, 0, bw, bh, left, bottom, left + GLint(float(bw) * mScale), bottom + GLint(float(bh) * mScale),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(oldRead));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(oldDraw));
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

bool TGLContext::MakeCurrent()
{
  if (SDL_GL_MakeCurrent(mImpl->window, mImpl->context) != 0)
  {
    mError = SDL_GetError();
    return false;
  }
  return true;
}

void TGLContext::Swap()
{
  // The capture must come before PresentScaled, which overwrites the back buffer with the enlarged
  // picture.
  CapturePendingFrame(mWidth, mHeight);
  if (IsScaled()) PresentScaled();
  SDL_GL_SwapWindow(mImpl->window);
}

void TGLContext::ShowSystemCursor(bool show)
{
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void TGLContext::SetTitle(const std::string& title)
{
  SDL_SetWindowTitle(mImpl->window, title.c_str());
}

}  // namespace sys
