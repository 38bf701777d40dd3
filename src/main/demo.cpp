// A small start-up check of the framework until the game program exists.
#include "mac/debug.h"

int main()
{
  WriteDbg("quillon: framework skeleton up");
  return 0;
}
