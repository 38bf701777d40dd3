#ifndef GASTROVA_LEVEL_TUTORIAL_DESSERT_H
#define GASTROVA_LEVEL_TUTORIAL_DESSERT_H

#include "level/tutorial.h"

// Desserts: after a first hint, a guest who asks for a dessert waits for it as long as it
// takes; the clock stands still until the dessert is served. Stops at step 5.
class TTutorial_Dessert : public TTutorial
{
public:
  static constexpr int kLastStep = 5;

  TTutorial_Dessert();

  void OnStart() override;
  void OnEnd() override;
  void Process() override;
};

#endif
