#ifndef QUILLON_MAC_FLASHHOST_H
#define QUILLON_MAC_FLASHHOST_H

#include "core/base/str.h"

// The host of one movie file in the movie window. This platform has no movie player:
// a movie never starts, drawing is never suspended, and scripts take their no-movie path.
class TFlashHost
{
public:
  explicit TFlashHost(const char* file);
  ~TFlashHost();

  // loop: play in a loop; strings: hand the localised strings to the movie; the third
  // flag is only kept. False when the movie cannot be started.
  bool Start(bool loop, bool strings, bool third);
  bool IsPlaying();
  void Stop();

private:
  TFlashHost(const TFlashHost&) = delete;
  TFlashHost& operator=(const TFlashHost&) = delete;

  str mFile;
  bool mThird;
};

#endif
