/*
 * Cooks one raw ingredient through the states empty, cooking, ready, overcooking and burnt.
 * AquireItem takes a raw item from a hand, SetItem derives the cooked and burnt codes from it, and
 * SetState loads the time for the new state and switches sprites, effects and sounds. Update
 * counts mStateTimer down and moves to the next state at 0; setting the empty item leads back to
 * empty from anywhere. Init reads the times per raw code, so mRawCode has to be set before a
 * cooking state is entered. SetSelfItem keeps the held item and its picture together.
 */
#include "restaurant/gvmainst.h"

#include "core/app/platform.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVMainSt::kLeftFile = "config/%d/o_main_left.xml";
const char* const TGVMainSt::kRightFile = "config/%d/o_main_right.xml";
const char* const TGVMainSt::kBlinkCurve = "config/curves/fx_progress_blink.xml";
const char* const TGVMainSt::kReadySoundLeft = "audio/sfx/game/boiling_pot_station_ready.ogg";
const char* const TGVMainSt::kReadySoundRight = "audio/sfx/game/frying_pan_station_ready.ogg";
const char* const TGVMainSt::kWarningSound = "audio/sfx/game/mstation_to_bad.ogg";

namespace {

// The bars have twelve frames; a phase shows eleven steps of them.
const float kFrameSteps = 11.2f;
// The red bar is full this long before the product burns; the rest of the time it blinks.
const float kBlinkTail = 7.0f;

TResourceManager* Resources()
{
  return TResourceManager::GetInstance();
}

// Without a resource manager the result is a null texture, and the sprites are created all the
// same.
boost::shared_ptr<TTexture> Texture(const str& name)
{
  return Resources() ? Resources()->GetTexture(name) : boost::shared_ptr<TTexture>();
}

boost::shared_ptr<TAnimatedTexture> Animation(const str& name)
{
  return Resources() ? Resources()->GetAnimTexture(name) : boost::shared_ptr<TAnimatedTexture>();
}

// An animated sprite on the game-world clock, so it stands still while the game is paused.
boost::shared_ptr<TAnimatedSprite> Effect(const str& name)
{
  boost::shared_ptr<TAnimatedSprite> sprite = TAnimatedSprite::Create(0);
  sprite->SetTexture(Animation(name));
  if (TUtils* utils = TUtils::GetInstance()) sprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
  sprite->SetVisible(false);
  return sprite;
}

TVec2 Offset(TXmlNode* node, const char* x, const char* y)
{
  return TVec2(TGVObjectConfig::Float(node, x), TGVObjectConfig::Float(node, y));
}

// The cooking sound families by restaurant: left, right.
const char* const kSoundFamilies[5][2] = {
  {"cook_deep_fryer", "cook_grill"},
  {"cook_frying_pan", "cook_grill"},
  {"cook_boiling", "cook_frying_pan"},
  {"cook_boiling", "cook_frying_pan"},
  {"cook_deep_fryer", "cook_grill"},
};

}  // namespace

TGVMainSt::TGVMainSt(int stationId, bool left)
  : mLeft(left),
    mStationId(stationId),
    mState(kMainStEmpty),
    mUpgradeLevel(0),
    mUpgradeTimeDecrease(0.0f),
    mStateTimer(0.0f),
    mFramePeriod(0.0f),
    mFrameCountdown(0.0f),
    mProgressFrame(0),
    mBurntCode(0),
    mCookedCode(0),
    mRawCode(0),
    mBounds(),
    mWarningDelay(0.0f),
    mWarningCountdown(0.0f),
    mDenyOverBurn(false),
    mDenyOverCook(false),
    mBlink(nullptr),
    mBoost(false),
    mBoostSpeed(1.0f)
{
  mItem = sItemInfo::Empty();
  // The generator is used to choose between the two cooking sounds.
  if (TPlatform* platform = TPlatform::GetInstance()) mRandom.Seed(platform->Rand());
  // Creates the sprites that are added below, so it has to come first. mOil may still be null
  // afterwards.
  Init();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mStationSprite);
    holder->AddChild(mItemSprite);
    holder->AddChild(mBakewareSprite);
    holder->AddChild(mLidSprite);
    holder->AddChild(mGreenBar);
    holder->AddChild(mProgressBack);
    holder->AddChild(mRedBar);
    holder->AddChild(mCookEffect);
    holder->AddChild(mSteam);
    holder->AddChild(mBadSteam);
    holder->AddChild(mTurbo);
    if (mOil) holder->AddChild(mOil);
  }
}

