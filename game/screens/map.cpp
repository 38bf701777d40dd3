/*
 * Shows the restaurant map and lets the player pick a level in story mode or a restaurant and
 * difficulty in endless mode. Init creates the sprites and reads the button positions, and
 * PostChildrenInit looks up the children, shows the texts of the current mode and builds the level
 * buttons by running Lua templates. From then on OnTaskAnimate compares the user data with the map
 * each frame: it opens worlds, rewrites the texts and moves the fire to the current level.
 * Restaurants and levels are numbered from 1, while the arrays of buttons, names and worlds start
 * at 0.
 */
#include "screens/map.h"

#include "core/app/platform.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/io/stringtable.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "foundation/configreader.h"
#include "foundation/metrics.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"

// The indices of the texts in kTextNames.
namespace {

// The order must match kTextNames. PostChildrenInit also relies on it as two ranges: up to
// kCafeNameStoryShadow for story mode, and from kEasyScore on for endless mode. A new text has to
// go into the range of its mode.
enum ETextIndex
{
  kBestScore = 0,
  kCustomersLost,
  kBestScoreShadow,
  kCustomersLostShadow,
  kCafeNameStory,
  kCafeNameStoryShadow,
  kEasyScore,
  kEasyScoreShadow,
  kNormalScore,
  kNormalScoreShadow,
  kHardScore,
  kHardScoreShadow,
  kCafeName,
  kCafeNameShadow,
};

const char* const kFireTexture = "map/pan_fire";
const char* const kBackgroundTexture = "map/background";
const int kFireLayer = 100;
const int kBackgroundLayer = 10;
const TVec2 kBackgroundCentre(400, 300);
const char* const kPlayWindow = "play";
const char* const kCloudWindow = "cloud";
const char* const kLockedGraphics = "MapLockedButtonGraphics";
const char* const kGoalGraphics = "MapGoalButtonGraphics";
const char* const kExpertGraphics = "MapExpertButtonGraphics";
const char* const kStoryNames[] = {"vessa_cafe_name", "quenby_cafe_name", "italian_cafe_name", "japan_cafe_name",
                                   "vessatv_cafe_name"};
// Differs from the story names only in the fourth entry. Both lists are indexed by restaurant
// number less 1.
const char* const kEndlessNames[] = {"vessa_cafe_name", "quenby_cafe_name", "italian_cafe_name",
                                     "japan_cafe_name_endless", "vessatv_cafe_name"};
// In the order of the second index of mEndlessBest.
const char* const kEndlessScoreLabels[] = {"best_easy_score_map", "best_normal_score_map", "best_hard_score_map"};
const int kWorlds = TUserData::kWorldCount;
const int kLevelsPerWorld = int(TUserData::kLevelsPerWorld);

// Without a string table the label itself is shown, so a text is never blank for that reason.
str String(const char* label)
{
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label, "", "", "", "", "") : str(label);
}

void RunLua(TWindow* window, const str& text)
{
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->DoLuaString(window, text);
}

// The one source of level button names: the buttons are created under it and later found by it, so
// level 12 is "level12" in both places.
str LevelName(unsigned level)
{
  return str::getFormatted("level%u", level);
}

// A restaurant whose level pack is missing or holds no first level cannot be played; the
// resource manager has said which file.
bool HasLevels(int restaurant)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* pack = resources ? resources->GetXml(str::getFormatted("config/levels/pack%d.xml", restaurant)) : nullptr;
  return TConfigReader::OptionalChild(TConfigReader::OptionalChild(pack, "levels"), "level1") != nullptr;
}

}  // namespace

const char* const TMap::kTextNames[kTextCount] = {
  "bestscore", "customerslost", "bestscore_shadow", "customerslost_shadow", "cafe_name_st",
  "cafe_name_st_shadow", "endless_easy_score", "endless_easy_score_shadow", "endless_normal_score",
  "endless_normal_score_shadow", "endless_hard_score", "endless_hard_score_shadow", "cafe_name",
  "cafe_name_shadow",
};
const char* const TMap::kRestaurantButtons[5] = {"cafe_vessa_button", "cafe_quenby_button", "cafe_italian_button",
                                                 "cafe_japan_button", "cafe_vessa_tv_button"};
