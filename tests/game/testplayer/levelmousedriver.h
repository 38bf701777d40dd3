#ifndef GASTROVA_TESTS_GAME_TESTPLAYER_LEVELMOUSEDRIVER_H
#define GASTROVA_TESTS_GAME_TESTPLAYER_LEVELMOUSEDRIVER_H

#include "mousedriver.h"

class TGVLevel;

// Mouse events handed to a level through the entry points its window calls: hover on a
// move, click on a press, drop on a release.
class TLevelMouseDriver : public TMouseDriver
{
public:
  explicit TLevelMouseDriver(TGVLevel* level) : mLevel(level) {}
  void SetLevel(TGVLevel* level) { mLevel = level; }
  void Move(const TPoint& at) override;
  void Down(const TPoint& at) override;
  void Up(const TPoint& at) override;

private:
  TGVLevel* mLevel;
};

#endif
