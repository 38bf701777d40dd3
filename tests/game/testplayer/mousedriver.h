#ifndef GASTROVA_TESTS_GAME_TESTPLAYER_MOUSEDRIVER_H
#define GASTROVA_TESTS_GAME_TESTPLAYER_MOUSEDRIVER_H

#include "core/base/rect.h"

// Where the test player's mouse events go: a person's move, press and release at 800 x 600
// screen coordinates. The headless level tests pass them to the level as its window does;
// the whole program takes them as platform input.
class TMouseDriver
{
public:
  virtual ~TMouseDriver() {}
  virtual void Move(const TPoint& at) = 0;
  virtual void Down(const TPoint& at) = 0;
  virtual void Up(const TPoint& at) = 0;
};

#endif