// Takes the name, x, y and graphics. A locked level gets a push button with no command, so it can
// neither be chosen nor join the radio buttons.
const char* const TMap::kLockedButtonText =
  "MakeDialog{  \n   Button{ name='%s',x=%d,y=%d,type=kPush,graphics=%s,};} \n";
// Takes the name, x, y, graphics, and then the level number twice, once for the caption and once
// for the command. AddButton must pass its arguments in this order, since the format is not
// checked against them.
const char* const TMap::kOpenButtonText =
  "MakeDialog{  \n    Button{  \n          sound = 'audio/sfx/menu/click_level_button.ogg',          "
  "name='%s',x=%d,y=%d,type=kRadio,graphics=%s,          CreateMapRadioButtonText('%s'),          "
  "command= function() SetCurrLevelNum(%s); end          }; \n} \n";
// The mode is set first, so the level number is read and set again under the new mode before the
// loader takes over.
const char* const TMap::kEndlessStartText =
  "SetCurrentGameMode(%d);    \nSetCurrLevelNum(GetCurrLevelNum());    \nSetLoadPart(2);    \n"
  "SwapToModal('scripts/loader.lua');    \n";
const char* const TMap::kUnlockSound = "audio/sfx/menu/location_unlock.ogg";

TWindow* TMapDynamicCreate()
{
  return new TMap;
}

TMap::TMap() : mFirstRadio(true), mTexts(), mRestaurants(), mChosenRestaurant(1), mBinder(this)
{
  mBinder("SetDifficulty", &TMap::SetDifficulty)
         ("ChooseRestaurant", &TMap::ChooseRestaurant)
         ("StartComicsTimer", &TMap::StartComicsTimer);
}

TMap::~TMap()
{
  mBinder.UnbindAll();
  // The sprite exists only after Init has run, hence the test.
  if (mFire) mFire->Stop();
  mFire.reset();
  mBackground.reset();
}

// Without user data the map behaves as in story mode.
bool TMap::StoryMode() const
{
  TUserData* user = TUserData::GetInstance();
  return !user || user->GetCurrGameMode() == TUserData::kStory;
}

void TMap::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  TResourceManager* resources = TResourceManager::GetInstance();
  mFire = TAnimatedSprite::Create(kFireLayer);
  if (resources) mFire->SetTexture(resources->GetAnimTexture(kFireTexture));
  // Hidden until a restaurant is chosen or UpdateFire has found its place; otherwise it could show
  // at a position not yet set.
  mFire->SetVisible(false);
  // The flame runs on a game timer's clock, and OnTaskAnimate updates those timers each frame.
  if (TUtils* utils = TUtils::GetInstance()) mFire->SetClock(utils->mTimers[TUtils::kPanelSpriteTimer].GetClock());
  mFire->Play("DoAnim");

  mBackground = TSprite::Create(kBackgroundLayer, resources ? resources->GetTexture(kBackgroundTexture)
                                                            : boost::shared_ptr<TTexture>());
  // Row 2 of the matrix holds the translation, so this places the sprite at (400, 300).
  mBackground->mDrawSpec.mMatrix.row[2].x = kBackgroundCentre.x;
  mBackground->mDrawSpec.mMatrix.row[2].y = kBackgroundCentre.y;

  for (int k = 1; k <= kLevelButtons; ++k)
  {
    // The style gives one set of positions, bx1 and by1 onwards, which the worlds share: levels 4,
    // 14 and 24 sit at the same spot. That works because ChooseRestaurant shows one world's
    // buttons at a time. A missing value reads as 0.
    mLevelPositions[k - 1].x = float(style.GetInt(str::getFormatted("bx%d", k), 0));
    mLevelPositions[k - 1].y = float(style.GetInt(str::getFormatted("by%d", k), 0));
  }
  mFireOffset.x = float(style.GetInt("fire_off_x", 0));
  mFireOffset.y = float(style.GetInt("fire_off_y", 0));
  StartWindowAnimation(0, true, true, false);
}

