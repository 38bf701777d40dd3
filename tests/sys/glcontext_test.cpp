#include "sys/glcontext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <gtest/gtest.h>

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
  EXPECT_EQ(aux[0], 255);
  EXPECT_EQ(back[0], 0);
  EXPECT_EQ(back[2], 255);

  // A new size keeps the context and gives the auxiliary buffer the size too.
  ASSERT_TRUE(context->Resize(640, 480, false));
  EXPECT_EQ(context->Width(), 640u);
  glBindFramebuffer(GL_FRAMEBUFFER, context->AuxFramebuffer());
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char corner[4] = {};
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
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  sys::SetMousePosition(12, 34);
  sys::GetMousePosition(&x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 34);
  sys::GetMousePosition(nullptr, nullptr);
}

}  // namespace
