#ifndef QUILLON_MAC_IDENTITY_H
#define QUILLON_MAC_IDENTITY_H

#include <cstdint>

#include "core/base/str.h"

// The machine identity: an 8-byte fingerprint (the primary network interface's
// hardware address in network order, then two zero bytes), read as a little-endian
// 64-bit number. Read again on every call.

// True and the fingerprint written when the address was read; false and fingerprint
// untouched otherwise. Diagnostics go to standard output.
bool GetHardwareFingerprint(long long& fingerprint);

// The 16-character computer id of a fingerprint: eight neighbouring byte pairs, each
// giving a character from 0x40 to 0x5F and a capital from B to P.
str hbComputerIdOf(uint64_t fingerprint);

// A new row id: 32 lower-case hex digits of the fingerprint's low and high words, the
// time in seconds and the next rand() value.
str hbGenerateGUIDStr();

// The developer code that opens cheat mode on the machine of that computer id: 16
// lower-case hex digits of the id enciphered with the game's key. Empty for an empty id.
str hbCheatCodeFor(const str& encryptionKey, const str& computerId);
// The configuration's check of a developer code (case is ignored).
bool hbIsCheatCodeValid(const str& cheatCode, const str& encryptionKey, const str& computerId);

// The folder listing the network interfaces (tests point it at a fixture tree); an
// empty text restores the system's own.
void hbSetNetInterfaceFolder(const str& folder);

#endif
