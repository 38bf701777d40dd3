#ifndef VANTORA_POSIXOSLAYER_H
#define VANTORA_POSIXOSLAYER_H

#include <string>

#include "oslayer.h"

// The system layer on Linux: monotonic clock, localtime_r, and the
// diagnostics tool started from an absolute path without a shell.
class TPosixOsLayer : public TOsLayer
{
public:
  // An empty tool path means the one the setting names, else the tool next
  // to this module.
  explicit TPosixOsLayer(const std::string& toolPath = std::string());

  uint32_t Milliseconds() override;
  TLocalTime LocalTime() override;
  void StartDiagnostics(const std::string& reportPath) override;

  const std::string& GetToolPath() const { return mToolPath; }

  // The absolute path of the tool in the folder of the module holding this
  // code; empty when that folder cannot be found.
  static std::string FindToolNextToModule();

  // The tool path of the setting kDiagnosticsToolSetting (an environment
  // variable); empty when it is unset or empty.
  static std::string ToolFromSetting();

private:
  std::string mToolPath;
};

// The file name of our own diagnostics program.
extern const char* const kDiagnosticsToolName;
// The environment variable that may name the diagnostics program in place of
// the one beside the module.
extern const char* const kDiagnosticsToolSetting;

#endif
