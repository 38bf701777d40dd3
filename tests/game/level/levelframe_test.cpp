// A running level of restaurant 1 drawn off-screen, with its first parties seated, matches
// the picture kept in docs/ within a small tolerance. A mismatch writes the frame to
// pixel-failures/ for a look; so does a missing picture. When the art or the play changed
// on purpose, that frame replaces the picture in docs/.
#include <cstdlib>
#include <string>
#include <vector>

#include <png.h>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "../levelfixture.h"
#include "core/io/xmlnode.h"

namespace {

using leveltest::TLevelFixture;

const char kPicture[] = "level-restaurant1.png";
// Frames of 20 ms from the level's start to the picture.
const int kFrames = 1500;
const int kParties = 3;

// A top-down RGBA image, or empty.
std::vector<TColor32> ReadPng(const std::string& path, int* width, int* height)
{
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;
  std::vector<TColor32> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
  {
    png_image_free(&image);
    return {};
  }
  *width = int(image.width);
  *height = int(image.height);
  return pixels;
}

class LevelFrameTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    leveltest::sLevelOptions options;
    options.display = true;
    options.textures = true;
    Start(options);
    TXmlNode* queue = TResourceManager::GetInstance()->GetXml("config/c_customers_queue.xml");
    if (!queue || !queue->GetChild("customers_queue") || !User()->mLevelNode ||
        !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "Restaurant 1's queue and seats are not in the sample configuration yet";
    MakeLevel();
  }

  TGVCustomerPlace* FreeSeat()
  {
    for (TGVCustomerPlace* seat : mLevel->GetPlaces())
      if (!seat->GetCustomer()) return seat;
    return nullptr;
  }
};

TEST_F(LevelFrameTest, ARunningLevelWithSeatedCustomersLooksAsKept)
{
  // The first parties are seated as they come, from the first free seat on.
  int seated = 0;
  for (int frame = 0; frame < kFrames; ++frame)
  {
    TGVCustomerGroup* party = WaitingParty();
    TGVCustomerPlace* seat = FreeSeat();
    if (party && seat && seated < kParties && SeatParty(party, seat)) ++seated;
    Step();
  }
  ASSERT_GT(seated, 0);
  MoveTo(790, 590);

  std::vector<TColor32> frame = glrun::DrawFrame([] { TSpriteHolder::GetInstance()->Draw(); });
  const std::string stored = std::string(QUILLON_SOURCE_DIR) + "/docs/" + kPicture;
  int width = 0, height = 0;
  std::vector<TColor32> want = ReadPng(stored, &width, &height);
  if (want.empty() || width != glrun::kWidth || height != glrun::kHeight)
  {
    mkdir("pixel-failures", 0755);
    glrun::WritePng(std::string("pixel-failures/") + kPicture, frame, glrun::kWidth, glrun::kHeight);
    FAIL() << "No picture of " << glrun::kWidth << " x " << glrun::kHeight << " at " << stored
           << "; this frame is in pixel-failures/" << kPicture;
  }
  // A few pixels may round differently; the picture itself must be the same.
  int off = 0;
  for (size_t i = 0; i < frame.size(); ++i)
  {
    const TColor32 a = frame[i], b = want[i];
    const int d = std::max({std::abs(a.Red() - b.Red()), std::abs(a.Green() - b.Green()),
                            std::abs(a.Blue() - b.Blue())});
    off += d > 24;
  }
  const int allowed = int(frame.size() / 1000);
  if (off > allowed)
  {
    mkdir("pixel-failures", 0755);
    glrun::WritePng(std::string("pixel-failures/") + kPicture, frame, glrun::kWidth, glrun::kHeight);
  }
  EXPECT_LE(off, allowed) << off << " pixels differ from " << stored << "; this frame is in pixel-failures/"
                          << kPicture;
}

}  // namespace
