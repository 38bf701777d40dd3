/*
 * Gives the pixel tests a headless display and the tools to read, compare and save what was drawn
 * on it. Run builds the platform, renderer and asset manager once, and later calls return the same
 * object, so GL state carries over from test to test. Images are passed around as top-down vectors
 * of TColor32 with no gaps between rows, the pixel (x, y) being at y * width + x. ReadFrame turns
 * GL's rows into that form, MatchFrame checks it and saves failures through WritePng. EncodePng
 * and AddFile go the other way and turn pixels into a file the program can open by name.
 */
#ifndef QUILLON_TESTS_GL_GLRUN_H
#define QUILLON_TESTS_GL_GLRUN_H

// An off-screen 800x600 display for pixel tests, with frame read-back and PNG dumps of
// frames that fail their expectation.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <GL/gl.h>
#include <GL/glext.h>
#include <png.h>

#include <gtest/gtest.h>

#include "core/asset/assetmanager.h"
#include "core/base/color.h"
#include "core/io/file.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/gfx/texture.h"
#include "gl/gldisplayhandler.h"
#include "mac/platformdata.h"
#include "sys/system.h"

namespace glrun {

const int kWidth = 800;
const int kHeight = 600;

// Builds the parts in the order they depend on each other and takes them down in reverse, with the
// renderer first.
struct TRun
{
  TRun()
  {
    std::unique_ptr<sys::TSystem> system = sys::TSystem::CreateHeadless("quillon", "1.0");
    data = new TPlatformData(0, nullptr, false, std::move(system));
    // Whatever the platform prints to stderr while starting is caught and dropped. GoogleTest
    // allows one such capture at a time, so Run must not be called for the first time inside
    // another.
    testing::internal::CaptureStderr();
    platform = new TPlatform(data);
    testing::internal::GetCapturedStderr();
    // Made only if there is none yet. Otherwise assets stays null, and the delete in the
    // destructor does nothing to a manager that belongs to someone else.
    if (!TAssetManager::GetInstance()) assets = new TAssetManager;
    // Set before the display is opened, so the display starts with the option in place.
    TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
    data->SetDisplay(kWidth, kHeight, false);
  }
  ~TRun()
  {
    // The renderer goes while the platform it draws through still exists.
    TRenderer::ShutDown();
    delete platform;
    delete assets;
  }

  TPlatformData* data = nullptr;
  TPlatform* platform = nullptr;
  TAssetManager* assets = nullptr;
};

// One display for the whole test program: made on first use, ended at exit.
inline TRun& Run()
{
  static TRun* run = nullptr;
  if (!run)
  {
    // Registering the clean-up after construction makes it run before the destructors of statics
    // that were set up while TRun was being built.
    run = new TRun;
    std::atexit([] { delete run; });
  }
  return *run;
}

// The back buffer, top row first, as TColor32.
inline std::vector<TColor32> ReadFrame()
{
  std::vector<TColor32> bottomUp(size_t(kWidth) * kHeight), frame(size_t(kWidth) * kHeight);
  glFinish();
  // Framebuffer 0 is the display itself; without this, a render target left bound would be read
  // instead.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  // Row length 0 means rows as long as the width that is read, which the vector's size relies on.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // This format and type pack each pixel into one 32-bit value with alpha in the highest byte,
  // then red, green and blue, so no conversion is needed.
  glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, bottomUp.data());
  // GL's first row is the bottom one: row 0 of the result comes from row 599.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      frame[size_t(y) * kWidth + x] = bottomUp[size_t(kHeight - 1 - y) * kWidth + x];
  return frame;
}

