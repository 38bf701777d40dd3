/*
 * Runs one customer as a state machine, from fading in at the queue to fading out after paying or
 * losing patience. SetState does the entry work in EnterState, stores the state, then picks the
 * animation for that state and mood case. Update advances fades, reactions and sounds, and ends
 * with one shared countdown whose expiry either costs mood or moves the meal on. SetItem is the
 * serving side: coffee, the wanted dish, the payment and the clearing of a dirty plate all arrive
 * there and are judged by the state behind any short reaction.
 */
#include "level/gvcustomer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/app/platform.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/renderer.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvcloud.h"
#include "level/gvcustomeritem.h"
#include "level/gvplate.h"
#include "level/gvroomcontract.h"
#include "level/gvscoresys.h"
#include "level/gvsound.h"
#include "level/placeholder.h"
#include "mac/debug.h"

const char* const TGVCustomer::kCustomersXml = "config/c_customers.xml";
const char* const TGVCustomer::kBoxesXml = "config/c_customers_boxes.xml";

namespace {

const char* const kSoundExitAngry = "audio/sfx/game/people_exit_angry.ogg";
const char* const kSoundExitHappy = "audio/sfx/game/people_exit_happy.ogg";
const char* const kSoundHappy = "audio/sfx/game/people_happy.ogg";
const char* const kSoundMenuDown = "audio/sfx/game/people_menu_down.ogg";
const char* const kSoundAngry = "audio/sfx/game/people_angry.ogg";
const char* const kSoundBring = "audio/sfx/game/vessa_bring.ogg";
const char* const kSoundEat = "audio/sfx/game/people_eat.ogg";
const char* const kSoundEatFast = "audio/sfx/game/people_eat_fast.ogg";
const char* const kSoundDrink = "audio/sfx/game/people_drink.ogg";
const char* const kSoundClear = "audio/sfx/game/vessa_clear.ogg";
const char* const kMoodTexture = "customers/mood";
const char* const kSteamTexture = "customers/ear_steam";
const char* const kAnchorDonut = "donut";
const char* const kPlayFunction = "DoAnim";
// The extra 128 keeps the product below 1 in single precision for the largest values.
const double kRandomScale = 1.0 / 4294967424.0;
// The configured numbers are seconds, pixels and mood points: anything past this is bad data.
const float kConfigLimit = 1.0e6f;
// Deliveries are compared below the millions place.
const int kOrderModulus = 1000000;

// The body animation of every state in each mood case; states 24 and 25 show nothing.
const char* const kAnimations[TGVCustomer::kStateCount][TGVCustomer::kMoodCases] = {
  {"stand_happy", "stand_happy", "stand_happy"},
  {"stand_exit_angry", "stand_exit_angry", "stand_exit_angry"},
  {"stand_happy", "stand_angry", "stand_very_angry"},
  {"stand_hand_up", "stand_hand_up", "stand_hand_up"},
  {"stand_hand_down", "stand_hand_down", "stand_hand_down"},
  {"stand_glad", "stand_glad", "stand_glad"},
  {"sit_happy", "sit_happy", "sit_very_angry"},
  {"sit_glad", "sit_glad", "sit_glad"},
  {"sit_read_menu", "sit_read_menu", "sit_read_menu"},
  {"sit_happy", "sit_angry", "sit_very_angry"},
  {"sit_happy", "sit_angry", "sit_very_angry"},
  {"sit_eat_donut", "sit_eat_donut", "sit_eat_donut"},
  {"sit_eat_from_plate", "sit_eat_from_plate", "sit_eat_from_plate"},
  {"sit_eat_from_plate_chili", "sit_eat_from_plate_chili", "sit_eat_from_plate_chili"},
  {"sit_eat_from_plate_chili2", "sit_eat_from_plate_chili2", "sit_eat_from_plate_chili2"},
  {"sit_eat_donut", "sit_eat_donut", "sit_eat_donut"},
  {"sit_eat_donut", "sit_eat_donut", "sit_eat_donut"},
  {"sit_drink", "sit_drink", "sit_drink"},
  {"flirt", "flirt", "flirt"},
  {"noise", "noise", "noise"},
  {"noise_reaction", "noise_reaction", "noise_reaction"},
  {"sit_ready_to_pay", "sit_ready_to_pay", "sit_ready_to_pay"},
  {"sit_exit_happy", "sit_exit_happy", "sit_exit_happy"},
  {"sit_exit_angry", "sit_exit_angry", "sit_exit_angry"},
  {nullptr, nullptr, nullptr},
  {nullptr, nullptr, nullptr},
};

// The kinds that flirt, and those that make noise, are the only ones with those animations.
bool Flirts(int kind)
{
  return kind == 7 || kind == 8;
}

bool MakesNoise(int kind)
{
  return kind == 3 || Flirts(kind);
}

// These states are laid over another one, which mPrevState remembers. The glad reaction in the
// queue counts here but not in IsSeatReaction, because only the seated reactions save the
// countdown too.
bool IsReaction(int state)
{
  return state == kCustomerHappyInQueue || state == kCustomerSeatedHappy || state == kCustomerFlirted ||
         state == kCustomerMakeNoise || state == kCustomerDisturbed;
}

bool IsSeatReaction(int state)
{
  return state == kCustomerSeatedHappy || state == kCustomerFlirted || state == kCustomerMakeNoise ||
         state == kCustomerDisturbed;
}

// Mood changes leave these animations playing.
bool KeepsTexture(int state)
{
  return state == kCustomerHover || state == kCustomerUnhover || state == kCustomerHappyInQueue ||
         state == kCustomerSeatedHappy;
}

// Waiting for a dessert or the bill, leaving or gone: a coffee is never taken as the bill.
bool RefusesCoffee(int state)
{
  return state == kCustomerWantDessert || (state >= kCustomerReadyToPay && state <= kCustomerGone);
}

bool IsLeaving(int state)
{
  return state == kCustomerLeaveQueueAngry || state == kCustomerLeaveHappy || state == kCustomerLeaveAngry;
}

bool Endless()
{
  // Without a user record the game counts as a story game.
  TUserData* user = TUserData::GetInstance();
  return user && user->mGameMode != TUserData::kStory;
}

TLevelData* Record()
{
  // Null without a user record, so callers must test it before they count anything.
  TUserData* user = TUserData::GetInstance();
  return user ? &user->GetPlayData() : nullptr;
}

TGVScoreSys* Score()
{
  return TGVScoreSys::GetInstance();
}

boost::shared_ptr<TAnimatedSprite> MakeSprite(int blend)
{
  boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
  // The sprites run on the game timer's clock, the one that TUtils::SetGamePause pauses.
  if (TUtils* utils = TUtils::GetInstance()) sprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  sprite->mDrawSpec.mBlendMode = blend;
  sprite->SetVisible(false);
  return sprite;
}

boost::shared_ptr<TAnimatedTexture> Animation(const str& name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetAnimTexture(name) : boost::shared_ptr<TAnimatedTexture>();
}

// Changes the translation row alone, so the angle set by Turn survives a move.
void Place(TSprite& sprite, const TVec2& at)
{
  sprite.mDrawSpec.mMatrix.row[2].x = at.x;
  sprite.mDrawSpec.mMatrix.row[2].y = at.y;
}

TVec2 Translation(const TSprite& sprite)
{
  return TVec2(sprite.mDrawSpec.mMatrix.row[2].x, sprite.mDrawSpec.mMatrix.row[2].y);
}

// The angle is absolute: rows 0 and 1 come from a fresh matrix and replace the old rotation
// instead of adding to it.
void Turn(TSprite& sprite, float angle)
{
  TMat3 m;
  m.Rotate(angle);
  sprite.mDrawSpec.mMatrix.row[0] = m.row[0];
  sprite.mDrawSpec.mMatrix.row[1] = m.row[1];
}

// A missing attribute reads as 0; a number that is no number is bad data, logged once.
float ReadFloat(TXmlNode* node, const char* name)
{
  if (!TConfigReader::HasAttribute(node, name)) return 0.0f;
  return TConfigReader::Float(node, name, TGVCustomer::kCustomersXml, kConfigLimit, 0.0f);
}

int ReadInt(TXmlNode* node, const char* name)
{
  if (!TConfigReader::HasAttribute(node, name)) return 0;
  return TConfigReader::ParseInt(node->GetAttribute(name));
}

// The prefix gets the two endings: "cloud_off" reads cloud_off_x and cloud_off_y.
TVec2 ReadVec(TXmlNode* node, const char* prefix)
{
  str x = str::getFormatted("%s_x", prefix);
  str y = str::getFormatted("%s_y", prefix);
  return TVec2(ReadFloat(node, x.c_str()), ReadFloat(node, y.c_str()));
}

// One log line covers a missing resource manager, document, root or kind element. The null result
// is passed on, and the readers turn it into zeros.
TXmlNode* KindElement(const char* path, const char* root, const str& name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* tree = resources ? resources->GetXml(path) : nullptr;
  TXmlNode* element = TConfigReader::OptionalChild(TConfigReader::OptionalChild(tree, root), name.c_str());
  if (!element) WriteDbg("%s has no element %s/%s; its values read as 0", path, root, name.c_str());
  return element;
}

}  // namespace

