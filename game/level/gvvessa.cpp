/*
 * Moves a waitress between clicked objects and exchanges items between them and her two hands.
 * Each Update performs one step: walk the planned route, else hand over with the target, else take
 * the next queued object and plan a route to it. A hand-over works on copies of the hands and is
 * written back only on success, so SetOrdersBlink can rehearse the pending clicks through the same
 * ProcessObject. A dish is one number, the plate code plus a decimal digit for each part, so parts
 * are added by sum and tested by division.
 */
#include "level/gvvessa.h"

#include <utility>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/drawspec.h"
#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvcustomerplace.h"
#include "level/gvroomcontract.h"
#include "level/gvsound.h"
#include "mac/debug.h"

const char* const TGVVessa::kVessaXml = "config/c_vessa.xml";
const char* const TGVVessa::kTakeSound = "audio/sfx/game/vessa_take.ogg";
const TPoint TGVVessa::kStartCell = {19, 14};

namespace {

// Rows follow the movement states 0 to 4, columns the number of full hands. Running left repeats
// the names of running right because SetState mirrors the sprite for it.
const char* const kAnimationNames[5][3] = {
  {"vessa/stand", "vessa/stand1", "vessa/stand2"},
  {"vessa/run_u", "vessa/run_u1", "vessa/run_u2"},
  {"vessa/run_d", "vessa/run_d1", "vessa/run_d2"},
  {"vessa/run_r", "vessa/run_r1", "vessa/run_r2"},
  {"vessa/run_r", "vessa/run_r1", "vessa/run_r2"},
};
const char kTuneAnimation[] = "vessa/tune";
const char kAnimFunction[] = "DoAnim";
// The children holding the hand offsets of movement states 0 to 4.
const char* const kStateElements[5] = {"stand", "up", "down", "left", "right"};
// Offsets and speeds beyond this are refused as broken data.
const float kNumberLimit = 1.0e6f;

// An absent attribute counts as 0. For the speed this means she never gets nearer to a turning
// point, since Move multiplies by it.
float Number(TXmlNode* node, const char* name)
{
  return TConfigReader::HasAttribute(node, name) ? TConfigReader::Float(node, name, TGVVessa::kVessaXml, kNumberLimit)
                                                 : 0.0f;
}

int Whole(TXmlNode* node, const char* name)
{
  return TConfigReader::HasAttribute(node, name) ? TConfigReader::Int(node, name, TGVVessa::kVessaXml) : 0;
}

void Place(TSprite& sprite, const TVec2& at)
{
  sprite.mDrawSpec.mMatrix.row[2].x = at.x;
  sprite.mDrawSpec.mMatrix.row[2].y = at.y;
}

bool Moving(const TVec2& direction)
{
  return direction.x != 0 || direction.y != 0;
}

// A product offered for which a raw item of its family in a hand is put in its place.
bool Exchanges(int offered, int raw)
{
  using C = TGVItemCodes;
  // Only the family has to match, not the variant: any of the three raw left items gives way to
  // any of the three left products. Burnt products are not listed, so taking one needs a hand with
  // room.
  if (offered == C::kItemLeft1 || offered == C::kItemLeft2 || offered == C::kItemLeft3)
    return raw >= C::kItemLeftRaw1 && raw <= C::kItemLeftRaw3;
  if (offered == C::kItemRight1 || offered == C::kItemRight2 || offered == C::kItemRight3)
    return raw >= C::kItemRightRaw1 && raw <= C::kItemRightRaw3;
  if (offered == C::kItemSmoothie1 || offered == C::kItemSmoothie2)
    return raw == C::kItemFruit1 || raw == C::kItemFruit2;
  return false;
}

// A single item always ends in the right hand.
void Settle(sItemInfo& left, sItemInfo& right)
{
  // TakeItem and ProcessObject look at the right hand first, so a lone item must not stay in the
  // left one.
  if (left.code != 0 && right.code == 0)
  {
    right = left;
    left = sItemInfo::Empty();
  }
}

// A hand that holds its item without drawing it, for when the restaurant library has no
// item graphic.
class TGVBareHand : public TGVItemBase
{
public:
  void SetAlpha(float) override {}
  void SetScale(float) override {}
  void SetVisible(bool) override {}
};

}  // namespace

