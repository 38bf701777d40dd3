#include "testplayer.h"

#include <algorithm>

#include "foundation/userdata.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvlevel.h"
#include "level/gvroomcontract.h"
#include "level/gvvessa.h"
#include "restaurant/gvcook.h"

namespace {

typedef TGVItemCodes C;

const int kDishDigits = 1000000;

int LeftDigit(int code) { return code % 10000 / 1000; }
int RightDigit(int code) { return code % 100000 / 10000; }
int SauceDigit(int code) { return code % 1000000 / 100000; }

// The components of a dish code, as the values the kitchen hands out.
std::vector<int> Components(int code)
{
  std::vector<int> parts;
  if (code < C::kItemPlate) return parts;
  if (LeftDigit(code)) parts.push_back(LeftDigit(code) * 1000);
  if (RightDigit(code)) parts.push_back(RightDigit(code) * 10000);
  if (SauceDigit(code)) parts.push_back(SauceDigit(code) * 100000);
  return parts;
}

bool HasComponent(int dish, int part)
{
  if (dish < C::kItemPlate) return false;
  if (part >= 100000) return SauceDigit(dish) == part / 100000;
  if (part >= 10000) return RightDigit(dish) == part / 10000;
  return LeftDigit(dish) == part / 1000;
}

// Every part the hand's dish carries is a part of the order, in its place.
bool SubDish(int hand, int order)
{
  if (hand < C::kItemPlate || order < C::kItemPlate) return false;
  if (LeftDigit(hand) && LeftDigit(hand) != LeftDigit(order)) return false;
  if (RightDigit(hand) && RightDigit(hand) != RightDigit(order)) return false;
  if (SauceDigit(hand) && SauceDigit(hand) != SauceDigit(order)) return false;
  return true;
}

bool Same(int hand, int order) { return hand % kDishDigits == order % kDishDigits; }

bool IsBurnt(int code) { return code >= C::kItemLeftBurnt1 && code <= C::kItemRightBurnt3; }
bool IsRaw(int code)
{
  return (code >= C::kItemLeftRaw1 && code <= C::kItemRightRaw3) || code == C::kItemFruit1 || code == C::kItemFruit2;
}

// The product a raw item becomes; 0 for anything else.
int ProductOf(int raw)
{
  switch (raw)
  {
  case C::kItemLeftRaw1: return C::kItemLeft1;
  case C::kItemLeftRaw2: return C::kItemLeft2;
  case C::kItemLeftRaw3: return C::kItemLeft3;
  case C::kItemRightRaw1: return C::kItemRight1;
  case C::kItemRightRaw2: return C::kItemRight2;
  case C::kItemRightRaw3: return C::kItemRight3;
  case C::kItemFruit1: return C::kItemSmoothie1;
  case C::kItemFruit2: return C::kItemSmoothie2;
  default: return 0;
  }
}

bool LeftRaw(int code) { return code >= C::kItemLeftRaw1 && code <= C::kItemLeftRaw3; }
bool RightRaw(int code) { return code >= C::kItemRightRaw1 && code <= C::kItemRightRaw3; }

TGVStation* AsStation(TGVGameObject* object) { return static_cast<TGVStation*>(object); }

bool FreeHand(const sItemInfo hands[2]) { return hands[0].code == 0 || hands[1].code == 0; }

}  // namespace

sPlayerAction TTestPlayer::Next(TGVLevel& level)
{
  sPlayerAction action;
  if (mStyle == kIdle || !level.GetVessa()) return action;
  bool waitingParty = false;
  if (SeatParty(level, action, &waitingParty)) return action;
  TGVVessa* vessa = level.GetVessa();
  // One errand at a time: the next one is chosen from what her hands hold once she is done.
  if (vessa->GetTarget() || !vessa->GetQueue().empty() || !vessa->GetPath().empty()) return action;
  sView view;
  view.partyWaiting = waitingParty;
  Look(level, view);
  if (ChooseClick(level, view, action))
  {
    if (action.object && action.object->GetObjectID() == kObjSmoothiesSt)
      for (const sItemInfo& hand : view.hands)
        if (hand.code == C::kItemFruit1 || hand.code == C::kItemFruit2) mBlending[AsStation(action.object)] = hand.code;
    mStuckFrames = 0;
    return action;
  }
  // Both hands full of what cannot be finished: after a while the bin makes room.
  if (view.hands[0].code != 0 && view.hands[1].code != 0 && ++mStuckFrames > kStuckFrames && view.trash)
  {
    mStuckFrames = 0;
    action.kind = sPlayerAction::kClick;
    action.object = view.trash;
    action.why = "make room";
  }
  return action;
}

