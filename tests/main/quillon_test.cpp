// The program from the outside: started on the sample assets with the off-screen video
// driver, driven by an event script, read back through captured frames.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <png.h>
#include <gtest/gtest.h>

#include "../pngread.h"

extern char** environ;

namespace {

// Pixels of the rectangle darker than the given brightness.
int DarkPixels(const TPngImage& image, unsigned left, unsigned top, unsigned right, unsigned bottom, int below)
{
  int count = 0;
  for (unsigned y = top; y < bottom; ++y)
    for (unsigned x = left; x < right; ++x)
    {
      const unsigned char* p = image.At(x, y);
      if (p[0] + p[1] + p[2] < below * 3) ++count;
    }
  return count;
}

int ChangedPixels(const TPngImage& a, const TPngImage& b, unsigned left, unsigned top, unsigned right, unsigned bottom)
{
  int count = 0;
  for (unsigned y = top; y < bottom; ++y)
    for (unsigned x = left; x < right; ++x)
      if (memcmp(a.At(x, y), b.At(x, y), 3) != 0) ++count;
  return count;
}

std::string ReadAll(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TRun
{
  int status = -1;
  bool timedOut = false;
  std::string out, err;
};

// Starts the program (the built one unless named) on the event script, from the folder
// CWD when one is given and with a resources folder of its own when one is given; its
// output lands in DIR. 0 when it could not be started.
pid_t StartProgram(const std::string& dir, const std::string& script, std::string program = QUILLON_PROGRAM,
                   const std::string& cwd = "", const std::string& resources = "")
{
  std::string scriptPath = dir + "/events.txt";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> env = {
    "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QUILLON_EVENTSCRIPT=" + scriptPath,
    "HOME=" + dir, "XDG_CONFIG_HOME=" + dir + "/config", "XDG_DATA_HOME=" + dir + "/data",
  };
  if (!resources.empty()) env.push_back("QUILLON_RESOURCES=" + resources);
  for (char** e = environ; *e; ++e)
    if (!strncmp(*e, "PATH=", 5) || !strncmp(*e, "ASAN_OPTIONS=", 13) || !strncmp(*e, "UBSAN_OPTIONS=", 14))
      env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  char* argv[] = {&program[0], nullptr};
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return spawned == 0 ? pid : 0;
}

// Waits for the program's end (killing it after two minutes) and reads what it wrote.
TRun WaitProgram(pid_t pid, const std::string& dir)
{
  TRun run;
  if (pid == 0) return run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  for (;;)
  {
    pid_t done = waitpid(pid, &run.status, WNOHANG);
    if (done == pid) break;
    if (std::chrono::steady_clock::now() > deadline)
    {
      run.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.out = ReadAll(dir + "/out.txt");
  run.err = ReadAll(dir + "/err.txt");
  return run;
}

TRun RunProgram(const std::string& dir, const std::string& script, std::string program = QUILLON_PROGRAM,
               const std::string& cwd = "")
{
  return WaitProgram(StartProgram(dir, script, program, cwd), dir);
}

// A copy of the sample resources whose first script is mainloop and whose settings end
// with the given entries; the folder to hand to the program.
std::string SampleResources(const std::string& dir, const std::string& mainloop, const std::string& settings)
{
  namespace fs = std::filesystem;
  std::string resources = dir + "/resources";
  fs::create_directories(resources);
  fs::copy(std::string(QUILLON_SOURCE_DIR) + "/src/main/assets", resources + "/assets",
           fs::copy_options::recursive);
  std::ofstream(resources + "/assets/scripts/mainloop.lua") << mainloop;
  std::string xml = ReadAll(resources + "/assets/settings.xml");
  size_t end = xml.find("</settings>");
  if (end != std::string::npos) xml.insert(end, settings);
  std::ofstream(resources + "/assets/settings.xml") << xml;
  return resources;
}

// Waits until the file holds the text, at most 60 seconds.
bool WaitForText(const std::string& path, const std::string& text)
{
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline)
  {
    if (ReadAll(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

bool FileExists(const std::string& path)
{
  return access(path.c_str(), F_OK) == 0;
}

}  // namespace

TEST(QuillonProgram, TheSampleScreenAnswersMouseAndKeysAndClosesCleanly)
{
  ASSERT_EQ(access(QUILLON_PROGRAM, X_OK), 0) << QUILLON_PROGRAM;
  std::string dir = testing::TempDir() + "quillon_program_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  // Click into the text edit, type, press the button, close the window.
  std::string script =
      "wait 2500\n"
      "capture " + dir + "/before.png\n"
      "wait 500\n"
      "click 350 270\n"
      "type Hello\n"
      "wait 300\n"
      "move 400 384\n"
      "click 400 384\n"
      "wait 1000\n"
      "capture " + dir + "/after.png\n"
      "wait 500\n"
      "close\n";
  TRun run = RunProgram(dir, script);
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;

  // The button's command reached the script and read what was typed.
  EXPECT_NE(run.out.find("button pressed: Hello\n"), std::string::npos) << run.out;
  // The start-up line, and nothing that reports a fault.
  EXPECT_TRUE(std::regex_search(run.err, std::regex("(^|\n)quillon, version [0-9][^\n]*\\.\n"))) << run.err;
  std::istringstream lines(run.err);
  std::string line;
  std::regex fault("error|fail|not found|missing|unhandled|#####", std::regex::icase);
  while (std::getline(lines, line)) EXPECT_FALSE(std::regex_search(line, fault)) << line;

  TPngImage before, after;
  ASSERT_TRUE(ReadPng(dir + "/before.png", &before));
  ASSERT_TRUE(ReadPng(dir + "/after.png", &after));
  ASSERT_EQ(before.width, 800u);
  ASSERT_EQ(before.height, 600u);
  // The title is drawn in white on the dark background.
  EXPECT_GT(ChangedPixels(before, TPngImage{800, 600, std::vector<unsigned char>(800 * 600 * 4, 0)}, 0, 0, 800, 600),
            100000);
  // The text edit was empty and shows dark letters now.
  EXPECT_EQ(DarkPixels(before, 250, 258, 550, 282, 100), 0);
  EXPECT_GT(DarkPixels(after, 250, 258, 550, 282, 100), 50);
  // The status line changed with the button.
  EXPECT_GT(ChangedPixels(before, after, 0, 150, 800, 200), 100);
}

TEST(QuillonProgram, OptionReturnGoesFullScreenAndClicksStillHitTheirWidgets)
{
  ASSERT_EQ(access(QUILLON_PROGRAM, X_OK), 0) << QUILLON_PROGRAM;
  // Where the program's frame will lie on the same off-screen display.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  float scale = 1.0f;
  int left = 0, top = 0;
  if (desktop.w != 800 || desktop.h != 600)
  {
    scale = std::min(desktop.w / 800.0f, desktop.h / 600.0f);
    left = int((desktop.w - 800 * scale) / 2);
    top = int((desktop.h - 600 * scale) / 2);
  }
  auto at = [&](int x, int y) {
    return std::to_string(left + int(x * scale)) + " " + std::to_string(top + int(y * scale));
  };
  std::string dir = testing::TempDir() + "quillon_full_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  std::string script =
      "wait 2500\n"
      "key return alt\n"
      "wait 800\n"
      "click " + at(350, 270) + "\n"
      "type abc\n"
      "wait 300\n"
      "click " + at(400, 384) + "\n"
      "wait 800\n"
      "key return alt\n"
      "wait 500\n"
      "close\n";
  TRun run = RunProgram(dir, script);
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_NE(run.out.find("button pressed: abc\n"), std::string::npos) << run.out << run.err;
  std::regex fault("error|fail|not found|missing|unhandled|stays a window", std::regex::icase);
  std::istringstream lines(run.err);
  std::string line;
  while (std::getline(lines, line)) EXPECT_FALSE(std::regex_search(line, fault)) << line;
}

TEST(QuillonProgram, AnInstalledProgramFindsItsResourcesFromAnyFolderAndStopsClearlyWithout)
{
  std::string dir = testing::TempDir() + "quillon_install_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  char real[PATH_MAX];
  ASSERT_NE(realpath(dir.c_str(), real), nullptr);
  dir = real;
  const std::string prefix = dir + "/prefix";
  const std::string log = dir + "/install.txt";
  std::string install = std::string("'") + QUILLON_CMAKE + "' --install '" + QUILLON_BUILD_DIR +
                        "' --component quillon --prefix '" + prefix + "' >'" + log + "' 2>&1";
  ASSERT_EQ(system(install.c_str()), 0) << ReadAll(log);
  const std::string program = prefix + "/bin/quillon";
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << ReadAll(log);
  const std::string elsewhere = dir + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);

  TRun run = RunProgram(dir, "wait 2500\ncapture " + dir + "/installed.png\nwait 300\nclose\n",
                        program, elsewhere);
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_TRUE(std::regex_search(run.err, std::regex("(^|\n)quillon, version [0-9][^\n]*\\.\n")))
      << run.err;
  std::regex fault("error|fail|not found|missing|unhandled|cannot|#####", std::regex::icase);
  std::istringstream lines(run.err);
  std::string line;
  while (std::getline(lines, line)) EXPECT_FALSE(std::regex_search(line, fault)) << line;
  TPngImage frame;
  ASSERT_TRUE(ReadPng(dir + "/installed.png", &frame));
  ASSERT_EQ(frame.width, 800u);
  ASSERT_EQ(frame.height, 600u);
  // The sample screen's background and texts are drawn.
  const TPngImage black{800, 600, std::vector<unsigned char>(800 * 600 * 4, 0)};
  EXPECT_GT(ChangedPixels(frame, black, 0, 0, 800, 600), 100000);

  // Without its resources the program names where it looked and stops before a window.
  ASSERT_EQ(rename((prefix + "/share/quillon").c_str(), (prefix + "/share/moved").c_str()), 0);
  run = RunProgram(dir, "wait 500\ncapture " + dir + "/missing.png\nclose\n", program, elsewhere);
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_NE(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_EQ(run.err, "quillon: cannot start: no assets folder in " + prefix + "/share/quillon\n");
  EXPECT_FALSE(FileExists(dir + "/missing.png"));

  ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

// A first script that never returns is stopped once its time is up; the program then
// reads its events as usual and closes cleanly.
TEST(QuillonProgram, ARunawayFirstScriptIsStoppedAndTheProgramGoesOn)
{
  ASSERT_EQ(access(QUILLON_PROGRAM, X_OK), 0) << QUILLON_PROGRAM;
  std::string dir = testing::TempDir() + "quillon_runaway_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  std::string resources = SampleResources(dir, "while true do end\n", "  <scripttimelimit>1</scripttimelimit>\n");
  pid_t pid = StartProgram(dir, "wait 2500\nclose\n", QUILLON_PROGRAM, "", resources);
  ASSERT_NE(pid, 0);
  TRun run = WaitProgram(pid, dir);
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_NE(run.err.find("scripts/mainloop.lua:1: script scripts/mainloop.lua ran for more than 1 seconds and was "
                         "stopped"),
            std::string::npos)
    << run.err;
}

// A program stuck in a script no longer reads its events; SIGTERM still ends it, through
// its normal shut-down.
TEST(QuillonProgram, SigtermEndsAProgramStuckInAScript)
{
  ASSERT_EQ(access(QUILLON_PROGRAM, X_OK), 0) << QUILLON_PROGRAM;
  std::string dir = testing::TempDir() + "quillon_sigterm_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  std::string resources = SampleResources(dir, "_ALERT( 'spinning' )\nwhile true do end\n",
                                          "  <scripttimelimit>600</scripttimelimit>\n");
  pid_t pid = StartProgram(dir, "", QUILLON_PROGRAM, "", resources);
  ASSERT_NE(pid, 0);
  bool spinning = WaitForText(dir + "/err.txt", "Lua error: spinning");
  if (spinning) kill(pid, SIGTERM);
  TRun run = WaitProgram(pid, dir);
  ASSERT_TRUE(spinning) << run.err;
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_NE(run.err.find("script scripts/mainloop.lua stopped: the program was asked to quit"), std::string::npos)
    << run.err;
}
