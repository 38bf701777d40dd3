#ifndef GASTROVA_TESTS_GAME_TESTPLAYER_PLAYERMOUSE_H
#define GASTROVA_TESTS_GAME_TESTPLAYER_PLAYERMOUSE_H

#include <map>
#include <string>

#include "core/base/rect.h"
#include "playeraction.h"

class TGVCustomerPlace;
class TGVGameObject;
class TGVLevel;
class TMouseDriver;

// Turns the test player's actions into the mouse events a person sends: a click is a move
// onto the object, a press and a release; a seating is a move onto a waiting customer, a
// press, a move onto the seat and a release. The points are found on the screen where the
// level sees the object under the mouse, as a person aims at what they see.
class TPlayerMouse
{
public:
  explicit TPlayerMouse(TMouseDriver* driver) : mDriver(driver) {}

  // Sends the action's events; false, with the reason in failure, when no point reaches
  // what the action names or the level did not take it.
  bool Perform(TGVLevel& level, const sPlayerAction& action, std::string* failure);

  // The point near the object's position where the object is the first of the scene
  // under the mouse.
  bool FindClickPoint(TGVLevel& level, TGVGameObject* object, TPoint* at);
  // The point where a dragged party is dropped onto seat.
  bool FindDropPoint(TGVLevel& level, TGVCustomerPlace* seat, TPoint* at);

private:
  bool Click(TGVLevel& level, TGVGameObject* object, std::string* failure);
  bool Seat(TGVLevel& level, const sPlayerAction& action, std::string* failure);

  TMouseDriver* mDriver;
  // Objects of the scene stand still: each keeps the point found for it.
  std::map<TGVGameObject*, TPoint> mClickPoints;
  std::map<TGVCustomerPlace*, TPoint> mDropPoints;
};

#endif
