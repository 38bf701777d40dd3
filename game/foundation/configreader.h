#ifndef GASTROVA_FOUNDATION_CONFIGREADER_H
#define GASTROVA_FOUNDATION_CONFIGREADER_H

#include "core/base/str.h"

class TXmlNode;

// Element and attribute readers for the configuration files. Numbers read as atoi and atof
// read them; a missing element or attribute, or a number the reader refuses, costs one log
// line naming the context (usually the file) and gives the safe default. A null node is
// treated as missing, so chains of look-ups never dereference null.
class TConfigReader
{
public:
  // The first child element of that name; null, logged, when the node or the child is
  // missing.
  static TXmlNode* Child(TXmlNode* node, const char* name, const str& context);
  // The same without the log line, for elements that may be absent.
  static TXmlNode* OptionalChild(TXmlNode* node, const char* name);
  static bool HasAttribute(TXmlNode* node, const char* name);
  // The text of the attribute; empty, logged, when missing.
  static str Text(TXmlNode* node, const char* name, const str& context);
  // A missing attribute or one whose value lies outside int gives def.
  static int Int(TXmlNode* node, const char* name, const str& context, int def = 0);
  // A missing attribute, a non-finite value or one whose magnitude exceeds limit gives def.
  static float Float(TXmlNode* node, const char* name, const str& context, float limit, float def = 0.0f);
  // The int of a text as atoi reads it, clamped to the range of int (atoi itself is
  // undefined past it).
  static int ParseInt(const str& text);

private:
  TConfigReader() = delete;
};

#endif
