// The hiscore service's reply parsers on any text a server could send.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/config.h"
#include "mac/hbhiscores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  // Built once, on the first input, and reused for the later ones, so a reply meets an object that
  // already holds the recorded score and has parsed earlier replies.
  static THbHiscores* hiscores = [] {
    TConfig::Set("encryptionkey", "FuzzKey12345");
    THbHiscores* h = new THbHiscores(false);
    h->SetProperty(THbHiscores::kUserName, "ann");
    h->SetProperty(THbHiscores::kGameMode, "story");
    h->RecordScore(500, false, nullptr, nullptr);
    return h;
  }();
  // The parsers get a pointer with no length, so the copy supplies the closing zero; a zero byte
  // inside the input ends the text early.
  std::string reply(reinterpret_cast<const char*>(data), size);
  hiscores->ParseReturnForErrors(reply.c_str());
  hiscores->ParseCategoryData(reply.c_str());
  char name[32];
  for (int i = 0; i < hiscores->GetCategoryCount() && i < 8; ++i)
    hiscores->GetCategoryName(i, name, sizeof name);
  hiscores->ParseScoreData(reply.c_str());
  int score = 0, rank = 0;
  bool anonymous = false;
  for (int i = 0; i < hiscores->GetScoreCount(false) && i < 8; ++i)
    hiscores->GetScore(false, i, &rank, name, sizeof name, &anonymous, &score, name, sizeof name);
  hiscores->GetUserGlobalScore(&score, &rank, name, sizeof name);
  return 0;
}