TGVVessa::TGVVessa()
  : mAnimationName(""),
    mState(kVessaUnset),
    mSpeed(0),
    mUpgradedSpeed(0),
    mLayer(0),
    mLayer2(0),
    mTarget(nullptr),
    mHands{nullptr, nullptr},
    mHandItems{sItemInfo::Empty(), sItemInfo::Empty()}
{
  // The order matters from here on: Init sets the layer of both hands, so they must exist before
  // it, and SetPosition moves the sprite that Init creates.
  InitPathPoints();
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  for (int hand = 0; hand < kHandCount; ++hand)
  {
    mHands[hand] = contract ? contract->CreateItem() : nullptr;
    if (!mHands[hand])
    {
      // Reported for one hand only, so a library without item graphics logs one line instead of
      // two.
      if (hand == kRightHand) WriteDbg("Waitress: the restaurant library has no item graphic; her hands are not drawn");
      mHands[hand] = new TGVBareHand;
    }
  }
  // Virtual calls made while the constructor runs reach the versions of this class, not those of a
  // derived one.
  Init();
  SetPosition(CalcNetToScreen(kStartCell));
  SetState(kVessaStand);
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->AddChild(mSprite);
}

TGVVessa::~TGVVessa()
{
  for (TGVItemBase*& hand : mHands)
  {
    delete hand;
    hand = nullptr;
  }
  mPlaces.clear();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance()) holder->RemoveChild(mSprite);
}

void TGVVessa::InitPathPoints()
{
  // Cleared before the checks, so that a missing path node leaves no cells from an earlier load
  // open.
  mGrid.Clear();
  TUserData* user = TUserData::GetInstance();
  TXmlNode* path = user ? user->mPathNode : nullptr;
  if (!path)
  {
    WriteDbg("Waitress: config/levels/path.xml has no element path; every cell is blocked");
    return;
  }
  mGrid.Load(path);
}

void TGVVessa::ReadConfiguration()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* node = TConfigReader::Child(resources ? resources->GetXml(kVessaXml) : nullptr, "vessa", kVessaXml);
  mSpeed = Number(node, "speed");
  // The file gives the upgraded speed itself, not an amount added to the speed.
  mUpgradedSpeed = Number(node, "upg_speed_increase");
  TUserData* user = TUserData::GetInstance();
  // Level 1 keeps the plain speed; from 2 on she starts with the upgraded one. Since Init comes
  // through here, calling it again takes back an Upgrade made meanwhile, unless the stored level
  // is above 1.
  if (user && user->GetPlayData().upgvessa > 1) mSpeed = mUpgradedSpeed;
  mLayer = Whole(node, "layer");
  mLayer2 = Whole(node, "layer2");
  if (resources)
  {
    mTuneAnimation = resources->GetAnimTexture(kTuneAnimation);
    for (int state = 0; state < kMoveStates; ++state)
      for (int full = 0; full < 3; ++full) mAnimations[state][full] = resources->GetAnimTexture(kAnimationNames[state][full]);
  }
  // Must be read before the loop below. The x value is a factor for the offset of each state,
  // while the y value is itself the offset for all states: factor 2, y -10 and a state offset of 3
  // give (6, -10).
  mHandOffsetScale = TVec2(Number(node, "hand_pos_off_x"), Number(node, "hand_pos_off_y"));
  mCenterOffset = TVec2(0, Number(node, "center_pos_off_y"));
  for (int state = 0; state < kMoveStates; ++state)
  {
    // Without the element itself its children are missing too; that was logged once.
    TXmlNode* child = node ? TConfigReader::Child(node, kStateElements[state], kVessaXml) : nullptr;
    mHandOffsets[state][kRightHand] =
      TVec2(Number(child, "right_hand_pos_off_x") * mHandOffsetScale.x, mHandOffsetScale.y);
    mHandOffsets[state][kLeftHand] = TVec2(Number(child, "left_hand_pos_off_x") * mHandOffsetScale.x, mHandOffsetScale.y);
  }
}

