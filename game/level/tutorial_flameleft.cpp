/*
 * Runs the flames tutorial watching the left button alone.
 */
#include "level/tutorial_flameleft.h"

TTutorial_FlameLeft::TTutorial_FlameLeft() : TTutorial_Flames(true, false) {}