void TTestPlayer::Look(TGVLevel& level, sView& view) const
{
  TGVVessa* vessa = level.GetVessa();
  view.hands[0] = vessa->GetItem(TGVVessa::kRightHand);
  view.hands[1] = vessa->GetItem(TGVVessa::kLeftHand);
  for (TGVCustomerPlace* seat : level.GetPlaces())
  {
    if (seat->IsLocked()) continue;
    view.seats.push_back(seat);
    TGVCustomer* c = seat->GetCustomer();
    const sItemInfo offered = seat->GetItem();
    if (offered.code == C::kItemPayment)
      view.payments.push_back(seat);
    else if (offered.code == C::kItemDirtyPlate)
      view.dirty.push_back(seat);
    else if (c && offered.code != 0 && (c->GetRefState() == kCustomerOrder || c->GetRefState() == kCustomerWantDessert))
      view.orders.push_back(sOrder{seat, c, offered.code, c->GetMood(), -1});
  }
  // The most impatient first.
  std::stable_sort(view.orders.begin(), view.orders.end(),
                   [](const sOrder& a, const sOrder& b) { return a.mood < b.mood; });
  for (TGVGameObject* object : level.GetObjects())
  {
    if (object->IsLocked()) continue;
    switch (object->GetObjectID())
    {
    case kObjMainSt: view.mainSts.push_back(AsStation(object)); break;
    case kObjItemSt: view.dispensers.push_back(AsStation(object)); break;
    case kObjItemPlace: view.places.push_back(AsStation(object)); break;
    case kObjYoghurtSt: view.yoghurtSts.push_back(AsStation(object)); break;
    case kObjSmoothiesSt: view.smoothieSts.push_back(AsStation(object)); break;
    case kObjTrashSt: view.trash = AsStation(object); break;
    case kObjCoffeeSt: view.coffee = AsStation(object); break;
    case kObjJukeBox: view.jukebox = AsStation(object); break;
    default: break;
    }
  }
  if (TGVCook* cook = dynamic_cast<TGVCook*>(level.GetCook()))
  {
    view.chefOrders.assign(cook->GetOrders().begin(), cook->GetOrders().end());
    view.chefRoom = cook->GetMaxOrders();
  }

  // Each hand's item goes to the order it serves best: the same item first, then the dish
  // it is furthest along.
  for (int h = 0; h < 2; ++h)
  {
    const int code = view.hands[h].code;
    if (code == 0) continue;
    sOrder* best = nullptr;
    int bestRank = -1;
    for (sOrder& o : view.orders)
    {
      if (o.hand != -1) continue;
      int rank = -1;
      if (Same(code, o.code))
        rank = 10;
      else if (SubDish(code, o.code))
        rank = int(Components(code).size());
      if (rank > bestRank)
      {
        bestRank = rank;
        best = &o;
      }
    }
    if (best) best->hand = h;
  }
}

bool TTestPlayer::SeatParty(TGVLevel& level, sPlayerAction& action, bool* waitingParty) const
{
  TGVCustomerQueue* queue = level.GetQueue();
  if (!queue || queue->IsLocked() || queue->CustomerGrabbed()) return false;
  std::vector<TGVCustomerPlace*> seats(level.GetPlaces().begin(), level.GetPlaces().end());
  // The party that has waited longest stands furthest from the entry slot.
  const std::vector<TGVCustomerGroup*>& slots = queue->GetSlots();
  for (int s = int(slots.size()) - 1; s >= 0; --s)
  {
    TGVCustomerGroup* party = slots[s];
    if (!party || party->IsLocked() || party->GetCustomers().empty()) continue;
    bool waiting = true;
    for (TGVCustomer* c : party->GetCustomers())
    {
      const int st = c->GetState();
      waiting = waiting && (st == kCustomerWaitInQueue || st == kCustomerHover || st == kCustomerUnhover ||
                            st == kCustomerHappyInQueue || st == kCustomerSeatedHappy);
    }
    if (!waiting) continue;
    *waitingParty = true;
    const std::vector<TGVCustomer*>& members = party->GetCustomers();
    const int size = int(members.size());
    int bestStart = -1, bestMatches = -1;
    for (int start = 0; start + size <= int(seats.size()); ++start)
    {
      int matches = 0;
      bool free = true;
      for (int k = 0; k < size && free; ++k)
      {
        TGVCustomerPlace* seat = seats[start + k];
        free = !seat->GetCustomer() && !seat->IsLocked();
        if (seat->GetColor() != 0 && seat->GetColor() == members[k]->GetColor()) ++matches;
      }
      if (free && matches > bestMatches)
      {
        bestMatches = matches;
        bestStart = start;
      }
    }
    if (bestStart < 0) continue;
    action.kind = sPlayerAction::kSeat;
    action.party = party;
    action.seat = seats[bestStart];
    action.why = "seat a party of " + std::to_string(size);
    return true;
  }
  return false;
}