void TGVVessa::Init()
{
  ReadConfiguration();
  // A repeated Init re-reads the numbers but keeps the sprite, so the one handed to the sprite
  // holder stays in use.
  if (!mSprite)
  {
    mSprite = TAnimatedSprite::Create(0);
    if (TUtils* utils = TUtils::GetInstance()) mSprite->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());
    mSprite->mDrawSpec = TDrawSpec(GetPosition(), 1.0f, 1.0f, 0);
  }
  // The first layer holds until the next SetPosition, which compares her height with kLowerHalfY
  // and may choose the second.
  SetLayer(mLayer);
}

void TGVVessa::Update(float dt)
{
  // Done every frame before anything else, because the hands, the target and the queue may all
  // have changed since the last one.
  SetOrdersBlink();
  if (!mPath.empty())
  {
    Move(dt);
    return;
  }
  // Reached only with the route used up, so she stands at the target. The hand-over thus comes a
  // frame after the last step.
  if (mTarget)
  {
    Action();
    return;
  }
  if (mQueue.empty()) return;
  mTarget = mQueue.front();
  mQueue.pop_front();
  const TPoint goal = mTarget->GetControlPoint();
  if (!CalcPath(goal))
  {
    // A hand-over from afar would serve a table she never reached; the clicks planned on
    // it go with it, as after a failed hand-over.
    const TPoint from = CalcScreenToNet(GetPosition());
    WriteDbg("Waitress: no path from cell (%d, %d) to cell (%d, %d); the clicks are dropped", from.x, from.y, goal.x,
             goal.y);
    mTarget->SetPointer(false);
    mTarget = nullptr;
    FalseCheckpoint();
  }
}

void TGVVessa::AddObject(TGVGameObject* object)
{
  if (!object) return;
  if (mLocked && mTarget) return;
  // The same object may be queued several times; each click is a hand-over of its own.
  mQueue.push_back(object);
  object->SetPointer(true);
}

void TGVVessa::AddCustomerPlace(TGVCustomerPlace* seat)
{
  if (seat) mPlaces.push_back(seat);
}

void TGVVessa::ReplaceObject(TGVGameObject* old, TGVGameObject* replacement)
{
  if (!old) return;
  // With no replacement the object is forgotten, so nothing points at it once deleted.
  for (std::list<TGVGameObject*>::iterator it = mQueue.begin(); it != mQueue.end();)
  {
    if (*it != old)
    {
      ++it;
      continue;
    }
    if (!replacement)
    {
      it = mQueue.erase(it);
      continue;
    }
    *it = replacement;
    replacement->SetPointer(true);
    ++it;
  }
  // The route is not planned again: she walks on to the point chosen for the old object and deals
  // with the replacement there. Without a replacement she finishes the walk and then takes the
  // next click.
  if (mTarget == old)
  {
    mTarget = replacement;
    if (replacement) replacement->SetPointer(true);
  }
}

void TGVVessa::Upgrade()
{
  mSpeed = mUpgradedSpeed;
}

void TGVVessa::FalseCheckpoint()
{
  // The target and the route to it are left alone; only the clicks after it are dropped.
  for (TGVGameObject* object : mQueue) object->SetPointer(false);
  mQueue.clear();
}

bool TGVVessa::CalcPath(const TPoint& goal)
{
  return mGrid.FindPath(CalcScreenToNet(GetPosition()), goal, mPath);
}

