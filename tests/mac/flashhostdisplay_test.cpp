// The end of a movie on the off-screen display.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "../gl/glrun.h"
#include "mac/flashhost.h"
#include "mac/flashhostdata.h"
#include "sys/movieview.h"

namespace fs = std::filesystem;

namespace {

// Stands in for the real movie view: its calls do nothing, and EvalScript gives the same text for
// any script.
class TQuietView : public sys::TMovieView
{
public:
  void Show() override {}
  void Hide() override {}
  void LoadHTML(const std::string&) override {}
  std::string EvalScript(const std::string&) override { return "about:blank"; }
};

// Fills the back buffer and shows it.
void Present(const TColor& colour)
{
  TPlatformData* data = glrun::Run().data;
  TRenderer* renderer = TRenderer::GetInstance();
  ASSERT_TRUE(data->BeginDraw(false));
  renderer->Begin2d();
  renderer->FillRect(TRect{0, 0, glrun::kWidth, glrun::kHeight}, colour, boost::shared_ptr<TTexture>());
  renderer->End2d();
  data->EndDraw(true);
}

// The colour at the middle of the back buffer, and of the front one copied over it.
std::pair<TColor32, TColor32> Buffers()
{
  TPlatformData* data = glrun::Run().data;
  // Pixels lie row after row, so half the height in full rows plus half a width lands on the
  // middle one.
  size_t middle = size_t(glrun::kHeight / 2) * glrun::kWidth + glrun::kWidth / 2;
  TColor32 back = glrun::ReadFrame()[middle];
  // Passing true brings the front picture into the back buffer, where ReadFrame can reach it;
  // EndDraw(false) then ends the drawing without showing it.
  EXPECT_TRUE(data->BeginDraw(true));
  TColor32 front = glrun::ReadFrame()[middle];
  data->EndDraw(false);
  return {back, front};
}

}  // namespace

TEST(TFlashHost, BothBuffersAreBlackAfterAMovie)
{
  glrun::Run();
  std::string pattern = (fs::temp_directory_path() / "quillon-moviedisplay-XXXXXX").string();
  // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing zero.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  ASSERT_NE(mkdtemp(buf.data()), nullptr);
  std::string root = buf.data();
  std::ofstream(root + "/intro.swf") << "FWS";
  TFlashHostData::SetMovieView(std::unique_ptr<sys::TMovieView>(new TQuietView));

  const TColor red{1, 0, 0, 1};
  // One Present fills just one of the two buffers; the second call makes the other red as well.
  Present(red);
  Present(red);
  std::pair<TColor32, TColor32> before = Buffers();
  ASSERT_EQ(before.first.Red(), 255);
  ASSERT_EQ(before.second.Red(), 255);

  {
    TFlashHost host(("::" + root + "/intro.swf").c_str());
    ASSERT_TRUE(host.Start(false, false, false));
    host.Stop();
  }
  std::pair<TColor32, TColor32> after = Buffers();
  EXPECT_EQ(after.first.Red(), 0);
  // Full alpha tells opaque black from a buffer that was merely zeroed.
  EXPECT_EQ(after.first.Alpha(), 255);
  EXPECT_EQ(after.second.Red(), 0);

  TFlashHostData::SetMovieView(nullptr);
  fs::remove_all(root);
}
