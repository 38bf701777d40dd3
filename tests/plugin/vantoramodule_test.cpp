// The built module as a host uses it: loaded with dlopen, reached through its
// two exports only.
#include <dlfcn.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/app/gamestatehandler.h"
#include "plugintestutil.h"

namespace {

// dlsym returns an untyped pointer, so nothing checks these signatures against the module's
// exports. They have to be kept in step by hand.
typedef TGameStateHandler* (*TCreateHandler)();
typedef void (*TDestroyHandler)(TGameStateHandler*);

// Matches the three fields after the name: date, time of day and play time in milliseconds. The
// play time has no sign, so a negative one fails.
const std::regex kStamp("\\d\\d\\.\\d\\d\\.\\d{4},\\d\\d:\\d\\d:\\d\\d,\\d+");

// Each test loads the module itself and may unload it midway. After Unload a handler pointer must
// not be used, since its code has left the process.
class VantoraModuleTest : public testing::Test
{
protected:
  void SetUp() override
  {
    // RTLD_NOW makes a missing symbol fail here instead of at the first call, and RTLD_LOCAL keeps
    // the module's symbols from serving other libraries.
    mModule = dlopen(VANTORA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(mModule, nullptr) << dlerror();
    mCreate = reinterpret_cast<TCreateHandler>(dlsym(mModule, "CreateHandler"));
    mDestroy = reinterpret_cast<TDestroyHandler>(dlsym(mModule, "DestroyHandler"));
    ASSERT_NE(mCreate, nullptr);
    ASSERT_NE(mDestroy, nullptr);
  }

  void TearDown() override
  {
    // The pointer is null when the test already unloaded the module or when loading failed, since
    // TearDown also runs after a failed SetUp.
    if (mModule) Unload();
  }

  // Closes the module and tells whether it really left the process.
  bool Unload()
  {
    EXPECT_EQ(dlclose(mModule), 0);
    mModule = nullptr;
    // RTLD_NOLOAD gives a handle only if the module is still resident. That handle adds a
    // reference, so it is closed again, otherwise the check itself would keep the module loaded.
    void* still = dlopen(VANTORA_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD);
    if (still) dlclose(still);
    return still == nullptr;
  }

  // Sends the data directory and waits for the tool's report, as a host
  // whose session lasts longer than the tool would see it.
  void Activate(TGameStateHandler* handler)
  {
    EXPECT_FALSE(handler->OnSetState("commondatadir", mDir.Path().c_str()));
    EXPECT_TRUE(WaitForFile(mDir.File("dxdiag.xml")));
  }

  std::vector<std::string> Lines() { return ReadLines(mDir.File("vantora.txt")); }

  void* mModule = nullptr;
  TCreateHandler mCreate = nullptr;
  TDestroyHandler mDestroy = nullptr;
  TTempDir mDir;
};

std::string Name(const std::string& line)
{
  // A line without a comma is returned whole, because substr accepts npos as its length.
  return line.substr(0, line.find(','));
}

std::vector<std::string> Names(const std::vector<std::string>& lines)
{
  std::vector<std::string> names;
  for (const std::string& line : lines) names.push_back(Name(line));
  return names;
}

std::string HostName()
{
  char name[256] = {};
  // The last byte of the zeroed buffer is never offered to gethostname, so a cut-off name is still
  // terminated.
  gethostname(name, sizeof name - 1);
  return name;
}

}  // namespace

TEST_F(VantoraModuleTest, WholeSessionThroughTheExports)
{
  // Previous sessions stop 50 ms short of the 15-minute mark.
  WriteFile(mDir.File("time.dat"), LittleEndian(15 * 60000 - 50));
  // A report left by an earlier run. Its machine name must not reach the log.
  WriteFile(mDir.File("dxdiag.xml"), "<DxDiag><SystemInformation><MachineName>stale"
                                     "</MachineName></SystemInformation></DxDiag>");
  TGameStateHandler* handler = mCreate();
  ASSERT_NE(handler, nullptr);
  Activate(handler);

  EXPECT_TRUE(handler->OnSetState("begin-session", "SessionData"));
  EXPECT_TRUE(handler->OnSetState("add-value", "1.0"));
  EXPECT_TRUE(handler->OnSetState("add-timer", "playtime"));
  // Neither the timer nor the state exists yet. The session block is filled in when it is written,
  // so setting them afterwards is enough.
  EXPECT_TRUE(handler->OnSetState("add-state", "level"));
  EXPECT_TRUE(handler->OnSetState("end-session", ""));
  EXPECT_FALSE(handler->OnSetState("playtime", "1"));
  // The comma and the quotes test the quoting of the log's fields.
  EXPECT_FALSE(handler->OnSetState("level", "Level 1, \"Diner\""));

  EXPECT_TRUE(handler->OnSetState("begin-status", "LevelComplete"));
  EXPECT_TRUE(handler->OnSetState("add-state", "level"));
  EXPECT_TRUE(handler->OnSetState("add-value", "1200"));
  // Swallowed by the open block without becoming one of its values: the line is later compared
  // with just the level and 1200.
  EXPECT_TRUE(handler->OnSetState("mute", "1"));
  EXPECT_TRUE(handler->OnSetState("end-status", ""));

  EXPECT_TRUE(handler->OnSetState("begin-elapsed(15)", "Progress-15"));
  EXPECT_TRUE(handler->OnSetState("add-state", "level"));
  EXPECT_TRUE(handler->OnSetState("end-elapsed", ""));
  // The saved play time is already beyond 14 minutes, so this block is skipped and its name is
  // missing from the list below.
  EXPECT_TRUE(handler->OnSetState("begin-elapsed(14)", "Progress-14"));
  EXPECT_TRUE(handler->OnSetState("end-elapsed", ""));
  // Longer than the missing 50 ms, so the 15-minute mark is certainly reached before the next
  // call.
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const char* value = "x";
  EXPECT_EQ(handler->OnGetState("level", value), value);
  EXPECT_FALSE(handler->QueryMuteGame());
  EXPECT_FALSE(handler->QueryRestartMode());
  EXPECT_FALSE(handler->QueryJumpToMenu());

  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // The playtime timer has run through both sleeps, at least 60 + 30 = 90 ms.
  EXPECT_FALSE(handler->OnSetState("playtime", "0"));
  mDestroy(handler);
  // Destroying a null handler must be accepted and add nothing to the log.
  mDestroy(nullptr);

  std::vector<std::string> lines = Lines();
  ASSERT_EQ(Names(lines), (std::vector<std::string>{"LevelComplete", "Progress-15", "SessionData",
                                                    "DxDiagNames", "DxDiag"}));
  for (const std::string& line : lines) {
    std::vector<std::string> fields = SplitRecord(line);
    ASSERT_GE(fields.size(), 4u) << line;
    EXPECT_TRUE(std::regex_match(fields[1] + "," + fields[2] + "," + fields[3], kStamp)) << line;
  }
  std::vector<std::string> status = SplitRecord(lines[0]);
  EXPECT_EQ(std::vector<std::string>(status.begin() + 4, status.end()),
            (std::vector<std::string>{"Level 1, \"Diner\"", "1200"}));
  // Checked on the raw line, since SplitRecord has already undone the quoting: text is quoted with
  // inner quotes doubled, while a number stays bare.
  EXPECT_NE(lines[0].find(",\"Level 1, \"\"Diner\"\"\",1200"), std::string::npos) << lines[0];
  // The module runs on the real clock, so times are checked against bounds and not exact values.
  EXPECT_GE(std::stoll(status[3]), 15 * 60000 - 50);
  std::vector<std::string> elapsed = SplitRecord(lines[1]);
  EXPECT_GE(std::stoll(elapsed[3]), 15 * 60000);
  EXPECT_EQ(elapsed.back(), "Level 1, \"Diner\"");

  std::vector<std::string> session = SplitRecord(lines[2]);
  // Name, date, time and play time, followed by the three values in the order they were added.
  ASSERT_EQ(session.size(), 7u);
  EXPECT_EQ(session[4], "1.0");
  EXPECT_GE(std::stoll(session[5]), 90);
  EXPECT_EQ(session[6], "Level 1, \"Diner\"");

  // The report is this machine's, not the stale one.
  std::vector<std::string> report = SplitRecord(lines[4]);
  // Four leading fields and 30 report values. The names line has the same layout, so field 4 there
  // labels field 4 here.
  ASSERT_EQ(report.size(), 34u);
  EXPECT_EQ(report[4], HostName());
  EXPECT_EQ(SplitRecord(lines[3])[4], "MachineName");

  int64_t saved = ReadPlayTime(mDir.File("time.dat"));
  // The start value of 15 minutes less 50 ms plus at least 90 ms of sleep gives 40 ms past the
  // mark.
  EXPECT_GE(saved, 15 * 60000 + 40);
  // Saved just before the session line is written.
  EXPECT_LE(saved, std::stoll(session[3]));
  EXPECT_GE(saved, std::stoll(elapsed[3]));

  EXPECT_TRUE(Unload());
  // Unloading after the host destroyed the handler writes nothing more.
  EXPECT_EQ(Lines().size(), 5u);
}

TEST_F(VantoraModuleTest, UnloadFlushesAHandlerTheHostNeverDestroyed)
{
  TGameStateHandler* handler = mCreate();
  ASSERT_NE(handler, nullptr);
  Activate(handler);
  handler->OnSetState("begin-session", "SessionData");
  handler->OnSetState("add-value", "forgotten");
  handler->OnSetState("end-session", "");
  // A closed session block alone creates no log; it is held until the session ends.
  EXPECT_FALSE(FileExists(mDir.File("vantora.txt")));

  // Closing the module ends the session of the handler still alive, so the log is complete once
  // this returns.
  EXPECT_TRUE(Unload());
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(Names(lines), (std::vector<std::string>{"SessionData", "DxDiagNames", "DxDiag"}));
  EXPECT_EQ(SplitRecord(lines[0]).back(), "forgotten");
  int64_t saved = ReadPlayTime(mDir.File("time.dat"));
  EXPECT_GE(saved, 0);
  EXPECT_LE(saved, std::stoll(SplitRecord(lines[0])[3]));
}

TEST_F(VantoraModuleTest, UnloadFlushesTheNewerHandlerAfterTheOlderWasDestroyed)
{
  TGameStateHandler* older = mCreate();
  TGameStateHandler* newer = mCreate();
  ASSERT_NE(older, nullptr);
  ASSERT_NE(newer, nullptr);
  Activate(newer);
  newer->OnSetState("begin-session", "Newer");
  newer->OnSetState("end-session", "");
  mDestroy(older);
  // The older handler never received a data directory, so ending it writes nothing. The newer one
  // must still be on record for the unload to find it.
  EXPECT_FALSE(FileExists(mDir.File("vantora.txt")));
  EXPECT_TRUE(Unload());
  EXPECT_EQ(Names(Lines()), (std::vector<std::string>{"Newer", "DxDiagNames", "DxDiag"}));
}

TEST(VantoraModuleExit, ProcessExitFlushesAHandlerTheHostKept)
{
  // The module is never closed: its unload hook runs as the process ends.
  TTempDir dir;
  // The block runs in a child process, so its exit does not end the tests. exit(0) runs the exit
  // handlers under test, while _exit skips them; codes 3 and 4 tell a failed load from a failed
  // creation.
  EXPECT_EXIT(
      {
        void* module = dlopen(VANTORA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!module) _exit(3);
        TCreateHandler create = reinterpret_cast<TCreateHandler>(dlsym(module, "CreateHandler"));
        TGameStateHandler* handler = create ? create() : nullptr;
        if (!handler) _exit(4);
        handler->OnSetState("commondatadir", dir.Path().c_str());
        handler->OnSetState("begin-session", "AtExit");
        handler->OnSetState("end-session", "");
        exit(0);
      },
      testing::ExitedWithCode(0), "");
  std::vector<std::string> lines = ReadLines(dir.File("vantora.txt"));
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"AtExit", "DxDiagNames", "DxDiag"}));
  // The play time is saved as four bytes.
  EXPECT_EQ(ReadFile(dir.File("time.dat")).size(), 4u);
}