void TMap::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  TUserData* user = TUserData::GetInstance();
  if (user) user->LoadEndless();

  for (int i = 0; i < kTextCount; ++i)
  {
    TWindow* w = GetChildWindow(kTextNames[i], -1);
    // A child that is missing or of another type leaves a null entry, which later code passes
    // over.
    mTexts[i] = w ? w->GetCast<TText>() : nullptr;
  }
  for (int r = 0; r < kWorlds; ++r)
  {
    TWindow* w = GetChildWindow(kRestaurantButtons[r], -1);
    mRestaurants[r] = w ? w->GetCast<TButton>() : nullptr;
  }

  bool story = StoryMode();
  // In endless mode the game starts from SetDifficulty, so the play window is not needed.
  if (!story) Show(kPlayWindow, false);
  for (int i = kBestScore; i <= kCafeNameStoryShadow; ++i) Show(kTextNames[i], story);
  for (int i = kEasyScore; i <= kCafeNameShadow; ++i) Show(kTextNames[i], !story);

  if (!user) return;
  if (story) user->SetCurrLevelNum(user->mCurrLevel);
  for (int r = 1; r <= kWorlds; ++r)
  {
    const bool playable = HasLevels(r);
    // A world needs both its unlocked mark and a level pack to be enabled.
    EnableWorld(r, user->mWorlds[r - 1] == 1 && playable);
    if (!story) continue;
    for (int k = 1; k <= kLevelButtons; ++k)
    {
      // With ten levels to a world, button 4 of restaurant 3 is level 10 * 2 + 4 = 24.
      unsigned level = unsigned(kLevelsPerWorld * (r - 1) + k);
      int x = int(mLevelPositions[k - 1].x);
      int y = int(mLevelPositions[k - 1].y);
      // mHighLevel is itself open: at 12, level 12 gets an open button and level 13 a locked one.
      // If the pack is not playable, its levels are all locked regardless of progress.
      if (user->mHighLevel < level || !playable)
        AddLockedButton(level, x, y);
      else
        AddButton(level, x, y, user->mLevels[level].expertcollected == 1 ? kExpertGraphics : kGoalGraphics);
    }
  }
  // Has to follow the loop, as it finds the level buttons by name and hides those of the other
  // worlds. Before this call the buttons of all worlds lie on top of each other.
  if (story) ChooseRestaurant(int(user->mWorld));
  if (story && !HasLevels(int(user->mWorld))) Show(kPlayWindow, false);
}

void TMap::AddLockedButton(unsigned level, int x, int y)
{
  RunLua(this, str::getFormatted(kLockedButtonText, LevelName(level).c_str(), x, y, kLockedGraphics));
}

void TMap::AddButton(unsigned level, int x, int y, const char* graphics)
{
  str number = str::getFormatted("%u", level);
  RunLua(this, str::getFormatted(kOpenButtonText, LevelName(level).c_str(), x, y, graphics, number.c_str(),
                                 number.c_str()));
  // The Lua text creates the button but hands nothing back, so it is looked up by its name to set
  // its state.
  TWindow* w = GetChildWindow(LevelName(level), -1);
  TButton* button = w ? w->GetCast<TButton>() : nullptr;
  if (!button) return;
  TUserData* user = TUserData::GetInstance();
  button->SetOn(user && user->mCurrLevel == level);
  // Only the first open button begins a radio group. The later ones, of other worlds too, begin
  // none of their own, so one level is selected across the whole map.
  if (mFirstRadio)
  {
    button->AddFlags(TButton::kAddBeginGroup);
    mFirstRadio = false;
  }
}

void TMap::Show(const char* name, bool shown)
{
  TWindow* w = GetChildWindow(name, -1);
  if (!w) return;
  unsigned flags = w->GetFlags();
  w->SetFlags(shown ? flags | unsigned(kEnabled) : flags & ~unsigned(kEnabled));
}

