#ifndef QUILLON_CORE_STATISTICSOVERLAY_H
#define QUILLON_CORE_STATISTICSOVERLAY_H

#include "core/base/str.h"

class TTextGraphic;

// The renderer's debug overlay in the top-left corner: framework version, frame rate,
// live sprites and memory figures, in the built-in font.
class TStatisticsOverlay
{
public:
  // The overlay's markup for the current figures.
  static str FormatText(float fps);
  // Draws it at the end of a frame; makes the text graphic on first use.
  static void Draw(TTextGraphic** text, float fps);
};

#endif
