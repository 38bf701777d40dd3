/*
 * Supplies clock readings and local time, and launches the diagnostics tool as a detached process.
 * The constructor settles the tool path once: its argument, then the environment setting, then the
 * module's own folder. StartDiagnostics later checks that path and quietly does nothing if it is
 * unusable.
 */
#include "posixoslayer.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

const char* const kDiagnosticsToolName = "vantora-dxdiag";
const char* const kDiagnosticsToolSetting = "VANTORA_DXDIAG";

TPosixOsLayer::TPosixOsLayer(const std::string& toolPath)
  : mToolPath(toolPath)
{
  if (mToolPath.empty()) mToolPath = ToolFromSetting();
  if (mToolPath.empty()) mToolPath = FindToolNextToModule();
}

std::string TPosixOsLayer::ToolFromSetting()
{
  const char* value = getenv(kDiagnosticsToolSetting);
  return value ? std::string(value) : std::string();
}

uint32_t TPosixOsLayer::Milliseconds()
{
  timespec now;
  if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
  uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // The cast keeps the low 32 bits; TSessionLog::Ticks relies on this plain wrap when it subtracts
  // readings.
  return static_cast<uint32_t>(ms);
}

TLocalTime TPosixOsLayer::LocalTime()
{
  // This date is returned if the conversion fails.
  TLocalTime result = {1970, 1, 1, 0, 0, 0};
  time_t now = time(nullptr);
  struct tm parts;
  if (localtime_r(&now, &parts)) {
    result.year = parts.tm_year + 1900;
    result.month = parts.tm_mon + 1;
    result.day = parts.tm_mday;
    result.hour = parts.tm_hour;
    result.minute = parts.tm_min;
    result.second = parts.tm_sec;
  }
  return result;
}

std::string TPosixOsLayer::FindToolNextToModule()
{
  Dl_info info;
  if (!dladdr(reinterpret_cast<void*>(&TPosixOsLayer::FindToolNextToModule), &info) ||
      !info.dli_fname || !*info.dli_fname)
    return std::string();
  char* resolved = realpath(info.dli_fname, nullptr);
  if (!resolved) return std::string();
  std::string path(resolved);
  free(resolved);
  std::string::size_type slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1) + kDiagnosticsToolName;
}

void TPosixOsLayer::StartDiagnostics(const std::string& reportPath)
{
  // Only our own program, by absolute path; the report path travels as one
  // argument and never passes through a shell.
  if (mToolPath.empty() || mToolPath[0] != '/' || reportPath.empty()) return;
  if (access(mToolPath.c_str(), X_OK) != 0) return;

  // Built before the fork, so the child has nothing to allocate.
  const char* argv[] = {mToolPath.c_str(), "-x", reportPath.c_str(), nullptr};
  sigset_t noSignals;
  sigemptyset(&noSignals);

  // Two forks so the tool is adopted by init and the host never holds a
  // zombie; between fork and exec only async-signal-safe calls are made.
  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    pid_t tool = fork();
    if (tool == 0) {
      // The signal mask survives exec, so without this the tool would inherit whatever the calling
      // thread had blocked.
      sigprocmask(SIG_SETMASK, &noSignals, nullptr);
      int null = open("/dev/null", O_RDWR);
      if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
      }
      // Keeps the host's open files and sockets from leaking into the tool. It runs after the dup2
      // calls, so the standard streams stay on /dev/null.
      close_range(3, UINT_MAX, 0);
      execv(argv[0], const_cast<char* const*>(argv));
      // _exit skips the exit handlers and stdio buffers copied from the host.
      _exit(127);
    }
    _exit(tool < 0 ? 1 : 0);
  }
  // Waits only for the first child, which exits right after its fork, so the tool's running time
  // does not hold up the caller.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}
