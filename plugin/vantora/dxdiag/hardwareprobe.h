#ifndef VANTORA_DXDIAG_HARDWAREPROBE_H
#define VANTORA_DXDIAG_HARDWAREPROBE_H

#include <string>
#include <utility>
#include <vector>

// Describes the machine from /proc, /sys and /etc as the recorder's
// "dxdiag.xml" report. All paths are read below a root folder, so a fixture
// tree can stand in for the machine. Facts the machine does not offer are
// left out, and so are sections with nothing in them.
class THardwareProbe
{
public:
  typedef std::vector<std::pair<std::string, std::string> > TFields;

  explicit THardwareProbe(const std::string& root = std::string());

  TFields ProbeSystem() const;
  TFields ProbeDisplay() const;
  TFields ProbeSound() const;

  // The whole report as XML text.
  std::string BuildReport() const;

private:
  // The file's content, or empty when it cannot be read.
  std::string Read(const std::string& path) const;
  // The first line of the file with surrounding blanks removed.
  std::string ReadLine(const std::string& path) const;
  std::vector<std::string> List(const std::string& folder) const;

  std::string mRoot;
};

#endif
