#ifndef GASTROVA_LEVEL_TUTORIAL_FLAMELEFT_H
#define GASTROVA_LEVEL_TUTORIAL_FLAMELEFT_H

#include "level/tutorial_flames.h"

// The super flames' tutorial for a level that brings the left button alone.
class TTutorial_FlameLeft : public TTutorial_Flames
{
public:
  TTutorial_FlameLeft();
};

#endif
