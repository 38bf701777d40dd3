/*
 * Gives the window scripts a movie object whose calls go straight to a TFlashHostData that it
 * creates, owns and deletes.
 */
#include "mac/flashhost.h"

#include "mac/flashhostdata.h"

TFlashHost::TFlashHost(const char* file) : mFile(file ? file : ""), mData(new TFlashHostData(mFile.c_str())) {}

TFlashHost::~TFlashHost()
{
  delete mData;
  mData = nullptr;
}

bool TFlashHost::Start(bool loop, bool strings, bool third)
{
  return mData->Start(loop, strings, third);
}

bool TFlashHost::IsPlaying()
{
  return mData->IsPlaying();
}

void TFlashHost::Stop()
{
  mData->Stop();
}
