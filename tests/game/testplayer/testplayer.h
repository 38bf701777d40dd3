#ifndef GASTROVA_TESTS_GAME_TESTPLAYER_TESTPLAYER_H
#define GASTROVA_TESTS_GAME_TESTPLAYER_TESTPLAYER_H

#include <map>
#include <string>
#include <vector>

#include "level/gvitemcodes.h"
#include "playeraction.h"

class TGVCustomer;
class TGVCustomerPlace;
class TGVGameObject;
class TGVLevel;
class TGVStation;

// The decisions of a player who knows the rules: from the level as it is now it picks the
// next thing to do with the mouse. Parties are seated as soon as seats are free, on the
// seats of their colours where it can; the waitress is sent somewhere only while she has
// nothing left to do, and only where her hand-over would succeed (the level's own rules,
// run as a test, decide that). It delivers what is ordered, collects payments, starts the
// cooking a waiting order needs, takes products before they burn, assembles dishes,
// clears tables and throws away what nobody wants. Reads what a person sees on the screen
// (orders, mood meters, the stations' looks, the chef's markers); knows nothing of the
// mouse.
class TTestPlayer
{
public:
  enum eStyle
  {
    // Plays to win.
    kPlay = 0,
    // Never does anything: every guest leaves angry.
    kIdle = 1,
  };

  // Frames with both hands full and nothing to do before the bin makes room.
  static const int kStuckFrames = 250;
  // A guest this unhappy is served before anything else.
  static const int kUrgentMood = 4;
  // Guests this unhappy are worth a coffee or a tune.
  static const int kCheerMood = 6;

  explicit TTestPlayer(eStyle style = kPlay) : mStyle(style), mStuckFrames(0) {}

  // The next action, or kNone to let the level run on.
  sPlayerAction Next(TGVLevel& level);

private:
  struct sOrder
  {
    TGVCustomerPlace* seat;
    TGVCustomer* customer;
    // The code the customer takes (a dish with its plate).
    int code;
    int mood;
    // Index of the hand whose dish is meant for it; -1 for none.
    int hand;
  };

  struct sView
  {
    sItemInfo hands[2];
    std::vector<sOrder> orders;
    std::vector<TGVCustomerPlace*> payments;
    std::vector<TGVCustomerPlace*> dirty;
    std::vector<TGVStation*> mainSts;
    std::vector<TGVStation*> dispensers;
    std::vector<TGVStation*> places;
    std::vector<TGVStation*> yoghurtSts;
    std::vector<TGVStation*> smoothieSts;
    TGVStation* trash = nullptr;
    bool partyWaiting = false;
    TGVStation* coffee = nullptr;
    TGVStation* jukebox = nullptr;
    std::vector<TGVCustomerPlace*> seats;
    // The chef's markers: what he has been asked for, and how many he takes (three, as
    // the cafe's chef, when he shows none).
    std::vector<int> chefOrders;
    int chefRoom = 3;
  };

  void Look(TGVLevel& level, sView& view) const;
  // waitingParty: some party stands waiting, seated or not.
  bool SeatParty(TGVLevel& level, sPlayerAction& action, bool* waitingParty) const;
  bool ChooseClick(TGVLevel& level, sView& view, sPlayerAction& action) const;

  // The hand-over at object succeeds; the hands it would leave.
  bool Try(TGVLevel& level, TGVGameObject* object, sItemInfo hands[2]) const;
  // A hand item some order still has a use for: ordered, part of an ordered dish, or
  // the raw item of an ordered product.
  bool Useful(const sView& view, const sItemInfo& item) const;
  bool Junk(const sView& view, const sItemInfo& item) const;
  // How many of product (a component 1000 ... 200000, or a simple code) the orders need
  // that neither the hands nor the kitchen already hold or make.
  int Missing(const sView& view, int product) const;
  int Wanted(const sView& view, int product) const;
  int Supplied(const sView& view, int product) const;
  // The snack top a yoghurt station makes: the first of a pair the first flavour.
  int YoghurtCode(const sView& view, TGVStation* station) const;
  // The seat of the unhappiest guest a coffee would cheer up; null for none.
  TGVCustomerPlace* CoffeeSeat(const sView& view) const;
  // The sauce is the last part missing on a dish in hand.
  bool SauceCompletes(const sView& view, int sauce) const;

  eStyle mStyle;
  int mStuckFrames;
  // The fruit each blender was last given.
  std::map<TGVStation*, int> mBlending;
};

#endif
