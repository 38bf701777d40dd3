#ifndef QUILLON_SYS_SDLAUDIODEVICE_H
#define QUILLON_SYS_SDLAUDIODEVICE_H

#include <cstdint>

#include "sys/audiodevice.h"

namespace sys {

// The sound card: one SDL audio device of 16-bit stereo whose callback only mixes
// the channels (and so raises their end notices). When the device cannot be
// opened, channels still exist but never play out.
class TSdlAudioDevice : public TMixingDevice
{
public:
  TSdlAudioDevice() : TMixingDevice(44100) {}
  ~TSdlAudioDevice() override;

  bool Start() override;
  bool IsOpen() const { return mDevice != 0; }

private:
  static void Callback(void* self, uint8_t* stream, int length);

  uint32_t mDevice = 0;
  bool mTried = false;
  bool mSubsystem = false;
};

}  // namespace sys

#endif
