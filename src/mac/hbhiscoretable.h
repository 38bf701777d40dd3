#ifndef QUILLON_MAC_HBHISCORETABLE_H
#define QUILLON_MAC_HBHISCORETABLE_H

#include <list>
#include <vector>

#include "core/base/str.h"

// One score row. Local rows are always anonymous; server rows say so themselves.
struct THbHiscoreRow
{
  int rank = 0;
  int score = 0;
  str name;
  str gameData;
  str serverData;  // raw XML a submission puts inside its score element
  str version;
  bool anonymous = true;
  bool submitted = false;
  str guid;
};

// Rows in descending score order; equal scores keep their insertion order.
struct THbHiscoreTable
{
  str name;
  std::vector<THbHiscoreRow> rows;
};

// An on-line account a player chose to remember.
struct THbHiscoreUserInfo
{
  str player;
  str name;
  str pass;
};

struct THbMedalRecord
{
  str medalName;
  str per;  // "type" means counted per game mode
  str mode;
  str gameData;
  bool submitted = false;
};

// One player's medals, in the order they were earned.
class THbMedalsTable
{
public:
  // The medal elements of every unsubmitted record, their values escaped.
  str GenerateServerString(bool withType) const;
  void MarkAsSubmitted();
  int CountUnsubmitted() const;

  std::list<THbMedalRecord> mRecords;
};

#endif
