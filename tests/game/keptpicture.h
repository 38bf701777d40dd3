#ifndef GASTROVA_TESTS_GAME_KEPTPICTURE_H
#define GASTROVA_TESTS_GAME_KEPTPICTURE_H

// A frame drawn off-screen against the picture of it kept in docs/: a few pixels may round
// differently, the picture itself must be the same. A mismatch or a missing picture writes
// the frame to pixel-failures/ for a look; when the art or the play changed on purpose,
// that frame replaces the picture in docs/.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../gl/glrun.h"
#include "../pngread.h"

namespace keptpicture {

inline testing::AssertionResult LooksAsKept(const std::vector<TColor32>& frame,
                                            const std::string& name)
{
  const std::string stored = std::string(QUILLON_SOURCE_DIR) + "/docs/" + name;
  auto keep = [&] {
    mkdir("pixel-failures", 0755);
    glrun::WritePng("pixel-failures/" + name, frame, glrun::kWidth, glrun::kHeight);
  };
  TPngImage want;
  if (!ReadPng(stored, &want) || int(want.width) != glrun::kWidth ||
      int(want.height) != glrun::kHeight)
  {
    keep();
    return testing::AssertionFailure()
           << "No picture of " << glrun::kWidth << " x " << glrun::kHeight << " at " << stored
           << "; this frame is in pixel-failures/" << name;
  }
  int off = 0;
  for (int y = 0; y < glrun::kHeight; ++y)
    for (int x = 0; x < glrun::kWidth; ++x)
    {
      const TColor32 a = frame[size_t(y) * glrun::kWidth + x];
      const unsigned char* b = want.At(unsigned(x), unsigned(y));
      const int d = std::max(
          {std::abs(a.Red() - b[0]), std::abs(a.Green() - b[1]), std::abs(a.Blue() - b[2])});
      off += d > 24;
    }
  const int allowed = int(frame.size() / 1000);
  if (off <= allowed) return testing::AssertionSuccess();
  keep();
  return testing::AssertionFailure() << off << " pixels differ from " << stored << " (at most "
                                     << allowed << "); this frame is in pixel-failures/" << name;
}

}  // namespace keptpicture

#endif
