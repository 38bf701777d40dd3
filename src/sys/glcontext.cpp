#include "sys/glcontext.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "sys/framecapture.h"

namespace sys {

namespace {

int gMouseX = -1;
int gMouseY = -1;

}  // namespace

void SetMousePosition(int x, int y)
{
  gMouseX = x;
  gMouseY = y;
}

void GetMousePosition(int* x, int* y)
{
  if (x) *x = gMouseX;
  if (y) *y = gMouseY;
}

struct TGLContext::TImpl
{
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

TGLContext::TGLContext()
  : mImpl(new TImpl), mAuxFramebuffer(0), mAuxColor(0), mWidth(0), mHeight(0)
{
}

std::unique_ptr<TGLContext> TGLContext::Create(unsigned width, unsigned height, bool fullscreen,
                                               const std::string& title, std::string* error)
{
  std::unique_ptr<TGLContext> result(new TGLContext);
  auto fail = [&](const char* what) {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return std::unique_ptr<TGLContext>();
  };
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video start-up failed");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  TImpl& impl = *result->mImpl;
  impl.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 int(width), int(height), flags);
  if (!impl.window)
  {
    fail("window creation failed");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  impl.context = SDL_GL_CreateContext(impl.window);
  if (!impl.context)
  {
    fail("drawing context creation failed");
    SDL_DestroyWindow(impl.window);
    impl.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl.window, impl.context);
  // Not every driver can wait for the vertical blank; drawing works either way.
  SDL_GL_SetSwapInterval(1);
  result->mWidth = width;
  result->mHeight = height;
  if (!result->MakeAuxBuffer())
  {
    if (error) *error = result->mError;
    return nullptr;
  }
  return result;
}

TGLContext::~TGLContext()
{
  if (mImpl->context)
  {
    SDL_GL_MakeCurrent(mImpl->window, mImpl->context);
    FreeAuxBuffer();
    SDL_GL_DeleteContext(mImpl->context);
  }
  if (mImpl->window) SDL_DestroyWindow(mImpl->window);
  if (mImpl->window || mImpl->context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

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
  if (mAuxFramebuffer)
  {
    GLuint fb = mAuxFramebuffer;
    glDeleteFramebuffers(1, &fb);
  }
  if (mAuxColor)
  {
    GLuint color = mAuxColor;
    glDeleteRenderbuffers(1, &color);
  }
  mAuxFramebuffer = 0;
  mAuxColor = 0;
}

bool TGLContext::Resize(unsigned width, unsigned height, bool fullscreen)
{
  MakeCurrent();
  SDL_SetWindowFullscreen(mImpl->window, fullscreen ? SDL_WINDOW_FULLSCREEN : 0);
  SDL_SetWindowSize(mImpl->window, int(width), int(height));
  mWidth = width;
  mHeight = height;
  return MakeAuxBuffer();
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
  CapturePendingFrame(mWidth, mHeight);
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
