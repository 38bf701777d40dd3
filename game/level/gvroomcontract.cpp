/*
 * Owns the installed contract statically, so it is deleted at exit.
 */
#include "level/gvroomcontract.h"

std::unique_ptr<TGVRoomContract> TGVRoomContract::msInstance;

void TGVRoomContract::Install(std::unique_ptr<TGVRoomContract> contract)
{
  msInstance = std::move(contract);
}