void TMap::EnableWorld(int restaurant, bool enabled)
{
  // Index 0 serves restaurant 1 and also catches numbers out of range, so the array is never read
  // outside its bounds.
  int index = restaurant >= 2 && restaurant <= kWorlds ? restaurant - 1 : 0;
  if (TButton* button = mRestaurants[index])
  {
    unsigned flags = button->GetFlags();
    button->SetFlags(enabled ? flags | unsigned(kEnabled) : flags & ~unsigned(kEnabled));
    TUserData* user = TUserData::GetInstance();
    // The user's current world is marked as chosen even when its button is being disabled.
    if (user && unsigned(restaurant) == user->mWorld) button->SetOn(true);
  }
  // The cloud goes once the last restaurant opens, and nothing here brings it back.
  if (restaurant == kWorlds && enabled) Show(kCloudWindow, false);
}

void TMap::EnableRestaurantButtons(bool enabled)
{
  for (TButton* button : mRestaurants)
  {
    if (!button) continue;
    unsigned flags = button->GetFlags();
    button->SetFlags(enabled ? flags | unsigned(kEnabled) : flags & ~unsigned(kEnabled));
  }
}

void TMap::ChooseRestaurant(int restaurant)
{
  if (StoryMode())
  {
    // Kept for UpdateFire, which tests each frame whether the current level belongs to the
    // restaurant on view.
    mChosenRestaurant = restaurant;
    str name = restaurant >= 1 && restaurant <= kWorlds ? String(kStoryNames[restaurant - 1]) : str();
    for (int i : {kCafeNameStory, kCafeNameStoryShadow})
      if (TText* text = Text(i)) text->SetText(name);
  }
  // Restaurant 3 gives 10 * 3 - 9 = 21 to 30, both ends included.
  int lo = kLevelsPerWorld * restaurant - (kLevelsPerWorld - 1);
  int hi = kLevelsPerWorld * restaurant;
  TUserData* user = TUserData::GetInstance();
  int current = user ? int(user->mCurrLevel) : 0;
  if (mFire) mFire->SetVisible(lo <= current && current <= hi);
  // Goes through all levels, since locked and open buttons share the same naming. In endless mode
  // no level buttons were made, and Show passes over names it cannot find.
  for (int n = 1; n <= int(TUserData::kLevelCount); ++n) Show(LevelName(unsigned(n)).c_str(), lo <= n && n <= hi);
}

void TMap::StartComicsTimer()
{
  TMetrics::SwitchToComics();
}

bool TMap::OnTaskAnimate()
{
  if (TUtils* utils = TUtils::GetInstance()) utils->UpdateTimers();
  TUserData* user = TUserData::GetInstance();
  if (user)
  {
    // In story mode the highest level reached opens worlds; in endless mode the current level
    // does.
    unsigned reference = StoryMode() ? user->mHighLevel : user->mCurrLevel;
    // A world opens with its first level: 20 still gives 2 worlds, 21 gives 3.
    int open = reference > 40 ? 5 : reference > 30 ? 4 : reference > 20 ? 3 : reference > 10 ? 2 : 1;
    bool unlocked = false;
    // Starts from 1 so that an earlier world still closed is opened as well. Setting the mark to 1
    // makes each unlocking happen once, and several in one frame share a single sound.
    for (int r = 1; r <= open; ++r)
    {
      if (user->mWorlds[r - 1] == 1) continue;
      user->mWorlds[r - 1] = 1;
      EnableWorld(r, true);
      unlocked = true;
    }
    if (unlocked) TGVSound::Play(kUnlockSound);
  }
  UpdateTexts();
  UpdateFire();
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
  return true;
}

void TMap::SetTexts(int first, int second, const str& text)
{
  if (TText* t = Text(first)) t->SetText(text);
  if (TText* t = Text(second)) t->SetText(text);
}

