// Shared by the animation description fuzzers: the input becomes a memory file under
// the given name, is parsed as an animated texture parses it (the image itself is not
// loaded), and every frame, anchor and the current frame are then read and measured.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/gfx/animatedtexture.h"
#include "core/gfx/animatedtexturedata.h"
#include "core/gfx/drawspec.h"
#include "core/io/file.h"

namespace animationfuzz {

inline void Exercise(TAnimatedTexture& t)
{
  const TAnimatedTextureData* d = t.GetAnimation();
  if (d->mFrameCount < 0 || size_t(d->mFrameCount) != d->mFrames.size()) abort();
  for (int f = -2; f <= d->mFrameCount; ++f)
  {
    t.SetCurrentFrame(f);
    t.GetWidth();
    t.GetHeight();
    t.GetRegistrationPoint(f);
    int x = 0, y = 0;
    t.GetAnchorPoint(f, "a", &x, &y);
    // Outside a frame nothing reaches the renderer; the placement is still worked out.
    t.DrawSprite(TDrawSpec(TVec2(1, 2), 1, 1, TDrawSpec::kDrawFlipH | TDrawSpec::kDrawSourceRect));
  }
  t.GetScript();
}

inline void Run(const uint8_t* data, size_t size, const char* name)
{
  std::vector<uint8_t> copy(data, data + size);
  copy.push_back(0);
  TFile::AddMemoryFile(name, copy.data(), unsigned(size));
  {
    boost::shared_ptr<TAnimatedTexture> t = TAnimatedTexture::InternalNew(name, "", "");
    if (t->ParseAnimation("", "")) Exercise(*t);
  }
  TFile::AddMemoryFile(name, nullptr, 0);
}

}  // namespace animationfuzz
