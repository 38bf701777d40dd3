/*
 * Drives a session log through a fake clock and real temporary folders, checking its formatting,
 * timers, play-time file and log lines. Tests set the clock, build the log, move the clock and
 * then read results from the log or the folder. Play time is the value loaded from time.dat plus
 * the time since the log was built, so the clock must be set before construction. Checks on the
 * destructor's effects come after an inner block has closed.
 */
#include "sessionlog.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "plugintestutil.h"

namespace {

// Members are built in this order: mOs takes mState, so mState has to be declared first. gtest
// makes a new fixture for each test, so clock and folder start fresh.
class SessionLogTest : public testing::Test
{
protected:
  std::shared_ptr<TFakeOsState> mState = std::make_shared<TFakeOsState>();
  TFakeOsLayer mOs{mState};
  TTempDir mDir;
};

}  // namespace

// Only values made of digits alone stay bare. Others, the empty one included, are quoted with
// inner quotes doubled. Names follow a looser rule and are quoted only when they hold something
// like a comma or line break.
TEST(SessionLogFormat, QuotesValuesThatCouldSplitARecord)
{
  struct Case {
    const char* value;
    const char* written;
  };
  const Case cases[] = {
    {"12", "12"},
    {"12x", "12x"},
    {"0", "0"},
    {"a", "\"a\""},
    {"", "\"\""},
    {"-5", "\"-5\""},
    {" 7", "\" 7\""},
    {"say \"hi\"", "\"say \"\"hi\"\"\""},
    // A leading digit no longer leaves separators bare.
    {"1,2", "\"1,2\""},
    {"3\"x", "\"3\"\"x\""},
    {"4\r", "\"4\r\""},
    {"5\n6", "\"5\n6\""},
    {"a,b", "\"a,b\""},
  };
  for (const Case& c : cases) EXPECT_EQ(TSessionLog::FormatValue(c.value), c.written) << c.value;

  EXPECT_EQ(TSessionLog::FormatName("LevelComplete"), "LevelComplete");
  EXPECT_EQ(TSessionLog::FormatName(""), "");
  EXPECT_EQ(TSessionLog::FormatName("a,b"), "\"a,b\"");
  EXPECT_EQ(TSessionLog::FormatName("x\ny"), "\"x\ny\"");
}

// 0x100000000 would become 0 if cut to 32 bits; it is held at 2147483647 instead.
TEST(SessionLogFormat, MillisecondsAreHeldToTheStoredRange)
{
  EXPECT_EQ(TSessionLog::FormatMilliseconds(0), "0");
  EXPECT_EQ(TSessionLog::FormatMilliseconds(123456), "123456");
  EXPECT_EQ(TSessionLog::FormatMilliseconds(0x7FFFFFFFLL), "2147483647");
  EXPECT_EQ(TSessionLog::FormatMilliseconds(0x100000000LL), "2147483647");
}

// Any value but the exact text "0" starts a timer or keeps it running, and only "0" stops it.
TEST_F(SessionLogTest, TimersFollowTheirStates)
{
  struct Step {
    uint32_t clock;  // 0 keeps the clock where it is
    const char* value;
  };
  struct Case {
    const char* name;
    uint32_t start;
    std::vector<Step> steps;
    uint32_t readAt;
    int64_t expected;
  };
  // Intervals are differences of a 32-bit clock, so they survive a wrap: from 0xFFFFFFF0 to 0x100
  // is 0x110. A repeated start keeps the first one, so 2000 to 4500 gives 2500. "0.0" at 100
  // starts the timer, and reading at 600 gives 500.
  const Case cases[] = {
    {"never used", 1000, {}, 9000, 0},
    {"stop without start", 1000, {{2000, "0"}}, 9000, 0},
    {"second start changes nothing", 1000, {{2000, "1"}, {3000, "1"}, {4500, "0"}}, 9000, 2500},
    {"running reading counts the interval", 1000, {{2000, "1"}}, 2750, 750},
    {"intervals add up", 0, {{100, "1"}, {200, "0"}, {1000, "1"}, {1300, "0"}}, 5000, 400},
    {"only exact 0 stops", 0, {{100, "0.0"}, {200, "00"}, {300, ""}}, 600, 500},
    {"across 2^31", 0x7FFFFF00u, {{0x7FFFFFF0u, "1"}, {0x80000100u, "0"}}, 0x80000200u, 0x110},
    {"across the 32-bit wrap", 0xFFFFFF00u, {{0xFFFFFFF0u, "1"}, {0x00000100u, "0"}},
     0x200, 0x110},
    {"running across the wrap", 0xFFFFFF00u, {{0xFFFFFFF0u, "1"}}, 0x10u, 0x20},
  };
  for (const Case& c : cases) {
    mState->now = c.start;
    TSessionLog log(mOs);
    for (const Step& step : c.steps) {
      // Since 0 means "leave the clock", no step can set the clock to 0 itself.
      if (step.clock) mState->now = step.clock;
      log.UpdateTimer("t", step.value);
    }
    mState->now = c.readAt;
    EXPECT_EQ(log.GetTimerMilliseconds("t"), c.expected) << c.name;
  }
}

