#ifndef VANTORA_STATUSVALUE_H
#define VANTORA_STATUSVALUE_H

#include <string>

#include "value.h"

// The last value of a state at writing time ("add-state").
class TStatusValue : public TValue
{
public:
  explicit TStatusValue(const std::string& stateName) : mStateName(stateName) {}
  std::string GetValueText(TSessionLog& log) override;

private:
  std::string mStateName;
};

#endif
