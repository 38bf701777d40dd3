#ifndef VANTORA_STATUSBLOCK_H
#define VANTORA_STATUSBLOCK_H

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "value.h"

class TSessionLog;

// A record of the log: a name and the values that make its fields.
class TStatusBlock
{
public:
  explicit TStatusBlock(const std::string& name = std::string()) : mName(name) {}
  virtual ~TStatusBlock() {}

  void SetName(const std::string& name) { mName = name; }
  const std::string& GetName() const { return mName; }
  void AddValue(const boost::shared_ptr<TValue>& value) { mValues.push_back(value); }
  size_t GetValueCount() const { return mValues.size(); }

  // One log line; the block keeps its values.
  void Write(TSessionLog& log);

private:
  std::string mName;
  std::vector<boost::shared_ptr<TValue> > mValues;
};

#endif
