#include "mac/flashhost.h"

#include "mac/debug.h"

TFlashHost::TFlashHost(const char* file) : mFile(file ? file : ""), mThird(false) {}

TFlashHost::~TFlashHost()
{
  Stop();
}

bool TFlashHost::Start(bool, bool, bool third)
{
  mThird = third;
  WriteDbg("No movie player: %s is not shown", mFile.c_str());
  return false;
}

bool TFlashHost::IsPlaying()
{
  return false;
}

// Nothing to stop: Start never suspends drawing, so there is nothing to resume.
void TFlashHost::Stop() {}
