// vantora-dxdiag: writes the machine description that the session recorder
// appends to its log, in the XML shape the recorder reads.
//   vantora-dxdiag [-x report.xml] [--root folder]
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "hardwareprobe.h"

namespace {

int Usage()
{
  fprintf(stderr, "usage: vantora-dxdiag [-x report.xml] [--root folder]\n");
  return 2;
}

// The report appears whole or not at all: the recorder may read it at any time.
bool WriteReport(const std::string& path, const std::string& text)
{
  std::string temp = path + ".part" + std::to_string(static_cast<long>(getpid()));
  int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  const char* data = text.data();
  size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t n = write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (close(fd) != 0) ok = false;
  if (ok && rename(temp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv)
{
  std::string output = "dxdiag.xml";
  std::string root;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "-x") == 0 && i + 1 < argc) {
      output = argv[++i];
    } else if (strcmp(argv[i], "--root") == 0 && i + 1 < argc) {
      root = argv[++i];
    } else {
      return Usage();
    }
  }
  THardwareProbe probe(root);
  if (!WriteReport(output, probe.BuildReport())) {
    fprintf(stderr, "vantora-dxdiag: cannot write %s: %s\n", output.c_str(), strerror(errno));
    return 1;
  }
  return 0;
}
