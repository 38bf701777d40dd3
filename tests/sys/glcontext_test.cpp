/*
 * Creates OpenGL contexts and checks what they draw by reading pixels and window state back. Also
 * covers the shared pointer position and the mapping from window to frame coordinates, which
 * follows the context's current full-screen scaling. The position is reached through free
 * functions, not a context object, so what one test sets stays for later ones in the same process.
 */
#include "sys/glcontext.h"

#include <algorithm>

#include <SDL.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

#include "sys/sdleventsource.h"

namespace {

TEST(TGLContext, CompatibilityContextWithAnAuxiliaryFramebuffer)
{
  std::string error;
  std::unique_ptr<sys::TGLContext> context = sys::TGLContext::Create(320, 240, false, "test", &error);
  ASSERT_TRUE(context) << error;
  ASSERT_TRUE(context->MakeCurrent());
  EXPECT_NE(context->AuxFramebuffer(), 0u);
  GLint depth = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depth);
  EXPECT_GE(depth, 16);
  // Fixed-function state exists only in a compatibility context.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  // The auxiliary buffer holds its own pixels: a clear there leaves the back buffer.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, context->AuxFramebuffer());
  EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char aux[4] = {}, back[4] = {};
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, aux);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, back);
  // Red in the auxiliary buffer and blue in the back buffer show that the second clear reached
  // only the buffer bound at the time.
  EXPECT_EQ(aux[0], 255);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[2], 255);

  // A new size keeps the context and gives the auxiliary buffer the size too.
  ASSERT_TRUE(context->Resize(640, 480, false));
  EXPECT_EQ(context->Width(), 640u);
  glBindFramebuffer(GL_FRAMEBUFFER, context->AuxFramebuffer());
  // The clear colour is still the red set above; Resize must not have lost that state.
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char corner[4] = {};
  // This pixel lies outside the old 320 by 240, so red here shows that the buffer has grown.
  glReadPixels(639, 479, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
  EXPECT_EQ(corner[0], 255);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  context->Swap();
}

TEST(MousePosition, UnknownUntilTheFirstEvent)
{
  int x = 0, y = 0;
  sys::GetMousePosition(&x, &y);
  // Holds only while nothing earlier in this process has set a position.
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  sys::SetMousePosition(12, 34);
  sys::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  sys::GetMousePosition(nullptr, nullptr);
}

}  // namespace

namespace {

TEST(TGLContext, FullScreenWithoutTheSizeScalesTheFrameAndMapsThePointerBack)
{
  std::string error;
  std::unique_ptr<sys::TGLContext> context = sys::TGLContext::Create(800, 600, false, "test", &error);
  ASSERT_TRUE(context) << error;
  EXPECT_FALSE(context->IsFullscreen());
  EXPECT_FALSE(context->IsScaled());
  ASSERT_TRUE(context->Resize(800, 600, true)) << context->LastError();
  EXPECT_TRUE(context->IsFullscreen());
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  int cx = 0, cy = 0;
  if (desktop.w == 800 && desktop.h == 600)
  {
    EXPECT_FALSE(context->IsScaled());
  }
  else
  {
    // Centred and scaled to fit: the middle of the display is the middle of the frame.
    EXPECT_TRUE(context->IsScaled());
    // On a 1920 by 1080 display the scale is min(2.4, 1.8) = 1.8, the frame covers 1440 by 1080,
    // and the centre 960, 540 maps to 400, 300.
    float scale = std::min(desktop.w / 800.0f, desktop.h / 600.0f);
    EXPECT_FLOAT_EQ(context->Scale(), scale);
    sys::WindowToContent(desktop.w / 2, desktop.h / 2, &cx, &cy);
    EXPECT_NEAR(cx, 400, 1);
    EXPECT_NEAR(cy, 300, 1);
  }
  // The frame still draws and presents at its own size.
  ASSERT_TRUE(context->MakeCurrent());
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  context->Swap();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

  ASSERT_TRUE(context->Resize(800, 600, false));
  EXPECT_FALSE(context->IsFullscreen());
  EXPECT_FALSE(context->IsScaled());
  // Back in a window the mapping has to be the identity again, with no scale or offset left over.
  sys::WindowToContent(10, 20, &cx, &cy);
  EXPECT_EQ(cx, 10);
  EXPECT_EQ(cy, 20);
}

}  // namespace