bool TTestPlayer::Try(TGVLevel& level, TGVGameObject* object, sItemInfo hands[2]) const
{
  sItemInfo right = hands[0], left = hands[1];
  if (!level.GetVessa()->ProcessObject(object, left, right, true)) return false;
  hands[0] = right;
  hands[1] = left;
  return true;
}

bool TTestPlayer::Useful(const sView& view, const sItemInfo& item) const
{
  const int code = item.code;
  if (code == 0) return true;
  if (IsBurnt(code) || code == C::kItemDirtyPlate) return false;
  if (code == C::kItemCoffee) return CoffeeSeat(view) != nullptr;
  for (const sOrder& o : view.orders)
  {
    if (Same(code, o.code) || SubDish(code, o.code)) return true;
    if (IsRaw(code))
    {
      const int product = ProductOf(code);
      if (product < C::kItemPlate ? Same(product, o.code) : HasComponent(o.code, product)) return true;
    }
  }
  return false;
}

bool TTestPlayer::Junk(const sView& view, const sItemInfo& item) const
{
  return item.code != 0 && !Useful(view, item);
}

int TTestPlayer::Wanted(const sView& view, int product) const
{
  int n = 0;
  for (const sOrder& o : view.orders)
  {
    const int held = o.hand >= 0 ? view.hands[o.hand].code : 0;
    if (product < C::kItemPlate)
    {
      if (Same(product, o.code) && !Same(held, o.code)) ++n;
    }
    else if (o.code >= C::kItemPlate && HasComponent(o.code, product) && !HasComponent(held, product))
      ++n;
  }
  return n;
}

int TTestPlayer::Supplied(const sView& view, int product) const
{
  int n = 0;
  for (int h = 0; h < 2; ++h)
  {
    const int code = view.hands[h].code;
    if (ProductOf(code) == product) ++n;
    // A simple item in a hand that no order has taken for itself.
    if (product < C::kItemPlate && code == product)
    {
      bool assigned = false;
      for (const sOrder& o : view.orders) assigned = assigned || o.hand == h;
      if (!assigned) ++n;
    }
  }
  for (TGVStation* st : view.mainSts)
  {
    const int code = st->GetItem().code;
    if (ProductOf(code) == product || code == product) ++n;
  }
  for (TGVStation* st : view.smoothieSts)
  {
    // A working blender shows no fruit: it makes what it was given.
    std::map<TGVStation*, int>::const_iterator given = mBlending.find(st);
    const int code = st->GetState() == 1 && given != mBlending.end() ? given->second : st->GetItem().code;
    if (ProductOf(code) == product || code == product) ++n;
  }
  for (TGVStation* st : view.yoghurtSts)
    if (st->GetItem().code == product || (st->GetState() == 1 && YoghurtCode(view, st) == product)) ++n;
  for (TGVStation* place : view.places)
    if (place->GetItem().code == product) ++n;
  for (int code : view.chefOrders)
    if (code == product) ++n;
  return n;
}

int TTestPlayer::Missing(const sView& view, int product) const
{
  return Wanted(view, product) - Supplied(view, product);
}

bool TTestPlayer::SauceCompletes(const sView& view, int sauce) const
{
  // A sauce goes last, on a dish whose products are all there.
  for (const sOrder& o : view.orders)
  {
    if (o.hand < 0 || !HasComponent(o.code, sauce)) continue;
    const int held = view.hands[o.hand].code;
    if (HasComponent(held, sauce)) continue;
    bool rest = true;
    for (int part : Components(o.code)) rest = rest && (part == sauce || HasComponent(held, part));
    if (rest) return true;
  }
  // An order of the sauce alone on its plate.
  for (const sOrder& o : view.orders)
    if (Components(o.code).size() == 1 && HasComponent(o.code, sauce) && o.hand < 0) return true;
  return false;
}

