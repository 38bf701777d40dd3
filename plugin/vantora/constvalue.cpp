/*
 * Returns the stored text unchanged; the log passed in goes unused.
 */
#include "constvalue.h"

std::string TConstValue::GetValueText(TSessionLog&)
{
  return mText;
}
