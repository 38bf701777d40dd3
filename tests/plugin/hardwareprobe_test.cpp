// Our diagnostics program, run as the recorder runs it, over fixture trees.
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "plugintestutil.h"
#include "sessionlog.h"

// POSIX leaves it to the program to declare this; it hands the tool the test's own environment.
extern char** environ;

namespace {

// Runs the tool to its end and returns its exit code, or -1 if it could not be started, could not
// be waited for or was ended by a signal. Because it waits, a report is complete when the call
// returns.
int RunTool(const std::vector<std::string>& arguments)
{
  std::vector<std::string> all = {VANTORA_TOOL_PATH};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of all, which must not change until the spawn is done.
  for (std::string& a : all) argv.push_back(&a[0]);
  // The argument array has to end with a null pointer.
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The values line the recorder makes of the tool's report, time stamp removed.
std::vector<std::string> RecordedValues(const std::string& root, std::vector<std::string>* names)
{
  auto state = std::make_shared<TFakeOsState>();
  TFakeOsLayer os(state);
  TTempDir dir;
  {
    TSessionLog log(os);
    log.SetDataDirectory(dir.Path());
    // Must run after SetDataDirectory, which removes an existing report, and before the block
    // closes, when the log reads it.
    EXPECT_EQ(RunTool({"--root", root, "-x", dir.File("dxdiag.xml")}), 0);
  }
  std::vector<std::string> lines = ReadLines(dir.File("vantora.txt"));
  if (lines.size() != 2) {
    ADD_FAILURE() << "report lines: " << lines.size();
    return {};
  }
  std::vector<std::string> nameFields = SplitRecord(lines[0]);
  std::vector<std::string> valueFields = SplitRecord(lines[1]);
  // Skips record name, date, time and play time, leaving one entry per report row. Callers that
  // need no names may pass null.
  if (names) names->assign(nameFields.begin() + 4, nameFields.end());
  return std::vector<std::string>(valueFields.begin() + 4, valueFields.end());
}

}  // namespace

TEST(HardwareProbe, FixtureMachineFillsTheReport)
{
  std::vector<std::string> names;
  std::vector<std::string> values =
      RecordedValues(std::string(VANTORA_FIXTURE_DIR) + "/machine", &names);
  const std::vector<std::string> expected = {
    "testbox", "Test Linux 12 (fixture) (Linux 6.1.0-test)", "de_DE.UTF-8",
    "1024MB used, 1024MB available", "Test CPU 100 @ 2.00GHz (2 CPUs)", "8192MB RAM", "none",
    "Test CPU 100 @ 2.00GHz (2 CPUs)",
    // display: the first card, its connected output, its driver's version
    "testgpu", "none", "none", "none", "/sys/class/drm/card0", "256 MB", "1280 x 720",
    "1920,1080", "1.2.3", "none", "none", "none", "0000:00:02.0", "0x1234", "0x5678", "0x01",
    // sound: the first card
    "Test Sound Card", "ABCD:0001", "none", "none", "TestDriver", "none"};
  EXPECT_EQ(values, expected);
  // Ten of the 30 values above are "none", and those rows have no name, which leaves 20.
  EXPECT_EQ(names.size(), 20u);
}

TEST(HardwareProbe, BareMachineLeavesOutWhatItLacks)
{
  TTempDir root;
  // The host name holds characters special to XML, so it must be escaped by the tool and restored
  // by the reader. The line end is not part of the value.
  WriteFile(root.File("proc/sys/kernel/hostname"), "a&b<c>\"d'e\n");
  // This text must not be taken for a sound card.
  WriteFile(root.File("proc/asound/cards"), "--- no soundcards ---\n");
  std::vector<std::string> names;
  std::vector<std::string> values = RecordedValues(root.Path(), &names);
  // RecordedValues returns an empty list after a failure, so the size is checked before values[0]
  // is read.
  ASSERT_EQ(values.size(), 30u);
  EXPECT_EQ(values[0], "a&b<c>\"d'e");
  EXPECT_EQ(std::count(values.begin(), values.end(), "none"), 29);
  EXPECT_EQ(names, std::vector<std::string>{"MachineName"});
}

// Exit code 2 stands for a wrong command line, 1 for a report that cannot be written. The last run
// must not create the missing folder either, so the directory stays empty.
TEST(HardwareProbe, ReportsFailuresByExitCode)
{
  TTempDir dir;
  EXPECT_EQ(RunTool({"--bogus"}), 2);
  EXPECT_EQ(RunTool({"-x"}), 2);
  EXPECT_EQ(RunTool({"--root", dir.Path(), "-x", dir.File("missing/dxdiag.xml")}), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

// Runs without --root on the real machine, whose data varies, so just two tags are looked for.
TEST(HardwareProbe, ThisMachineGivesAReadableReport)
{
  TTempDir dir;
  ASSERT_EQ(RunTool({"-x", dir.File("dxdiag.xml")}), 0);
  std::string xml = ReadFile(dir.File("dxdiag.xml"));
  EXPECT_NE(xml.find("<DxDiag>"), std::string::npos);
  EXPECT_NE(xml.find("<MachineName>"), std::string::npos);
  // Only the report is left; the temporary was renamed into place.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}
