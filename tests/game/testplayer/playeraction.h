#ifndef GASTROVA_TESTS_GAME_TESTPLAYER_PLAYERACTION_H
#define GASTROVA_TESTS_GAME_TESTPLAYER_PLAYERACTION_H

#include <string>

class TGVCustomerGroup;
class TGVCustomerPlace;
class TGVGameObject;

// One thing the test player wants done with the mouse: a click on a level object (the
// waitress is sent to it) or a waiting party dragged onto seats. The objects belong to the
// level and are valid only for the frame the action was chosen in.
struct sPlayerAction
{
  enum eKind
  {
    kNone = 0,
    kClick = 1,
    kSeat = 2,
  };
  eKind kind = kNone;
  // kClick: the object the waitress is sent to.
  TGVGameObject* object = nullptr;
  // kSeat: the party and the seat its first customer (in its current order) goes to; the
  // others follow on the next seats of the level file.
  TGVCustomerGroup* party = nullptr;
  TGVCustomerPlace* seat = nullptr;
  // What the action is for, for the play log.
  std::string why;
};

#endif