TGVMainSt::~TGVMainSt()
{
  // Comes before the early return, so the curve is freed even when the sprite root is already
  // gone.
  delete mBlink;
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!holder) return;
  for (const boost::shared_ptr<TSprite>& sprite :
       {mStationSprite, mItemSprite, mBakewareSprite, mLidSprite, mProgressBack, mOil})
    if (sprite) holder->RemoveChild(sprite);
  for (const boost::shared_ptr<TAnimatedSprite>& sprite : {mGreenBar, mRedBar, mCookEffect, mSteam, mBadSteam, mTurbo})
    holder->RemoveChild(sprite);
}

int TGVMainSt::FirstRawCode() const
{
  return mLeft ? TGVItemCodes::kItemLeftRaw1 : TGVItemCodes::kItemRightRaw1;
}

bool TGVMainSt::IsOwnRawCode(int code) const
{
  // Relies on the three raw codes of a side being consecutive. Init, Upgrade and ComputePeriods
  // walk the same range.
  return code >= FirstRawCode() && code < FirstRawCode() + 3;
}

str TGVMainSt::CookSound(bool first) const
{
  int world = TGVObjectConfig::CurrentWorld();
  // A world outside 1 to 5 uses the sounds of world 1, which keeps the table index in range. A
  // left station in world 3 gets "cook_boiling1.ogg" or "cook_boiling2.ogg".
  if (world < 1 || world > 5) world = 1;
  return str::getFormatted("audio/sfx/game/%s%d.ogg", kSoundFamilies[world - 1][mLeft ? 0 : 1], first ? 1 : 2);
}

float TGVMainSt::Lookup(const std::map<int, float>& times, int code)
{
  // Uses find rather than the index operator, so asking for an unknown code gives 0 without adding
  // an entry.
  std::map<int, float>::const_iterator found = times.find(code);
  return found == times.end() ? 0.0f : found->second;
}

// Seconds per frame of the red bar. A bad time of 18.2 gives (18.2 - 7) / 11.2 = 1 second and
// leaves 7 for blinking; 5.6 is below the tail and gives 5.6 / 11.2 = 0.5. Zero or less gives 0.
float TGVMainSt::OverCookPeriod(float badTime)
{
  // Below the blinking tail the bar fills over the whole overcooking instead of running
  // with a negative period.
  if (badTime > kBlinkTail) return (badTime - kBlinkTail) / kFrameSteps;
  return badTime > 0.0f ? badTime / kFrameSteps : 0.0f;
}

void TGVMainSt::ComputePeriods()
{
  for (int code = FirstRawCode(); code < FirstRawCode() + 3; ++code)
  {
    // Dividing by a little more than eleven lets the bar fill just before the time is up: a cook
    // time of 11.2 makes one frame per second, so the eleventh step comes about 0.2 seconds before
    // the end.
    mCookPeriods[code] = mCookTimes[code] / kFrameSteps;
    mOverCookPeriods[code] = OverCookPeriod(mBadTimes[code]);
  }
}

