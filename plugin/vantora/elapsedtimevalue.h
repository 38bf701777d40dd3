/*
 * Keeps only the timer's name, so the time is looked up afresh at each call and includes a running
 * stretch.
 */
#ifndef VANTORA_ELAPSEDTIMEVALUE_H
#define VANTORA_ELAPSEDTIMEVALUE_H

#include <string>

#include "value.h"

// A timer's milliseconds at writing time ("add-timer").
class TElapsedTimeValue : public TValue
{
public:
  explicit TElapsedTimeValue(const std::string& timerName) : mTimerName(timerName) {}
  std::string GetValueText(TSessionLog& log) override;

private:
  std::string mTimerName;
};

#endif