// Starts in kCustomerEnd, so the first SetState to a real state counts as a change. Until Init has
// run for the chosen kind, the textures are null and the durations 0.
TGVCustomer::TGVCustomer()
  : mKind(0),
    mOrder{0, 0, 0, 0},
    mWantsDessert(false),
    mLeader(true),
    mPlayHappySound(true),
    mMoodLock(false),
    mPointerFreeze(false),
    mDessertHold(false),
    mPrevState(kCustomerEnd),
    mLeft(nullptr),
    mRight(nullptr),
    mState(kCustomerEnd),
    mMoodCase(0),
    mPrevTimerKind(kTimerNone),
    mPrevTimer(0.0f),
    mSteamRotation(0.0f),
    mMood(kMaxMood),
    mCoffeeMoodPoints1(0),
    mCoffeeMoodPoints2(0),
    mJukeboxMoodPoints(0),
    mPoweredJukeboxMoodPoints(0),
    mFastServiceMoodPoints(0),
    mMoodToOrderDessert(0),
    mHeartsLeft(0),
    mDurations(),
    mTimerKind(kTimerNone),
    mTimer(0.0f),
    mDeliverWindow(0.0f),
    mPayWindow(0.0f),
    mInteractionDelay(0.0f),
    mCloud(nullptr),
    mPlate(nullptr),
    mHandItem(nullptr),
    mEatState(kCustomerEatDish),
    mPrice(0),
    mHandLayerOffset(-1),
    mAngrySoundDelay(0.0f),
    mAngrySoundTimer(0.0f),
    mSteamFrame(0),
    mSitAngrySteamFrame(0),
    mSitVeryAngrySteamFrame(0),
    mStandAngrySteamFrame(0),
    mStandVeryAngrySteamFrame(0),
    mInteractionDelayMin(0.0f),
    mInteractionDelayMax(0.0f),
    mFlirtReaction(0),
    mNoiseReaction(0),
    mFlirtTime(0.0f),
    mNoiseTime(0.0f),
    mInteractionTimer(0.0f),
    mPuffTimer(0.0f),
    mFlashPending(false)
{
  mBody = MakeSprite(TRenderer::kBlendAlpha);
  mMask = MakeSprite(TRenderer::kBlendAdditive);
  mLegs = MakeSprite(TRenderer::kBlendAlpha);
  mLegsMask = MakeSprite(TRenderer::kBlendAdditive);
  mMoodMeter = MakeSprite(TRenderer::kBlendAlpha);
  mSteamLeft = MakeSprite(TRenderer::kBlendAlpha);
  mSteamRight = MakeSprite(TRenderer::kBlendAlpha);
  // Each customer draws from its own generator; without a platform that generator stays unseeded.
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
  mCloud = new TGVCloud;
  mPlate = new TGVPlate;
  mHandItem = new TGVCustomerItem;
  // The total counts customers made, not customers seated, in whichever record is in play.
  if (TLevelData* record = Record()) ++record->customerstotal;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mBody);
    holder->AddChild(mMask);
    holder->AddChild(mLegs);
    holder->AddChild(mLegsMask);
    holder->AddChild(mMoodMeter);
    holder->AddChild(mSteamLeft);
    holder->AddChild(mSteamRight);
    // The holder receives a plain pointer here, so the destructor has to take it out again.
    holder->mObjects.push_back(this);
  }
}

TGVCustomer::~TGVCustomer()
{
  delete mCloud;
  delete mPlate;
  delete mHandItem;
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mBody);
    holder->RemoveChild(mMask);
    holder->RemoveChild(mLegs);
    holder->RemoveChild(mLegsMask);
    holder->RemoveChild(mMoodMeter);
    holder->RemoveChild(mSteamLeft);
    holder->RemoveChild(mSteamRight);
    holder->mObjects.remove(this);
  }
}

// File names count from 1 with a leading zero, so kind 0 is customer01. The last kind uses
// kKindCount itself and gets no zero.
str TGVCustomer::ElementName(int kind)
{
  if (kind == kKindCount - 1) return str::getFormatted("customer%d", kKindCount);
  return str::getFormatted("customer0%d", kind + 1);
}

// Same numbering as ElementName: kind 2 lives in customers/03/.
str TGVCustomer::AnimationFolder(int kind)
{
  if (kind == kKindCount - 1) return str::getFormatted("customers/%d/", kKindCount);
  return str::getFormatted("customers/0%d/", kind + 1);
}

bool TGVCustomer::MaskTint(int color, TColor* tint)
{
  static const TColor kTints[] = {
    {0.5f, 0.5f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.8f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f},
    {0.8f, 0.8f, 0.0f, 1.0f}, {0.8f, 0.0f, 0.8f, 1.0f}, {0.0f, 1.0f, 0.8f, 1.0f},
  };
  // A colour outside 0 to 6 leaves the caller's tint untouched, and ApplyTint then keeps the tint
  // the sprites already have.
  if (color < 0 || color > 6) return false;
  *tint = kTints[color];
  return true;
}

