// The hiscore file loader on whole file images. A first byte 'S' asks for the rest to be
// sealed first (enciphered, with its check), so the document reader behind the check is
// reached too; anything else is loaded as it stands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/base/encrypt.h"
#include "mac/hbhiscores.h"

namespace {

const char kKey[] = "FuzzKey12345";

std::vector<char> Encipher(TEncrypt& cipher, const void* data, unsigned n)
{
  int need = cipher.EncryptBinary(data, n, nullptr, 0, false);
  std::vector<char> out(need > 0 ? need : 0);
  if (need > 0) cipher.EncryptBinary(data, n, out.data(), need, false);
  return out;
}

std::vector<char> Seal(const uint8_t* data, size_t size)
{
  static TEncrypt cipher(kKey);
  std::vector<char> plain(data, data + size);
  plain.push_back(0);
  std::vector<char> out = Encipher(cipher, plain.data(), unsigned(plain.size()));
  char check[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < out.size(); ++i) check[i % 4] ^= out[i];
  std::vector<char> sealed = Encipher(cipher, check, 4);
  out.insert(out.end(), sealed.begin(), sealed.end());
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static bool ready = [] {
    TConfig::Set("encryptionkey", kKey);
    return true;
  }();
  (void)ready;
  std::vector<char> image = size > 0 && data[0] == 'S' ? Seal(data + 1, size - 1)
                                                        : std::vector<char>(data, data + size);
  THbHiscores hiscores(false);
  hiscores.LoadFileImage(image.data(), image.size());
  const char* const kModes[] = {"story", "endless_easy", ""};
  for (const char* mode : kModes)
  {
    hiscores.SetProperty(THbHiscores::kGameMode, mode);
    hiscores.SetProperty(THbHiscores::kUserName, "ann");
    char name[16], gameData[16];
    int rank = 0, score = 0;
    bool anonymous = false;
    for (int i = 0; i < hiscores.GetScoreCount(true); ++i)
      hiscores.GetScore(true, i, &rank, name, sizeof name, &anonymous, &score, gameData, sizeof gameData);
    hiscores.GetUserEligibleScore(&score, &rank, gameData, sizeof gameData);
    hiscores.GetNumMedalsToSubmit();
  }
  // A loaded table need not be in order: entering a score must still hold.
  hiscores.SetProperty(THbHiscores::kGameMode, "story");
  hiscores.RecordScore(1000, true, "x", nullptr);
  return 0;
}
