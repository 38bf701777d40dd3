/*
 * Holds a value copied in at construction, so later changes to the caller's string do not reach
 * the log.
 */
#ifndef VANTORA_CONSTVALUE_H
#define VANTORA_CONSTVALUE_H

#include <string>

#include "value.h"

// A fixed text ("add-value").
class TConstValue : public TValue
{
public:
  explicit TConstValue(const std::string& text) : mText(text) {}
  std::string GetValueText(TSessionLog& log) override;

private:
  std::string mText;
};

#endif
