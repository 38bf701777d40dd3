/*
 * Reads elements and attributes of an XML tree and replaces absent or refused input by a default.
 * Text, Int and Float ask HasAttribute first, so a null node takes the same path as a missing
 * attribute. ParseInt stands apart: it takes plain text, clamps and logs nothing.
 */
#include "foundation/configreader.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "core/io/xmlnode.h"
#include "mac/debug.h"

TXmlNode* TConfigReader::Child(TXmlNode* node, const char* name, const str& context)
{
  TXmlNode* child = node ? node->GetChild(name) : nullptr;
  if (!child) WriteDbg("%s: element %s is missing", context.c_str(), name);
  return child;
}

TXmlNode* TConfigReader::OptionalChild(TXmlNode* node, const char* name)
{
  return node ? node->GetChild(name) : nullptr;
}

bool TConfigReader::HasAttribute(TXmlNode* node, const char* name)
{
  bool quoted = false;
  if (!node) return false;
  // The reader marks only attributes that exist; an unquoted one has a non-empty value.
  str value = node->GetAttribute(name, &quoted);
  // An attribute with an empty quoted value counts as present through the flag alone.
  return quoted || value.length() > 0;
}

str TConfigReader::Text(TXmlNode* node, const char* name, const str& context)
{
  if (!HasAttribute(node, name))
  {
    WriteDbg("%s: attribute %s is missing", context.c_str(), name);
    return str();
  }
  return node->GetAttribute(name);
}

int TConfigReader::ParseInt(const str& text)
{
  errno = 0;
  // strtol stops at its own limits on overflow, so the clamps also hold for longer numbers:
  // 3000000000 gives 2147483647.
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return int(value);
}

int TConfigReader::Int(TXmlNode* node, const char* name, const str& context, int def)
{
  if (!HasAttribute(node, name))
  {
    WriteDbg("%s: attribute %s is missing, %d is used", context.c_str(), name, def);
    return def;
  }
  str text = node->GetAttribute(name);
  // strtol sets errno on overflow but does not clear it, so an old ERANGE would refuse a good
  // value. Text without a leading number reads as 0, not def.
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value > INT_MAX || value < INT_MIN)
  {
    WriteDbg("%s: attribute %s=\"%s\" is out of range, %d is used", context.c_str(), name, text.c_str(), def);
    return def;
  }
  return int(value);
}

float TConfigReader::Float(TXmlNode* node, const char* name, const str& context, float limit, float def)
{
  if (!HasAttribute(node, name))
  {
    WriteDbg("%s: attribute %s is missing, %g is used", context.c_str(), name, double(def));
    return def;
  }
  str text = node->GetAttribute(name);
  // Checked as a double before narrowing, on both signs: a limit of 100 admits -100 and refuses
  // 100.5.
  double value = std::atof(text.c_str());
  if (!std::isfinite(value) || std::fabs(value) > double(limit))
  {
    WriteDbg("%s: attribute %s=\"%s\" is refused, %g is used", context.c_str(), name, text.c_str(), double(def));
    return def;
  }
  return float(value);
}