// The result is at least 0 and below 1. The largest draw, 4294967295, comes out about 3.0035e-8
// under 1; that is just past the rounding midpoint at 2.98e-8, so the float becomes the value
// below 1 and not 1 itself.
float TGVCustomer::RandomUnit(TRandom& random)
{
  return float(double(random.Rand32()) * kRandomScale);
}

void TGVCustomer::Init()
{
  // Checked before anything else, because the kind picks the XML elements, the animation folder
  // and which animations are loaded.
  if (mKind < 0 || mKind >= kKindCount)
  {
    WriteDbg("Customer kind %d does not exist; kind 0 is used", mKind);
    mKind = 0;
  }
  const str name = ElementName(mKind);
  TXmlNode* boxes = KindElement(kBoxesXml, "customers_boxes", name);
  InitBBox(TConfigReader::OptionalChild(boxes, "bbox_stand"), mBBoxStand);
  InitBBox(TConfigReader::OptionalChild(boxes, "bbox_sit"), mBBoxSit);
  ReadConfig(KindElement(kCustomersXml, "customers", name));
  // Has to follow ReadConfig, which supplies both bounds. With bounds of 5 and 15 and a draw of
  // 0.5 the delay is 10 seconds.
  mInteractionDelay = mInteractionDelayMin + (mInteractionDelayMax - mInteractionDelayMin) * RandomUnit(mRandom);
  LoadAnimations();
}

void TGVCustomer::ReadConfig(TXmlNode* node)
{
  // The configured time covers kWaitSteps mood points, so the timer gets the share of a single
  // point: UpdateTime takes one point at each expiry and refills it.
  mDurations[kTimerStandWait] = ReadFloat(node, "stand_wait_time") / kWaitSteps;
  mDurations[kTimerSitWait] = ReadFloat(node, "sit_wait_time") / kWaitSteps;
  mDurations[kTimerReadMenu] = ReadFloat(node, "sit_read_time");
  mDurations[kTimerWaitDessert] = ReadFloat(node, "sit_wait_dessert_time");
  mDurations[kTimerEatDish] = ReadFloat(node, "eat_dish_time");
  mDurations[kTimerEatDonut] = ReadFloat(node, "eat_donut_time");
  mDurations[kTimerEatYoghurt] = ReadFloat(node, "eat_yoghurt_time");
  mDurations[kTimerDrink] = ReadFloat(node, "drink_time");
  mDurations[kTimerEatChili] = ReadFloat(node, "chili_eat_time");
  mDurations[kTimerEatDessert] = ReadFloat(node, "eat_dessert_time");
  mDurations[kTimerEatDoubleChili] = ReadFloat(node, "powered_chili_eat_time");
  mMoodToOrderDessert = ReadInt(node, "mood_to_order_dessert");
  mFastServiceMoodPoints = ReadInt(node, "fast_service_inc_mood_points");
  mDeliverWindow = ReadFloat(node, "deliver_inc_mood_time");
  mPayWindow = ReadFloat(node, "pay_inc_mood_time");
  mCoffeeMoodPoints1 = ReadInt(node, "coffee_inc_mood_points1");
  mCoffeeMoodPoints2 = ReadInt(node, "coffee_inc_mood_points2");
  mJukeboxMoodPoints = ReadInt(node, "jukebox_inc_mood_points");
  mPoweredJukeboxMoodPoints = ReadInt(node, "powered_jukebox_inc_mood_points");
  mAngrySoundDelay = ReadFloat(node, "sound_angry_delay");
  mInteractionDelayMin = ReadFloat(node, "interaction_delay_min");
  mInteractionDelayMax = ReadFloat(node, "interaction_delay_max");
  mFlirtReaction = ReadInt(node, "flirt_reaction");
  mNoiseReaction = ReadInt(node, "noise_reaction");
  mFlirtTime = ReadFloat(node, "flirt_time");
  mNoiseTime = ReadFloat(node, "noise_time");
  mStandHeadOffset = ReadVec(node, "stand_head_off");
  mSitHeadOffset = ReadVec(node, "sit_head_off");
  mStandMoodOffset = ReadVec(node, "stand_mood_off");
  mSitMoodOffset = ReadVec(node, "sit_mood_off");
  mCloudOffset = ReadVec(node, "cloud_off");
  mPlateOffset = ReadVec(node, "plate_off");
  mLegsOffset = ReadVec(node, "legs_off");
  mChairOffset = ReadVec(node, "off_from_chair");
  mSteamOffset = ReadVec(node, "steam_off");
  mSitSteamOffset = ReadVec(node, "sit_steam_off");
  mSteamRotation = ReadFloat(node, "steam_rotation");
  // Only the sign is used: SetLayer puts the hand item in front of the body when this is above 0,
  // and behind it otherwise.
  mHandLayerOffset = ReadInt(node, "donut_layer_off");
  mSitAngrySteamFrame = ReadInt(node, "sit_angry_steam_frame");
  mSitVeryAngrySteamFrame = ReadInt(node, "sit_very_angry_steam_frame");
  mStandAngrySteamFrame = ReadInt(node, "stand_angry_steam_frame");
  mStandVeryAngrySteamFrame = ReadInt(node, "stand_very_angry_steam_frame");
}

void TGVCustomer::LoadAnimations()
{
  const str folder = AnimationFolder(mKind);
  boost::shared_ptr<TAnimatedTexture> steam = Animation(kSteamTexture);
  mSteamLeft->SetTexture(steam);
  // Both sides share one steam texture, so the left one is mirrored.
  mSteamLeft->mDrawSpec.mFlags |= TDrawSpec::kDrawFlipH;
  mSteamRight->SetTexture(steam);
  for (int state = 0; state < kStateCount; ++state)
  {
    // The slots skipped here and on the next line stay null, so no animation is requested that
    // this kind does not have.
    if (state == kCustomerFlirted && !Flirts(mKind)) continue;
    if (state == kCustomerMakeNoise && !MakesNoise(mKind)) continue;
    for (int mood = 0; mood < kMoodCases; ++mood)
    {
      const char* name = kAnimations[state][mood];
      if (!name) continue;
      // The three cases often share one animation: look it up once.
      const int index = state * kMoodCases + mood;
      // Compares with the case just before, by text. For sit_happy, sit_happy, sit_very_angry,
      // case 1 copies case 0 and case 2 gets its own lookup.
      if (mood > 0 && kAnimations[state][mood - 1] && strcmp(name, kAnimations[state][mood - 1]) == 0)
      {
        mTextures[index] = mTextures[index - 1];
        mMaskTextures[index] = mMaskTextures[index - 1];
        continue;
      }
      mTextures[index] = Animation(folder + name);
      mMaskTextures[index] = Animation(folder + name + "_mask");
    }
  }
  mLegs->SetTexture(Animation(folder + "legs"));
  mLegsMask->SetTexture(Animation(folder + "legs_mask"));
  mMoodMeter->SetTexture(Animation(kMoodTexture));
  ShowMoodFrame();
}

const boost::shared_ptr<TAnimatedTexture>& TGVCustomer::GetStateTexture(int state, int moodCase) const
{
  // A static empty pointer gives the returned reference something lasting to refer to when an
  // index is out of range.
  static const boost::shared_ptr<TAnimatedTexture> kNone;
  if (state < 0 || state >= kStateCount || moodCase < 0 || moodCase >= kMoodCases) return kNone;
  // The table is flat, with three mood cases per state: state 9 in case 2 is entry 9 * 3 + 2 = 29.
  return mTextures[state * kMoodCases + moodCase];
}

