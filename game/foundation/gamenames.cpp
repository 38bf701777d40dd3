/*
 * Holds the hiscore name strings; the arrays are indexed by position, so entries must keep their
 * order: mode 2 gives "gastrova_endless_medium".
 */
#include "foundation/gamenames.h"

const char* const HBGAMEHANDLE = "gastrova";

const char* const HBGAMEMODENAMES[kGameModeCount] = {
  "gastrova_story",
  "gastrova_endless_easy",
  "gastrova_endless_medium",
  "gastrova_endless_hard",
};

const char* const HBGAMEMEDALNAMES[kGameMedalCount] = {
  "gastrova_completed",
  "gastrova_expert",
  "gastrova_totalscore",
  "gastrova_vessa",
  "gastrova_quenby",
  "gastrova_italian",
  "gastrova_japanese",
  "gastrova_vessatv",
  "gastrova_superservice",
};
