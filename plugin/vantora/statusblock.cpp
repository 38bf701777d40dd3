/*
 * Collects the text of each value, in the order added, and writes one line.
 */
#include "statusblock.h"

#include "sessionlog.h"

void TStatusBlock::Write(TSessionLog& log)
{
  std::vector<std::string> texts;
  texts.reserve(mValues.size());
  for (size_t i = 0; i < mValues.size(); ++i) texts.push_back(mValues[i]->GetValueText(log));
  log.WriteLine(mName, texts);
}