void TGVVessa::Move(float dt)
{
  // Without a direction this frame only chooses one, and she moves from the next frame on. The x
  // distance is settled before y, so a point 30 right and 20 down is approached to the right
  // first. A point she already stands on is simply removed.
  if (!Moving(mDirection))
  {
    if (mPath.empty()) return;
    const TVec2 d = mPath.front() - GetPosition();
    int state = kVessaStand;
    if (d.x < 0)
    {
      mDirection = TVec2(-1, 0);
      state = kVessaRunLeft;
    }
    else if (d.x > 0)
    {
      mDirection = TVec2(1, 0);
      state = kVessaRunRight;
    }
    else if (d.y > 0)
    {
      mDirection = TVec2(0, 1);
      state = kVessaRunDown;
    }
    else if (d.y < 0)
    {
      mDirection = TVec2(0, -1);
      state = kVessaRunUp;
    }
    else
    {
      mPath.pop_front();
    }
    // Standing still at the jukebox keeps her tuning.
    if (state != mState && !(state == kVessaStand && mState == kVessaTune)) SetState(state);
    return;
  }
  // Update never calls Move without a route; this clears a direction left over when another caller
  // does.
  if (mPath.empty())
  {
    mDirection = TVec2();
    return;
  }
  const TVec2 t = mPath.front();
  // The step can overshoot: at speed 100 and dt 0.1 she advances 10, and with the point only 4
  // away she would end 6 beyond it. The comparisons below catch that and put her exactly on the
  // point. They are strict, so landing precisely on it counts only one frame later.
  TVec2 p = GetPosition() + mDirection * (mSpeed * dt);
  bool reached;
  if (mDirection.y > 0)
    reached = p.x > t.x || p.y > t.y;
  else if (mDirection.x > 0)
    reached = p.x > t.x || p.y < t.y;
  else if (mDirection.y < 0)
    reached = p.x < t.x || p.y < t.y;
  else
    reached = p.x < t.x || p.y > t.y;
  if (reached)
  {
    // She never walks past a turning point; the next segment starts a frame later.
    p = t;
    mPath.pop_front();
    mDirection = TVec2();
  }
  // Tested after the point was removed, so the last point of the route stops the running animation
  // in the same frame.
  if (mPath.empty() && mState != kVessaTune) SetState(kVessaStand);
  SetPosition(p);
}

void TGVVessa::SetState(int state)
{
  // The gap at kVessaUnset is refused too, since mAnimations has no row for it.
  if (state != kVessaTune && (state < kVessaStand || state > kVessaRunRight))
  {
    WriteDbg("Waitress: state %d does not exist; she stays in state %d", state, mState);
    return;
  }
  // Compared with the old state, so this must come before mState changes. Setting the tuning state
  // again does not hide the hands twice.
  if (state == kVessaTune && mState != kVessaTune) ShowHands(false);
  if (state != kVessaTune && mState == kVessaTune) ShowHands(true);
  // Setting the state she already has is not useless: it picks the animation again for the present
  // number of full hands, which Action relies on after a hand-over.
  const int full = ItemCount();
  mState = state;
  mSprite->Die();
  mAnimation = state == kVessaTune ? mTuneAnimation : mAnimations[state][full];
  mAnimationName = state == kVessaTune ? kTuneAnimation : kAnimationNames[state][full];
  mSprite->SetTexture(mAnimation);
  // Written for every state, so the mirroring ends as soon as she stops running left.
  mSprite->mDrawSpec.mFlags = state == kVessaRunLeft ? TDrawSpec::kDrawFlipH : 0;
  mSprite->Play(kAnimFunction);
}

void TGVVessa::ShowHands(bool show)
{
  for (int hand = 0; hand < kHandCount; ++hand)
  {
    mHands[hand]->SetVisible(show);
    if (show) mHands[hand]->SetPosition(GetPosition() + mHandOffsets[kVessaStand][hand]);
  }
}

void TGVVessa::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  const TVec2 at = position + mCenterOffset;
  Place(*mSprite, at);
  // The offset table has rows for states 0 to 4 only; while unset or tuning she uses the standing
  // row.
  const int state = mState >= kVessaStand && mState < kMoveStates ? mState : kVessaStand;
  for (int hand = 0; hand < kHandCount; ++hand) mHands[hand]->SetPosition(position + mHandOffsets[state][hand]);
  // The height includes the centre offset: at y 310 with an offset of -20 the sprite is at 290 and
  // stays on the first layer, while without the offset it would move to the second.
  const int layer = at.y > kLowerHalfY ? mLayer2 : mLayer;
  if (mSprite->mLayer != layer) SetLayer(layer);
}

