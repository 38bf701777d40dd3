#ifndef GASTROVA_LEVEL_TUTORIAL_BLENDER_H
#define GASTROVA_LEVEL_TUTORIAL_BLENDER_H

#include "level/tutorial.h"

// The blender's first use: once a guest orders a smoothie the player takes a fruit, puts
// it in the blender and takes the smoothie. The level's clock stands still throughout.
// Stops at step 7.
class TTutorial_Blender : public TTutorial
{
public:
  static constexpr int kLastStep = 7;

  TTutorial_Blender();

  void OnStart() override;
  void OnEnd() override;
  void Process() override;
};

#endif
