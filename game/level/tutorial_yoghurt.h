#ifndef GASTROVA_LEVEL_TUTORIAL_YOGHURT_H
#define GASTROVA_LEVEL_TUTORIAL_YOGHURT_H

#include "level/tutorial.h"

// The yoghurt station's first use: the station stays locked until a guest orders a
// yoghurt, then the player makes and takes one. The level's clock stands still throughout.
// Stops at step 6.
class TTutorial_Yoghurt : public TTutorial
{
public:
  static constexpr int kLastStep = 6;

  TTutorial_Yoghurt();

  void OnStart() override;
  void OnEnd() override;
  void Process() override;
};

#endif
