/*
 * Asks the log for the timer and formats the result.
 */
#include "elapsedtimevalue.h"

#include "sessionlog.h"

std::string TElapsedTimeValue::GetValueText(TSessionLog& log)
{
  return TSessionLog::FormatMilliseconds(log.GetTimerMilliseconds(mTimerName));
}
