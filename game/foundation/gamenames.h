#ifndef GASTROVA_FOUNDATION_GAMENAMES_H
#define GASTROVA_FOUNDATION_GAMENAMES_H

// The game's names in the hiscore tables: the game handle, one score table per game mode
// and one medal per medal flag. Shared by the start-up, the settings and the player record.

const int kGameModeCount = 4;
const int kGameMedalCount = 9;

extern const char* const HBGAMEHANDLE;
// By game mode: 0 story, 1 to 3 endless easy, medium, hard.
extern const char* const HBGAMEMODENAMES[kGameModeCount];
// By medal flag of the player record.
extern const char* const HBGAMEMEDALNAMES[kGameMedalCount];

#endif
