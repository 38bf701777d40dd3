#ifndef GASTROVA_LEVEL_TUTORIAL_FLAMES_H
#define GASTROVA_LEVEL_TUTORIAL_FLAMES_H

#include "level/tutorial.h"

// The super flames' first appearance, for both buttons: two timed hints, then one that
// waits until the buttons are charged and stays until one is fired or 15 seconds pass.
// The clock stands still and nobody new comes in meanwhile; at the end the player's
// record notes that the flames were shown. Stops at step 4.
class TTutorial_Flames : public TTutorial
{
public:
  static constexpr int kLastStep = 4;

  TTutorial_Flames();

  void OnStart() override;
  void OnEnd() override;
  void Process() override;

protected:
  // Watches the left button, the right one, or both.
  TTutorial_Flames(bool left, bool right);

private:
  bool ButtonsReady();

  bool mLeft;
  bool mRight;
};

#endif