const boost::shared_ptr<TAnimatedTexture>& TGVCustomer::GetStateMaskTexture(int state, int moodCase) const
{
  static const boost::shared_ptr<TAnimatedTexture> kNone;
  if (state < 0 || state >= kStateCount || moodCase < 0 || moodCase >= kMoodCases) return kNone;
  return mMaskTextures[state * kMoodCases + moodCase];
}

float TGVCustomer::GetDuration(int kind) const
{
  return kind >= 0 && kind < kDurationCount ? mDurations[kind] : 0.0f;
}

// Looks through a reaction to the state beneath it. A customer that is glad or flirting while it
// waits for its order can therefore still be served.
int TGVCustomer::GetRefState() const
{
  return IsReaction(mState) ? mPrevState : mState;
}

void TGVCustomer::Sound(const char* name)
{
  TGVSound::Play(name);
}

void TGVCustomer::ShowMoodFrame()
{
  // The mood value is the frame number itself, so the meter's texture needs a frame for each value
  // from 0 to kMaxMood.
  mMoodMeter->SetCurrentFrame(mMood);
}

// A timer of the same kind that still has time left is not refilled. A customer with 3 seconds
// left that is hovered and released returns to the queue state with what remains of them, so the
// pointer cannot buy patience.
void TGVCustomer::StartTimer(int kind)
{
  if (mTimerKind != kind)
  {
    mTimerKind = kind;
    mTimer = mDurations[kind];
  }
  else if (mTimer <= 0.0f)
  {
    mTimer = mDurations[kind];
  }
}

void TGVCustomer::SetState(int state)
{
  // Setting the current state again must not count as an entry, or counters, penalties and sounds
  // would repeat.
  if (state == mState) return;
  if (state < 0 || state > kCustomerEnd)
  {
    WriteDbg("Customer state %d does not exist; the customer stays in %d", state, mState);
    return;
  }
  // Runs while mState is still the state being left, because the reactions save that state in
  // order to return to it.
  EnterState(state);
  mState = state;
  // Comes after the new state is stored, so whatever reads this customer's state during the update
  // finds it leaving.
  if (state == kCustomerLeaveHappy || state == kCustomerLeaveAngry) TPlaceHolder::Get()->UpdateCustomerLinks();
  ChangeTexture();
}

void TGVCustomer::EnterState(int state)
{
  TLevelData* record = Record();
  const TVec2 position = GetPosition();
  switch (state)
  {
  case kCustomerAppear:
    // The legs are left out of the fade-in, as they are hidden until the customer takes a seat.
    SetBodyAlpha(0.0f, false);
    mBody->SetVisible(true);
    mMask->SetVisible(true);
    mMoodMeter->SetVisible(true);
    break;
  case kCustomerLeaveQueueAngry:
    if (TStatistics* statistics = TStatistics::GetInstance()) statistics->CustomerLeft(true, mMood);
    mMoodMeter->SetVisible(false);
    StopTimer();
    // Only a leader costs a penalty. In an endless game only leaders count as lost in the queue,
    // while in the story the others are counted too.
    if (mLeader)
    {
      if (TGVScoreSys* score = Score()) score->AddPenalty(position);
      if (record) ++record->customerslostonqueue;
    }
    else if (record && !Endless())
    {
      ++record->customerslostonqueue;
    }
    Sound(kSoundExitAngry);
    break;
  case kCustomerWaitInQueue:
    StartTimer(kTimerStandWait);
    break;
  case kCustomerHover:
  case kCustomerUnhover:
  case kCustomerHappyInQueue:
    // No countdown is saved here: the queue timer simply runs on through these three states.
    mPrevState = kCustomerWaitInQueue;
    break;
  case kCustomerSeatPreview:
    // The opposite signs keep the two mirrored steam sprites symmetrical.
    Turn(*mSteamLeft, mSteamRotation);
    Turn(*mSteamRight, -mSteamRotation);
    break;
  case kCustomerSeatedHappy:
  case kCustomerFlirted:
  case kCustomerMakeNoise:
  case kCustomerDisturbed:
    // One seated reaction can replace another. mPrevState then keeps the real state beneath both,
    // so the customer does not return to a reaction.
    if (!IsSeatReaction(mState)) mPrevState = mState;
    // The countdown keeps running during the reaction; this copy lets Update put back the time
    // from before it.
    mPrevTimerKind = mTimerKind;
    mPrevTimer = mTimer;
    if (state == kCustomerSeatedHappy)
    {
      if (mPlayHappySound) Sound(kSoundHappy);
      // JukeBoxIncMood clears the flag to mute the sound, and setting it here limits the mute to
      // one seated reaction.
      mPlayHappySound = true;
    }
    else if (state == kCustomerFlirted)
    {
      mPuffTimer = 0.2f;
      mInteractionTimer = mFlirtTime;
    }
    else if (state == kCustomerMakeNoise)
    {
      mPuffTimer = 0.2f;
      mInteractionTimer = mNoiseTime;
    }
    break;
  case kCustomerReadMenu:
    StartTimer(kTimerReadMenu);
    break;
  case kCustomerOrder:
    // Also runs when a reaction ends and the customer returns to this state, so order, price and
    // eating state are worked out again from mOrder. The order is in the bubble before the fade-in
    // begins.
    MakeOrder();
    mCloud->Show();
    StartTimer(kTimerSitWait);
    break;
  case kCustomerWantDessert:
    mCloud->SetItem(sItemInfo::Empty(), false);
    mCloud->SetItem(sItemInfo::Make(TGVItemCodes::kItemDessert), false);
    mCloud->Show();
    // Prepared early; UpdateHandItem shows it only once the dessert is being eaten.
    mHandItem->SetItem(TGVItemCodes::kItemDessert);
    StartTimer(kTimerWaitDessert);
    break;
  case kCustomerEatDessert:
    mCloud->Hide();
    StartTimer(kTimerEatDessert);
    break;
  case kCustomerEatDish:
  case kCustomerEatChili:
  case kCustomerEatDoubleChili:
  {
    const int kind = state == kCustomerEatDish   ? kTimerEatDish
                     : state == kCustomerEatChili ? kTimerEatChili
                                                  : kTimerEatDoubleChili;
    mCloud->Hide();
    // Coming back from a reaction enters this state a second time. The check keeps the half-eaten
    // meal from being laid out again from the start.
    if (!mPlate->IsEating())
    {
      MakePlate();
      // The plate gets the same duration as the countdown started below, so both describe one
      // meal.
      mPlate->SetEatTime(mDurations[kind]);
      mPlate->SetEating(true);
    }
    StartTimer(kind);
    break;
  }
  case kCustomerEatDonut:
  case kCustomerEatYoghurt:
  case kCustomerDrink:
    mCloud->Hide();
    StartTimer(state == kCustomerEatDonut ? kTimerEatDonut : state == kCustomerEatYoghurt ? kTimerEatYoghurt : kTimerDrink);
    break;
  case kCustomerReadyToPay:
    mCloud->Hide();
    // Waiting to pay costs mood at the same pace as waiting for the order.
    StartTimer(kTimerSitWait);
    break;
  case kCustomerLeaveHappy:
    mCloud->Hide();
    mMoodMeter->SetVisible(false);
    StopTimer();
    Sound(kSoundExitHappy);
    if (TStatistics* statistics = TStatistics::GetInstance()) statistics->CustomerLeft(false, mMood);
    if (record) ++record->customersserved;
    break;
  case kCustomerLeaveAngry:
    mCloud->Hide();
    mMoodMeter->SetVisible(false);
    StopTimer();
    // At the table a customer that is not the leader is not counted as lost in either game mode,
    // unlike in the queue.
    if (mLeader)
    {
      if (TGVScoreSys* score = Score()) score->AddPenalty(position);
      if (record) ++record->customerslostontable;
    }
    Sound(kSoundExitAngry);
    if (TStatistics* statistics = TStatistics::GetInstance()) statistics->CustomerLeft(false, mMood);
    break;
  case kCustomerGone:
    // Only this state empties the plate before going on to the shared part below;
    // kCustomerGoneDirtyPlate leaves it to be cleared.
    mPlate->SetItem(0, false);
    [[fallthrough]];
  case kCustomerGoneDirtyPlate:
    mBody->SetVisible(false);
    mMask->SetVisible(false);
    mLegs->SetVisible(false);
    mLegsMask->SetVisible(false);
    mMoodMeter->SetVisible(false);
    StopTimer();
    break;
  default:
    break;
  }
}