TEST_F(SessionLogTest, TimerLongerThanTheClockRangeKeepsCounting)
{
  mState->now = 100;
  TSessionLog log(mOs);
  log.UpdateTimer("play", "1");
  // Five steps of 2^31 ms, each seen by the log, span more than one wrap.
  for (int i = 0; i < 5; ++i) {
    // Two steps of 2^31 bring the 32-bit clock back to its old value, so the log has to look at it
    // after each one. The call below makes it do so; without it the time would be lost.
    mState->now += 0x80000000u;
    log.GetTotalPlayTime();
  }
  EXPECT_EQ(log.GetTimerMilliseconds("play"), 5LL * 0x80000000LL);
  EXPECT_EQ(log.GetTotalPlayTime(), 5LL * 0x80000000LL);
  // The totals keep counting in 64 bits, while the stamp is held to the largest stored value.
  EXPECT_EQ(log.GetTimeStamp(), "07.03.2008,14:05:09,2147483647");
}

TEST_F(SessionLogTest, StatesReadAsLastValueAndUnknownOnesAsEmpty)
{
  TSessionLog log(mOs);
  EXPECT_EQ(log.GetState("level"), "");
  log.SetState("level", "3");
  log.SetState("level", "4");
  EXPECT_EQ(log.GetState("level"), "4");
}

TEST_F(SessionLogTest, WritesNothingWithoutADataDirectory)
{
  {
    TSessionLog log(mOs);
    log.WriteLine("X", {"1"});
    log.SavePlayTime();
    EXPECT_TRUE(log.GetLogPath().empty());
  }
  // Checked after the block so that the destructor is covered too.
  EXPECT_TRUE(std::filesystem::is_empty(mDir.Path()));
  EXPECT_TRUE(mState->started.empty());
}

TEST_F(SessionLogTest, DataDirectorySetsPathsRemovesStaleReportAndStartsTool)
{
  WriteFile(mDir.File("dxdiag.xml"), "<DxDiag>stale</DxDiag>");
  TSessionLog log(mOs);
  log.SetDataDirectory(mDir.Path());
  EXPECT_EQ(log.GetLogPath(), mDir.File("vantora.txt"));
  // The fake tool writes no file, so the absence proves that the stale report was removed.
  EXPECT_FALSE(FileExists(mDir.File("dxdiag.xml")));
  ASSERT_EQ(mState->started.size(), 1u);
  EXPECT_EQ(mState->started[0], mDir.File("dxdiag.xml"));
}