void TGVMainSt::Init()
{
  const int world = TGVObjectConfig::CurrentWorld();
  // An id ending in 1 reads the first station's upgrade counter and picture; any other ending
  // reads the second's. Without user data the level stays 0, which looks and cooks like level 1.
  const bool first = mStationId % 10 == 1;
  if (TUserData* user = TUserData::GetInstance())
  {
    const TLevelData& record = user->GetPlayData();
    if (mLeft)
      mUpgradeLevel = first ? record.upggarnishst1 : record.upggarnishst2;
    else
      mUpgradeLevel = first ? record.upgmeatst1 : record.upgmeatst2;
  }

  // Either way the curve belongs to this station, and the destructor deletes it.
  if (Resources())
    mBlink = Resources()->GetBezierUnion(kBlinkCurve);
  else
    mBlink = new TBezierFunctionUnion(str(kBlinkCurve));
  mBlink->Start(false);

  const char* side = mLeft ? "main_left" : "main_right";
  // Restaurant 5 cooks on the cafe's stoves, with its own food.
  const str stationFolder = str::getFormatted("restaurants/%d/objects/%s/", world == 5 ? 1 : world, side);
  const str itemFolder = str::getFormatted("restaurants/%d/objects/%s/", world, side);
  const str file = TGVObjectConfig::WorldPath(mLeft ? kLeftFile : kRightFile);
  TXmlNode* top = TGVObjectConfig::Element(file, side);
  TXmlNode* node = TGVObjectConfig::Child(top, file, str::getFormatted("station%d", mStationId));
  // Times, boost speed and pointers come from this element, which the stations of a side share.
  // Position, offsets, control point and layer come from the station's own element.
  TXmlNode* common = TGVObjectConfig::Child(top, file, "common");
  InitPointers(common);
  InitBBox(TGVObjectConfig::Child(top, file, "bbox_station"), mBounds);
  const TVec2 position = Offset(node, "pos_x", "pos_y");
  mBakewareOffset = Offset(node, "bakeware_pos_off_x", "bakeware_pos_off_y");
  mCookEffectOffset = Offset(node, "cook_effect_pos_off_x", "cook_effect_pos_off_y");
  mSteamOffset = Offset(node, "steam_pos_off_x", "steam_pos_off_y");
  mBadSteamOffset = Offset(node, "steam_bad_pos_off_x", "steam_bad_pos_off_y");
  mLidOffset = Offset(node, "lid_pos_off_x", "lid_pos_off_y");
  mItemOffset = Offset(node, "item_pos_off_x", "item_pos_off_y");
  mProgressOffset = Offset(node, "progress_pos_off_x", "progress_pos_off_y");
  mTurboOffset = Offset(node, "turbo_effect_off_x", "turbo_effect_off_y");
  const TPoint cell{TGVObjectConfig::Int(node, "control_pnt_x"), TGVObjectConfig::Int(node, "control_pnt_y")};
  const int layer = TGVObjectConfig::Int(node, "layer");
  for (int i = 0; i < 3; ++i)
  {
    const int code = FirstRawCode() + i;
    // The attribute numbers run from 01 to 03 and map to the raw codes in order, so the second raw
    // code of the side reads "cook_time_item02".
    mCookTimes[code] = TGVObjectConfig::Float(common, str::getFormatted("cook_time_item0%d", i + 1).c_str());
    mBadTimes[code] = TGVObjectConfig::Float(common, str::getFormatted("bad_time_item0%d", i + 1).c_str());
    mReadyWaitTimes[code] = TGVObjectConfig::Float(common, str::getFormatted("ready_wait_time_item0%d", i + 1).c_str());
  }
  mWarningDelay = TGVObjectConfig::Float(common, "sound_to_bad_delay");
  mUpgradeTimeDecrease = TGVObjectConfig::Float(common, "upg_time_decrease");
  mBoostSpeed = TGVObjectConfig::Float(common, "super_flame_speed");

  mGreenBar = TAnimatedSprite::Create(0);
  mGreenBar->SetTexture(Animation("progress/progress_green"));
  mGreenBar->SetVisible(false);
  mRedBar = TAnimatedSprite::Create(0);
  mRedBar->SetTexture(Animation("progress/progress_red"));
  mRedBar->SetVisible(false);
  mProgressBack = TSprite::Create(0, Texture("progress/progress_back"));
  mProgressBack->SetVisible(false);
  mBakewareSprite = TSprite::Create(0, Texture(stationFolder + "bakeware"));
  mLidSprite = TSprite::Create(0, Texture(stationFolder + "lid"));
  mCookEffect = Effect("restaurants/cook_effect");
  mSteam = Effect("restaurants/steam");
  mBadSteam = Effect("restaurants/steam_bad");
  mTurbo = Effect("restaurants/effect_turbo");
  // On other stations mOil stays null, which is why each use of it checks first.
  if (mLeft && (world == 1 || world == 5))
  {
    mOil = TSprite::Create(0, Texture("restaurants/1/objects/main_left/oil"));
    mOil->SetVisible(false);
  }

  // The last digit is the look by level: the first station at level 2 uses "station102", the
  // second at level 0 or 1 "station201".
  mStationTextureName = stationFolder + (first ? "station10" : "station20") + (mUpgradeLevel > 1 ? "2" : "1");
  mStationSprite = TSprite::Create(0, Texture(mStationTextureName));
  // Needs the times read above. Upgrade computes the periods itself; the call after it serves the
  // stations that were not upgraded.
  if (mUpgradeLevel > 1) Upgrade();
  ComputePeriods();

  mItemSprite = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mItemSprite->SetVisible(false);
  for (int i = 0; i < 3; ++i)
  {
    const str n = str::getFormatted("0%d", i + 1);
    const int raw = FirstRawCode() + i;
    const int burnt = raw + 6;
    // The left side gives 1000, 2000 and 5000, the right side ten times as much. This and the
    // burnt code, raw plus 6, must match the formulas in SetItem, or the finished product is held
    // without a picture.
    const int cooked = (mLeft ? 1 : 10) * (i == 0 ? 1000 : i == 1 ? 2000 : 5000);
    mItemTextures[raw] = Texture(itemFolder + "item_raw" + n);
    mItemTextures[burnt] = Texture(itemFolder + "item_bad" + n);
    mItemTextures[cooked] = Texture(itemFolder + "item" + n);
  }

  // Position and layer were read early but are applied last: SetLayer uses the sprites without a
  // null check, and PlaceSprite would skip any that don't exist yet.
  SetPosition(position);
  SetControlPoint(cell);
  SetLayer(layer);
}

