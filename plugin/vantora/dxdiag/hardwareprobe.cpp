/*
 * Gathers facts about the machine from text files of the kernel and the distribution and turns
 * them into an XML report. BuildReport runs three probes, which read files through Read, ReadLine
 * and List, pick values out with the small parsers at the top and collect name and value pairs
 * through Add. The order of the Add calls therefore becomes the order of the elements. The one
 * piece of state is the root prefix, fixed at construction, so each report is read afresh from the
 * files.
 */
#include "hardwareprobe.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

std::string Trim(const std::string& text)
{
  const char* blanks = " \t\r\n";
  std::string::size_type first = text.find_first_not_of(blanks);
  // Blank text has to leave here, because the length computed below needs a first and a last
  // non-blank character.
  if (first == std::string::npos) return std::string();
  std::string::size_type last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string Unquote(const std::string& text)
{
  // The size check keeps a lone quote from counting as both opening and closing mark. Only one
  // matching pair is removed, and escapes inside it stay as written.
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
    return text.substr(1, text.size() - 2);
  return text;
}

// "KEY=value" lines (os-release, uevent, locale files).
std::map<std::string, std::string> ReadAssignments(const std::string& content)
{
  std::map<std::string, std::string> result;
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    // Splitting at the first '=' keeps later ones in the value: "A=b=c" gives key "A" and value
    // "b=c".
    std::string::size_type eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = Trim(line.substr(0, eq));
    // The first assignment of a key wins. A commented line such as "#LANG=C" is dropped because
    // its key starts with '#'.
    if (!key.empty() && key[0] != '#' && !result.count(key))
      result[key] = Unquote(Trim(line.substr(eq + 1)));
  }
  return result;
}

// "Key : value" lines (cpuinfo, meminfo); the first of each key wins.
std::map<std::string, std::string> ReadColonFields(const std::string& content, int* repeats,
                                                   const std::string& counted)
{
  std::map<std::string, std::string> result;
  std::istringstream lines(content);
  std::string line;
  while (std::getline(lines, line)) {
    std::string::size_type colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = Trim(line.substr(0, colon));
    // Counting comes before the duplicate test, so eight "processor" lines count as 8 although the
    // map keeps one. The counter is only ever raised, so the caller must set it to zero first.
    if (repeats && key == counted) ++*repeats;
    if (!result.count(key)) result[key] = Trim(line.substr(colon + 1));
  }
  return result;
}

unsigned long long KilobytesToMegabytes(const std::string& text)
{
  // Parsing stops at the blank before the unit: "16384000 kB" gives 16384000 / 1024 = 16000. Text
  // without a leading number gives 0.
  return strtoull(text.c_str(), nullptr, 10) / 1024;
}

// Dropping empty values here lets the probes pass on whatever they read without checking each file
// first.
void Add(THardwareProbe::TFields& fields, const char* name, const std::string& value)
{
  if (!value.empty()) fields.push_back(std::make_pair(std::string(name), value));
}

bool IsNumber(const std::string& text)
{
  // The test for empty text is needed because all_of is true for an empty range.
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](char c) { return c >= '0' && c <= '9'; });
}

// "card12" -> 12; -1 for connector entries such as "card0-HDMI-A-1".
int CardNumber(const std::string& name)
{
  // The prefix test must come first: substr(4) throws on a name shorter than four characters, and
  // such a name has already failed the comparison.
  if (name.compare(0, 4, "card") != 0 || !IsNumber(name.substr(4))) return -1;
  return atoi(name.c_str() + 4);
}

std::string Escape(const std::string& text)
{
  // Works byte by byte. Bytes of multi-byte UTF-8 characters are 0x80 or higher and pass through
  // whole; the unsigned cast below keeps them from looking negative, and so like control bytes,
  // where char is signed.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        // Control bytes have no place in XML text.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') out += ' ';
        else out += c;
    }
  }
  return out;
}

// Field names are written without escaping, so they must be valid XML element names; the probes
// pass literals.
void AppendFields(std::string& xml, const THardwareProbe::TFields& fields, const char* indent)
{
  for (const auto& field : fields)
    xml += std::string(indent) + "<" + field.first + ">" + Escape(field.second) + "</" +
           field.first + ">\n";
}

}  // namespace

// Paths given to the readers start with '/', so trailing slashes are cut: "/fixture/" becomes
// "/fixture", and "/" becomes empty, which reads the real machine just as the default does.
THardwareProbe::THardwareProbe(const std::string& root) : mRoot(root)
{
  while (!mRoot.empty() && mRoot.back() == '/') mRoot.pop_back();
}

