#include "mac/debug.h"

#include "mac/identity.h"

str hbGetComputerId()
{
  // A machine without a readable address gets the id of the all-zero fingerprint.
  long long fingerprint = 0;
  GetHardwareFingerprint(fingerprint);
  return hbComputerIdOf(static_cast<uint64_t>(fingerprint));
}

unsigned long hbGetTotalAllocated()
{
  return 0;
}

unsigned long hbGetMaxAllocated()
{
  return 0;
}
