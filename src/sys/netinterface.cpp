/*
 * Scans a folder with one subfolder per interface, reads the small text files in each and collects
 * the interfaces that pass the filters. The winner is chosen after the scan has ended, because
 * readdir promises no order, and out is written only once there is a winner.
 */
#include "sys/netinterface.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

namespace sys {

const char* const kNetInterfaceFolder = "/sys/class/net";

namespace {

// Ethernet and wireless interfaces report this link type; loopback reports 772.
const int kEthernetType = 1;

// A file that is missing or empty gives an empty string, so callers see no difference between the
// two.
std::string FirstLine(const std::string& path)
{
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
    line.pop_back();
  return line;
}

int HexDigit(char c)
{
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "aa:bb:cc:dd:ee:ff" exactly.
bool ParseAddress(const std::string& text, unsigned char out[6])
{
  if (text.size() != 17) return false;
  for (int i = 0; i < 6; ++i)
  {
    int hi = HexDigit(text[i * 3]);
    int lo = HexDigit(text[i * 3 + 1]);
    if (hi < 0 || lo < 0) return false;
    if (i < 5 && text[i * 3 + 2] != ':') return false;
    out[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

struct TCandidate
{
  bool hasDevice;
  std::string name;
  unsigned char address[6];
};

}  // namespace

bool PrimaryHardwareAddress(unsigned char out[6], const std::string& folder)
{
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<TCandidate> found;
  while (struct dirent* entry = readdir(dir))
  {
    std::string name = entry->d_name;
    if (name.empty() || name[0] == '.' || name == "lo") continue;
    std::string base = folder + "/" + name;
    std::string type = FirstLine(base + "/type");
    // An unreadable type does not rule an interface out, but a type that reads as something else
    // does.
    if (!type.empty() && type != std::to_string(kEthernetType)) continue;
    TCandidate c;
    // Parsing goes into the candidate, since a bad digit halfway leaves the first bytes already
    // written.
    if (!ParseAddress(FirstLine(base + "/address"), c.address)) continue;
    static const unsigned char kZero[6] = {0, 0, 0, 0, 0, 0};
    if (memcmp(c.address, kZero, 6) == 0) continue;
    struct stat st;
    c.hasDevice = stat((base + "/device").c_str(), &st) == 0;
    c.name = name;
    found.push_back(c);
  }
  closedir(dir);
  if (found.empty()) return false;
  // A device outranks the name: eth1 with a device beats br0 without one, although "br0" sorts
  // first.
  auto best = std::min_element(found.begin(), found.end(), [](const TCandidate& a, const TCandidate& b) {
    if (a.hasDevice != b.hasDevice) return a.hasDevice;
    return a.name < b.name;
  });
  memcpy(out, best->address, 6);
  return true;
}

}  // namespace sys
