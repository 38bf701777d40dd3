#ifndef VANTORA_VALUE_H
#define VANTORA_VALUE_H

#include <string>

class TSessionLog;

// One field of a record block; its text is taken when the block is written.
class TValue
{
public:
  virtual ~TValue() {}
  virtual std::string GetValueText(TSessionLog& log) = 0;
};

#endif
