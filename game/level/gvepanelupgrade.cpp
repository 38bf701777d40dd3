/*
 * Turns the player's upgrade counters into an offer of at most three buttons. Each row of a rule
 * table is tested against the record, up to three passing upgrades are drawn into static slots,
 * and each slot becomes a button made by running Lua text under the card child. The slots and the
 * redraw flag are static, so a kept offer passes from one panel to the next, where it is checked
 * again before use. The buttons are built before the panel appears; after that each animation tick
 * updates the description.
 */
#include "level/gvepanelupgrade.h"

#include <algorithm>

#include "core/app/platform.h"
#include "core/io/stringtable.h"
#include "core/ui/button.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "foundation/leveldata.h"
#include "foundation/metrics.h"
#include "foundation/shupgrades.h"
#include "foundation/userdata.h"
#include "level/gvlevel.h"
#include "mac/debug.h"

const char* const TGVEPanelUpgrade::kLaterButton = "upgradelater";
int TGVEPanelUpgrade::mUpgrades[kOfferSize] = {TSHUpgrades::kUpgNone, TSHUpgrades::kUpgNone, TSHUpgrades::kUpgNone};
bool TGVEPanelUpgrade::mShuffleNeed = true;

namespace {

typedef TSHUpgrades U;

// The offer buttons stand in a row in the card, 110 pixels apart from x = 95.
const int kButtonStep = 110;
// Takes, in order, the button name, the offset from x = 95, the upgrade id and the icon path; slot
// 2 gives 220 + 95 = 315. The command applies the upgrade before it hides the panel.
const char* const kButtonFormat =
  "MakeDialog{  \n"
  "    Button{  \n"
  "          name='%s',x=%d + 95,y=kCenter - 60,type=kPush,"
  "          sound = 'audio/sfx/shop/click_upg_button.ogg',"
  "          rolloversound = 'audio/sfx/shop/activate_upg_button.ogg',"
  "          graphics={'ui/buttons/shop_frame.png','ui/buttons/shop_frame_p.png','ui/buttons/shop_frame_a.png'},"
  "          command= function() EndlessUpgrade(%d); HideEndlessUpgradePanel(true); end;\t\t\t"
  "Bitmap{  \n"
  "\t\t\t\tx=kCenter,y=kCenter,\t\t\t\timage='%s',\t\t\t\t};\n"
  "          }; \n"
  "} \n";

// The candidate rule of one upgrade: the counter and the values it is offered at.
struct sCandidate
{
  int id;
  int TLevelData::*counter;
  unsigned low;
  // Both bounds are inclusive: the chair row, 0 to 2, stops being offered at the third chair.
  unsigned high;
  // A second condition (the super flames need their side's speed-up).
  int TLevelData::*also;
  unsigned alsoValue;
};

// The chair row must stay first, because DrawOffer looks for the chair only at the head of the
// list. A power-up row starts at the counter value where its base row ends, so the two are not
// offered together.
const sCandidate kCandidates[] = {
  {U::kUpgChair, &TLevelData::endlesschairs, 0, 2, nullptr, 0},
  {U::kUpgJukeBox, &TLevelData::upgjukebox, 0, 0, nullptr, 0},
  {U::kUpgJukeBoxPowerUp, &TLevelData::upgjukebox, 1, 1, nullptr, 0},
  {U::kUpgChili, &TLevelData::upgchili, 0, 0, nullptr, 0},
  {U::kUpgChiliPowerUp, &TLevelData::upgchili, 1, 1, nullptr, 0},
  {U::kUpgVessaSpeedUp, &TLevelData::upgvessa, 0, 1, nullptr, 0},
  {U::kUpgQuenbySpeedUp, &TLevelData::upgquenby, 0, 1, nullptr, 0},
  {U::kUpgCoffee, &TLevelData::upgcoffee, 0, 0, nullptr, 0},
  {U::kUpgCoffeePowerUp, &TLevelData::upgcoffee, 1, 1, nullptr, 0},
  {U::kUpgMCTwoPlaces, &TLevelData::upgvegetplace, 0, 0, nullptr, 0},
  {U::kUpgSmoothieDouble, &TLevelData::upgsmoothie2, 0, 0, nullptr, 0},
  {U::kUpgMLDouble, &TLevelData::upggarnishst2, 0, 0, nullptr, 0},
  {U::kUpgMLSpeedUp, &TLevelData::upggarnishst2, 1, 1, nullptr, 0},
  {U::kUpgSuperFlameLeft, &TLevelData::upggarnishst2, 2, 2, &TLevelData::upgflamesleft, 0},
  {U::kUpgMRDouble, &TLevelData::upgmeatst2, 0, 0, nullptr, 0},
  {U::kUpgMRSpeedUp, &TLevelData::upgmeatst2, 1, 1, nullptr, 0},
  {U::kUpgSuperFlameRight, &TLevelData::upgmeatst2, 2, 2, &TLevelData::upgflamesright, 0},
};

// The text as the contents of a quoted Lua string: it can never end the quotes.
str LuaQuoted(const str& text)
{
  str out;
  for (unsigned i = 0; i < text.length(); ++i)
  {
    const char c = text[i];
    // The backslash is escaped too, or one at the end of the text would swallow the closing quote.
    // Line breaks become \n and \r because a quoted Lua string cannot hold a raw one.
    if (c == '\\' || c == '\'' || c == '"')
    {
      out += '\\';
      out += c;
    }
    else if (c == '\n')
    {
      out += "\\n";
    }
    else if (c == '\r')
    {
      out += "\\r";
    }
    else
    {
      out += c;
    }
  }
  return out;
}

int CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  return user ? int(user->mWorld) : 1;
}

