/*
 * Keeps the commands given to channels as text lines and mixes a single frame on request instead
 * of running a callback. The log, the voices and the next channel number are accessed here under
 * mLock.
 */
#include "sys/recordingaudiodevice.h"

#include <cstdio>
#include <cstring>

namespace sys {

bool TRecordingAudioDevice::Start()
{
  ++mStarts;
  return true;
}

std::vector<std::string> TRecordingAudioDevice::Log()
{
  std::lock_guard<std::mutex> hold(mLock);
  return mLog;
}

std::vector<std::string> TRecordingAudioDevice::Log(int channel)
{
  // The blank ends the number, so the prefix "1 " does not match a line of channel 12.
  std::string prefix = std::to_string(channel) + " ";
  std::vector<std::string> lines;
  for (const std::string& line : Log())
    if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line.substr(prefix.size()));
  return lines;
}

void TRecordingAudioDevice::ClearLog()
{
  std::lock_guard<std::mutex> hold(mLock);
  mLog.clear();
}

int TRecordingAudioDevice::NextChannel()
{
  std::lock_guard<std::mutex> hold(mLock);
  return mNextId;
}

void TRecordingAudioDevice::PlayOut()
{
  {
    std::lock_guard<std::mutex> hold(mLock);
    // Positions carry 16 fractional bits: 100 frames end at 100 << 16 = 6553600. The one-frame Mix
    // below then finds these voices at their end.
    for (const auto& voice : mVoices)
      if (voice->mPlaying && !voice->mPaused) voice->mPosition = voice->mFrames << 16;
  }
  int16_t frame[2];
  Mix(frame, 1);
}

void TRecordingAudioDevice::Note(int channel, const char* command, long long value)
{
  std::string line = std::to_string(channel) + " " + command;
  if (strcmp(command, "volume") == 0 || strcmp(command, "queue") == 0 || strcmp(command, "open") == 0)
    line += " " + std::to_string(value);
  std::lock_guard<std::mutex> hold(mLock);
  mLog.push_back(line);
}

}  // namespace sys
