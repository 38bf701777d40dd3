#include "mac/hbhiscoretable.h"

#include "core/io/xmlnode.h"

namespace {

void PutAttribute(str& out, const char* name, const str& value)
{
  out += " ";
  out += name;
  out += "=\"";
  // A quote or an angle bracket in a medal name must not end the element early.
  out += xmlSafeString(value.c_str());
  out += "\"";
}

}  // namespace

str THbMedalsTable::GenerateServerString(bool withType) const
{
  str out;
  for (const THbMedalRecord& r : mRecords)
  {
    if (r.submitted) continue;
    out += "<medal";
    PutAttribute(out, "name", r.medalName);
    PutAttribute(out, "per", r.per);
    if (withType && r.per == "type") PutAttribute(out, "type", r.mode);
    out += "/>";
  }
  return out;
}

void THbMedalsTable::MarkAsSubmitted()
{
  for (THbMedalRecord& r : mRecords) r.submitted = true;
}

int THbMedalsTable::CountUnsubmitted() const
{
  int n = 0;
  for (const THbMedalRecord& r : mRecords)
    if (!r.submitted) ++n;
  return n;
}
