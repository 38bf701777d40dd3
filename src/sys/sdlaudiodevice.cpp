#include "sys/sdlaudiodevice.h"

#include <SDL.h>

#include <string>

#include "sys/syslog.h"

namespace sys {

TSdlAudioDevice::~TSdlAudioDevice()
{
  // Closing waits for a running callback, so nothing mixes once this returns.
  if (mDevice) SDL_CloseAudioDevice(mDevice);
  if (mSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool TSdlAudioDevice::Start()
{
  if (mDevice) return true;
  if (mTried) return false;
  mTried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
  {
    WriteErrorLine((std::string("Sound output unavailable: ") + SDL_GetError()).c_str());
    return false;
  }
  mSubsystem = true;
  SDL_AudioSpec want;
  SDL_zero(want);
  want.freq = mOutRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &TSdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have;
  // SDL converts to whatever the card takes, so the mixer always sees one format.
  mDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!mDevice)
  {
    WriteErrorLine((std::string("Sound output unavailable: ") + SDL_GetError()).c_str());
    return false;
  }
  SDL_PauseAudioDevice(mDevice, 0);
  return true;
}

void TSdlAudioDevice::Callback(void* self, uint8_t* stream, int length)
{
  if (length <= 0) return;
  static_cast<TSdlAudioDevice*>(self)->Mix(reinterpret_cast<int16_t*>(stream), size_t(length) / 4);
}

}  // namespace sys
