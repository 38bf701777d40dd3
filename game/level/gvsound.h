#ifndef GASTROVA_LEVEL_GVSOUND_H
#define GASTROVA_LEVEL_GVSOUND_H

#include <functional>

#include "core/base/str.h"

// The one way level play and the restaurants play an effect: to the audio manager when it
// exists, and to a listener a headless test installs to hear what a level played.
class TGVSound
{
public:
  typedef std::function<void(const str& path)> TListener;

  static void Play(const str& path);
  // An empty listener removes it.
  static void SetListener(TListener listener);

private:
  static TListener msListener;
};

#endif