void TMap::UpdateTexts()
{
  TUserData* user = TUserData::GetInstance();
  if (!user) return;
  if (StoryMode())
  {
    // A level number above the count would read past the records, so it falls back to entry 0.
    unsigned level = user->mCurrLevel <= TUserData::kLevelCount ? user->mCurrLevel : 0;
    const TLevelData& record = user->mLevels[level];
    // Added as long long so that two large counts cannot overflow; the %lld below has to match
    // this type.
    long long lost = (long long)record.customerslostontable + record.customerslostonqueue;
    SetTexts(kBestScore, kBestScoreShadow,
             str::getFormatted("%s %d", String("bestscoremap").c_str(), record.levelhighscore));
    SetTexts(kCustomersLost, kCustomersLostShadow,
             str::getFormatted("%s %lld", String("customerslostmap").c_str(), lost));
    return;
  }
  // These stay empty unless a restaurant button is found below, so the texts clear as soon as the
  // pointer leaves.
  str name, scores[3];
  for (int r = 0; r < kWorlds; ++r)
  {
    TButton* button = mRestaurants[r];
    // Takes the first enabled button that is not in its normal mouse state, such as one under the
    // pointer, and stops there. Disabled restaurants show no scores.
    if (!button || !button->IsEnabled() || button->GetState() == TButton::kMouseNormal) continue;
    name = String(kEndlessNames[r]);
    for (int d = 0; d < 3; ++d)
      scores[d] = str::getFormatted("%s %d", String(kEndlessScoreLabels[d]).c_str(), user->mEndlessBest[r][d]);
    break;
  }
  SetTexts(kEasyScore, kEasyScoreShadow, scores[0]);
  SetTexts(kNormalScore, kNormalScoreShadow, scores[1]);
  SetTexts(kHardScore, kHardScoreShadow, scores[2]);
  SetTexts(kCafeName, kCafeNameShadow, name);
}

void TMap::UpdateFire()
{
  if (!mFire) return;
  TUserData* user = TUserData::GetInstance();
  if (!StoryMode() || !user)
  {
    mFire->SetVisible(false);
    return;
  }
  unsigned current = user->mCurrLevel;
  // Turns a level into its place within its world, from 1 to 10: level 20 gives (19 % 10) + 1 =
  // 10, where a plain 20 % 10 would give 0. Level 0 is handled apart because the unsigned
  // subtraction would wrap.
  int inWorld = current >= 1 ? int((current - 1) % TUserData::kLevelsPerWorld) + 1 : 1;
  TVec2 at = mLevelPositions[inWorld - 1] + mFireOffset;
  mFire->mDrawSpec.mMatrix.row[2].x = at.x;
  mFire->mDrawSpec.mMatrix.row[2].y = at.y;
  int lo = kLevelsPerWorld * mChosenRestaurant - (kLevelsPerWorld - 1);
  int hi = kLevelsPerWorld * mChosenRestaurant;
  // The flame shows only on its own world's page: at level 20 it is visible for restaurant 2 (11
  // to 20) and hidden for restaurant 3 (21 to 30).
  mFire->SetVisible(lo <= int(current) && int(current) <= hi);
}

void TMap::Draw()
{
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  // 2D mode is ended below only if it was begun here, so a caller already drawing in 2D keeps its
  // mode.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  TDrawSpec neutral(TVec2(0, 0), 1.0f, 1.0f, 0);
  // Drawn first so that the fire comes out on top of it.
  if (mBackground) mBackground->Draw(neutral, -1);
  if (mFire) mFire->Draw(neutral, -1);
  if (opened) renderer->End2d();
}

void TMap::SetDifficulty(int mode)
{
  // Keeps a second restaurant from being picked while the loader comes up. UpdateTexts passes over
  // disabled buttons, so the endless names and scores go blank on its next run.
  EnableRestaurantButtons(false);
  // The swap clears the modal holding the map, so the loader is made in that modal, not in
  // the map it destroys.
  TWindowManager* windows = TWindowManager::GetInstance();
  RunLua(windows ? windows->GetTopModalWindow() : nullptr, str::getFormatted(kEndlessStartText, mode));
}