void TGVVessa::SetLayer(int layer)
{
  mSprite->SetLayer(layer);
  // One layer above her body, so that carried items are drawn over it.
  for (TGVItemBase* hand : mHands) hand->SetLayer(layer + 1);
  TGVGameObject::SetLayer(layer);
}

sItemInfo TGVVessa::GetItem(int hand)
{
  if (hand == kRightHand || hand == kLeftHand) return mHandItems[hand];
  return sItemInfo::Empty();
}

TGVItemBase* TGVVessa::GetHand(int hand) const
{
  return hand == kRightHand || hand == kLeftHand ? mHands[hand] : nullptr;
}

boost::shared_ptr<TAnimatedTexture> TGVVessa::GetAnimation(int state, int fullHands) const
{
  if (state < 0 || state >= kMoveStates || fullHands < 0 || fullHands > 2) return boost::shared_ptr<TAnimatedTexture>();
  return mAnimations[state][fullHands];
}

int TGVVessa::ItemCount()
{
  int n = 0;
  for (const sItemInfo& item : mHandItems) n += item.code != 0;
  return n;
}

void TGVVessa::SetHand(int hand, const sItemInfo& item)
{
  TGVItemBase* graphic = mHands[hand];
  graphic->SetItem(sItemInfo::Empty());
  if (graphic->SetItem(item))
  {
    // The graphic stores a dish with its plate; the hand holds what it shows.
    mHandItems[hand] = graphic->GetItem();
    return;
  }
  WriteDbg("Waitress: her hand cannot show item %d; it holds it unseen", item.code);
  mHandItems[hand] = item;
}

void TGVVessa::Action()
{
  if (!mTarget) return;
  mTarget->SetPointer(false);
  // Copies, because ProcessObject alters its arguments while it tries things out and calls SetHand
  // itself for what succeeded.
  sItemInfo left = mHandItems[kLeftHand];
  sItemInfo right = mHandItems[kRightHand];
  // The later clicks were planned on the outcome of this one, so a failure drops them as well.
  if (!ProcessObject(mTarget, left, right, false)) FalseCheckpoint();
  mTarget = nullptr;
  if (mState != kVessaTune) SetState(kVessaStand);
  // The position is the same, but sprite, hands and layer are placed again for the state and the
  // items she now has.
  SetPosition(GetPosition());
}

bool TGVVessa::ProcessObject(TGVGameObject* object, sItemInfo& left, sItemInfo& right, bool test)
{
  if (!object) return false;
  // The jukebox takes and gives nothing here; her hands keep their items and are only hidden by
  // the tuning state.
  if (object->GetObjectID() == kObjJukeBox && !test)
  {
    const bool tuning = object->AquireItem(right, left, false);
    if (tuning) SetState(kVessaTune);
    return tuning;
  }
  // What a failed hand-over gives back: the hands as they were.
  const sItemInfo heldLeft = left, heldRight = right;
  // The raw item that some order needs goes to the right hand, which is handed over first and also
  // examined first for an exchange.
  if (OrdersContainRawItem(left.code) && !OrdersContainRawItem(right.code)) std::swap(left, right);
  // Running off already ends the tuning; this covers a next object that she reaches without a
  // running state in between.
  if (mState == kVessaTune && !test)
  {
    SetState(kVessaStand);
    left = mHandItems[kLeftHand];
    right = mHandItems[kRightHand];
  }

  bool result;
  const bool took = object->AquireItem(right, left, test);
  // Read after AquireItem. For a seat this is its order, which she cannot pick up; only a dirty
  // plate or a payment may be taken from there.
  const sItemInfo offered = object->GetItem();
  if (took)
  {
    result = true;
  }
  else if (object->GetObjectID() == kObjCustomerPlace && offered.code != TGVItemCodes::kItemDirtyPlate &&
           offered.code != TGVItemCodes::kItemPayment)
  {
    result = false;
  }
  else
  {
    sItemInfo exchange = sItemInfo::Empty();
    bool exchanged = false;
    // The raw item leaves her hand before TakeItem runs, so there is room for the product even
    // when both hands were full. If taking fails all the same, the saved hands bring it back.
    if (Exchanges(offered.code, right.code))
    {
      exchange = right;
      right = sItemInfo::Empty();
      exchanged = true;
    }
    else if (Exchanges(offered.code, left.code))
    {
      exchange = left;
      left = sItemInfo::Empty();
      exchanged = true;
    }
    Settle(left, right);
    result = TakeItem(left, right, offered);
    if (result && !test)
    {
      object->SetItem(sItemInfo::Empty());
      if (exchanged) object->SetItem(exchange);
      TGVSound::Play(kTakeSound);
    }
  }
  if (!result)
  {
    left = heldLeft;
    right = heldRight;
    return false;
  }
  // Before the return for a test, so that a rehearsal ends with the same arrangement of hands as
  // the real hand-over.
  Settle(left, right);
  if (test) return true;

  // Only a hand whose code or spice changed is written, which spares the other graphic from being
  // emptied and set again.
  if (mHandItems[kRightHand].code != right.code || mHandItems[kRightHand].spice != right.spice) SetHand(kRightHand, right);
  if (mHandItems[kLeftHand].code != left.code || mHandItems[kLeftHand].spice != left.spice) SetHand(kLeftHand, left);
  return true;
}

