#ifndef GASTROVA_LEVEL_TUTORIAL_SHOP_H
#define GASTROVA_LEVEL_TUTORIAL_SHOP_H

#include "level/tutorial.h"

// The first visit to the upgrade shop: five timed hints with every offer disabled, then
// the offers open and the tutorial waits for a purchase, followed by three more timed
// hints. Runs on the shop timer over the shop's upgrade list. Stops at step 10.
class TTutorial_Shop : public TTutorial
{
public:
  static constexpr int kLastStep = 10;
  // Seconds each timed hint stays.
  static constexpr float kHintTime = 5.0f;

  TTutorial_Shop();

  void OnStart() override;
  void OnEnd() override;
  void Process() override;

private:
  bool TimedHint();

  float mReload;
};

#endif