TGVCustomerPlace* TTestPlayer::CoffeeSeat(const sView& view) const
{
  // Coffee cheers up a guest reading, waiting for its order or eating; one waiting for
  // a dessert or its bill would take it as its payment.
  TGVCustomerPlace* best = nullptr;
  int mood = 11;
  for (TGVCustomerPlace* seat : view.seats)
  {
    TGVCustomer* c = seat->GetCustomer();
    if (!c) continue;
    const int st = c->GetRefState();
    if (st < kCustomerReadMenu || st > kCustomerDisturbed || st == kCustomerWantDessert) continue;
    if (c->GetMood() < mood && c->GetMood() <= kCheerMood)
    {
      mood = c->GetMood();
      best = seat;
    }
  }
  return best;
}

int TTestPlayer::YoghurtCode(const sView& view, TGVStation* station) const
{
  const int shown = station->GetItem().code;
  if (shown == C::kItemSnackTop1 || shown == C::kItemSnackTop2) return shown;
  TUserData* user = TUserData::GetInstance();
  const bool first = user && user->GetPlayData().upgyoghurt1 != 0;
  const bool second = user && user->GetPlayData().upgyoghurt2 != 0;
  if (first && second) return station == view.yoghurtSts.front() ? C::kItemSnackTop1 : C::kItemSnackTop2;
  return second ? C::kItemSnackTop2 : C::kItemSnackTop1;
}

