/*
 * Writes a small RGBA image as a PNG, reads it back through libpng and expects the same size and
 * bytes; a path in a missing folder must fail.
 */
#include "sys/framecapture.h"

#include <cstdio>
#include <vector>

#include <png.h>
#include <gtest/gtest.h>

TEST(FrameCapture, WritesAPngThatReadsBack)
{
  const unsigned w = 3, h = 2;
  std::vector<unsigned char> rgba;
  // Red runs 0, 40, up to 200 across the six pixels, so swapped rows or columns would change the
  // bytes.
  for (unsigned i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {(unsigned char)(i * 40), 7, 200, 255});
  std::string path = testing::TempDir() + "framecapture_test.png";
  ASSERT_TRUE(sys::WritePng(path, w, h, rgba.data()));

  png_image image;
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << image.message;
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(image.width, w);
  EXPECT_EQ(image.height, h);
  EXPECT_EQ(back, rgba);
  remove(path.c_str());
  EXPECT_FALSE(sys::WritePng("/nonexistent-folder/x.png", w, h, rgba.data()));
}