// The first steps run in every state, then comes the step of the current state. The countdown goes
// last, so a state entered earlier in the same call already loses this frame's time.
void TGVCustomer::Update(float dt)
{
  UpdateAnger();
  UpdateInteraction(dt);
  UpdateHearts(dt);
  GraphicsSync();
  mCloud->Update(dt);
  mPlate->Update(dt);
  if (mMoodCase == 2) mAngrySoundTimer -= dt;

  switch (mState)
  {
  case kCustomerGone:
  case kCustomerEnd:
    // Returns before the sound, the hand item and the countdown, none of which concerns a customer
    // that is gone.
    return;
  case kCustomerAppear:
    Appear(dt);
    break;
  case kCustomerLeaveQueueAngry:
  case kCustomerLeaveHappy:
  case kCustomerLeaveAngry:
    // The fade waits until the exit animation has played out.
    if (BodyStopped()) Disappear(dt);
    break;
  case kCustomerUnhover:
  case kCustomerHappyInQueue:
    if (BodyStopped()) SetState(mPrevState);
    break;
  case kCustomerSeatedHappy:
    if (BodyStopped())
    {
      // The state goes first, because entering it may start a timer that the saved countdown must
      // then overwrite. A menu timer with 4 seconds left resumes at 4, even if it ran down to 0
      // during the reaction.
      SetState(mPrevState);
      mTimerKind = mPrevTimerKind;
      mTimer = mPrevTimer;
    }
    break;
  case kCustomerOrder:
    // The time for the fast-service bonus shrinks only in this state itself, so reactions do not
    // use it up. It takes the plain dt, not the endless speed that Elapsed applies.
    mDeliverWindow = std::max(0.0f, mDeliverWindow - dt);
    break;
  case kCustomerFlirted:
  case kCustomerMakeNoise:
  case kCustomerDisturbed:
    UpdateReaction(dt);
    break;
  case kCustomerReadyToPay:
    mPayWindow = std::max(0.0f, mPayWindow - dt);
    // The borrowed exit animation from DecreaseMood has reached its last frame, so the normal
    // animation for this state comes back.
    if (mFlashPending && mBody->GetCurrentFrame() >= mBody->GetNumFrames() - 1)
    {
      ChangeTexture();
      mFlashPending = false;
    }
    break;
  case kCustomerGoneDirtyPlate:
    // Once SetItem has cleared the plate, GetItem turns empty and nothing holds the customer any
    // longer.
    if (GetItem().code == 0) SetState(kCustomerGone);
    break;
  default:
    break;
  }

  // Repeats the sound every mAngrySoundDelay seconds while the mood is 2 or less. UpdateStateCase
  // zeroes the timer at better moods, so the first sound comes at once.
  if (mMoodCase == 2 && mState != kCustomerGoneDirtyPlate && mState != kCustomerGone && mAngrySoundTimer <= 0.0f)
  {
    mAngrySoundTimer = mAngrySoundDelay;
    Sound(kSoundAngry);
  }
  UpdateHandItem();
  UpdateTime(Elapsed(dt));
}

// In an endless game the countdown runs at mEndlessSpeed: at 1.5, a frame of 0.1 seconds takes
// 0.15 off.
float TGVCustomer::Elapsed(float dt) const
{
  TUserData* user = TUserData::GetInstance();
  return user && Endless() ? dt * user->mEndlessSpeed : dt;
}

bool TGVCustomer::BodyStopped()
{
  return !mBody->IsPlaying(-1);
}

void TGVCustomer::UpdateTime(float dt)
{
  if (mTimerKind == kTimerNone) return;
  mTimer -= dt;
  if (mTimer > 0.0f) return;
  // A branch below that only breaks leaves the timer at 0 with its kind unchanged, so the expiry
  // is tried again on the next update.
  mTimer = 0.0f;
  switch (mTimerKind)
  {
  case kTimerStandWait:
  case kTimerSitWait:
    // Refilled before DecreaseMood, which may send the customer away and stop the timer. Time past
    // zero is dropped, so one update costs at most one point however long the frame was.
    mTimer = mDurations[mTimerKind];
    DecreaseMood(1);
    break;
  case kTimerReadMenu:
    // The menu goes down only after the glad reaction has ended; the expired timer waits for that.
    if (mState == kCustomerSeatedHappy) break;
    Sound(kSoundMenuDown);
    SetState(kCustomerOrder);
    break;
  case kTimerWaitDessert:
    // While the hold is set the timer rests at 0, so the customer moves on to paying in the first
    // update after the hold is lifted.
    if (mDessertHold) break;
    SetState(kCustomerReadyToPay);
    break;
  case kTimerEatDish:
  case kTimerEatDonut:
  case kTimerEatYoghurt:
  case kTimerDrink:
  case kTimerEatChili:
  case kTimerEatDessert:
  case kTimerEatDoubleChili:
  {
    // As with the menu, a meal does not end in the middle of a glad reaction.
    if (mState == kCustomerSeatedHappy) break;
    // Worked out before any state change, since SetState may replace mTimerKind. Dishes and
    // desserts leave a dirty plate; donut, yoghurt and drink leave nothing.
    const bool dirty = mTimerKind == kTimerEatDish || mTimerKind == kTimerEatChili ||
                       mTimerKind == kTimerEatDessert || mTimerKind == kTimerEatDoubleChili;
    mPlate->SetItem(0, false);
    if (dirty) mPlate->SetItem(TGVItemCodes::kItemDirtyPlate, false);
    if (mMood >= mMoodToOrderDessert && mWantsDessert)
    {
      // Cleared so that a dessert is asked for once: when the dessert's own timer runs out, the
      // customer goes on to pay.
      mWantsDessert = false;
      SetState(kCustomerWantDessert);
    }
    else
    {
      SetState(kCustomerReadyToPay);
    }
    break;
  }
  default:
    break;
  }
}

