/*
 * Draws a panel of run-time figures over the frame. The text graphic made with the overlay lives
 * as long as it does; each Draw rebuilds the markup through FormatText, from the allocator's
 * counters and the configuration table, and paints it over a filled rectangle.
 */
#include "core/app/statisticsoverlay.h"

#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/text/textgraphic.h"
#include "core/gfx/texture.h"
#include "core/base/vec.h"
#include "mac/debug.h"

str TStatisticsOverlay::FormatText(float fps)
{
  long total = long(hbGetTotalAllocated()), peak = long(hbGetMaxAllocated());
  // These figures are read as text from the configuration table; a missing key counts as 0.
  int maxTexture = TPlatform::GetConfig("max_texture_ram_allocated", "0").to_int();
  int texture = TPlatform::GetConfig("texture_ram_allocated", "0").to_int();
  int sprites = TPlatform::GetConfig("current_sprite_count", "0").to_int();
  // Whole-number division drops the remainder: 2047 bytes show as 1kB.
  return str::getFormatted(
      "Quillon Version %d.%d.%d.%d<br>%f FPS<tab pos='150'>Sprites: %d<br>Mem: %dkB<tab "
      "pos='150'>TexMem: %dkB<br>MaxMem: %dkB<tab pos='150'>MaxTexMem: %dkB<br>",
      4, 0, 15, 1, double(fps), sprites, int(total / 1024), texture / 1024, int(peak / 1024),
      maxTexture / 1024);
}

TRendererHUD* TStatisticsOverlay::Make()
{
  return new TStatisticsOverlay;
}

TStatisticsOverlay::TStatisticsOverlay()
  : mText(TTextGraphic::Create(str(), 512, 512, 0, nullptr, 16, TColor{1, 0, 0, 1}))
{
}

TStatisticsOverlay::~TStatisticsOverlay()
{
  TTextGraphic::Destroy(mText);
}

void TStatisticsOverlay::Draw(float fps)
{
  TRenderer* renderer = TRenderer::GetInstance();
  bool in2d = renderer->Begin2d();
  renderer->FillRect(TRect{0, 0, 300, 64}, TColor{0, 0, 0, 0}, boost::shared_ptr<TTexture>());
  mText->SetText(FormatText(fps));
  mText->Draw(TVec2(0, 0), 512, 1.0f, 0, 1.0f, boost::shared_ptr<TTexture>());
  // End2d is paired only with a Begin2d that returned true.
  if (in2d) renderer->End2d();
}
