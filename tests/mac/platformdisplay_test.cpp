// The frame-rate log and the cursors of the platform data, on the off-screen display.
#include <cstdlib>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "mac/platformdata.h"
#include "sys/eventsource.h"
#include "sys/inputevent.h"
#include "sys/system.h"

namespace {

struct TDisplayRun
{
  TDisplayRun()
  {
    std::unique_ptr<sys::TFakeTimeSource> clock(new sys::TFakeTimeSource(0));
    time = clock.get();
    std::unique_ptr<sys::TQueuedEventSource> source(new sys::TQueuedEventSource);
    events = source.get();
    sys::TProductInfo info;
    info.name = "quillon";
    info.version = "1.0";
    std::unique_ptr<sys::TSystem> system(
        new sys::TSystem(std::move(clock), nullptr, info, nullptr, std::move(source)));
    testing::internal::CaptureStderr();
    data = new TPlatformData(0, nullptr, false, std::move(system));
    platform = new TPlatform(data);
    data->SetDisplay(800, 600, false);
    testing::internal::GetCapturedStderr();
  }
  ~TDisplayRun() { delete platform; }

  // Draws frames, the clock moving by step milliseconds before each.
  std::string Frames(int count, unsigned step)
  {
    testing::internal::CaptureStderr();
    for (int i = 0; i < count; ++i)
    {
      time->Advance(step);
      TRenderer::GetInstance()->BeginDraw(false);
      TRenderer::GetInstance()->EndDraw(true);
    }
    return testing::internal::GetCapturedStderr();
  }

  sys::TFakeTimeSource* time;
  sys::TQueuedEventSource* events;
  TPlatformData* data;
  TPlatform* platform;
};

int Count(const std::string& text, const std::string& what)
{
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(PlatformDisplay, FrameRateIsLoggedOverFifteenFramesAtMostOnceASecond)
{
  setenv("QUILLON_SHOWFPS", "1", 1);
  TDisplayRun run;
  // 60 frames a second for 3 s: the ring wraps every 15 frames (250 ms); a line comes at
  // the first wrap after more than a second since the last one.
  std::string log = run.Frames(180, 1000 / 60);
  unsetenv("QUILLON_SHOWFPS");
  EXPECT_EQ(Count(log, "fps: "), 2) << log;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("fps: ([0-9.]+)")));
  // 15 frames over 14 intervals of 16 ms.
  EXPECT_NEAR(std::stod(m[1]), 15000.0 / (14 * 16), 0.01);
}

TEST(PlatformDisplay, WithoutTheSwitchNothingIsLogged)
{
  unsetenv("QUILLON_SHOWFPS");
  TDisplayRun run;
  EXPECT_EQ(Count(run.Frames(60, 20), "fps: "), 0);
}

TEST(PlatformDisplay, SystemCursorHidesOnlyOverTheContent)
{
  TDisplayRun run;
  // The pointer is outside until an event says otherwise: the system cursor stays.
  EXPECT_TRUE(run.events->IsSystemCursorShown());
  sys::TInputEvent enter;
  enter.kind = sys::TInputEvent::kMouseEnter;
  enter.x = 100;
  enter.y = 100;
  run.events->Push(enter);
  TEvent e{};
  run.data->GetEvent(&e);
  EXPECT_FALSE(run.events->IsSystemCursorShown());
  // Hiding the cursor keeps it hidden over the content; showing it leaves the software
  // cursor in charge there.
  run.data->ShowCursor(false);
  EXPECT_FALSE(run.data->IsCursorShown());
  EXPECT_FALSE(run.events->IsSystemCursorShown());
  run.data->ShowCursor(true);
  EXPECT_FALSE(run.events->IsSystemCursorShown());
  sys::TInputEvent leave;
  leave.kind = sys::TInputEvent::kMouseLeave;
  leave.x = 900;
  leave.y = 100;
  run.events->Push(leave);
  run.data->GetEvent(&e);
  EXPECT_EQ(e.type, unsigned(TEvent::kEvMouseExit));
  EXPECT_TRUE(run.events->IsSystemCursorShown());
  // An empty cursor image is refused and keeps the system cursor.
  EXPECT_FALSE(run.data->SetCursor(boost::shared_ptr<TTexture>(), TPoint{1, 1}, false));
}

TEST(PlatformDisplayDeathTest, ADrawingContextThatCannotBeMadeEndsTheProgram)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        // No such video driver: neither window nor context can be made.
        setenv("SDL_VIDEODRIVER", "nosuchdriver", 1);
        sys::TProductInfo info;
        info.name = "quillon";
        info.version = "1.0";
        std::unique_ptr<sys::TSystem> system(new sys::TSystem(
            std::unique_ptr<sys::TFakeTimeSource>(new sys::TFakeTimeSource(0)), nullptr, info, nullptr,
            std::unique_ptr<sys::TQueuedEventSource>(new sys::TQueuedEventSource)));
        TPlatformData* data = new TPlatformData(0, nullptr, false, std::move(system));
        TPlatform* platform = new TPlatform(data);
        data->SetDisplay(800, 600, false);
        delete platform;
        std::exit(0);
      },
      testing::ExitedWithCode(254), "aglGetError .+ in file .*platformdata\\.cpp at line [0-9]+");
}