void TGVMainSt::Upgrade()
{
  for (int code = FirstRawCode(); code < FirstRawCode() + 3; ++code)
  {
    // Works on the current times, so each call shifts them again. With a decrease of 2, times of
    // 10 to cook, 5 to wait and 20 to burn become 8, 7 and 22.
    mCookTimes[code] -= mUpgradeTimeDecrease;
    mBadTimes[code] += mUpgradeTimeDecrease;
    mReadyWaitTimes[code] += mUpgradeTimeDecrease;
  }
  ComputePeriods();
}

void TGVMainSt::Start(const boost::shared_ptr<TAnimatedSprite>& effect)
{
  effect->Play("DoAnim");
  effect->SetVisible(true);
}

void TGVMainSt::Halt(const boost::shared_ptr<TAnimatedSprite>& effect)
{
  effect->Stop();
  effect->SetVisible(false);
}

void TGVMainSt::ShowFrame(const boost::shared_ptr<TAnimatedSprite>& bar, int frame)
{
  bar->SetCurrentFrame(frame);
  bar->SetVisible(true);
}

void TGVMainSt::RestartBlink()
{
  if (mBlink) mBlink->Start(false);
}

void TGVMainSt::SetState(int state)
{
  // Relies on the states being numbered in order from empty to burnt. Entering the current state
  // again does nothing, so its timer is not restarted.
  if (state == mState || state < kMainStEmpty || state > kMainStBurnt) return;
  mState = state;
  switch (state)
  {
  case kMainStEmpty:
    mStateTimer = 0.0f;
    SetSelfItem(sItemInfo::Empty());
    mGreenBar->SetVisible(false);
    mRedBar->SetVisible(false);
    mProgressBack->SetVisible(false);
    Halt(mCookEffect);
    Halt(mSteam);
    Halt(mBadSteam);
    mLidSprite->SetVisible(true);
    if (mOil) mOil->SetVisible(false);
    break;
  case kMainStCooking:
  {
    // Looked up by mRawCode, so the caller sets that first. The raw item itself is not shown from
    // here; SetItem and TransferState do that before the call.
    mStateTimer = GetCookTime(mRawCode);
    mFramePeriod = mFrameCountdown = GetCookPeriod(mRawCode);
    mProgressFrame = 0;
    RestartBlink();
    // The blinking of an earlier round may have left the bar at another size.
    SetProgressScale(1.0f, mGreenBar);
    mProgressBack->SetVisible(true);
    ShowFrame(mGreenBar, 0);
    Start(mCookEffect);
    mLidSprite->SetVisible(true);
    if (mOil) mOil->SetVisible(true);
    const double r = mRandom.RandDouble();
    // Picks one of two sounds: 0.3 doubles to 0.6, which truncates to 0 and plays the first, while
    // 0.7 gives 1.4, thus 1 and the second.
    TGVSound::Play(CookSound(int(2.0 * r) == 0));
    break;
  }
  case kMainStReady:
    mStateTimer = GetReadyWaitTime(mRawCode);
    mLidSprite->SetVisible(false);
    mProgressBack->SetVisible(true);
    // Keeps the frame that cooking reached, since the full green bar now blinks in Update. The
    // cooking effect also runs on until overcooking halts it.
    ShowFrame(mGreenBar, mProgressFrame);
    // The third argument is true only in this state. Overcooking sets the same code without it, so
    // a product taken late differs from one taken in time.
    SetSelfItem(sItemInfo::Make(mCookedCode, 0, true));
    TGVSound::Play(mLeft ? kReadySoundLeft : kReadySoundRight);
    break;
  case kMainStOvercooking:
    mStateTimer = GetBadTime(mRawCode);
    mFramePeriod = mFrameCountdown = GetOverCookPeriod(mRawCode);
    // The red bar starts one frame further on than the green one does.
    mProgressFrame = 1;
    Start(mSteam);
    Halt(mCookEffect);
    RestartBlink();
    SetProgressScale(1.0f, mRedBar);
    mGreenBar->SetVisible(false);
    mProgressBack->SetVisible(true);
    ShowFrame(mRedBar, 1);
    mLidSprite->SetVisible(false);
    SetSelfItem(sItemInfo::Make(mCookedCode));
    // At 0, so the first warning sounds as soon as the remaining time drops to kWarningTime
    // instead of one delay later.
    mWarningCountdown = 0.0f;
    break;
  case kMainStBurnt:
    // Update has no branch for this state, so the burnt item stays until SetItem is given the
    // empty item.
    mStateTimer = 0.0f;
    SetSelfItem(sItemInfo::Make(mBurntCode));
    mRedBar->SetVisible(false);
    mGreenBar->SetVisible(false);
    mProgressBack->SetVisible(false);
    Halt(mSteam);
    Start(mBadSteam);
    mLidSprite->SetVisible(false);
    break;
  }
}