void TGVCustomer::IncreaseMood(int points, bool quiet)
{
  // A customer still fading in or already leaving cannot be cheered up, so an exit that has begun
  // is never turned back.
  if (mState == kCustomerAppear || IsLeaving(mState)) return;
  mHeartsLeft = 3;
  mPuffTimer = 0.2f;
  // Passing 0 points means the fast-service amount, so a coffee or jukebox value configured as 0
  // gives that amount too. The sum is capped at kMaxMood.
  mMood = std::min(kMaxMood, mMood + (points == 0 ? mFastServiceMoodPoints : points));
  ShowMoodFrame();
  UpdateStateCase();
  if (quiet || KeepsTexture(mState)) return;
  // States up to kCustomerHappyInQueue belong to the queue and get the standing reaction; later
  // ones get the seated reaction.
  SetState(mState <= kCustomerHappyInQueue ? kCustomerHappyInQueue : kCustomerSeatedHappy);
}

void TGVCustomer::DecreaseMood(int points)
{
  // The waiting timer still runs and refills while the mood is frozen or locked, so a step that
  // expires now is skipped, not postponed.
  if (mPointerFreeze || mMoodLock) return;
  // Flirting and making noise protect the mood, but being disturbed by noise does not.
  if (mState == kCustomerAppear || IsLeaving(mState) || mState == kCustomerFlirted || mState == kCustomerMakeNoise)
    return;
  mMood -= points;
  if (mMood <= 0)
  {
    mMood = 0;
    // Up to kCustomerSeatPreview the customer has not taken its seat and leaves by the queue exit,
    // with that exit's counters. After that it leaves from the table.
    if (mState <= kCustomerReadyToPay)
      SetState(mState <= kCustomerSeatPreview ? kCustomerLeaveQueueAngry : kCustomerLeaveAngry);
  }
  ShowMoodFrame();
  UpdateStateCase();
  // A customer that just left fails this test, as its mood is 0. What remains is one waiting to
  // pay whose mood is 4 or less.
  if (mMood > 0 && mMoodCase >= 1 && mState == kCustomerReadyToPay)
  {
    // One run of the angry exit, then back to waiting to pay.
    const int state = mState;
    const int moodCase = mMoodCase;
    // Written directly and not through SetState, so the animation is borrowed without the penalty,
    // the lost-customer count or the exit sound of really leaving. Both values are put back before
    // anyone else reads them.
    mState = kCustomerLeaveAngry;
    mMoodCase = 2;
    ChangeTexture();
    mState = state;
    mMoodCase = moodCase;
    mFlashPending = true;
  }
}

void TGVCustomer::UpdateStateCase()
{
  // Mood 5 and above is case 0, 3 and 4 are case 1, and 0 to 2 are case 2.
  const int moodCase = mMood <= 2 ? 2 : mMood <= 4 ? 1 : 0;
  if (mMood > 2) mAngrySoundTimer = 0.0f;
  if (moodCase == mMoodCase) return;
  mMoodCase = moodCase;
  // The new case is stored even when the animation is left alone; the next state change then picks
  // the matching texture.
  if (!KeepsTexture(mState)) ChangeTexture();
}

// Mutes the glad sound for the reaction that follows. Only an upgjukebox of exactly 1 gives the
// plain points.
void TGVCustomer::JukeBoxIncMood()
{
  mPlayHappySound = false;
  TLevelData* record = Record();
  const bool plain = record && record->upgjukebox == 1;
  IncreaseMood(plain ? mJukeboxMoodPoints : mPoweredJukeboxMoodPoints, false);
}

// Reacts only to a change: a waiting customer can be entered and a hovered one left. HitTest can
// therefore call it on every test.
void TGVCustomer::SetOver(bool over)
{
  if (over && mState == kCustomerWaitInQueue)
    SetState(kCustomerHover);
  else if (!over && mState == kCustomerHover)
    SetState(kCustomerUnhover);
}

void TGVCustomer::SetOrderBlink(bool on)
{
  mCloud->SetOrderBlink(on);
}

bool TGVCustomer::IsOrderBlinking() const
{
  return mCloud->IsOrderBlinking();
}

void TGVCustomer::ShowMood(bool show)
{
  mMoodMeter->SetVisible(show);
}

// Takes one customer of kind 7 and one of kind 8, in either order; two of the same kind do not
// match.
bool TGVCustomer::IsFlirtPossible(TGVCustomer* other) const
{
  if (!other) return false;
  return (mKind == 7 && other->mKind == 8) || (mKind == 8 && other->mKind == 7);
}

// The neighbour interactions, the reactions to them and the hearts are in
// gvcustomerinteraction.cpp.

void TGVCustomer::SetBodyAlpha(float alpha, bool all)
{
  mBody->SetAlpha(alpha);
  mMask->SetAlpha(alpha);
  mMoodMeter->SetAlpha(alpha);
  if (!all) return;
  mLegs->SetAlpha(alpha);
  mLegsMask->SetAlpha(alpha);
  // Steam that is not playing is hidden by UpdateAnger, so its alpha matters only during a puff.
  if (mSteamLeft->IsPlaying(-1))
  {
    mSteamLeft->SetAlpha(alpha);
    mSteamRight->SetAlpha(alpha);
  }
}

void TGVCustomer::Appear(float dt)
{
  float alpha = mBody->mDrawSpec.mAlpha + kFadeSpeed * dt;
  if (alpha >= 1.0f)
  {
    // Entering the queue state starts the waiting timer, so patience begins to run only once the
    // customer is fully visible.
    SetState(kCustomerWaitInQueue);
    alpha = 1.0f;
  }
  SetBodyAlpha(alpha, false);
}

void TGVCustomer::Disappear(float dt)
{
  float alpha = mBody->mDrawSpec.mAlpha - kFadeSpeed * dt;
  if (alpha <= 0.0f)
  {
    TUserData* user = TUserData::GetInstance();
    // Each leader that fades out with mood 0 uses up one of the customers an endless game may
    // lose. This branch is reached once per customer, and the last test keeps the count from
    // passing below 0.
    if (user && Endless() && mLeader && mMood == 0 && user->mEndlessData.customerscanlose != 0)
      --user->mEndlessData.customerscanlose;
    // GetItem still sees the leaving state at this point, so it reports a plate that was left
    // behind. The customer then stays on, invisible, until that plate is cleared.
    SetState(GetItem().code == TGVItemCodes::kItemDirtyPlate ? kCustomerGoneDirtyPlate : kCustomerGone);
    alpha = 0.0f;
  }
  SetBodyAlpha(alpha, true);
}

// Sums the codes of the parts without the plate. An order holding nothing but a plate comes out as
// 0, which MakeOrder logs as empty.
int TGVCustomer::OrderCode() const
{
  int code = 0;
  for (int part : mOrder)
    if (part != 0 && part != TGVItemCodes::kItemPlate) code += part;
  return code;
}