// The play time is 123000 from the file plus 10456 - 10000 from the clock, 123456 in all. A record
// without values ends after the stamp, with no trailing comma.
TEST_F(SessionLogTest, LineCarriesNameTimeStampPlayTimeAndValues)
{
  WriteFile(mDir.File("time.dat"), LittleEndian(123000));
  mState->now = 10000;
  TSessionLog log(mOs);
  log.SetDataDirectory(mDir.Path());
  log.LoadPlayTime();
  mState->now = 10456;
  log.WriteLine("X", {"12", "a", "", "1,5"});
  log.WriteLine("Y", {});
  std::vector<std::string> lines = ReadLines(mDir.File("vantora.txt"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "X," + FakeStamp(123456) + ",12,\"a\",\"\",\"1,5\"");
  EXPECT_EQ(lines[1], "Y," + FakeStamp(123456));
  EXPECT_EQ(ReadFile(mDir.File("vantora.txt")).back(), '\n');
}

// Day, month and time fields are padded to two digits and the year to four.
TEST_F(SessionLogTest, TimeStampPadsItsFields)
{
  mState->time = {987, 1, 2, 3, 4, 5};
  TSessionLog log(mOs);
  EXPECT_EQ(log.GetTimeStamp(), "02.01.0987,03:04:05,0");
}

// The log first loads 777 from another folder. That tells a missing file, which keeps the 777,
// from a malformed one, which resets the value to 0 and writes an error line.
TEST_F(SessionLogTest, PlayTimeFileIsAcceptedOnlyWhenWellFormed)
{
  struct Case {
    const char* name;
    bool present;
    std::string bytes;
    int32_t expected;
    bool errorLine;
  };
  const Case cases[] = {
    {"missing keeps the earlier value", false, "", 777, false},
    {"four bytes", true, LittleEndian(900000), 900000, false},
    {"zero", true, LittleEndian(0), 0, false},
    {"largest", true, LittleEndian(0x7FFFFFFF), 0x7FFFFFFF, false},
    {"empty", true, "", 0, true},
    {"three bytes", true, std::string("\x01\x02\x03", 3), 0, true},
    {"five bytes", true, LittleEndian(5) + "x", 0, true},
    {"negative", true, LittleEndian(0xFFFFFFFFu), 0, true},
  };
  for (const Case& c : cases) {
    TTempDir dir;
    TTempDir earlier;
    WriteFile(earlier.File("time.dat"), LittleEndian(777));
    if (c.present) WriteFile(dir.File("time.dat"), c.bytes);
    TSessionLog log(mOs);
    log.SetDataDirectory(earlier.Path());
    log.LoadPlayTime();
    log.SetDataDirectory(dir.Path());
    log.LoadPlayTime();
    EXPECT_EQ(log.GetPreviousPlayTime(), c.expected) << c.name;
    // Read while the log still lives, before its destructor can add the report lines.
    std::vector<std::string> lines = ReadLines(dir.File("vantora.txt"));
    if (c.errorLine) {
      ASSERT_EQ(lines.size(), 1u) << c.name;
      EXPECT_EQ(lines[0], "TVantoraHandlerError," + FakeStamp(0) +
                              ",\"Incorrect play time in: time.dat\"")
          << c.name;
    } else {
      EXPECT_TRUE(lines.empty()) << c.name;
    }
    // Loading must leave even a malformed file unchanged.
    if (c.present) {
      EXPECT_EQ(ReadFile(dir.File("time.dat")), c.bytes) << c.name;
    }
  }
}

// The saved value is 60000 + (4500 - 1000) = 63500.
TEST_F(SessionLogTest, SavedPlayTimeReplacesTheFileWhole)
{
  WriteFile(mDir.File("time.dat"), LittleEndian(60000));
  mState->now = 1000;
  {
    TSessionLog log(mOs);
    log.SetDataDirectory(mDir.Path());
    log.LoadPlayTime();
    mState->now = 4500;
    log.SavePlayTime();
    EXPECT_EQ(ReadPlayTime(mDir.File("time.dat")), 63500);
    // Moves the clock past the save, so that a second save in the destructor would show up as
    // 64000.
    mState->now = 5000;
  }
  // The report step of the destructor leaves time.dat alone; no temporary remains.
  EXPECT_EQ(ReadPlayTime(mDir.File("time.dat")), 63500);
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
    EXPECT_TRUE(entry.path().filename() == "time.dat" || entry.path().filename() == "vantora.txt")
        << entry.path();
  }
}

// 0x7FFFFF00 + 0x1000 is 0x80000F00, beyond what the file can hold. The running total reports it
// in full, and only the saved value is clamped.
TEST_F(SessionLogTest, SavedPlayTimeIsClampedToTheFileRange)
{
  WriteFile(mDir.File("time.dat"), LittleEndian(0x7FFFFF00));
  mState->now = 0;
  TSessionLog log(mOs);
  log.SetDataDirectory(mDir.Path());
  log.LoadPlayTime();
  mState->now = 0x1000;
  EXPECT_EQ(log.GetTotalPlayTime(), 0x7FFFFF00LL + 0x1000);
  log.SavePlayTime();
  EXPECT_EQ(ReadPlayTime(mDir.File("time.dat")), 0x7FFFFFFF);
}

TEST_F(SessionLogTest, FailedSaveLeavesNoTemporaryBehind)
{
  // A folder in the place of time.dat makes the final rename fail.
  std::filesystem::create_directories(mDir.File("time.dat/keep"));
  TSessionLog log(mOs);
  log.SetDataDirectory(mDir.Path());
  log.SavePlayTime();
  // The folder in the way has to survive the failed save with its content.
  EXPECT_TRUE(std::filesystem::is_directory(mDir.File("time.dat/keep")));
  for (const auto& entry : std::filesystem::directory_iterator(mDir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find("time.dat.tmp"), std::string::npos);
  }
}

// The log does not create a missing data folder: both the line and the play time are dropped
// without an error reaching the caller.
TEST_F(SessionLogTest, UnopenableLogDropsTheLine)
{
  TSessionLog log(mOs);
  log.SetDataDirectory(mDir.File("missing/folder"));
  log.WriteLine("X", {"1"});
  log.SavePlayTime();
  EXPECT_TRUE(std::filesystem::is_empty(mDir.Path()));
}