void TGVMainSt::AdvanceFrames(float dt, const boost::shared_ptr<TAnimatedSprite>& bar)
{
  mFrameCountdown -= dt;
  if (mFrameCountdown > 0.0f) return;
  // One frame per update at most, however far the countdown ran below 0.
  mFrameCountdown += mFramePeriod;
  // The count may run past kLastFrame while the bar stays on its last picture. Code that uses the
  // count as a frame has to limit it, as TransferState does.
  ++mProgressFrame;
  if (mProgressFrame <= kLastFrame) bar->SetCurrentFrame(mProgressFrame);
}

void TGVMainSt::Blink(float dt, const boost::shared_ptr<TAnimatedSprite>& bar)
{
  if (!mBlink) return;
  mBlink->Advance(dt);
  SetProgressScale(mBlink->getValue("scale", 0.0f), bar);
  // Starting the finished curve again makes the blinking loop for as long as the state lasts.
  if (mBlink->IsComplete()) mBlink->Start(false);
}

void TGVMainSt::Update(float dt)
{
  // Restarts the flame animation whenever it has run out, for as long as the boost is on.
  if (mBoost && !mTurbo->IsPlaying(0)) mTurbo->Play("DoAnim");

  // The three blocks are separate tests in state order, not alternatives. A state entered in one
  // block is therefore already advanced by the next one in the same update.
  if (mState == kMainStCooking)
  {
    // Scales the time before both the bar and the timer use it, so they stay in step: at speed 3 a
    // dt of 0.1 counts as 0.3.
    if (mBoost) dt *= mBoostSpeed;
    AdvanceFrames(dt, mGreenBar);
    mStateTimer -= dt;
    if (mStateTimer <= 0.0f)
    {
      mStateTimer = 0.0f;
      SetState(kMainStReady);
      // One boost lasts until the current cooking ends.
      mBoost = false;
      Halt(mTurbo);
    }
  }

  if (mState == kMainStReady)
  {
    Blink(dt, mGreenBar);
    mStateTimer -= dt;
    if (mStateTimer <= 0.0f)
    {
      mStateTimer = 0.0f;
      // With overcooking denied the timer rests at 0 and the product stays ready. The test repeats
      // on each update, so clearing the flag lets the station go on at the next one.
      if (!mDenyOverCook) SetState(kMainStOvercooking);
    }
  }

  if (mState == kMainStOvercooking)
  {
    AdvanceFrames(dt, mRedBar);
    mStateTimer -= dt;
    // True once the bar has reached its last frame, so the red bar fills first and blinks for the
    // time left.
    if (mProgressFrame > kLastFrame - 1) Blink(dt, mRedBar);
    if (mStateTimer <= 0.0f)
    {
      mStateTimer = 0.0f;
      // Denied burning likewise holds the station at 0, where the warning branch below is not
      // reached and stays silent.
      if (!mDenyOverBurn) SetState(kMainStBurnt);
    }
    else if (mStateTimer <= kWarningTime)
    {
      mWarningCountdown -= dt;
      if (mWarningCountdown <= 0.0f)
      {
        // The warning repeats after this delay until the product is taken or burns.
        mWarningCountdown = mWarningDelay;
        TGVSound::Play(kWarningSound);
      }
    }
  }
}