// One frame cleared to black with draw run inside the 2D pass; the back buffer as above.
inline std::vector<TColor32> DrawFrame(const std::function<void()>& draw)
{
  TRenderer* renderer = TRenderer::GetInstance();
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(renderer->BeginDraw(false));
  EXPECT_TRUE(renderer->Begin2d());
  renderer->FillRect(TRect{0, 0, kWidth, kHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  draw();
  renderer->End2d();
  std::vector<TColor32> frame = ReadFrame();
  renderer->EndDraw(false);
  return frame;
}

// RGBA PNG of a top-down TColor32 image.
inline bool WritePng(const std::string& path, const std::vector<TColor32>& pixels, int width, int height)
{
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so a failure in any call below ends up
  // here and closes both the writer and the file.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(size_t(width) * 4);
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      TColor32 c = pixels[size_t(y) * width + x];
      row[x * 4 + 0] = c.Red();
      row[x * 4 + 1] = c.Green();
      row[x * 4 + 2] = c.Blue();
      row[x * 4 + 3] = c.Alpha();
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  fclose(f);
  return true;
}

// PNG file bytes of a top-down image, to register as a memory file.
inline std::vector<unsigned char> EncodePng(const std::vector<TColor32>& pixels, int width, int height,
                                            bool alpha)
{
  std::vector<unsigned char> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // As in WritePng, an error jumps back here; the caller then gets an empty vector instead of half
  // a file.
  if (setjmp(png_jmpbuf(png)))
  {
    png_destroy_write_struct(&png, &info);
    return std::vector<unsigned char>();
  }
  // libpng hands over the encoded bytes piece by piece, and each piece is added to out. The null
  // at the end stands for the flush function, which memory does not need.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* v = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
        v->insert(v->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  int channels = alpha ? 4 : 3;
  std::vector<png_byte> row(size_t(width) * channels);
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      TColor32 c = pixels[size_t(y) * width + x];
      row[x * channels + 0] = c.Red();
      row[x * channels + 1] = c.Green();
      row[x * channels + 2] = c.Blue();
      // Without alpha a pixel takes three bytes and its alpha is lost, not blended in.
      if (alpha) row[x * channels + 3] = c.Alpha();
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Registers a memory file that lives until the program ends.
inline void AddFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
  // The file is registered by pointer, so a copy is made that is never freed; the caller's vector
  // may go away at once.
  auto* kept = new std::vector<unsigned char>(bytes);
  TFile::AddMemoryFile(name.c_str(), kept->data(), unsigned(kept->size()));
}

// Compares the frame with the expectation, channel by channel within a tolerance;
// a mismatch writes the frame as pixel-failures/<name>.png under the working folder.
inline ::testing::AssertionResult MatchFrame(const std::string& name, const std::vector<TColor32>& frame,
                                             const std::function<TColor32(int, int)>& expected,
                                             int tolerance = 0, bool compareAlpha = false)
{
  int mismatches = 0;
  std::string first;
  for (int y = 0; y < kHeight; ++y)
  {
    for (int x = 0; x < kWidth; ++x)
    {
      TColor32 got = frame[size_t(y) * kWidth + x], want = expected(x, y);
      int dr = std::abs(int(got.Red()) - int(want.Red()));
      int dg = std::abs(int(got.Green()) - int(want.Green()));
      int db = std::abs(int(got.Blue()) - int(want.Blue()));
      // Alpha counts only when asked for, since most expectations are about visible colour.
      int da = compareAlpha ? std::abs(int(got.Alpha()) - int(want.Alpha())) : 0;
      // The limit applies to each channel by itself: with tolerance 1, 127 passes for 128, but 126
      // in one channel fails the pixel.
      if (dr > tolerance || dg > tolerance || db > tolerance || da > tolerance)
      {
        // All differences are counted, but only the first, in reading order, is described, to keep
        // the message short.
        if (mismatches++ == 0)
        {
          char buf[160];
          snprintf(buf, sizeof buf, "first at (%d, %d): got %08x, want %08x", x, y, got.value,
                   want.value);
          first = buf;
        }
      }
    }
  }
  if (mismatches == 0) return ::testing::AssertionSuccess();
  // The result is not checked, as the folder usually exists already after an earlier failure.
  mkdir("pixel-failures", 0755);
  std::string path = "pixel-failures/" + name + ".png";
  WritePng(path, frame, kWidth, kHeight);
  return ::testing::AssertionFailure() << mismatches << " pixels differ, " << first << "; frame in "
                                       << path;
}

}  // namespace glrun

#endif
