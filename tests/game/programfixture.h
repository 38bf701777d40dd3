#ifndef GASTROVA_TESTS_GAME_PROGRAMFIXTURE_H
#define GASTROVA_TESTS_GAME_PROGRAMFIXTURE_H

// The game from the outside: runs of the real program over a scratch home folder with the
// off-screen video driver, event scripts in the game's 800 x 600 coordinates, captured
// frames read back, the error stream and the game-state commands of the state log.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "../pngread.h"

extern char** environ;

namespace programtest {

// Where the menu, its dialogs, the map and the options put their buttons, in game
// coordinates.
constexpr int kPlay[] = {400, 280};
constexpr int kOptions[] = {400, 354};
constexpr int kQuit[] = {400, 500};
constexpr int kDialogLeftButton[] = {302, 403};
constexpr int kMapBack[] = {42, 40};
constexpr int kMapPlay[] = {683, 498};
constexpr int kMute[] = {512, 340};
constexpr int kOptionsOk[] = {400, 431};

// The game's palette, as its pictures are drawn.
struct TColour
{
  int r, g, b;
};
const TColour kMint = {42, 157, 143};
const TColour kChalk = {47, 74, 62};
const TColour kPaper = {246, 227, 191};

inline bool Near(const unsigned char* p, TColour c, int tolerance = 24)
{
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance && std::abs(p[2] - c.b) <= tolerance;
}

inline int Count(const TPngImage& image, unsigned left, unsigned top, unsigned right, unsigned bottom,
          const std::function<bool(const unsigned char*)>& test)
{
  int count = 0;
  for (unsigned y = top; y < bottom; ++y)
    for (unsigned x = left; x < right; ++x)
      if (test(image.At(x, y))) ++count;
  return count;
}

inline int CountColour(const TPngImage& image, unsigned left, unsigned top, unsigned right, unsigned bottom, TColour c,
                int tolerance = 24)
{
  return Count(image, left, top, right, bottom, [&](const unsigned char* p) { return Near(p, c, tolerance); });
}

// Chalk-white letters on the menu board.
inline int LightPixels(const TPngImage& image, unsigned left, unsigned top, unsigned right, unsigned bottom)
{
  return Count(image, left, top, right, bottom,
               [](const unsigned char* p) { return p[0] > 220 && p[1] > 220 && p[2] > 200; });
}

// The middle of the mint knob on a row between two columns; -1 without one.
inline int KnobCentre(const TPngImage& image, unsigned y, unsigned left, unsigned right)
{
  int first = -1, last = -1;
  for (unsigned x = left; x < right; ++x)
    if (Near(image.At(x, y), kMint, 40))
    {
      if (first < 0) first = int(x);
      last = int(x);
    }
  return first < 0 ? -1 : (first + last) / 2;
}

inline std::string ReadAll(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::vector<std::string> Lines(const std::string& text)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

struct TRun
{
  int status = -1;
  bool timedOut = false;
  std::string err, states;
};

// One run of the game over the home folder, its state log written to log; args follow the
// program's name on its command line; extraEnv adds
// "NAME=value" entries to the program's environment. A game still running after
// limitSeconds is killed and the run marked timed out.
inline TRun RunGame(const std::string& home, const std::string& name, const std::string& script,
                    const std::vector<std::string>& extraEnv = {}, const std::vector<std::string>& args = {},
                    int limitSeconds = 240)
{
  TRun run;
  std::string scriptPath = home + "/" + name + "-events.txt";
  std::string statePath = home + "/" + name + "-states.txt";
  std::ofstream(scriptPath) << script;
  std::vector<std::string> env = {
    "SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "QUILLON_EVENTSCRIPT=" + scriptPath,
    "QUILLON_STATELOG=" + statePath, "HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
    "XDG_DATA_HOME=" + home + "/data",
  };
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  for (char** e = environ; *e; ++e)
    if (!strncmp(*e, "PATH=", 5) || !strncmp(*e, "ASAN_OPTIONS=", 13) || !strncmp(*e, "UBSAN_OPTIONS=", 14))
      env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);

  std::string errPath = home + "/" + name + "-err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string program = GASTROVA_PROGRAM;
  std::vector<std::string> words(args);
  std::vector<char*> argv = {&program[0]};
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
  for (;;)
  {
    if (waitpid(pid, &run.status, WNOHANG) == pid) break;
    if (std::chrono::steady_clock::now() > deadline)
    {
      run.timedOut = true;
      kill(pid, SIGKILL);
      waitpid(pid, &run.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  run.err = ReadAll(errPath);
  run.states = ReadAll(statePath);
  return run;
}

// Builds an event script in the game's 800 x 600 coordinates, mapped to the window's
// pixels: a full-screen game is scaled into the middle of the display.
class TScript
{
public:
  explicit TScript(const std::string& dir) : mDir(dir) {}

  void FullScreen(bool full)
  {
    mScale = 1.0f;
    mLeft = mTop = 0;
    if (!full) return;
    SDL_DisplayMode desktop;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && (desktop.w != 800 || desktop.h != 600))
    {
      mScale = std::min(desktop.w / 800.0f, desktop.h / 600.0f);
      mLeft = int((desktop.w - 800 * mScale) / 2);
      mTop = int((desktop.h - 600 * mScale) / 2);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  TScript& Wait(int ms) { return Line("wait " + std::to_string(ms)); }
  TScript& Click(int x, int y) { return Line("click " + At(x, y)); }
  TScript& Move(int x, int y) { return Line("move " + At(x, y)); }
  TScript& Down(int x, int y) { return Line("down " + At(x, y)); }
  TScript& Up(int x, int y) { return Line("up " + At(x, y)); }
  TScript& Type(const std::string& text) { return Line("type " + text); }
  TScript& Key(const std::string& name) { return Line("key " + name); }
  TScript& Close() { return Line("close"); }
  // A player who has not scored yet reads the two intro pages before level 1; Enter
  // turns each.
  TScript& PassIntro() { return Wait(1200).Key("return").Wait(800).Key("return"); }
  // The frame comes a moment later; nothing else may happen before it is drawn.
  TScript& Capture(const std::string& name) { return Line("capture " + mDir + "/" + name + ".png").Wait(300); }
  TScript& Frames(const std::string& name, int count)
  {
    return Line("frames " + mDir + "/" + name + " " + std::to_string(count));
  }
  std::string Text() const { return mText; }

private:
  TScript& Line(const std::string& line)
  {
    mText += line + "\n";
    return *this;
  }
  std::string At(int x, int y) const
  {
    return std::to_string(mLeft + int(x * mScale)) + " " + std::to_string(mTop + int(y * mScale));
  }

  std::string mDir;
  std::string mText;
  float mScale = 1.0f;
  int mLeft = 0;
  int mTop = 0;
};

// The block the metrics open every session with; "*" stands for the program's version.
inline const std::vector<std::string> kSessionStart = {
  "SessionTime\t1",
  "begin-session\tSessionData",
  "add-value\t*",
  "add-timer\tSessionTime",
  "add-timer\tStoryModePlayTime",
  "add-timer\tMainMenuScreenTime",
  "add-timer\tComicScreenTime",
  "add-timer\tHelpScreenTime",
  "add-timer\tUpgradeScreenTime",
  "end-session\tSessionData",
  "begin-elapsed(15)\tProgress-15",
};

inline void ExpectCleanRun(const TRun& run)
{
  ASSERT_FALSE(run.timedOut) << run.err;
  ASSERT_TRUE(WIFEXITED(run.status)) << run.err;
  EXPECT_EQ(WEXITSTATUS(run.status), 0) << run.err;
  EXPECT_TRUE(std::regex_search(run.err, std::regex("(^|\n)gastrova, version [0-9][^\n]*\\.\n"))) << run.err;
  std::regex fault("error|fail|not found|missing|unhandled|#####", std::regex::icase);
  for (const std::string& line : Lines(run.err)) EXPECT_FALSE(std::regex_search(line, fault)) << line;
  std::vector<std::string> states = Lines(run.states);
  ASSERT_GE(states.size(), kSessionStart.size()) << run.states;
  for (size_t i = 0; i < kSessionStart.size(); ++i)
  {
    const std::string& want = kSessionStart[i];
    if (want.back() == '*')
    {
      EXPECT_EQ(states[i].substr(0, want.size() - 1), want.substr(0, want.size() - 1)) << i;
    }
    else
    {
      EXPECT_EQ(states[i], want) << i;
    }
  }
}

inline bool Has(const std::string& states, const std::string& line)
{
  std::vector<std::string> lines = Lines(states);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

inline TPngImage Frame(const std::string& dir, const std::string& name)
{
  TPngImage image;
  EXPECT_TRUE(ReadPng(dir + "/" + name + ".png", &image)) << name;
  if (image.width != 800 || image.height != 600)
  {
    ADD_FAILURE() << name << " is " << image.width << "x" << image.height;
    image = TPngImage{800, 600, std::vector<unsigned char>(800 * 600 * 4, 0)};
  }
  return image;
}

// Runs of the program over a scratch home folder of its own, made for each test and removed
// when the test passes. A passing test's frames are first copied to the folder the
// environment variable keepVariable names, for the pictures in docs/.
class TProgramTest : public testing::Test
{
protected:
  // tag begins the home folder's name.
  TProgramTest(const char* tag, const char* keepVariable) : mTag(tag), mKeepVariable(keepVariable)
  {
  }

  void SetUp() override
  {
    ASSERT_EQ(access(GASTROVA_PROGRAM, X_OK), 0) << GASTROVA_PROGRAM;
    mHome = testing::TempDir() + mTag + "_XXXXXX";
    ASSERT_NE(mkdtemp(&mHome[0]), nullptr);
  }
  void TearDown() override
  {
    const char* keep = getenv(mKeepVariable);
    if (keep && *keep)
    {
      std::filesystem::create_directories(keep);
      for (const auto& entry : std::filesystem::directory_iterator(mHome))
        if (entry.path().extension() == ".png")
          std::filesystem::copy_file(entry.path(),
                                     std::filesystem::path(keep) / entry.path().filename(),
                                     std::filesystem::copy_options::overwrite_existing);
    }
    if (!HasFailure()) std::filesystem::remove_all(mHome);
  }
  TScript Script(bool full = true)
  {
    TScript script(mHome);
    script.FullScreen(full);
    return script;
  }
  // Every run ends through the quit dialog from the menu.
  TRun Run(const std::string& name, TScript& script, const std::vector<std::string>& extraEnv = {},
           const std::vector<std::string>& args = {})
  {
    script.Click(kQuit[0], kQuit[1])
        .Wait(1000)
        .Click(kDialogLeftButton[0], kDialogLeftButton[1])
        .Wait(8000);
    TRun run = RunGame(mHome, name, script.Text(), extraEnv, args);
    ExpectCleanRun(run);
    return run;
  }
  TPngImage Shot(const std::string& name) { return Frame(mHome, name); }

  std::string mHome;

private:
  std::string mTag;
  const char* mKeepVariable;
};

}  // namespace programtest

#endif
