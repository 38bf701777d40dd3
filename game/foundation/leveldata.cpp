/*
 * Runs the defaults, the reset and the assignment of a level record from one table, kFields. Each
 * row ties a pointer to an int member to its save key, default, accepted range and copy flag. The
 * constructor leaves all initialising to Clear, which writes every row's default, while assignment
 * walks the same rows and takes over those flagged as copied. A new member therefore needs a row,
 * or it stays uninitialised and is not assigned.
 */
#include "foundation/leveldata.h"

namespace {

// Together these two span every int, so a field that uses them as its range has no value refused.
const int kAny = INT_MIN;
const int kAnyMax = INT_MAX;

}  // namespace

// One line per field, in field order.
const TLevelData::TField TLevelData::kFields[TLevelData::kFieldCount] = {
  {&TLevelData::upgvessa, "upgvessa", 1, 0, 2, true},
  {&TLevelData::upgquenby, "upgquenby", 1, 0, 2, true},
  {&TLevelData::upgcoffee, "upgcoffee", 0, 0, 2, true},
  {&TLevelData::upgdonut, "upgdonut", 0, 0, 1, true},
  {&TLevelData::upgyoghurt1, "upgyoghurt1", 0, 0, 1, true},
  {&TLevelData::upgyoghurt2, "upgyoghurt2", 0, 0, 1, true},
  {&TLevelData::upgdessert, "upgdessert", 0, 0, 1, true},
  {&TLevelData::upgsmoothie1, "upgsmoothie1", 0, 0, 1, true},
  {&TLevelData::upgsmoothie2, "upgsmoothie2", 0, 0, 1, true},
  {&TLevelData::upggarnishst1, "upggarnishst1", 0, 0, 2, true},
  {&TLevelData::upggarnishst2, "upggarnishst2", 0, 0, 2, true},
  {&TLevelData::upgmeatst1, "upgmeatst1", 0, 0, 2, true},
  {&TLevelData::upgmeatst2, "upgmeatst2", 0, 0, 2, true},
  {&TLevelData::upgvegetplace, "upgvegetplace", 0, 0, 1, true},
  {&TLevelData::upgfruit1, "upgfruit1", 0, 0, 1, true},
  {&TLevelData::upgfruit2, "upgfruit2", 0, 0, 1, true},
  {&TLevelData::upgvegetprod1, "upgvegetprod1", 0, 0, 1, true},
  {&TLevelData::upgvegetprod2, "upgvegetprod2", 0, 0, 1, true},
  {&TLevelData::upggarnishprod1, "upggarnishprod1", 0, 0, 1, true},
  {&TLevelData::upggarnishprod2, "upggarnishprod2", 0, 0, 1, true},
  {&TLevelData::upggarnishprod3, "upggarnishprod3", 0, 0, 1, true},
  {&TLevelData::upgmeatprod1, "upgmeatprod1", 0, 0, 1, true},
  {&TLevelData::upgmeatprod2, "upgmeatprod2", 0, 0, 1, true},
  {&TLevelData::upgmeatprod3, "upgmeatprod3", 0, 0, 1, true},
  {&TLevelData::upgsouse1, "upgsouse1", 0, 0, 1, true},
  {&TLevelData::upgsouse2, "upgsouse2", 0, 0, 1, true},
  {&TLevelData::upgchili, "upgchili", 0, 0, 2, true},
  {&TLevelData::upgjukebox, "upgjukebox", 0, 0, 2, true},
  {&TLevelData::upginterior01, "upginterior01", 0, 0, 1, true},
  {&TLevelData::upginterior02, "upginterior02", 0, 0, 1, true},
  {&TLevelData::upginterior03, "upginterior03", 0, 0, 1, true},
  {&TLevelData::upgfloor, "upgfloor", 0, 0, 1, true},
  {&TLevelData::upgwall, "upgwall", 0, 0, 1, true},
  {&TLevelData::upgflamesleft, "upgflamesleft", 0, 0, 1, true},
  {&TLevelData::upgflamesright, "upgflamesright", 0, 0, 1, true},
  {&TLevelData::endlesschairs, nullptr, 0, 0, 3, true},
  {&TLevelData::counters, "counters", 1, 0, 2, true},
  {&TLevelData::levelscore, "levelscore", 0, kAny, kAnyMax, false},
  {&TLevelData::levelhighscore, "levelhighscore", 0, kAny, kAnyMax, false},
  {&TLevelData::customerscanlose, nullptr, 0, kAny, kAnyMax, true},
  {&TLevelData::expertcollected, "expertcollected", 0, kAny, kAnyMax, false},
  {&TLevelData::customerstotal, "customerstotal", 0, kAny, kAnyMax, false},
  {&TLevelData::customerslostontable, "customerslostontable", 0, kAny, kAnyMax, false},
  {&TLevelData::customerslostonqueue, "customerslostonqueue", 0, kAny, kAnyMax, false},
  {&TLevelData::customersserved, nullptr, 0, kAny, kAnyMax, false},
};

TLevelData::TLevelData()
{
  // Afterwards upgvessa, upgquenby and counters are 1 and the other fields are 0.
  Clear();
}

TLevelData::~TLevelData() {}

TLevelData& TLevelData::operator=(const TLevelData& other)
{
  for (const TField& f : kFields)
  {
    // A row without the flag keeps this record's own value: assigning a record with upgcoffee 2
    // and levelscore 500 to one with 0 and 200 gives 2 and 200. Values are taken as they are, with
    // no test against mMin and mMax.
    if (f.mCopied) this->*f.mField = other.*f.mField;
  }
  return *this;
}

void TLevelData::Clear()
{
  // kFieldCount must equal the number of rows. A larger count would leave zero-filled rows at the
  // end, whose member pointer is null and must not be written through.
  for (const TField& f : kFields) this->*f.mField = f.mDefault;
}
