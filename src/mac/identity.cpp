/*
 * Derives a machine identity from a network interface address and checks developer codes against
 * it. The address becomes a 64-bit fingerprint, which hbComputerIdOf turns into text and
 * hbGenerateGUIDStr joins with time and rand(). A code is checked by computing the expected one
 * from key and id, and a static object registers that check during start-up.
 */
#include "mac/identity.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/encrypt.h"
#include "sys/netinterface.h"

namespace {

std::string& NetInterfaceFolder()
{
  static std::string folder = sys::kNetInterfaceFolder;
  return folder;
}

// The check is in place before the command line can set a cheat code.
struct TCheatCheckInstaller
{
  TCheatCheckInstaller() { TConfig::SetCheatCodeCheck(hbIsCheatCodeValid); }
} gCheatCheckInstaller;

// No interface qualified: the status the address read reports.
const unsigned kNoInterface = 5;

}  // namespace

void hbSetNetInterfaceFolder(const str& folder)
{
  NetInterfaceFolder() = folder.length() ? std::string(folder.c_str(), folder.length())
                                         : std::string(sys::kNetInterfaceFolder);
}

bool GetHardwareFingerprint(long long& fingerprint)
{
  unsigned char address[6];
  if (!sys::PrimaryHardwareAddress(address, NetInterfaceFolder()))
  {
    printf("GetMACAddress returned 0x%08x\n", kNoInterface);
    return false;
  }
  uint64_t value = 0;
  // The first address byte lands lowest: 00 1A 2B 3C 4D 5E gives 0x5E4D3C2B1A00, and the top 16
  // bits stay zero.
  for (int i = 0; i < 6; ++i) value |= uint64_t(address[i]) << (8 * i);
  fingerprint = static_cast<long long>(value);
  return true;
}

str hbComputerIdOf(uint64_t fingerprint)
{
  unsigned char f[8];
  for (int i = 0; i < 8; ++i) f[i] = static_cast<unsigned char>(fingerprint >> (8 * i));
  char id[17];
  for (int i = 0; i < 8; ++i)
  {
    // Mixing each pair spreads one changed bit of the address over two characters.
    uint32_t pair = (uint32_t(f[i]) << 8) | f[(i + 1) & 7];
    // For fingerprint 0 and i = 0, 0x3A7 * 40503 leaves 56033 in the low 16 bits; 56033 >> 11 is
    // 27, giving '[', and 737 % 15 is 2, giving 'D'.
    uint32_t mixed = ((pair + 0x3A7u * uint32_t(i + 1)) * 40503u) & 0xFFFFu;
    id[2 * i] = static_cast<char>(0x40 + (mixed >> 11));
    id[2 * i + 1] = static_cast<char>('B' + (mixed & 0x7FF) % 15);
  }
  id[16] = 0;
  return str(id);
}

str hbGenerateGUIDStr()
{
  long long fingerprint = 0;
  // A failed read leaves the 0 in place, so the first 16 digits are zeros and only time and rand()
  // tell rows apart.
  GetHardwareFingerprint(fingerprint);
  uint64_t f = static_cast<uint64_t>(fingerprint);
  return str::getFormatted("%08x%08x%08x%08x", unsigned(f & 0xFFFFFFFFu), unsigned(f >> 32),
                           unsigned(time(nullptr)), unsigned(rand()));
}

str hbCheatCodeFor(const str& encryptionKey, const str& computerId)
{
  if (computerId.length() == 0) return str();
  TEncrypt cipher(encryptionKey);
  // With no buffer given, the result serves as the buffer size for the second call.
  int need = cipher.EncryptBinary(computerId.c_str(), computerId.length(), nullptr, 0, false);
  if (need < 8) return str();
  std::vector<unsigned char> sealed(need);
  if (cipher.EncryptBinary(computerId.c_str(), computerId.length(), sealed.data(), need, false) != 0)
    return str();
  // Folding every block together keeps every character of the id in the code.
  unsigned char folded[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < need; ++i) folded[i % 8] ^= sealed[i];
  str code;
  for (unsigned char b : folded) code += str::getFormatted("%02x", b);
  return code;
}

bool hbIsCheatCodeValid(const str& cheatCode, const str& encryptionKey, const str& computerId)
{
  str expected = hbCheatCodeFor(encryptionKey, computerId);
  // An empty expected code means none could be computed, so even an empty entry is refused.
  if (expected.length() == 0 || cheatCode.length() != expected.length()) return false;
  str given = cheatCode;
  given.downcase();
  return given == expected;
}
