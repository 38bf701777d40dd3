/*
 * Looks up the state's text in the log when asked.
 */
#include "statusvalue.h"

#include "sessionlog.h"

std::string TStatusValue::GetValueText(TSessionLog& log)
{
  return log.GetState(mStateName);
}
