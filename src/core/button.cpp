/*
 * Creates a TButton with no flags set, owned by the caller.
 */
#include "core/button.h"

TButton* TButtonDynamicCreate()
{
  return new TButton;
}