void TGVCustomer::MakeOrder()
{
  const int code = OrderCode();
  if (code == 0) WriteDbg("A customer of kind %d has an empty order; it waits for nothing", mKind);
  mCloud->SetItem(sItemInfo::Make(code), true);
  // The shown code, not what the bubble offers: that is empty while it fades in.
  TGVItemBase* graphic = mCloud->GetItemGraphic();
  // Without a graphic, the code is completed with its plate here, as the cases below compare
  // against the code a bubble would show.
  const int shown = graphic ? graphic->GetItem().code : TGVItemCodes::WithPlate(code);
  TGVScoreSys* score = Score();
  switch (shown)
  {
  case TGVItemCodes::kItemSnackBottom:
    mPrice = score ? score->GetCost(TGVScoreSys::kDonut) : 0;
    mEatState = kCustomerEatDonut;
    mHandItem->SetItem(shown);
    break;
  case TGVItemCodes::kItemSnackTop1:
  case TGVItemCodes::kItemSnackTop2:
    mPrice = score ? score->GetCost(TGVScoreSys::kYoghurt) : 0;
    mEatState = kCustomerEatYoghurt;
    mHandItem->SetItem(shown);
    break;
  case TGVItemCodes::kItemSmoothie1:
  case TGVItemCodes::kItemSmoothie2:
    mPrice = score ? score->GetCost(TGVScoreSys::kSmoothie) : 0;
    // A drink sets no hand item, because UpdateHandItem does not show one while drinking.
    mEatState = kCustomerDrink;
    break;
  case TGVItemCodes::kItemDessert:
    mEatState = kCustomerEatDessert;
    mHandItem->SetItem(shown);
    break;
  // Whatever is not a snack, smoothie or dessert counts as a dish. SetItem may still change this
  // eating state to a chili one when the delivery is spiced.
  default:
    mPrice = score ? score->GetCost(TGVScoreSys::kDish) : 0;
    mEatState = kCustomerEatDish;
    break;
  }
}

// The sauces count in OrderCode, so the delivery must match them, but they are not laid on the
// plate as parts.
void TGVCustomer::MakePlate()
{
  for (int part : mOrder)
  {
    if (part == 0 || part == TGVItemCodes::kItemPlate || part == TGVItemCodes::kItemSauce1 ||
        part == TGVItemCodes::kItemSauce2)
      continue;
    mPlate->SetItem(part, true);
  }
}

// Asks the same questions as SetItem, in the same order but without changing anything. A new rule
// belongs in both, or the answer given here will differ from what a delivery does.
bool TGVCustomer::TakesItem(sItemInfo item)
{
  const int s = GetRefState();
  const int c = item.code;
  if (c == TGVItemCodes::kItemCoffee)
    return !RefusesCoffee(s);
  // Only what lies below the millions is compared: a delivery of 2000037 satisfies a wanted code
  // of 37.
  if (s == kCustomerOrder && mCloud->GetItem().code != 0)
    return c % kOrderModulus == mCloud->GetItem().code;
  if (s == kCustomerWantDessert && c == TGVItemCodes::kItemDessert) return true;
  // Whatever is carried, even nothing, collects the payment here. A customer still waiting for
  // dessert pays too if something else than the dessert arrives.
  if (s == kCustomerReadyToPay || s == kCustomerWantDessert) return true;
  return GetItem().code == TGVItemCodes::kItemDirtyPlate && c == 0;
}

bool TGVCustomer::SetItem(sItemInfo item)
{
  // Read once at the top, because IncreaseMood below may put the customer into a reaction while
  // the tests need the state from before.
  const int s = GetRefState();
  const int c = item.code;
  const TVec2 position = GetPosition();
  TGVScoreSys* score = Score();
  if (c == TGVItemCodes::kItemCoffee)
  {
    if (RefusesCoffee(s)) return false;
    TLevelData* record = Record();
    // A coffee upgrade of 2 or more gives the second amount; without a record the first applies.
    const bool plain = !record || record->upgcoffee <= 1;
    IncreaseMood(plain ? mCoffeeMoodPoints1 : mCoffeeMoodPoints2, false);
    SetState(kCustomerSeatedHappy);
    return true;
  }
  // Empty while the bubble fades, so an order cannot be delivered until the bubble is fully shown.
  const sItemInfo wanted = mCloud->GetItem();
  if (s == kCustomerOrder && wanted.code != 0)
  {
    // A refused item changes nothing in the customer.
    if (c % kOrderModulus != wanted.code) return false;
    // A flirt or noise still running gives up its remaining time to the delivery.
    if (mInteractionTimer > 0.0f) mInteractionTimer = 0.0f;
    mCloud->SetOrderBlink(false);
    // May enter the glad reaction for a moment; SetState below replaces it with eating in the same
    // call, so the bonus does not delay the meal.
    if (mDeliverWindow > 0.0f) IncreaseMood(mFastServiceMoodPoints, false);
    if (score) score->AddDeliver(position, item.goodCooking, false);
    Sound(kSoundBring);
    // Spice comes with the delivered item and not with the order, so the choice made in MakeOrder
    // is replaced only now.
    if (item.spice == 1) mEatState = kCustomerEatChili;
    if (item.spice == 2) mEatState = kCustomerEatDoubleChili;
    SetState(mEatState);
    if (mEatState >= kCustomerEatDish && mEatState <= kCustomerEatYoghurt)
      Sound(item.spice > 0 ? kSoundEatFast : kSoundEat);
    else if (mEatState == kCustomerDrink)
      Sound(kSoundDrink);
    return true;
  }
  if (s == kCustomerWantDessert && c == TGVItemCodes::kItemDessert)
  {
    if (mInteractionTimer > 0.0f) mInteractionTimer = 0.0f;
    mCloud->SetOrderBlink(false);
    if (score) score->AddDeliver(position, false, true);
    Sound(kSoundBring);
    Sound(kSoundEat);
    SetState(kCustomerEatDessert);
    return true;
  }
  if (s == kCustomerReadyToPay || s == kCustomerWantDessert)
  {
    if (mInteractionTimer > 0.0f) mInteractionTimer = 0.0f;
    // Raised before AddMoney, so the payment is reckoned with the mood after the bonus.
    if (mPayWindow > 0.0f) IncreaseMood(mFastServiceMoodPoints, false);
    if (score) score->AddMoney(position, mPrice, mMood);
    SetState(kCustomerLeaveHappy);
    return true;
  }
  // Clearing needs empty hands, and it works during the exit fade as well. Disappear then finds no
  // dirty plate and goes straight to kCustomerGone.
  if (GetItem().code == TGVItemCodes::kItemDirtyPlate && c == 0)
  {
    if (score) score->AddClear(position);
    Sound(kSoundClear);
    mPlate->SetItem(0, false);
    return true;
  }
  return false;
}

// What the bubble offers comes first. A dirty plate is reported only once the customer is leaving
// or gone, so it cannot be cleared away while someone still has to pay.
sItemInfo TGVCustomer::GetItem()
{
  const sItemInfo wanted = mCloud->GetItem();
  if (wanted.code != 0) return wanted;
  const int s = GetRefState();
  if ((s == kCustomerLeaveHappy || s == kCustomerLeaveAngry || s == kCustomerGoneDirtyPlate) &&
      mPlate->GetItem().code == TGVItemCodes::kItemDirtyPlate)
    return sItemInfo::Make(TGVItemCodes::kItemDirtyPlate);
  return sItemInfo::Empty();
}

