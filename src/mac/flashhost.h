#ifndef QUILLON_MAC_FLASHHOST_H
#define QUILLON_MAC_FLASHHOST_H

#include "core/base/str.h"

class TFlashHostData;

// One movie of the window scripts, shown in the movie window in place of the game's.
// Made, started, stopped and deleted by the window script. Without a movie window on
// this system (or without the movie file) the host is not set up: Start answers false
// and the scripts take their no-movie path.
class TFlashHost
{
public:
  // Shows the movie window when the movie can be played.
  explicit TFlashHost(const char* file);
  // Brings the game window back and removes the movie's temporary files.
  ~TFlashHost();

  // loop: play in a loop; strings: hand the localised movie texts to the movie; the third
  // flag is only kept. False when the movie cannot be started.
  bool Start(bool loop, bool strings, bool third);
  bool IsPlaying();
  // The game draws again; the movie window stays up until the host goes.
  void Stop();

  TFlashHostData* GetData() const { return mData; }

private:
  TFlashHost(const TFlashHost&) = delete;
  TFlashHost& operator=(const TFlashHost&) = delete;

  str mFile;
  TFlashHostData* mData;
};

#endif
