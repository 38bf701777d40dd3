/*
 * Passes each mouse event on to the level unchanged; while the level is null, events are dropped.
 */
#include "levelmousedriver.h"

#include "level/gvlevel.h"

void TLevelMouseDriver::Move(const TPoint& at)
{
  if (mLevel) mLevel->OnMouseMove(at);
}

void TLevelMouseDriver::Down(const TPoint& at)
{
  if (mLevel) mLevel->OnMouseDown(at);
}

void TLevelMouseDriver::Up(const TPoint& at)
{
  if (mLevel) mLevel->OnMouseUp(at);
}