bool TGVVessa::TakeItem(sItemInfo& left, sItemInfo& right, sItemInfo offered)
{
  using C = TGVItemCodes;
  const int r = offered.code;
  if (r == C::kItemPayment) return true;
  // Simple items are never combined: each needs an empty hand, the right one first, and two full
  // hands refuse it.
  if (C::IsSimple(r))
  {
    const sItemInfo item = sItemInfo::Make(r, offered.spice, false);
    if (right.code == 0)
      right = item;
    else if (left.code == 0)
      left = item;
    else
      return false;
    return true;
  }
  // A chili (spice with no code) is added like a dish part.
  if ((r <= 0 || r == C::kItemPlate || r > C::kItemSauce2) && offered.spice <= 0) return false;

  const bool product = r >= C::kItemLeft1 && r < C::kItemSauce1;
  // An empty hand gets a plate under its first part: 1000 becomes plate + 1000. A hand that holds
  // something adds nothing, so a following 20000 gives plate + 21000.
  auto plate = [](const sItemInfo& hand) { return hand.code == 0 ? int(C::kItemPlate) : 0; };
  // Tells whether the offered product is the first on the dish, sauce not counted. Then its own
  // cooking alone decides, as there is no earlier product to combine it with.
  auto fresh = [&](const sItemInfo& hand) {
    const bool bare = hand.code == 0 || hand.code == C::kItemPlate + C::kItemSauce1 ||
                      hand.code == C::kItemPlate + C::kItemSauce2;
    return bare && (!product || offered.goodCooking);
  };
  sItemInfo* hand = nullptr;
  int code = 0;
  // Where the part completes or advances an order first, then onto a dish nobody ordered,
  // then anywhere it fits.
  if (ItemIsOrdered(r + right.code + plate(right)) && Stackable(right, offered))
  {
    hand = &right;
    code = r + right.code + plate(right);
  }
  else if (ItemIsOrdered(r + left.code + plate(left)) && Stackable(left, offered))
  {
    hand = &left;
    code = r + left.code + plate(left);
  }
  else if (Stackable(right, offered) && !ItemIsOrdered(right.code + plate(right)))
  {
    hand = &right;
    code = r + right.code + plate(right);
  }
  else if (Stackable(left, offered) && !ItemIsOrdered(left.code + plate(left)))
  {
    hand = &left;
    code = r + left.code + plate(left);
  }
  else if (Stackable(right, offered))
  {
    // No plate is added here or for the left hand below. An empty hand that could take the part
    // was already chosen above, because a bare plate never counts as ordered.
    hand = &right;
    code = right.code + r;
  }
  else if (Stackable(left, offered))
  {
    hand = &left;
    code = left.code + r;
  }
  else
  {
    return false;
  }
  // Must be asked before the code changes, as it judges the dish without the new part. One badly
  // cooked product spoils the dish for good: a later good one cannot turn the flag back.
  const bool wasFresh = fresh(*hand);
  hand->code = code;
  if (product) hand->goodCooking = (hand->goodCooking && offered.goodCooking) || wasFresh;
  if (hand->spice == 0) hand->spice = offered.spice;
  return true;
}