bool TGVMainSt::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  return HitBBox(point, GetPosition(), mBounds);
}

void TGVMainSt::SetLayer(int layer)
{
  mStationSprite->SetLayer(layer);
  mBakewareSprite->SetLayer(layer + 1);
  // The oil lies between the bakeware and the food, the lid covers food and bars, and steam and
  // turbo flame are drawn above the lid. The order of these offsets is what keeps the picture
  // right.
  if (mOil) mOil->SetLayer(layer + 2);
  mItemSprite->SetLayer(layer + 3);
  mProgressBack->SetLayer(layer + 4);
  mCookEffect->SetLayer(layer + 4);
  mGreenBar->SetLayer(layer + 5);
  mRedBar->SetLayer(layer + 5);
  mLidSprite->SetLayer(layer + 6);
  mSteam->SetLayer(layer + 7);
  mBadSteam->SetLayer(layer + 7);
  mTurbo->SetLayer(layer + 7);
  TGVGameObject::SetLayer(layer + 7);
}

void TGVMainSt::PlaceSprite(const boost::shared_ptr<TSprite>& sprite, const TVec2& offset)
{
  if (!sprite) return;
  // Writes the translation row alone, so a bar that is blinking keeps its scale when the station
  // moves.
  sprite->mDrawSpec.mMatrix.row[2].x = GetPosition().x + offset.x;
  sprite->mDrawSpec.mMatrix.row[2].y = GetPosition().y + offset.y;
}

void TGVMainSt::SetPosition(const TVec2& position)
{
  // Has to come first, because PlaceSprite reads the new position back through GetPosition.
  TGVGameObject::SetPosition(position);
  PlaceSprite(mStationSprite, TVec2(0, 0));
  PlaceSprite(mBakewareSprite, mBakewareOffset);
  PlaceSprite(mItemSprite, mItemOffset);
  // The oil has no offset of its own and sits where the food does.
  PlaceSprite(mOil, mItemOffset);
  PlaceSprite(mProgressBack, mProgressOffset);
  PlaceSprite(mGreenBar, mProgressOffset);
  PlaceSprite(mRedBar, mProgressOffset);
  PlaceSprite(mCookEffect, mCookEffectOffset);
  PlaceSprite(mSteam, mSteamOffset);
  PlaceSprite(mBadSteam, mBadSteamOffset);
  PlaceSprite(mLidSprite, mLidOffset);
  PlaceSprite(mTurbo, mTurboOffset);
}

void TGVMainSt::SetTint(TColor tint)
{
  // Station, bakeware and lid take the tint; the food, bars and effects keep theirs.
  mStationSprite->mDrawSpec.mTint = tint;
  mBakewareSprite->mDrawSpec.mTint = tint;
  mLidSprite->mDrawSpec.mTint = tint;
}

bool TGVMainSt::SetItem(sItemInfo item)
{
  // The empty item is accepted in any state and drops whatever was cooking or ready.
  if (item.code == TGVItemCodes::kItemNone)
  {
    mItem = sItemInfo::Empty();
    SetState(kMainStEmpty);
    // Emptied while already empty: the picture follows the held item all the same.
    SetSelfItem(sItemInfo::Empty());
    return true;
  }
  // Refuses the other side's ingredients, finished products and anything offered to a station that
  // is not empty; nothing has been changed at this point.
  if (!IsOwnRawCode(item.code) || mState != kMainStEmpty) return false;
  const int slot = item.code - FirstRawCode();
  mRawCode = item.code;
  mBurntCode = item.code + 6;
  // For the third raw code on the right, slot is 2 and the result is 10 * 5000 = 50000. The three
  // codes have to be stored before SetState, whose entries look up times and products by them.
  mCookedCode = (mLeft ? 1 : 10) * (slot == 0 ? 1000 : slot == 1 ? 2000 : 5000);
  SetSelfItem(item);
  SetState(kMainStCooking);
  return true;
}

