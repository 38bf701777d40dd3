// The hardware report part of the session log: the facts of the
// diagnostics tool's "dxdiag.xml" appended at the end of a session.
#include "sessionlog.h"

#include <tinyxml.h>

#include <cstdio>

#include "textconvert.h"

namespace {

enum EReportParent { kSystem, kDisplay, kSound, kParentCount };

struct TReportRow
{
  EReportParent parent;
  const char* element;
};

const char* const kParentPaths[kParentCount][3] = {
  {"SystemInformation", nullptr, nullptr},
  {"DisplayDevices", "DisplayDevice", nullptr},
  {"DirectSound", "SoundDevices", "SoundDevice"},
};

const TReportRow kReportRows[] = {
  {kSystem, "MachineName"},      {kSystem, "OperatingSystem"}, {kSystem, "Language"},
  {kSystem, "PageFile"},         {kSystem, "Processor"},       {kSystem, "Memory"},
  {kSystem, "DirectXVersion"},   {kSystem, "Processor"},       {kDisplay, "CardName"},
  {kDisplay, "Manufacturer"},    {kDisplay, "ChipType"},       {kDisplay, "DACType"},
  {kDisplay, "DeviceKey"},       {kDisplay, "DisplayMemory"},  {kDisplay, "CurrentMode"},
  {kDisplay, "MonitorMaxRes"},   {kDisplay, "DriverVersion"},  {kDisplay, "DriverDate"},
  {kDisplay, "DriverSize"},      {kDisplay, "DDIVersion"},     {kDisplay, "DeviceIdentifier"},
  {kDisplay, "VendorID"},        {kDisplay, "DeviceID"},       {kDisplay, "RevisionID"},
  {kSound, "Description"},       {kSound, "HardwareID"},       {kSound, "DriverDate"},
  {kSound, "DriverSize"},        {kSound, "DriverProvider"},   {kSound, "PrimaryBuffers"},
};

// TinyXML parses nested elements recursively, at least one '<' for each level: a
// report with far more markup than any machine's could overflow the stack.
const long kMaxMarkup = 4096;

// TinyXML steps over a UTF-8 sequence by the length its first byte gives, even
// past the end of the text: zero bytes after the end stop it inside the buffer.
const size_t kPadding = 16;

// Reads the report as TinyXML's own file loader does (up to the first zero byte,
// CR LF and lone CR made LF), padded, and parses it unless it holds more markup
// than any report could.
bool LoadReport(TiXmlDocument& document, const std::string& path)
{
  FILE* file = fopen(path.c_str(), "rbe");
  if (!file) return false;
  std::string raw;
  long markup = 0;
  char buffer[4096];
  size_t count;
  while (markup <= kMaxMarkup && (count = fread(buffer, 1, sizeof buffer, file)) > 0) {
    raw.append(buffer, count);
    for (size_t i = 0; i < count; ++i)
      if (buffer[i] == '<') ++markup;
  }
  bool failed = ferror(file) != 0;
  fclose(file);
  if (failed || markup > kMaxMarkup) return false;
  std::string text;
  text.reserve(raw.size() + kPadding);
  for (size_t i = 0; i < raw.size() && raw[i] != '\0'; ++i) {
    if (raw[i] == '\r') {
      text += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      text += raw[i];
    }
  }
  text.append(kPadding, '\0');
  document.Parse(text.c_str());
  return !document.Error();
}

// The element's content, "none" when it is missing or empty; a found element
// leaves its name in the name list.
std::string GetElementText(const TiXmlElement* element, std::vector<std::string>& names)
{
  std::string text = "none";
  if (element) {
    names.push_back(element->Value());
    if (const TiXmlNode* content = element->FirstChild()) text = content->Value();
  }
  return text;
}

}  // namespace

void TSessionLog::WriteDxDiagReport()
{
  if (!HasDataDirectory()) return;
  std::vector<std::string> names;
  std::vector<std::string> values;
  TiXmlDocument document;
  if (!LoadReport(document, DataPath(L"/dxdiag.xml"))) {
    WriteLine("DxDiagNames", names);
    WriteLine("DxDiag", values);
    return;
  }
  const TiXmlElement* root = document.FirstChildElement("DxDiag");
  const TiXmlElement* parents[kParentCount];
  for (int p = 0; p < kParentCount; ++p) {
    const TiXmlElement* node = root;
    for (int depth = 0; node && depth < 3 && kParentPaths[p][depth]; ++depth)
      node = node->FirstChildElement(kParentPaths[p][depth]);
    parents[p] = node;
  }
  for (const TReportRow& row : kReportRows) {
    const TiXmlElement* parent = parents[row.parent];
    values.push_back(
        GetElementText(parent ? parent->FirstChildElement(row.element) : nullptr, names));
  }
  WriteLine("DxDiagNames", names);
  WriteLine("DxDiag", values);
}