bool TGVVessa::Stackable(sItemInfo hand, sItemInfo added)
{
  using C = TGVItemCodes;
  // A chili needs something to season: a centre on its own or a dish with more than plate and
  // sauce, and not seasoned before. An empty hand therefore refuses it, unlike other parts.
  if (added.spice > 0)
  {
    const bool centre = hand.code == C::kItemCentre1 || hand.code == C::kItemCentre2;
    const bool dish = hand.code > C::kItemPlate && hand.code != C::kItemPlate + C::kItemSauce1 &&
                      hand.code != C::kItemPlate + C::kItemSauce2;
    return hand.spice == 0 && (centre || dish);
  }
  if (hand.code == 0) return true;
  if (hand.code >= 1 && hand.code <= C::kItemLastSimple) return false;
  // Each kind of part has its own digit, which must still be 0. With d = 21001 the thousands hold
  // 1, the ten thousands 2 and the units 1, so left, right and default parts are refused, while a
  // sauce still fits because the hundred thousands are 0.
  const int d = hand.code - C::kItemPlate;
  switch (added.code)
  {
  case C::kItemLeft1:
  case C::kItemLeft2:
  case C::kItemLeft3:
    return d % 10000 < 1000;
  case C::kItemRight1:
  case C::kItemRight2:
  case C::kItemRight3:
    return d % 100000 < 10000;
  case C::kItemSauce1:
  case C::kItemSauce2:
    return d % 1000000 < 100000;
  default:
    return d % 10 == 0;
  }
}

int TGVVessa::SeatOrder(TGVCustomerPlace* seat)
{
  return seat->GetItem().code;
}

bool TGVVessa::ItemIsOrdered(int code)
{
  // A bare plate names no product, so it must not count as progress on an order.
  if (code == TGVItemCodes::kItemPlate) return false;
  // A code of 21000 asks for right part 2 and left part 1 and leaves the sauce open; an order
  // ending in 21001 satisfies it.
  const int sauce = code / 100000;
  const int right = (code % 100000) / 10000;
  const int left = (code % 10000) / 1000;
  for (TGVCustomerPlace* seat : mPlaces)
  {
    const int order = SeatOrder(seat);
    if (order == code) return true;
    // Every part the code names matches the order; a code naming none matches any.
    if ((sauce <= 0 || sauce == order / 100000) && (right <= 0 || right == (order % 100000) / 10000) &&
        (left <= 0 || left == (order % 10000) / 1000))
      return true;
  }
  return false;
}

bool TGVVessa::OrdersContainRawItem(int raw)
{
  for (TGVCustomerPlace* seat : mPlaces)
  {
    const int order = SeatOrder(seat);
    if (order > TGVItemCodes::kItemPlate)
    {
      // Splits the dish into single products. A remainder of 21003 is looked up as right product
      // 20000 and left product 1000; the digits below play no part.
      const int x = (order - TGVItemCodes::kItemPlate) % 100000;
      if (x >= 10000 && ExactSameRawMaterials((x / 10000) * 10000, raw)) return true;
      if (x % 10000 >= 1000 && ExactSameRawMaterials(((x % 10000) / 1000) * 1000, raw)) return true;
    }
    else if (order == TGVItemCodes::kItemSmoothie1 || order == TGVItemCodes::kItemSmoothie2)
    {
      if (ExactSameRawMaterials(order, raw)) return true;
    }
  }
  return false;
}

