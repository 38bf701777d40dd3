#ifndef QUILLON_CORE_STATISTICSOVERLAY_H
#define QUILLON_CORE_STATISTICSOVERLAY_H

#include "core/base/str.h"
#include "core/gfx/rendererhud.h"

class TTextGraphic;

// The renderer's debug overlay in the top-left corner: framework version, frame rate,
// live sprites and memory figures, in the built-in font. The renderer makes it through
// Make, which the platform installs, and owns it.
class TStatisticsOverlay : public TRendererHUD
{
public:
  static TRendererHUD* Make();
  ~TStatisticsOverlay() override;

  // The overlay's markup for the current figures.
  static str FormatText(float fps);
  void Draw(float fps) override;

private:
  TStatisticsOverlay();
  TStatisticsOverlay(const TStatisticsOverlay&) = delete;
  TStatisticsOverlay& operator=(const TStatisticsOverlay&) = delete;

  TTextGraphic* mText;
};

#endif
