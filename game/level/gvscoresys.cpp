/*
 * Turns the events of play into points, flying texts, statistics and crowd reactions. Init loads
 * the amounts of the current restaurant; each Add method then works out its sum, changes the level
 * score through AddScore and shows it through Fly. Delivering, paying and clearing each keep a
 * multiplier that grows while the same action repeats and falls back to 1 when one of the other
 * two happens. The score itself lives in the player data, not here.
 */
#include "level/gvscoresys.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "core/app/platform.h"
#include "core/io/stringtable.h"
#include "core/io/xmlnode.h"
#include "foundation/resourcemanager.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "level/gvroomcontract.h"
#include "mac/debug.h"

TGVScoreSys* TGVScoreSys::msInstance = nullptr;

const char* const TGVScoreSys::kCurveLeft = "config/curves/fx_message_left.xml";
const char* const TGVScoreSys::kCurveCenter = "config/curves/fx_message_center.xml";
const char* const TGVScoreSys::kCurveRight = "config/curves/fx_message_right.xml";

namespace {

// Attribute names in scores.xml. Init stores each value at its name's index, so the order must
// match the value constants used to read mValues.
const char* const kValueNames[TGVScoreSys::kValueCount] = {
  "donut",   "yoghurt",    "coffee", "smoothie", "dish",     "dessert",  "deliver",      "clear",    "penalty",
  "color",   "extra_tips", "star",   "tips_min", "tips_max", "max_mood", "good_cooking", "food_loss",
};

// The restaurant in play, 1 to 5.
int CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

// Without a platform or string table the label itself is shown and the arguments are dropped.
str Text(const char* label, const str& a = str(), const str& b = str(), const str& c = str())
{
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform || !platform->GetStringTable()) return str(label);
  return platform->GetStringTable()->GetString(label, a, b, c, str(), str());
}

str Number(int value)
{
  return str::getFormatted("%d", value);
}

const TVec2 kPayOffset(60, -20);
const TVec2 kClearOffset(60, -30);
const TVec2 kTrashOffset(0, -120);

}  // namespace

TGVScoreSys* TGVScoreSys::Create()
{
  // The destructor clears msInstance, so the old object is gone before the new one is made. The
  // new one pays 0 for everything until Init has read the amounts.
  delete msInstance;
  msInstance = new TGVScoreSys;
  return msInstance;
}

void TGVScoreSys::Delete()
{
  delete msInstance;
  msInstance = nullptr;
}

TGVScoreSys::TGVScoreSys() : mValues(), mDeliverCombo(1), mPayCombo(1), mClearCombo(1) {}

TGVScoreSys::~TGVScoreSys()
{
  // Covers an object deleted directly, so GetInstance users are not left with a dangling pointer.
  if (msInstance == this) msInstance = nullptr;
}

void TGVScoreSys::Init()
{
  // Multipliers and amounts are reset before the file is looked up, so a failed load leaves
  // nothing from the previous restaurant.
  mDeliverCombo = mPayCombo = mClearCombo = 1;
  std::fill(mValues, mValues + kValueCount, 0);
  const str path = str::getFormatted("config/%d/scores.xml", CurrentWorld());
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = resources ? resources->GetXml(path) : nullptr;
  TXmlNode* scores = root ? root->GetChild("scores") : nullptr;
  if (!scores)
  {
    WriteDbg("%s has no element scores; every amount is 0", path.c_str());
    return;
  }
  for (int i = 0; i < kValueCount; ++i) mValues[i] = atoi(scores->GetAttribute(kValueNames[i]).c_str());
}

int TGVScoreSys::GetCost(int index) const
{
  return index >= 0 && index < kValueCount ? mValues[index] : 0;
}

void TGVScoreSys::AddScore(int points)
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  // A reference into the player data, so the assignment below changes the stored score.
  int& score = user->GetPlayData().levelscore;
  // In 64 bits, so a large penalty or bonus cannot wrap the score.
  long long next = (long long)score + points;
  // The score stays between 0 and the largest int: 20 points with a penalty of -50 give 0, not
  // -30.
  score = int(std::max(0LL, std::min(next, (long long)INT32_MAX)));
}

int TGVScoreSys::Tip(int mood) const
{
  // Integer steps round down to a multiple of 5. With tips from 5 to 40 a mood point is worth 35 /
  // 10 = 3, so mood 7 gives 21, rounded to 20; mood 1 gives 0 and is raised to the minimum of 5.
  int tip = mood * ((mValues[kTipsMax] - mValues[kTipsMin]) / 10) / 5 * 5;
  return std::max(tip, mValues[kTipsMin]);
}

str TGVScoreSys::ColorCode(int colour)
{
  static const char* const kCodes[] = {"FF0000", "00FF00", "0000FF", "FFFF00", "FF00FF", "00FFDD"};
  // Colours count from 1, so 4 gives "FFFF00"; a number outside 1 to 6 gives an empty string.
  if (colour < 1 || colour > 6) return str();
  return str(kCodes[colour - 1]);
}

void TGVScoreSys::Fly(const str& text, const TVec2& position, const char* curve)
{
  // Without a contract just the text is lost; the points are added separately.
  if (TGVRoomContract* contract = TGVRoomContract::GetInstance())
    contract->CreateFlyText(kFlyLayer, text, position, str(curve), TVec2(200, 200));
}

