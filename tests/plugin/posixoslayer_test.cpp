#include "posixoslayer.h"

#include <sys/wait.h>

#include <cerrno>

#include <climits>
#include <cstdlib>

#include <gtest/gtest.h>

#include "plugintestutil.h"

TEST(PosixOsLayer, ClockAndLocalTimeAreSane)
{
  TPosixOsLayer os(VANTORA_TOOL_PATH);
  uint32_t first = os.Milliseconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  uint32_t elapsed = os.Milliseconds() - first;
  EXPECT_GE(elapsed, 20u);
  EXPECT_LT(elapsed, 60000u);
  TLocalTime now = os.LocalTime();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.month, 1);
  EXPECT_LE(now.month, 12);
  EXPECT_GE(now.day, 1);
  EXPECT_LE(now.day, 31);
  EXPECT_LE(now.hour, 23);
}

TEST(PosixOsLayer, FindsTheToolInItsOwnFolder)
{
  // The test program is built beside the tool, as the module is.
  char* expected = realpath(VANTORA_TOOL_PATH, nullptr);
  ASSERT_NE(expected, nullptr);
  EXPECT_EQ(TPosixOsLayer::FindToolNextToModule(), expected);
  EXPECT_EQ(TPosixOsLayer().GetToolPath(), expected);
  free(expected);
}

TEST(PosixOsLayer, SettingNamesTheToolInPlaceOfTheOneBesideTheModule)
{
  char* beside = realpath(VANTORA_TOOL_PATH, nullptr);
  ASSERT_NE(beside, nullptr);
  ASSERT_EQ(setenv(kDiagnosticsToolSetting, "/opt/diag/other-dxdiag", 1), 0);
  EXPECT_EQ(TPosixOsLayer().GetToolPath(), "/opt/diag/other-dxdiag");
  // A path given by the caller still wins over the setting.
  EXPECT_EQ(TPosixOsLayer("/given/tool").GetToolPath(), "/given/tool");
  // An empty setting counts as unset.
  ASSERT_EQ(setenv(kDiagnosticsToolSetting, "", 1), 0);
  EXPECT_EQ(TPosixOsLayer().GetToolPath(), beside);
  ASSERT_EQ(unsetenv(kDiagnosticsToolSetting), 0);
  EXPECT_EQ(TPosixOsLayer().GetToolPath(), beside);
  free(beside);
}

TEST(PosixOsLayer, ToolWritesItsReportIntoAFolderWithAnyName)
{
  // Blanks, quotes and shell syntax in the folder name reach the tool as one
  // argument and are never interpreted.
  TTempDir dir("we'ird \"dir\"; touch pwned $(touch pwned2) `touch pwned3`");
  TPosixOsLayer os(VANTORA_TOOL_PATH);
  os.StartDiagnostics(dir.File("dxdiag.xml"));
  // The tool belongs to init, so the host is left with no child to reap.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  ASSERT_TRUE(WaitForFile(dir.File("dxdiag.xml")));
  EXPECT_NE(ReadFile(dir.File("dxdiag.xml")).find("</DxDiag>"), std::string::npos);
  EXPECT_FALSE(FileExists("pwned"));
  EXPECT_FALSE(FileExists("pwned2"));
  EXPECT_FALSE(FileExists("pwned3"));
}

TEST(PosixOsLayer, StartsNothingWithoutAnAbsoluteRunnableTool)
{
  TTempDir dir;
  WriteFile(dir.File("not-a-tool"), "#!/bin/sh\ntouch \"$3\"\n");
  for (std::string tool : {std::string("vantora-dxdiag"), dir.File("missing"), dir.File("not-a-tool")}) {
    TPosixOsLayer os(tool);
    os.StartDiagnostics(dir.File("dxdiag.xml"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(FileExists(dir.File("dxdiag.xml")));
}