str Text(const str& key)
{
  TPlatform* platform = TPlatform::GetInstance();
  // Without a string table the key itself is shown.
  if (!platform || !platform->GetStringTable()) return key;
  return platform->GetStringTable()->GetString(key, str(), str(), str(), str(), str());
}

}  // namespace

TWindow* TGVEPanelUpgradeDynamicCreate()
{
  return new TGVEPanelUpgrade;
}

TGVEPanelUpgrade::TGVEPanelUpgrade()
  : TGVPanel({kLaterButton}, kNoWink, true), mButtonCount(0), mDescription(nullptr), mDescribed(false), mOwnBinder(this)
{
  mOwnBinder("HideEndlessUpgradePanel", &TGVEPanelUpgrade::Hide);
  for (int i = 0; i < kOfferSize; ++i)
  {
    mOffer[i] = nullptr;
    mOfferIds[i] = U::kUpgNone;
  }
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
}

TGVEPanelUpgrade::~TGVEPanelUpgrade()
{
  mOwnBinder.UnbindAll();
}

std::vector<int> TGVEPanelUpgrade::Candidates(const TLevelData& record, const TGVLevel* level)
{
  std::vector<int> out;
  for (const sCandidate& c : kCandidates)
  {
    // The cast turns a negative counter into a huge value, so -1 fails the upper bound of every
    // row.
    const unsigned v = unsigned(record.*c.counter);
    if (v < c.low || v > c.high) continue;
    if (c.also && unsigned(record.*c.also) != c.alsoValue) continue;
    // An upgrade never works on a station the scene does not hold.
    if (level && !level->EndlessUpgradeFits(c.id)) continue;
    out.push_back(c.id);
  }
  return out;
}

// Draws without repeats: the last live entry fills the gap of the drawn one and n shrinks. With
// five entries and k = 1, list[4] moves to list[1] and the next draw sees four. The list is taken
// by value, so the caller's order survives.
void TGVEPanelUpgrade::DrawOffer(std::vector<int> list, int chairs, TRandom& random)
{
  int n = int(list.size());
  for (int& slot : mUpgrades) slot = U::kUpgNone;
  if (n <= kOfferSize)
  {
    for (int i = 0; i < n; ++i) mUpgrades[i] = list[i];
    return;
  }
  for (int i = 0; i < kOfferSize; ++i)
  {
    // The min keeps the index inside the list even if the random factor reaches 1: with n = 5, an
    // index of 5 becomes 4.
    int k = std::min(n - 1, int(double(n) * random.RandDouble()));
    // While chairs remain the chair, first in the list, is always the first offer.
    if (i == 0 && unsigned(chairs) <= 2u && list[0] == U::kUpgChair) k = 0;
    mUpgrades[i] = list[k];
    list[k] = list[n - 1];
    --n;
  }
}

// World 5 has its own keys for some upgrades, while others carry the world number, as in
// "ml_double_3" for world 3.
str TGVEPanelUpgrade::DescriptionKey(int id, int world)
{
  const bool studio = world == 5;
  switch (id)
  {
  case U::kUpgVessaSpeedUp: return "vessa_speed_up";
  case U::kUpgQuenbySpeedUp: return studio ? "pello_speed_up" : "quenby_speed_up";
  case U::kUpgCoffeePowerUp: return "coffee_power_up";
  case U::kUpgSmoothieDouble: return "smoothie_double";
  case U::kUpgMCTwoPlaces: return studio ? "mc_two_places5" : "mc_two_places";
  case U::kUpgMLDouble: return str::getFormatted("ml_double_%d", world);
  case U::kUpgMLSpeedUp: return str::getFormatted("ml_speed_up_%d", world);
  case U::kUpgMRDouble: return str::getFormatted("mr_double_%d", world);
  case U::kUpgMRSpeedUp: return str::getFormatted("mr_speed_up_%d", world);
  case U::kUpgJukeBox: return "jukebox";
  case U::kUpgChili: return "chili";
  case U::kUpgCoffee: return "coffee";
  case U::kUpgSuperFlameLeft: return str::getFormatted("ml_super_flame_%d", world);
  case U::kUpgSuperFlameRight: return str::getFormatted("mr_super_flame_%d", world);
  case U::kUpgChair: return "chair";
  case U::kUpgChiliPowerUp: return "chili_power_up";
  case U::kUpgJukeBoxPowerUp: return "jukebox_power_up";
  default: return str();
  }
}

