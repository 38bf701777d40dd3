/*
 * Collects counters while a level runs and hands them to the game state as two blocks of values.
 * The Combo methods and CustomerLeft only raise numbers in the one instance; DumpData sends them
 * in a fixed order and then zeroes everything, so the level number must be set again after it.
 */
#include "foundation/statistics.h"

#include "core/app/gamestate.h"
#include "mac/debug.h"

TStatistics* TStatistics::mInstance = nullptr;

namespace {

void Send(const char* key, const str& value)
{
  // Without a game state the value is dropped silently, so DumpData needs no check of its own.
  if (TGameState* state = TGameState::GetInstance()) state->SetState(key, value);
}

void SendValue(int value)
{
  Send("add-value", str::getFormatted("%d", value));
}

}  // namespace

TStatistics* TStatistics::GetInstance()
{
  if (!mInstance) mInstance = new TStatistics;
  return mInstance;
}

void TStatistics::Delete()
{
  delete mInstance;
  mInstance = nullptr;
}

TStatistics::TStatistics()
{
  ClearData();
}

TStatistics::~TStatistics() {}

void TStatistics::ClearData()
{
  for (int i = 0; i < kComboSizes; ++i)
  {
    mDeliveryCombos[i] = 0;
    mPaymentCombos[i] = 0;
    mClearingCombos[i] = 0;
  }
  for (auto& colour : mColourCombos)
  {
    for (int& count : colour) count = 0;
  }
  mLevelNumber = 0;
  mCustomersLeft = 0;
  mMood0FromQueue = 0;
  mMood0FromTable = 0;
  for (int& band : mMoodBands) band = 0;
}

void TStatistics::SetLevelNumber(int level)
{
  mLevelNumber = level;
}

void TStatistics::Count(int* counts, int index, const char* what)
{
  // Longer combos than the block has fields for must not write past the counters.
  if (index < 0 || index >= kComboSizes)
  {
    // The index is the size less two, so index 5 is logged as size 7.
    WriteDbg("Statistics: %s combo of size %d is not counted", what, index + 2);
    return;
  }
  ++counts[index];
}

void TStatistics::ComboDeliver(int index)
{
  Count(mDeliveryCombos, index, "delivery");
}

void TStatistics::ComboPay(int index)
{
  Count(mPaymentCombos, index, "payment");
}

void TStatistics::ComboClear(int index)
{
  Count(mClearingCombos, index, "table-clearing");
}

void TStatistics::ComboColor(int colour, int index)
{
  // Colours start at 1 and rows at 0: colour 3 with index 2 raises mColourCombos[2][2].
  if (colour >= 1 && colour <= kColours && index >= 0 && index < kColourCounts)
    ++mColourCombos[colour - 1][index];
}

int TStatistics::GetColourCombos(int colour, int index) const
{
  if (colour < 1 || colour > kColours || index < 0 || index >= kColourCounts) return 0;
  return mColourCombos[colour - 1][index];
}

// Raises the total and exactly one other counter, so the two mood 0 counters and the five bands
// add up to mCustomersLeft. Mood 6, for instance, goes to mMoodBands[2].
void TStatistics::CustomerLeft(bool fromQueue, int mood)
{
  ++mCustomersLeft;
  if (mood == 0)
    ++(fromQueue ? mMood0FromQueue : mMood0FromTable);
  else if (mood == 9 || mood == 10)
    ++mMoodBands[4];
  else if (mood == 7 || mood == 8)
    ++mMoodBands[3];
  else if (mood == 5 || mood == 6)
    ++mMoodBands[2];
  else if (mood == 3 || mood == 4)
    ++mMoodBands[1];
  else
    ++mMoodBands[0];
}

void TStatistics::DumpData()
{
  // The values share one key and carry no names, so their order is their meaning: nine here,
  // sixteen in the combo block.
  Send("begin-status", "LevelCustomersStory");
  SendValue(mLevelNumber);
  SendValue(mCustomersLeft);
  SendValue(mMood0FromQueue);
  SendValue(mMood0FromTable);
  for (int band : mMoodBands) SendValue(band);
  Send("end-status", "LevelCustomersStory");

  Send("begin-status", "LevelCombosStory");
  SendValue(mLevelNumber);
  for (int count : mDeliveryCombos) SendValue(count);
  for (int count : mPaymentCombos) SendValue(count);
  for (int count : mClearingCombos) SendValue(count);
  Send("end-status", "LevelCombosStory");

  ClearData();
}