std::string THardwareProbe::Read(const std::string& path) const
{
  std::ifstream file(mRoot + path, std::ios::binary);
  if (!file) return std::string();
  // The stream is copied to its end without asking for a size, since files under /proc commonly
  // report a size of zero.
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

std::string THardwareProbe::ReadLine(const std::string& path) const
{
  std::string content = Read(path);
  // Without a line break find returns npos, and substr then takes the whole content.
  return Trim(content.substr(0, content.find('\n')));
}

std::vector<std::string> THardwareProbe::List(const std::string& folder) const
{
  std::vector<std::string> names;
  DIR* dir = opendir((mRoot + folder).c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order, so sorting makes reports repeatable. The order is by bytes, with
  // "card10" before "card2", which is why ProbeDisplay compares card numbers instead of taking the
  // first entry.
  std::sort(names.begin(), names.end());
  return names;
}

THardwareProbe::TFields THardwareProbe::ProbeSystem() const
{
  TFields fields;
  Add(fields, "MachineName", ReadLine("/proc/sys/kernel/hostname"));

  std::string kernel = ReadLine("/proc/sys/kernel/osrelease");
  std::string system = ReadAssignments(Read("/etc/os-release"))["PRETTY_NAME"];
  // With a distribution name "Debian" and kernel "6.1" this gives "Debian (Linux 6.1)"; without a
  // name it gives "Linux 6.1".
  if (!kernel.empty()) system += (system.empty() ? "Linux " : " (Linux ") + kernel +
                                 (system.empty() ? "" : ")");
  Add(fields, "OperatingSystem", system);

  std::string language = ReadAssignments(Read("/etc/default/locale"))["LANG"];
  if (language.empty()) language = ReadAssignments(Read("/etc/locale.conf"))["LANG"];
  Add(fields, "Language", language);

  std::map<std::string, std::string> memory = ReadColonFields(Read("/proc/meminfo"), nullptr, "");
  if (memory.count("SwapTotal") && memory.count("SwapFree")) {
    unsigned long long total = KilobytesToMegabytes(memory["SwapTotal"]);
    unsigned long long free = KilobytesToMegabytes(memory["SwapFree"]);
    char text[96];
    // The values are unsigned, so a free figure above the total would wrap to a huge number; it is
    // shown as 0 used instead. A total of 2047 and 2000 free gives "47MB used, 2000MB available".
    snprintf(text, sizeof text, "%lluMB used, %lluMB available", total > free ? total - free : 0,
             free);
    Add(fields, "PageFile", text);
  }

  int processors = 0;
  std::map<std::string, std::string> cpu =
      ReadColonFields(Read("/proc/cpuinfo"), &processors, "processor");
  // Without a model name the processor count is left out as well.
  if (!cpu["model name"].empty()) {
    std::string processor = cpu["model name"];
    if (processors > 1) processor += " (" + std::to_string(processors) + " CPUs)";
    Add(fields, "Processor", processor);
  }

  if (memory.count("MemTotal"))
    Add(fields, "Memory", std::to_string(KilobytesToMegabytes(memory["MemTotal"])) + "MB RAM");
  return fields;
}

THardwareProbe::TFields THardwareProbe::ProbeDisplay() const
{
  TFields fields;
  const std::string drm = "/sys/class/drm";
  std::vector<std::string> entries = List(drm);
  std::string card;
  int best = -1;
  for (const std::string& name : entries) {
    int number = CardNumber(name);
    // Picks the lowest card number whose device has a readable, non-empty uevent file. If card0
    // has none and card1 does, card1 is described.
    if (number >= 0 && (best < 0 || number < best) && !Read(drm + "/" + name + "/device/uevent").empty()) {
      best = number;
      card = name;
    }
  }
  if (card.empty()) return fields;

  std::string device = drm + "/" + card + "/device";
  std::map<std::string, std::string> uevent = ReadAssignments(Read(device + "/uevent"));
  std::string driver = uevent["DRIVER"];
  Add(fields, "CardName", driver);
  Add(fields, "DeviceKey", drm + "/" + card);

  std::string vram = ReadLine(device + "/mem_info_vram_total");
  // Rejects a missing or malformed file, then turns bytes into megabytes: 8589934592 >> 20 is
  // 8192.
  if (IsNumber(vram))
    Add(fields, "DisplayMemory", std::to_string(strtoull(vram.c_str(), nullptr, 10) >> 20) + " MB");

  // The first connected output: its first mode is the current one.
  for (const std::string& name : entries) {
    // The trailing '-' in the prefix keeps card1 from claiming outputs of card10, such as
    // "card10-DP-1".
    if (name.compare(0, card.size() + 1, card + "-") != 0) continue;
    if (ReadLine(drm + "/" + name + "/status") != "connected") continue;
    std::istringstream modes(Read(drm + "/" + name + "/modes"));
    std::string mode;
    unsigned long bestWidth = 0, bestHeight = 0;
    bool first = true;
    while (std::getline(modes, mode)) {
      unsigned long width = 0, height = 0;
      // A line that does not parse is skipped before it can count as the first mode.
      if (sscanf(mode.c_str(), "%lux%lu", &width, &height) != 2) continue;
      if (first) Add(fields, "CurrentMode", std::to_string(width) + " x " + std::to_string(height));
      first = false;
      // Modes are compared by area, and a tie keeps the earlier one. 1920x1080 has 2073600 pixels
      // and so stays ahead of 1600x1200 with 1920000.
      if (width * height > bestWidth * bestHeight) bestWidth = width, bestHeight = height;
    }
    // When no mode parsed, both sizes are still zero and the field is left out.
    if (!first)
      Add(fields, "MonitorMaxRes", std::to_string(bestWidth) + "," + std::to_string(bestHeight));
    break;
  }

  std::string version;
  if (!driver.empty()) version = ReadLine("/sys/module/" + driver + "/version");
  // A driver without a version file of its own is reported with the kernel's release.
  if (version.empty()) version = ReadLine("/proc/sys/kernel/osrelease");
  Add(fields, "DriverVersion", version);
  Add(fields, "DeviceIdentifier", uevent["PCI_SLOT_NAME"]);
  Add(fields, "VendorID", ReadLine(device + "/vendor"));
  Add(fields, "DeviceID", ReadLine(device + "/device"));
  Add(fields, "RevisionID", ReadLine(device + "/revision"));
  return fields;
}

THardwareProbe::TFields THardwareProbe::ProbeSound() const
{
  TFields fields;
  // " 0 [PCH            ]: HDA-Intel - HDA Intel PCH": number, id, driver, name.
  std::istringstream cards(Read("/proc/asound/cards"));
  std::string line;
  while (std::getline(cards, line)) {
    int number = -1;
    // Lines that do not begin with a number, such as the indented second line of a card's entry,
    // fail this match and are passed over.
    if (sscanf(line.c_str(), " %d [", &number) != 1 || number < 0) continue;
    std::string::size_type colon = line.find("]: ");
    if (colon == std::string::npos) continue;
    std::string rest = line.substr(colon + 3);
    // The blanks around the dash matter: "HDA-Intel - HDA Intel PCH" splits into "HDA-Intel" and
    // "HDA Intel PCH", leaving the hyphen in the driver name alone.
    std::string::size_type dash = rest.find(" - ");
    std::string driver = Trim(dash == std::string::npos ? rest : rest.substr(0, dash));
    std::string name = dash == std::string::npos ? std::string() : Trim(rest.substr(dash + 3));
    Add(fields, "Description", name.empty() ? driver : name);
    std::map<std::string, std::string> uevent = ReadAssignments(
        Read("/sys/class/sound/card" + std::to_string(number) + "/device/uevent"));
    Add(fields, "HardwareID", uevent.count("PCI_ID") ? uevent["PCI_ID"] : uevent["MODALIAS"]);
    Add(fields, "DriverProvider", driver);
    // Only the first card that parses is described.
    break;
  }
  return fields;
}

// The element nesting has to agree with the paths that TSessionLog::WriteDxDiagReport walks; a
// level renamed on one side only makes its values come out as "none" in the log.
std::string THardwareProbe::BuildReport() const
{
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<DxDiag>\n";
  TFields system = ProbeSystem();
  TFields display = ProbeDisplay();
  TFields sound = ProbeSound();
  xml += "  <SystemInformation>\n";
  AppendFields(xml, system, "    ");
  xml += "  </SystemInformation>\n";
  if (!display.empty()) {
    xml += "  <DisplayDevices>\n    <DisplayDevice>\n";
    AppendFields(xml, display, "      ");
    xml += "    </DisplayDevice>\n  </DisplayDevices>\n";
  }
  if (!sound.empty()) {
    xml += "  <DirectSound>\n    <SoundDevices>\n      <SoundDevice>\n";
    AppendFields(xml, sound, "        ");
    xml += "      </SoundDevice>\n    </SoundDevices>\n  </DirectSound>\n";
  }
  xml += "</DxDiag>\n";
  return xml;
}