void TGVEPanelUpgrade::PostChildrenInit(TWindowStyle&)
{
  BuildOffer();
  Show();
}

void TGVEPanelUpgrade::BuildOffer()
{
  mDescription = dynamic_cast<TText*>(GetChildWindow("text_desc", -1));
  TUserData* user = TUserData::GetInstance();
  // Stands in for the record when there is no user; it has to live as long as the reference below.
  TLevelData none;
  const TLevelData& record = user ? user->GetPlayData() : none;
  const std::vector<int> list = Candidates(record, TGVLevel::GetCurrent());

  // A kept offer is used only while every upgrade in it still fits the game.
  if (!mShuffleNeed)
  {
    for (int id : mUpgrades)
    {
      // Empty slots are skipped, so an offer with fewer than three upgrades does not count as
      // outdated.
      if (id != U::kUpgNone && std::find(list.begin(), list.end(), id) == list.end())
      {
        WriteDbg("Endless offer: upgrade %d no longer fits the game; a new offer is drawn", id);
        mShuffleNeed = true;
        break;
      }
    }
  }
  if (mShuffleNeed)
  {
    DrawOffer(list, record.endlesschairs, mRandom);
    mShuffleNeed = false;
  }

  TWindowManager* manager = TWindowManager::GetInstance();
  TWindow* card = GetChildWindow(kPanelChild, -1);
  const int world = CurrentWorld();
  mButtonCount = 0;
  for (int j = 0; j < kOfferSize; ++j)
  {
    const int id = mUpgrades[j];
    mOffer[j] = nullptr;
    mOfferIds[j] = U::kUpgNone;
    if (!U::IsValid(id)) continue;
    const str name = str::getFormatted("upg_button_%d", j);
    const str icon = U::TextureName(&U::msIconTextures, id, world) + ".png";
    const str text = str::getFormatted(kButtonFormat, LuaQuoted(name).c_str(), kButtonStep * j, id,
                                       LuaQuoted(icon).c_str());
    if (manager && card) manager->DoLuaString(card, text);
    // The new button is found by its name. The id is stored only once the button exists, so
    // mOfferIds and mButtonCount cover just the buttons really made.
    mOffer[j] = GetChildWindow(name, -1);
    if (!mOffer[j])
    {
      WriteDbg("Endless offer: the button of upgrade %d was not made", id);
      continue;
    }
    mOfferIds[j] = id;
    ++mButtonCount;
  }
}

void TGVEPanelUpgrade::Show()
{
  TGVPanel::Show();
  TMetrics::SwitchToEndlessUpgradeScreen();
}

void TGVEPanelUpgrade::Hide(bool reshuffle)
{
  // The flag is static and is read by the next panel's BuildOffer: true draws again, false keeps
  // mUpgrades if its upgrades are still candidates.
  mShuffleNeed = reshuffle;
  TGVPanel::Hide();
}

void TGVEPanelUpgrade::Leave()
{
  RunLua({"SetPauseMenuCanShow(true)", "SetConfirmExitCanShow(true)", "SetGamePause(false)", "CloseWindow()"});
  TMetrics::SwitchToEndless();
}

bool TGVEPanelUpgrade::OnTaskAnimate()
{
  TGVPanel::OnTaskAnimate();
  Describe();
  return true;
}

// Uses the first button under the pointer; with none, the text is empty and the old description is
// cleared.
void TGVEPanelUpgrade::Describe()
{
  if (!mDescription) return;
  str text;
  for (int j = 0; j < kOfferSize; ++j)
  {
    TButton* button = dynamic_cast<TButton*>(mOffer[j]);
    if (!button || button->GetState() != TButton::kMouseOver) continue;
    const str key = DescriptionKey(mOfferIds[j], CurrentWorld());
    if (key.length()) text = Text(key);
    break;
  }
  // mDescribed forces the first SetText: an empty text would otherwise equal the initial
  // mShownText and leave whatever the script had put there.
  if (mDescribed && text == mShownText) return;
  mDescribed = true;
  mShownText = text;
  mDescription->SetText(text);
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->InvalidateScreen();
}
