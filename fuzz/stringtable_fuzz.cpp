// The string-table scanner (through a memory file, so compressed tables are
// read too) and the substitutions over what it found.
#include <cstddef>
#include <cstdint>
#include <list>

#include "core/io/file.h"
#include "core/io/stringtable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 0xFFFFFFFFu)
    return 0;
  TFile::AddMemoryFile("fuzz_strings.xml", const_cast<uint8_t*>(data), static_cast<unsigned>(size));
  TStringTable table;
  table.LoadStringTable("fuzz_strings.xml");
  TFile::AddMemoryFile("fuzz_strings.xml", nullptr, 0);

  std::list<str> labels;
  table.GetFlashStrings(labels);
  int budget = 32;
  for (const str& label : labels)
  {
    if (--budget < 0)
      break;
    table.GetString(label, "%FLASH_A%", "%%", "plain", "%bad", label);
    str none[1];
    table.GetString(label, 0, none);
  }
  return 0;
}
