#ifndef GASTROVA_LEVEL_TUTORIAL_FLAMERIGHT_H
#define GASTROVA_LEVEL_TUTORIAL_FLAMERIGHT_H

#include "level/tutorial_flames.h"

// The super flames' tutorial for a level that brings the right button alone.
class TTutorial_FlameRight : public TTutorial_Flames
{
public:
  TTutorial_FlameRight();
};

#endif