void TGVScoreSys::Crowd(int count)
{
  if (CurrentWorld() != 5) return;
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  if (!contract) return;
  contract->CrowdComboApplause(count);
  // One hat for every two steps of the combo, rounded down: a combo of 5 adds 2.
  contract->CrowdAddHat(count / 2);
  contract->CrowdComboSound(count);
}

void TGVScoreSys::AddDeliver(const TVec2& position, bool goodCooking, bool dessert)
{
  // The multiplier for this delivery, read before it grows. With 20 points a delivery, the third
  // in a row pays 60.
  const int d = mDeliverCombo;
  const int deliver = mValues[kDeliver];
  const str text = d < 2 ? Text("deliver_combo", Number(deliver)) : Text("deliver_combo_m", Number(d), Number(d * deliver));
  // The main text moves to the left path when a bonus text is to take the right one.
  Fly(text, position + kPayOffset, goodCooking || dessert ? kCurveLeft : kCurveCenter);
  AddScore(deliver * d);
  if (goodCooking)
  {
    Fly(Text("deliver_good_cooking", Number(mValues[kGoodCooking])), position + kPayOffset, kCurveRight);
    AddScore(mValues[kGoodCooking]);
  }
  if (dessert)
  {
    Fly(Text("pay_dessert", Number(mValues[kDessert])), position + kPayOffset, kCurveRight);
    AddScore(mValues[kDessert]);
  }
  if (d > 1)
  {
    // The first real combo is 2, so statistics slots start there: 2 goes to slot 0, 3 to slot 1.
    TStatistics::GetInstance()->ComboDeliver(d - 2);
    Crowd(d);
  }
  // The multiplier grows up to kMaxCombo and then stays there; a delivery breaks the pay and clear
  // chains.
  mDeliverCombo = std::min(d + 1, kMaxCombo);
  mPayCombo = mClearCombo = 1;
}

void TGVScoreSys::AddMoney(const TVec2& position, int price, int mood)
{
  const int p = mPayCombo;
  const str text = p < 2 ? Text("pay_money", Number(price)) : Text("pay_money_m", Number(p), Number(price * p));
  Fly(text, position + kPayOffset, kCurveLeft);
  AddScore(price * p);
  // Full mood pays the fixed bonus instead of a tip. Neither is multiplied by the combo, just the
  // price is.
  if (mood == 10)
  {
    Fly(Text("pay_max_mood", Number(mValues[kMaxMood])), position + kPayOffset, kCurveRight);
    AddScore(mValues[kMaxMood]);
  }
  else
  {
    const int tip = Tip(mood);
    if (tip > 0)
    {
      Fly(Text("pay_tips", Number(tip)), position + kPayOffset, kCurveRight);
      AddScore(tip);
    }
  }
  if (p > 1)
  {
    TStatistics::GetInstance()->ComboPay(p - 2);
    Crowd(p);
  }
  mPayCombo = std::min(p + 1, kMaxCombo);
  mDeliverCombo = mClearCombo = 1;
}

void TGVScoreSys::AddClear(const TVec2& position)
{
  const int c = mClearCombo;
  const int clear = mValues[kClear];
  const str text = c < 2 ? Text("clear_combo", Number(clear)) : Text("clear_combo_m", Number(c), Number(c * clear));
  AddScore(clear * c);
  Fly(text, position + kClearOffset, kCurveCenter);
  if (c > 1)
  {
    TStatistics::GetInstance()->ComboClear(c - 2);
    Crowd(c);
  }
  mClearCombo = std::min(c + 1, kMaxCombo);
  mDeliverCombo = mPayCombo = 1;
}

// The caller passes the length of the colour run, so no multiplier is kept here and the three
// chains go on. With 10 points a colour, a run of 3 pays 30 and is recorded under index 2.
void TGVScoreSys::AddColor(int colour, int count, const TVec2& position)
{
  const int color = mValues[kColor];
  const str text = count < 2 ? Text("color_combo", ColorCode(colour), Number(color))
                             : Text("color_combo_m", ColorCode(colour), Number(count), Number(count * color));
  AddScore(count * color);
  if (count > 1) Crowd(count);
  Fly(text, position + kClearOffset, kCurveCenter);
  TStatistics::GetInstance()->ComboColor(colour, count - 1);
}

void TGVScoreSys::AddPenalty(const TVec2& position)
{
  const int penalty = mValues[kPenalty];
  // The amount is added as read, so it takes points away when the file gives it as negative; the
  // text shows it without its sign. The chains are not broken.
  AddScore(penalty);
  Fly(Text("customer_left", Number(std::abs(penalty))), position + kClearOffset, kCurveCenter);
}

void TGVScoreSys::AddTrashPenalty(const TVec2& position, int count)
{
  if (count == 0) return;
  // With a food loss of -5, two items cost 10 points: -10 is added and the text shows 10.
  const int loss = count * mValues[kFoodLoss];
  AddScore(loss);
  Fly(Text(count == 2 ? "trash_penalty_m" : "trash_penalty", Number(std::abs(loss))), position + kTrashOffset,
      kCurveCenter);
}