void TGVCustomer::ApplyTint()
{
  TColor tint;
  if (!MaskTint(GetColor(), &tint)) return;
  mMask->mDrawSpec.mTint = tint;
  mLegsMask->mDrawSpec.mTint = tint;
}

void TGVCustomer::ChangeTexture()
{
  // There is no animation for this state, so it returns before the tables are indexed. The tint is
  // still applied, which lets a colour be set before the first real state.
  if (mState == kCustomerEnd)
  {
    ApplyTint();
    mLegs->SetVisible(false);
    mLegsMask->SetVisible(false);
    return;
  }
  mBody->Die();
  mMask->Die();
  const int index = mState * kMoodCases + mMoodCase;
  mBody->SetTexture(mTextures[index]);
  mMask->SetTexture(mMaskTextures[index]);
  ApplyTint();
  // The legs are separate sprites for the seated states only; a customer in the queue is drawn
  // without them.
  const bool legs = mState >= kCustomerSeatPreview && mState <= kCustomerLeaveAngry;
  mLegs->SetVisible(legs);
  mLegsMask->SetVisible(legs);
  // Only the body is played; GraphicsSync copies its frame to the mask on each update, so the two
  // cannot drift apart.
  mBody->Play(kPlayFunction);
}

// Goes through ChangeTexture, so besides the tint it also starts the current animation again.
void TGVCustomer::SetColor(int color)
{
  TGVGameObject::SetColor(color);
  ChangeTexture();
}

void TGVCustomer::GraphicsSync()
{
  mMask->SetCurrentFrame(mBody->GetCurrentFrame());
}

// The offsets follow the current state, but SetState does not move anything. After a change
// between standing and sitting, the position has to be set again for the sprites to shift.
void TGVCustomer::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  const bool sitting = mState > kCustomerHappyInQueue && mState != kCustomerEnd;
  const TVec2 offset = mState > kCustomerHappyInQueue ? mChairOffset : TVec2();
  Place(*mBody, position + offset);
  Place(*mMask, position + offset);
  Place(*mMoodMeter, position + (sitting ? mSitMoodOffset : mStandMoodOffset));
  // The horizontal offset is mirrored around the body: at (100, 200) with an offset of (20, -5),
  // the steam sits at (80, 195) and (120, 195). The extra seated offset below moves both sides the
  // same way.
  TVec2 left(position.x + offset.x - mSteamOffset.x, position.y + offset.y + mSteamOffset.y);
  TVec2 right(position.x + offset.x + mSteamOffset.x, position.y + offset.y + mSteamOffset.y);
  if (mState > kCustomerHappyInQueue)
  {
    left += mSitSteamOffset;
    right += mSitSteamOffset;
  }
  Place(*mSteamLeft, left);
  Place(*mSteamRight, right);
  Place(*mLegs, position + mLegsOffset + offset);
  Place(*mLegsMask, position + mLegsOffset + offset);
  mCloud->SetPosition(position + mCloudOffset);
  mPlate->SetPosition(position + mPlateOffset);
}

void TGVCustomer::SetLayer(int layer)
{
  // The body's layer stands for the whole set, so all parts must be moved together here and none
  // on its own.
  if (mBody->mLayer == layer + 3) return;
  mHandItem->SetLayer(mHandLayerOffset > 0 ? layer + 6 : layer + 2);
  mBody->SetLayer(layer + 3);
  mMask->SetLayer(layer + 4);
  mMoodMeter->SetLayer(layer + 5);
  mPlate->SetLayer(layer - 4);
  // The bubble takes three layers from here, 7 to 9 above the base, and so covers the body, the
  // meter and the hand item.
  mCloud->SetLayer(layer + 7);
  // The legs keep fixed layers, whatever the customer's base layer is.
  mLegs->SetLayer(20);
  mLegsMask->SetLayer(21);
  mSteamLeft->SetLayer(layer + 30);
  mSteamRight->SetLayer(layer + 30);
  TGVGameObject::SetLayer(layer);
}

// More than a query: the result also starts or ends hovering. A customer refused by the first test
// keeps the state it has.
bool TGVCustomer::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked || mState == kCustomerAppear || mState == kCustomerLeaveQueueAngry || mState > kCustomerReadyToPay)
    return false;
  const bool sitting = mState > kCustomerHappyInQueue;
  const TVec2 at = sitting ? GetPosition() + mChairOffset : GetPosition();
  const bool hit = HitBBox(point, at, sitting ? mBBoxSit : mBBoxStand);
  SetOver(hit);
  return hit;
}

void TGVCustomer::UpdateAnger()
{
  const bool steaming = mSteamLeft->IsPlaying(-1);
  // The steam is shown just as long as its animation plays, whatever the mood has become in the
  // meantime.
  mSteamLeft->SetVisible(steaming);
  mSteamRight->SetVisible(steaming);
  if (mMoodCase == 0) return;
  const bool veryAngry = mMoodCase == 2;
  // Only the waiting states have steam frames; any other state returns without starting a puff.
  if (mState == kCustomerWaitInQueue)
    mSteamFrame = veryAngry ? mStandVeryAngrySteamFrame : mStandAngrySteamFrame;
  else if (mState == kCustomerSeatPreview || mState == kCustomerOrder || mState == kCustomerWantDessert ||
           mState == kCustomerReadyToPay)
    mSteamFrame = veryAngry ? mSitVeryAngrySteamFrame : mSitAngrySteamFrame;
  else
    return;
  // A puff begins when the body animation reaches the configured frame. The body can rest on that
  // frame for several updates, and the second test keeps the puff from starting over each time.
  if (mBody->GetCurrentFrame() == mSteamFrame && !steaming)
  {
    mSteamLeft->Play(kPlayFunction);
    mSteamRight->Play(kPlayFunction);
    mSteamLeft->SetVisible(true);
    mSteamRight->SetVisible(true);
  }
}

void TGVCustomer::UpdateHandItem()
{
  if (mState == kCustomerEatDessert || mState == kCustomerEatDonut || mState == kCustomerEatYoghurt)
  {
    // Dessert, donut and yoghurt share the sit_eat_donut animation, so the donut state's texture
    // supplies the anchor for all three.
    const boost::shared_ptr<TAnimatedTexture>& eating = mTextures[kCustomerEatDonut * kMoodCases];
    int x = 0;
    int y = 0;
    if (eating && eating->GetAnchorPoint(mBody->GetCurrentFrame(), kAnchorDonut, &x, &y))
    {
      mHandItem->SetVisible(true);
      // The anchor is relative to the body sprite: with the body at (300, 200) and an anchor of
      // (12, -8), the item goes to (312, 192).
      mHandItem->SetPosition(Translation(*mBody) + TVec2(float(x), float(y)));
      return;
    }
  }
  // Reached in any other state, and also on a frame that has no anchor, so the animation itself
  // decides when the food disappears from the hand.
  mHandItem->SetVisible(false);
}
