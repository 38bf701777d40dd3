#ifndef QUILLON_SYS_RECORDINGAUDIODEVICE_H
#define QUILLON_SYS_RECORDINGAUDIODEVICE_H

#include <string>
#include <vector>

#include "sys/audiodevice.h"

namespace sys {

// The headless sound output: mixes only when a test asks and writes down what its
// channels are told, one line per command: "<channel> <command>[ <value>]".
class TRecordingAudioDevice : public TMixingDevice
{
public:
  TRecordingAudioDevice() : TMixingDevice(44100) {}

  bool Start() override;
  int StartCount() const { return mStarts; }

  std::vector<std::string> Log();
  // The lines of one channel, without the channel number.
  std::vector<std::string> Log(int channel);
  void ClearLog();
  // The number the next opened channel gets.
  int NextChannel();

  // Plays every queued, unpaused buffer out at once, as the sound card would in time.
  void PlayOut();

protected:
  void Note(int channel, const char* command, long long value) override;

private:
  std::vector<std::string> mLog;
  int mStarts = 0;
};

}  // namespace sys

#endif