bool TGVVessa::ExactSameRawMaterials(int product, int raw)
{
  using C = TGVItemCodes;
  // Products are compared by their whole code, so a dish has to be split into its parts before it
  // is passed in.
  static const int kPairs[][2] = {
    {C::kItemLeft1, C::kItemLeftRaw1},   {C::kItemLeft2, C::kItemLeftRaw2},       {C::kItemLeft3, C::kItemLeftRaw3},
    {C::kItemRight1, C::kItemRightRaw1}, {C::kItemRight2, C::kItemRightRaw2},     {C::kItemRight3, C::kItemRightRaw3},
    {C::kItemSmoothie1, C::kItemFruit1}, {C::kItemSmoothie2, C::kItemFruit2},
  };
  for (const auto& pair : kPairs)
    if (product == pair[0] && raw == pair[1]) return true;
  // A burnt product came from any raw item of its side.
  if (product >= C::kItemLeftBurnt1 && product <= C::kItemLeftBurnt3)
    return raw >= C::kItemLeftRaw1 && raw <= C::kItemLeftRaw3;
  if (product >= C::kItemRightBurnt1 && product <= C::kItemRightBurnt3)
    return raw >= C::kItemRightRaw1 && raw <= C::kItemRightRaw3;
  return false;
}

void TGVVessa::SetSeatBlink(TGVCustomerPlace* seat, bool on)
{
  seat->SetOrderBlink(on);
}

void TGVVessa::BlinkOn(int code)
{
  for (TGVCustomerPlace* seat : mPlaces)
  {
    const int order = SeatOrder(seat);
    // Without these exclusions a code of 0 would make every seat without an order blink.
    if (order == code && order != 0 && order != TGVItemCodes::kItemDirtyPlate) SetSeatBlink(seat, true);
  }
}

void TGVVessa::BlinkOff(int code)
{
  for (TGVCustomerPlace* seat : mPlaces)
    if (SeatOrder(seat) == code) SetSeatBlink(seat, false);
}

void TGVVessa::SetOrdersBlink()
{
  for (TGVCustomerPlace* seat : mPlaces)
  {
    const int order = SeatOrder(seat);
    if (order == 0 || order == TGVItemCodes::kItemDirtyPlate) continue;
    // Each seat starts again from her real hands, so one rehearsal does not influence the next.
    sItemInfo left = mHandItems[kLeftHand];
    sItemInfo right = mHandItems[kRightHand];
    int prevLeft = left.code, prevRight = right.code;
    bool blink = left.code == order || right.code == order;
    bool frozen = false;
    // Her pending hand-overs in the order she will do them, on copies of her hands.
    auto visit = [&](TGVGameObject* object) {
      // Once a pending click reaches a seat while a hand holds this order, the blinking is settled
      // and later changes no longer switch it off. Before that, a visit to the trash does, unless
      // a hand still holds the order afterwards.
      if (!frozen)
      {
        if (object->GetObjectID() == kObjCustomerPlace && (left.code == order || right.code == order))
          frozen = true;
        else
          blink = blink && object->GetObjectID() != kObjTrashSt;
      }
      ProcessObject(object, left, right, true);
      // A dish that turns into another one no longer serves its old order, so those seats stop
      // blinking unless the other hand has the same dish. If plate + 1000 becomes plate + 101000,
      // seats waiting for the former go dark.
      if (left.code > TGVItemCodes::kItemPlate && left.code != prevLeft && !frozen)
      {
        BlinkOff(prevLeft);
        if (right.code == prevLeft) BlinkOn(prevLeft);
        blink = false;
      }
      if (right.code > TGVItemCodes::kItemPlate && right.code != prevRight && !frozen)
      {
        BlinkOff(prevRight);
        if (left.code == prevRight) BlinkOn(prevRight);
        blink = false;
      }
      prevLeft = left.code;
      prevRight = right.code;
      if (left.code == order || right.code == order) blink = true;
    };
    if (mTarget) visit(mTarget);
    for (TGVGameObject* object : mQueue) visit(object);
    // Comes last, so the result for this seat overrides what BlinkOn and BlinkOff did to it during
    // the rehearsal.
    SetSeatBlink(seat, blink);
  }
}
