/*
 * Runs HollenbyExec and its command-line helpers with queued input in place of a user. Headless
 * builds a system around an event source and hands out a pointer to that source, so a test can
 * push input before the run takes the system over. RecordingMain stands in for the game's main
 * function: it pumps events until the quit event and leaves what it saw in the globals. gSeen only
 * grows, so the tests that check it clear it first.
 */
#include "mac/hollenbyexec.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "mac/event.h"
#include "sys/eventsource.h"
#include "sys/system.h"

namespace {

// Owns the words and offers them as a writable argument array. The pointers lead into the strings
// of mWords, so the words must not be changed or moved once the constructor has run.
struct TArgs
{
  explicit TArgs(std::vector<std::string> words) : mWords(std::move(words))
  {
    for (std::string& w : mWords) mPointers.push_back(&w[0]);
    // The array ends in a null pointer that argc does not count, as the one given to main does.
    mPointers.push_back(nullptr);
  }
  int argc() const { return int(mWords.size()); }
  char** argv() { return mPointers.data(); }

  std::vector<std::string> mWords;
  std::vector<char*> mPointers;
};

}  // namespace

TEST(HollenbyExec, CommandLineJoinsTheArgumentsEachFollowedByABlank)
{
  TArgs none({"quillon"});
  EXPECT_EQ(JoinCommandLine(none.argc(), none.argv()), "");
  TArgs one({"quillon", "-x"});
  EXPECT_EQ(JoinCommandLine(one.argc(), one.argv()), "-x ");
  // The program name is left out and inner blanks are not quoted, so "a b" and "c" read the same
  // as three separate words.
  TArgs two({"quillon", "a b", "c"});
  EXPECT_EQ(JoinCommandLine(two.argc(), two.argv()), "a b c ");
}

TEST(HollenbyExec, CheatCodeParsing)
{
  struct TCase
  {
    std::vector<std::string> args;
    bool found;
    const char* code;
  };
  // The switch may start anywhere in an argument, and the one character after it is dropped, be it
  // = or a colon. With several switches the last one wins; a single dash or a shortened name does
  // not count.
  const std::vector<TCase> cases = {
    {{"q", "--cheat=ABC"}, true, "ABC"},
    {{"q", "foo--cheat=ABC"}, true, "ABC"},
    {{"q", "--cheat:XY"}, true, "XY"},
    // Nothing after the switch: an empty code, and nothing read past the argument.
    {{"q", "--cheat", "next"}, true, ""},
    {{"q", "--cheat="}, true, ""},
    {{"q", "--cheat=A", "--cheat=B"}, true, "B"},
    {{"q", "-cheat=A", "--che"}, false, ""},
    {{"q"}, false, ""},
  };
  for (const TCase& c : cases)
  {
    TArgs args(c.args);
    // No case expects this text, so a code that was never written differs from one set to empty.
    str code = "unset";
    EXPECT_EQ(FindCheatCode(args.argc(), args.argv(), &code), c.found) << c.args.back();
    if (c.found)
    {
      EXPECT_EQ(code, c.code) << c.args.back();
    }
  }
}

namespace {

std::vector<unsigned> gSeen;
std::string gCommandLine;
bool gPlatformDuringMain = false;

void RecordingMain(TPlatform* platform, const char* commandLine)
{
  gPlatformDuringMain = platform != nullptr && platform == TPlatform::GetInstance();
  gCommandLine = commandLine;
  TEvent event = {};
  // The bound turns a quit event that never comes into a failed comparison instead of a hang.
  for (int guard = 0; guard < 1000; ++guard)
  {
    platform->GetEvent(&event);
    gSeen.push_back(event.type);
    if (event.type == TEvent::kEvQuit) break;
    // Exit does not end the loop by itself: the quit event comes from a later GetEvent call and is
    // recorded like the others.
    if (event.type == TEvent::kEvCloseRequest) platform->Exit(0);
  }
}

void ThrowingMain(TPlatform*, const char*)
{
  // An int is not a std::exception, so a handler for that class alone would miss it.
  throw 42;
}

// The caller gets only a borrowed pointer through source; the queue belongs to the returned system
// and dies with it.
std::unique_ptr<sys::TSystem> Headless(sys::TQueuedEventSource** source)
{
  std::unique_ptr<sys::TQueuedEventSource> events(new sys::TQueuedEventSource);
  *source = events.get();
  sys::TProductInfo info;
  info.name = "quillon";
  info.version = "2.5";
  return std::unique_ptr<sys::TSystem>(new sys::TSystem(nullptr, nullptr, info, nullptr, std::move(events)));
}

}  // namespace

TEST(HollenbyExec, RunsTheMainFunctionUntilItReturnsAndTearsDown)
{
  sys::TQueuedEventSource* events = nullptr;
  std::unique_ptr<sys::TSystem> system = Headless(&events);
  sys::TInputEvent close;
  close.kind = sys::TInputEvent::kWindowClose;
  // Pushed before the run, since HollenbyExec takes the system and does not return until the main
  // function has ended.
  events->Push(close);
  TArgs args({"quillon", "--cheat=77", "-w"});
  gSeen.clear();
  testing::internal::CaptureStderr();
  int rc = HollenbyExec(args.argc(), args.argv(), RecordingMain, false, std::move(system));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(gPlatformDuringMain);
  EXPECT_EQ(gCommandLine, "--cheat=77 -w ");
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  // The window request's idle answer, the close button's idle event, the close request,
  // then the one quit event.
  std::vector<unsigned> want = {TEvent::kEvIdle, TEvent::kEvIdle, TEvent::kEvCloseRequest, TEvent::kEvQuit};
  EXPECT_EQ(gSeen, want);
  EXPECT_NE(log.find("quillon, version 2.5."), std::string::npos) << log;
}

TEST(HollenbyExec, AnUnhandledExceptionIsReportedAndFails)
{
  sys::TQueuedEventSource* events = nullptr;
  TArgs args({"quillon"});
  testing::internal::CaptureStderr();
  int rc = HollenbyExec(args.argc(), args.argv(), ThrowingMain, false, Headless(&events));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(rc, 0);
  EXPECT_NE(log.find("Unhandled exception\n"), std::string::npos);
}

TEST(HollenbyExec, AMissingResourcesFolderIsOneErrorLineAndFailsBeforeAnyWindow)
{
  sys::TProductInfo info;
  info.name = "quillon";
  info.version = "2.5";
  info.resourcesSought = {"/given (QUILLON_RESOURCES)", "/opt/q/share/quillon"};
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(nullptr, nullptr, info, nullptr, nullptr));
  TArgs args({"quillon"});
  gSeen.clear();
  gPlatformDuringMain = false;
  // Compared again after the failed start, to show that no platform object was left behind.
  TPlatform* before = TPlatform::GetInstance();
  testing::internal::CaptureStderr();
  int rc = HollenbyExec(args.argc(), args.argv(), RecordingMain, false, std::move(system));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 2);
  EXPECT_EQ(log,
            "quillon: cannot start: no assets folder in /given (QUILLON_RESOURCES) nor in "
            "/opt/q/share/quillon\n");
  EXPECT_FALSE(gPlatformDuringMain);
  EXPECT_TRUE(gSeen.empty());
  EXPECT_EQ(TPlatform::GetInstance(), before);
}