void TGVMainSt::SetSelfItem(sItemInfo item)
{
  // The item is held even when it has no picture; in that case the sprite is merely hidden.
  mItem = item;
  std::map<int, boost::shared_ptr<TTexture>>::const_iterator found = mItemTextures.find(item.code);
  if (found == mItemTextures.end() || !found->second)
  {
    mItemSprite->SetVisible(false);
    return;
  }
  mItemSprite->SetTexture(found->second);
  mItemSprite->SetVisible(true);
}

bool TGVMainSt::AquireItem(sItemInfo& first, sItemInfo& second, bool test)
{
  // A visit during cooking returns true and leaves both hands alone. With a product on the
  // station, good or burnt, the result is false.
  if (mState == kMainStCooking) return true;
  if (mState != kMainStEmpty) return false;
  // The first hand wins when both hold a fitting ingredient.
  sItemInfo* hand = IsOwnRawCode(first.code) ? &first : IsOwnRawCode(second.code) ? &second : nullptr;
  if (!hand) return false;
  // Copied before the hand is cleared, because hand points at the caller's own item. The clearing
  // happens with test set too; test spares only the station, so a caller that is just asking must
  // pass copies to keep its items.
  const sItemInfo taken = *hand;
  *hand = sItemInfo::Empty();
  if (!test) SetItem(taken);
  return true;
}

void TGVMainSt::SuperFlame()
{
  mBoost = true;
  // Stopped first so that a flame already running starts over. The boost may be set in any state
  // but speeds up cooking alone.
  mTurbo->Stop();
  Start(mTurbo);
}

void TGVMainSt::SetProgressScale(float scale, boost::shared_ptr<TSprite> sprite)
{
  if (!sprite) return;
  TMat3& m = sprite->mDrawSpec.mMatrix;
  // Sets an even scale and clears any rotation or skew. The translation row is left alone, so the
  // bar stays in place.
  m.row[0].x = scale;
  m.row[0].y = 0.0f;
  m.row[1].x = 0.0f;
  m.row[1].y = scale;
}

void TGVMainSt::TransferState(TGVStation* replacement)
{
  // A null or a station of another kind turns into null here, and the overload returns without
  // doing anything.
  TransferState(dynamic_cast<TGVMainSt*>(replacement));
}

void TGVMainSt::TransferState(TGVMainSt* replacement)
{
  if (!replacement || replacement == this) return;
  // The codes go first, because SetState on the replacement looks up its times and products by
  // them.
  replacement->mBurntCode = mBurntCode;
  replacement->mCookedCode = mCookedCode;
  replacement->mRawCode = mRawCode;
  // A station cooking shows the raw item it cooks, as one that was handed it does.
  if (mState == kMainStCooking) replacement->SetSelfItem(sItemInfo::Make(mRawCode));
  // Runs the entry actions, sound included, and loads fresh timers. The progress and timers are
  // therefore copied afterwards; copied earlier, they would be overwritten and the food would
  // start the state anew.
  replacement->SetState(mState);
  replacement->mProgressFrame = mProgressFrame;
  // The count may lie beyond the last frame, so the bars get a limited value while the replacement
  // keeps the full count.
  const int frame = mProgressFrame <= kLastFrame ? mProgressFrame : kLastFrame;
  replacement->mGreenBar->SetCurrentFrame(frame);
  replacement->mRedBar->SetCurrentFrame(frame);
  replacement->mWarningDelay = mWarningDelay;
  replacement->mWarningCountdown = mWarningCountdown;
  // The time left is carried over as it is. The frame period is not, so the replacement goes on at
  // the pace of its own times.
  replacement->mStateTimer = mStateTimer;
  replacement->mFrameCountdown = mFrameCountdown;
}