bool TTestPlayer::ChooseClick(TGVLevel& level, sView& view, sPlayerAction& action) const
{
  sItemInfo after[2];
  auto click = [&](TGVGameObject* object, const std::string& why) {
    action.kind = sPlayerAction::kClick;
    action.object = object;
    action.why = why;
    return true;
  };
  auto attempt = [&](TGVGameObject* object) {
    after[0] = view.hands[0];
    after[1] = view.hands[1];
    return object && Try(level, object, after);
  };
  // A take is worth it when every hand it changes still serves an order.
  auto takesWell = [&](TGVGameObject* object) {
    if (!attempt(object)) return false;
    for (int h = 0; h < 2; ++h)
      if (after[h].code != view.hands[h].code && !Useful(view, after[h])) return false;
    if (after[0].code == view.hands[0].code && after[1].code == view.hands[1].code) return false;
    // Two unfinished dishes leave no hand for what they still miss.
    if (after[0].code == 0 || after[1].code == 0) return true;
    for (int h = 0; h < 2; ++h)
    {
      if (IsRaw(after[h].code)) return true;
      for (const sOrder& o : view.orders)
        if (Same(after[h].code, o.code)) return true;
    }
    return false;
  };

  // 1. What a hand holds goes to the customer who ordered it.
  for (const sOrder& o : view.orders)
    if (o.hand >= 0 && Same(view.hands[o.hand].code, o.code) && attempt(o.seat))
      return click(o.seat, "deliver " + std::to_string(o.code));

  // 2. Bills.
  for (TGVCustomerPlace* seat : view.payments)
    if (attempt(seat)) return click(seat, "collect a payment");

  // 2a. Coffee in hand goes to the unhappiest guest who drinks it.
  TGVCustomerPlace* coffeeSeat = CoffeeSeat(view);
  for (const sItemInfo& hand : view.hands)
    if (hand.code == C::kItemCoffee && coffeeSeat && attempt(coffeeSeat)) return click(coffeeSeat, "give a coffee");

  // 2b. A guest about to leave gets what is ready for it first.
  for (const sOrder& o : view.orders)
  {
    if (o.mood > kUrgentMood || o.code >= C::kItemPlate || o.hand >= 0 || !FreeHand(view.hands)) continue;
    std::vector<TGVStation*> sources(view.places);
    sources.insert(sources.end(), view.yoghurtSts.begin(), view.yoghurtSts.end());
    sources.insert(sources.end(), view.smoothieSts.begin(), view.smoothieSts.end());
    sources.insert(sources.end(), view.dispensers.begin(), view.dispensers.end());
    for (TGVStation* st : sources)
      if (st->GetItem().code == o.code && (st->GetObjectID() != kObjSmoothiesSt || st->GetState() == 2) &&
          takesWell(st))
        return click(st, "hurry " + std::to_string(o.code));
  }

  // 2c. Guests wait in the line while dirty plates hold the tables.
  if (view.partyWaiting && !view.dirty.empty() && FreeHand(view.hands) && attempt(view.dirty.front()))
    return click(view.dirty.front(), "clear a table for the line");

  // 3. Raw items in a hand go on to cook.
  for (int h = 0; h < 2; ++h)
  {
    const int code = view.hands[h].code;
    if (!IsRaw(code)) continue;
    const std::vector<TGVStation*>& sts = ProductOf(code) < C::kItemPlate ? view.smoothieSts : view.mainSts;
    for (TGVStation* st : sts)
      if (st->GetState() == 0 && attempt(st) && (after[0].code != code || after[1].code != code))
        return click(st, "cook " + std::to_string(code));
  }

  // 3b. The chef's products and yoghurt take a while: they are started first.
  for (TGVStation* st : view.dispensers)
  {
    const int code = st->GetItem().code;
    if ((code == C::kItemCentre1 || code == C::kItemCentre2) && Missing(view, code) > 0 &&
        int(view.chefOrders.size()) < view.chefRoom && attempt(st))
      return click(st, "order " + std::to_string(code) + " from the chef");
  }

  for (TGVStation* st : view.yoghurtSts)
    if (st->GetState() == 0 && Missing(view, YoghurtCode(view, st)) > 0 && attempt(st))
      return click(st, "start yoghurt");

  // 4. Products about to burn, and burnt ones blocking a station.
  for (TGVStation* st : view.mainSts)
    if (st->GetState() == TGVMainStBase::kMainOverCooking && Wanted(view, st->GetItem().code) > 0 && takesWell(st))
      return click(st, "rescue " + std::to_string(st->GetItem().code));
  for (TGVStation* st : view.mainSts)
    if ((st->GetState() == TGVMainStBase::kMainBurnt || IsBurnt(st->GetItem().code)) && attempt(st))
      return click(st, "take away a burnt item");
  // A product nobody wants any more blocks its station: off it comes, for a raw item in
  // hand or for the products the orders still miss on that side.
  for (TGVStation* st : view.mainSts)
  {
    const int code = st->GetItem().code;
    if ((st->GetState() != TGVMainStBase::kMainReady && st->GetState() != TGVMainStBase::kMainOverCooking) ||
        Wanted(view, code) > 0)
      continue;
    const bool left = LeftDigit(code) != 0;
    bool swap = false, needed = false;
    for (const sItemInfo& hand : view.hands) swap = swap || (left ? LeftRaw(hand.code) : RightRaw(hand.code));
    for (const sOrder& o : view.orders)
      for (int part : Components(o.code))
        needed = needed || ((left ? part < 10000 : part >= 10000 && part < C::kItemSauce1) && Missing(view, part) > 0);
    if ((swap || (needed && FreeHand(view.hands))) && attempt(st)) return click(st, "clear a station");
  }

  // 5. What nobody wants any more goes into the bin, dirty plates once the hands are full
  // or no other table waits to be cleared.
  bool junk = false, food = false;
  for (int h = 0; h < 2; ++h)
  {
    junk = junk || Junk(view, view.hands[h]);
    food = food || (Junk(view, view.hands[h]) && view.hands[h].code != C::kItemDirtyPlate);
  }
  if (junk && view.trash && (food || !FreeHand(view.hands) || view.dirty.empty()) && attempt(view.trash))
    return click(view.trash, "throw away");

  // 6. Products ready at a station that an order needs.
  for (TGVStation* st : view.mainSts)
    if (st->GetState() == TGVMainStBase::kMainReady && Wanted(view, st->GetItem().code) > 0 && takesWell(st))
      return click(st, "take " + std::to_string(st->GetItem().code));
  for (TGVStation* st : view.places)
    if (st->GetItem().code != 0 && Wanted(view, st->GetItem().code) > 0 && takesWell(st))
      return click(st, "take " + std::to_string(st->GetItem().code) + " from the counter");
  for (TGVStation* st : view.yoghurtSts)
    if (st->GetItem().code != 0 && Wanted(view, st->GetItem().code) > 0 && takesWell(st))
      return click(st, "take yoghurt");
  for (TGVStation* st : view.smoothieSts)
    if (st->GetState() == 2 && Wanted(view, st->GetItem().code) > 0 && takesWell(st))
      return click(st, "take a smoothie");

  // 7. Sauces, snacks and desserts from the dispensers, for a dish in hand or an order.
  for (TGVStation* st : view.dispensers)
  {
    const int code = st->GetItem().code;
    if (code == C::kItemCentre1 || code == C::kItemCentre2 || IsRaw(code) || code == 0) continue;
    if (code >= C::kItemSauce1 && !SauceCompletes(view, code)) continue;
    if (Wanted(view, code) > (code < C::kItemPlate ? Supplied(view, code) : 0) && takesWell(st))
      return click(st, "take " + std::to_string(code));
  }

  // 8. Raw items for the products the orders still miss, while a station is free for them.
  if (FreeHand(view.hands))
  {
    // A raw item goes to a free station; one for a busy station (which swaps its product
    // for it) only while the other hand stays free.
    const bool bothFree = view.hands[0].code == 0 && view.hands[1].code == 0;
    int freeLeft = 0, freeRight = 0, freeBlender = 0;
    for (TGVStation* st : view.mainSts)
    {
      const int code = st->GetItem().code;
      const bool idle = st->GetState() == 0;
      if (!idle && (!bothFree || IsBurnt(code))) continue;
      bool left = LeftRaw(code) || LeftDigit(code);
      if (idle)
      {
        // An empty station's side shows in what it takes.
        sItemInfo l = sItemInfo::Make(C::kItemLeftRaw1), r = sItemInfo::Empty();
        left = st->AquireItem(l, r, true);
      }
      ++(left ? freeLeft : freeRight);
    }
    for (TGVStation* st : view.smoothieSts)
      if (st->GetState() == 0 || bothFree) ++freeBlender;
    for (int h = 0; h < 2; ++h)
    {
      const int code = view.hands[h].code;
      freeLeft -= LeftRaw(code);
      freeRight -= RightRaw(code);
      freeBlender -= code == C::kItemFruit1 || code == C::kItemFruit2;
    }
    // The dishes in hand come first; the free hand is kept for them while what they miss
    // is not on its way.
    std::vector<const sOrder*> queue;
    bool handWaits = false;
    for (const sOrder& o : view.orders)
      if (o.hand >= 0)
      {
        queue.push_back(&o);
        for (int part : Components(o.code))
          handWaits = handWaits || (!HasComponent(view.hands[o.hand].code, part) && part < C::kItemSauce1 &&
                                    Supplied(view, part) == 0);
      }
    if (!handWaits)
      for (const sOrder& o : view.orders)
        if (o.hand < 0) queue.push_back(&o);
    for (const sOrder* order : queue)
    {
      const sOrder& o = *order;
      std::vector<int> needs = Components(o.code);
      if (o.code == C::kItemSmoothie1 || o.code == C::kItemSmoothie2) needs.push_back(o.code);
      for (int product : needs)
      {
        if (o.hand >= 0 && HasComponent(view.hands[o.hand].code, product)) continue;
        if (Missing(view, product) <= 0) continue;
        for (TGVStation* st : view.dispensers)
        {
          const int raw = st->GetItem().code;
          if (ProductOf(raw) != product) continue;
          const bool room = LeftRaw(raw) ? freeLeft > 0 : RightRaw(raw) ? freeRight > 0 : freeBlender > 0;
          if (room && takesWell(st)) return click(st, "fetch raw " + std::to_string(raw));
        }
      }
    }
  }

  // 9. Tables to clear.
  for (TGVCustomerPlace* seat : view.dirty)
    if (FreeHand(view.hands) && attempt(seat)) return click(seat, "clear a table");

  // 9b. With time to spare: a tune on the jukebox cheers up a room of waiting guests, a
  // coffee an unhappy one.
  int unhappy = 0;
  for (TGVCustomerPlace* seat : level.GetPlaces())
    if (seat->GetCustomer() && seat->GetCustomer()->GetRefState() >= kCustomerReadMenu &&
        seat->GetCustomer()->GetRefState() <= kCustomerReadyToPay && seat->GetCustomer()->GetMood() <= kCheerMood)
      ++unhappy;
  if (view.jukebox && view.jukebox->GetState() == kJukeBoxReady && unhappy >= 3 && FreeHand(view.hands) &&
      attempt(view.jukebox))
    return click(view.jukebox, "play the jukebox");
  if (view.coffee && view.coffee->GetItem().code == C::kItemCoffee && coffeeSeat &&
      coffeeSeat->GetCustomer()->GetMood() <= kUrgentMood && FreeHand(view.hands) &&
      view.hands[0].code != C::kItemCoffee && view.hands[1].code != C::kItemCoffee && attempt(view.coffee))
    return click(view.coffee, "fetch a coffee");

  // 10. Nothing else to do: empty the hands of plates.
  if (junk && view.trash && attempt(view.trash)) return click(view.trash, "throw away");
  return false;
}
