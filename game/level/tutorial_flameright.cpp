/*
 * Runs the flames tutorial watching the right button alone.
 */
#include "level/tutorial_flameright.h"

TTutorial_FlameRight::TTutorial_FlameRight() : TTutorial_Flames(false, true) {}
