/*
 * Runs whole lives of TPlatform on headless services and checks what start-up sets, what calls
 * pass through and what shut-down clears. Simple tests use TPlatformRun, which has a fake clock
 * and no folders. The file fixtures build a temporary resources folder, from which start-up reads
 * settings, string tables and an archive. In both, a TSystem moves into TPlatformData, which goes
 * to TPlatform, and deleting the platform ends the run. Configuration and several TFile members
 * are global, so settings are made before the platform and some are put back by hand afterwards.
 */
#include "core/app/platform.h"

#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "core/asset/assetmanager.h"
#include "core/base/clock.h"
#include "core/base/config.h"
#include "core/base/random.h"
#include "core/io/file.h"
#include "core/app/gamestate.h"
#include "core/gfx/renderer.h"
#include "core/ui/screen.h"
#include "core/io/stringtable.h"
#include "core/base/tasklist.h"
#include "core/text/textgraphic.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "mac/event.h"
#include "mac/platformdata.h"
#include "mac/soundmanager.h"
#include "sys/system.h"

namespace {

// One platform from start-up to shut-down, with the start-up's log lines kept in log. Deleting
// platform is the only clean-up done here.
struct TPlatformRun
{
  explicit TPlatformRun(const std::string& product = "Gastrova", const std::string& version = "2.5")
  {
    std::unique_ptr<sys::TSystem> system = sys::TSystem::CreateHeadless(product, version);
    // The cast holds because CreateHeadless makes a TFakeTimeSource. The pointer is taken before
    // the move, which passes the system on but leaves the clock object where it is, so it stays
    // valid as long as the system lives.
    time = static_cast<sys::TFakeTimeSource*>(&system->Time());
    data = new TPlatformData(0, nullptr, false, std::move(system));
    testing::internal::CaptureStderr();
    platform = new TPlatform(data);
    log = testing::internal::GetCapturedStderr();
  }
  ~TPlatformRun() { delete platform; }

  sys::TFakeTimeSource* time;
  TPlatformData* data;
  TPlatform* platform;
  std::string log;
};

// Counts its own deletion in an integer of the test, which must outlive the task.
class TDeleteProbe : public TTask
{
public:
  explicit TDeleteProbe(int* deleted) : mDeleted(deleted) {}
  ~TDeleteProbe() override
  {
    // The facade is still there while its tasks go.
    EXPECT_NE(TPlatform::GetInstance(), nullptr);
    ++*mDeleted;
  }
  bool DoTask() override { return true; }

private:
  int* mDeleted;
};

}  // namespace

TEST(TPlatform, InstanceExistsOnlyBetweenConstructorAndDestructor)
{
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  {
    TPlatformRun run;
    EXPECT_EQ(TPlatform::GetInstance(), run.platform);
    // The lower rooms reach the platform's timer, task list and generator as long.
    run.time->Set(4321);
    EXPECT_EQ(TClock::PlatformTime(), run.platform->Timer());
    EXPECT_EQ(TTaskList::GetPlatformList(), run.platform->GetTaskList());
    EXPECT_EQ(TRandom::GetPlatformRandom(), &run.data->mRandom);
  }
  EXPECT_EQ(TPlatform::GetInstance(), nullptr);
  // Once the platform is gone these fall back to 0 or null instead of reaching into deleted data.
  EXPECT_EQ(TClock::PlatformTime(), 0u);
  EXPECT_EQ(TTaskList::GetPlatformList(), nullptr);
  EXPECT_EQ(TRandom::GetPlatformRandom(), nullptr);
}

TEST(TPlatform, StartUpFillsTheConfiguration)
{
  // What the game's initialiser set before the platform existed.
  TPlatform::SetConfig("gamename", "Something Else");
  TPlatform::SetConfig("utf8mode", "1");
  TPlatform::SetConfig("encryptionkey", "key");
  TPlatformRun run("Gastrova", "2.5");
  EXPECT_EQ(TPlatform::GetConfig("memorymax", ""), "100000000");
  EXPECT_EQ(TPlatform::GetConfig("texturememorymax", ""), "100000000");
  // Keeps the utf8mode value that was in force when start-up began.
  EXPECT_EQ(TPlatform::GetConfig("utf8modeinit", ""), "1");
  // Only the length of the id is checked, not its value.
  EXPECT_EQ(TPlatform::GetConfig("computerid", "").length(), 16u);
  // The product name in lower case replaces the gamename set above, while encryptionkey below
  // keeps what the game gave it.
  EXPECT_EQ(TPlatform::GetConfig("gamename", ""), "gastrova");
  EXPECT_EQ(TPlatform::GetConfig("version", ""), "2.5");
  EXPECT_EQ(TPlatform::GetConfig("encryptionkey", ""), "key");
  EXPECT_EQ(run.log, "gastrova, version 2.5.\n");
}

TEST(TPlatform, UTF8ModeInitIsEmptyWhenTheGameSetNone)
{
  TPlatformRun run;
  // The key is present with an empty value, which is why the look-up below gives "" and not its
  // default "x".
  EXPECT_TRUE(TConfig::ConfigMap().count("utf8modeinit"));
  EXPECT_EQ(TPlatform::GetConfig("utf8modeinit", "x"), "");
}

TEST(TPlatform, ShutDownEmptiesTheConfigurationAndDeletesTasks)
{
  int deleted = 0;
  {
    TPlatformRun run;
    // Adopting passes ownership, so the test never deletes these probes itself.
    run.platform->AdoptTask(new TDeleteProbe(&deleted));
    run.platform->AdoptTask(new TDeleteProbe(&deleted));
    TPlatform::SetConfig("custom", "1");
  }
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(TConfig::ConfigMap().empty());
}

TEST(TPlatform, OrphanedTaskSurvivesShutDown)
{
  int deleted = 0;
  TDeleteProbe* kept = new TDeleteProbe(&deleted);
  {
    TPlatformRun run;
    run.platform->AdoptTask(kept);
    // Orphaning hands the task back to the caller and tells whether it was in the list, so a
    // second call gives false.
    EXPECT_TRUE(run.platform->OrphanTask(kept));
    EXPECT_FALSE(run.platform->OrphanTask(kept));
  }
  EXPECT_EQ(deleted, 0);
  // Deleting it now would see no facade; give it one.
  TPlatformRun again;
  delete kept;
  EXPECT_EQ(deleted, 1);
}

TEST(TPlatform, RandDrawsFromThePlatformGenerator)
{
  TPlatformRun run;
  unsigned long key[1] = {7};
  run.data->mRandom.SeedArray(key, 1);
  TRandom same;
  // With the same key both generators give the same sequence, so ten equal draws show that Rand
  // uses mRandom directly.
  same.SeedArray(key, 1);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(run.platform->Rand(), same.Rand32());
}

TEST(TPlatform, StartUpReseedsTheGeneratorAwayFromTheDefault)
{
  TPlatformRun run;
  TRandom fixed;
  bool differs = false;
  // fixed keeps its default seed, and one difference in four draws is enough. The |= does not
  // short-circuit, so both generators advance together in each round.
  for (int i = 0; i < 4; ++i) differs |= run.platform->Rand() != fixed.Rand32();
  EXPECT_TRUE(differs);
}

TEST(TPlatform, ForwardsToThePlatformData)
{
  TPlatformRun run;
  run.time->Advance(1234);
  EXPECT_EQ(run.platform->Timer(), 1234u);
  EXPECT_EQ(run.platform->GetTaskList(), &run.data->mTaskList);
  // There is no sound manager until InitSound is called. A second call succeeds too and keeps the
  // manager that the first one made.
  EXPECT_EQ(run.platform->GetSoundManager(), nullptr);
  EXPECT_TRUE(run.platform->InitSound());
  TSoundManager* sound = run.platform->GetSoundManager();
  EXPECT_NE(sound, nullptr);
  EXPECT_TRUE(run.platform->InitSound());
  EXPECT_EQ(run.platform->GetSoundManager(), sound);
  // The clipboard is not available in this run: writing reports failure and reading gives an empty
  // text.
  EXPECT_FALSE(run.platform->StringToClipboard("x"));
  EXPECT_EQ(run.platform->StringFromClipboard(), "");
  EXPECT_TRUE(run.platform->GetDisplayReady());
  EXPECT_EQ(run.platform->GetCursorMode(), 0);
  EXPECT_FALSE(run.platform->SetCursor(boost::shared_ptr<TTexture>(), TPoint{1, 1}, false));

  run.platform->SetDisplay(800, 600, false);
  // Going to full screen changes only the mode; the 800 x 600 size stays.
  EXPECT_TRUE(run.platform->SetFullscreen(true));
  unsigned w = 0, h = 0;
  bool full = false;
  run.platform->GetDisplay(&w, &h, &full);
  EXPECT_EQ(w, 800u);
  EXPECT_EQ(h, 600u);
  EXPECT_TRUE(full);
  EXPECT_TRUE(run.platform->IsFullscreen());

  TEvent e;
  // An empty queue still yields an event, the idle one, so GetEvent returns true here as well.
  ASSERT_TRUE(run.platform->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvIdle));
  // Exit does not end anything itself. It queues a quit event, which is delivered once before idle
  // events follow again.
  run.platform->Exit(0);
  ASSERT_TRUE(run.platform->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvQuit));
  ASSERT_TRUE(run.platform->GetEvent(&e));
  EXPECT_EQ(e.type, unsigned(TEvent::kEvIdle));
}

namespace {

// A resources folder with an assets folder, a user folder and a mask list, entered by
// the platform data; the old working folder comes back at the end.
class PlatformFilesTest : public testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_NE(getcwd(mOld, sizeof mOld), nullptr);
    mRoot = testing::TempDir() + "platform_files_XXXXXX";
    // mkdtemp writes the generated name over the X's in the string's own buffer, so mRoot holds
    // the real path from here on.
    ASSERT_NE(mkdtemp(&mRoot[0]), nullptr);
    ASSERT_TRUE(sys::MakeFolders(mRoot + "/assets", 0755));
    ASSERT_TRUE(sys::MakeFolders(mRoot + "/user", 0700));
    std::ofstream(mRoot + "/assets/plain.txt") << "a";
    std::ofstream(mRoot + "/assets/secret.txt") << "b";
    std::ofstream(mRoot + "/user/saved.txt") << "c";
    // The list lies beside the assets folder and names the one file that the mask test looks for
    // among the ignored ones.
    std::ofstream(mRoot + "/vantora.txt") << "secret.txt\n";
  }
  void TearDown() override
  {
    // The working folder must be left before it is removed, and later tests expect the old one.
    ASSERT_EQ(chdir(mOld), 0);
    std::string cmd = "rm -rf '" + mRoot + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    // This flag is static in TFile too and would otherwise carry over into the next test.
    TFile::SetVantora(false);
    TFile::InternalAddFileMask("-*", true);  // the mask set outlives shut-down
  }

  // The start-up's log lines go to log when it is given.
  TPlatform* Start(std::string* log = nullptr)
  {
    sys::TProductInfo info;
    info.name = "Quillon";
    info.version = "1";
    info.resourcesFolder = mRoot;
    // The system is built by hand because CreateHeadless gives neither a resources folder nor a
    // user folder. The null clock is replaced by a fake one in the constructor, as are the audio
    // and event arguments left out here.
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(
        nullptr, std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(mRoot + "/user")), info));
    TPlatformData* data = new TPlatformData(0, nullptr, false, std::move(system));
    testing::internal::CaptureStderr();
    TPlatform* platform = new TPlatform(data);
    std::string text = testing::internal::GetCapturedStderr();
    if (log) *log = text;
    // The caller owns the platform and deletes it before the test ends.
    return platform;
  }

  char mOld[4096];
  std::string mRoot;
};

}  // namespace

TEST_F(PlatformFilesTest, StartUpScansAssetsAndTheUserFolder)
{
  TPlatform* platform = Start();
  EXPECT_EQ(TFile::mUserDir, (mRoot + "/user").c_str());
  EXPECT_EQ(TFile::mCommonDir, "");
  EXPECT_TRUE(TFile::Exists("plain.txt"));
  // Without the vantora setting the mask list hides nothing.
  EXPECT_TRUE(TFile::Exists("secret.txt"));
  EXPECT_TRUE(TFile::Exists("user:saved.txt"));
  delete platform;
  // Shut-down empties the resource map.
  EXPECT_TRUE(TFile::mResourceMap.empty());
}

TEST_F(PlatformFilesTest, VantoraSettingSwitchesTheMaskList)
{
  // This must be set before the platform is made, because start-up is what acts on it.
  TPlatform::SetConfig("vantora", "1");
  TPlatform* platform = Start();
  EXPECT_TRUE(TFile::mVantora);
  // The second scan read its list.
  EXPECT_EQ(TFile::mIgnoredFiles.count("secret.txt"), 1u);
  EXPECT_TRUE(TFile::Exists("plain.txt"));
  delete platform;
}

TEST_F(PlatformFilesTest, SettingsFileFillsTheConfiguration)
{
  std::ofstream(mRoot + "/assets/settings.xml")
      << "<?xml version=\"1.0\"?>\n<settings>\n"
      << "  <vantora>1</vantora>\n  <legacylinewrap>0</legacylinewrap>\n"
      << "  <utf8mode>1</utf8mode>\n  <gamename>ignored</gamename>\n"
      << "  <motto>serve\n     them   all</motto>\n"
      << "  <twice>first</twice><twice>second</twice>\n"
      << "  <Odd attr=\"x\">value<inner>deep</inner></Odd>\n"
      << "</settings>\n";
  // The file's utf8mode of 1 replaces this 0, yet utf8modeinit keeps the 0, which shows that it is
  // copied before the settings are read.
  TPlatform::SetConfig("utf8mode", "0");
  TTextGraphic::mLegacyLineWrap = false;
  TPlatform* platform = Start();
  EXPECT_TRUE(TFile::mVantora);
  // The flag was false and the file's value is 0, yet the flag is expected to be on: a 0 does not
  // switch it off.
  EXPECT_TRUE(TTextGraphic::LegacyLineWrap());
  EXPECT_EQ(TPlatform::GetConfig("legacylinewrap", "x"), "0");
  EXPECT_EQ(TPlatform::GetConfig("utf8mode", ""), "1");
  EXPECT_EQ(TPlatform::GetConfig("utf8modeinit", ""), "0");
  // The line break and the runs of spaces inside the text shrink to single spaces.
  EXPECT_EQ(TPlatform::GetConfig("motto", ""), "serve them all");
  // When an element is repeated the later one wins.
  EXPECT_EQ(TPlatform::GetConfig("twice", ""), "second");
  // Only the element's own text counts; its attribute and the nested element add nothing, not even
  // a key called "inner".
  EXPECT_EQ(TPlatform::GetConfig("Odd", ""), "value");
  EXPECT_EQ(TPlatform::GetConfig("inner", "none"), "none");
  // The product name wins over the file's.
  EXPECT_EQ(TPlatform::GetConfig("gamename", ""), "quillon");
  delete platform;
  // The flag is static and outlives the platform, so it is put back for later tests.
  TTextGraphic::mLegacyLineWrap = false;
}

// The developer keys open only for a cheat code checked against the machine; a file any
// player can edit cannot switch them on.
TEST_F(PlatformFilesTest, SettingsCannotTurnOnCheatMode)
{
  std::ofstream(mRoot + "/assets/settings.xml")
      << "<?xml version=\"1.0\"?>\n<settings>\n  <cheatmode>1</cheatmode>\n  <after>read</after>\n</settings>\n";
  std::string log;
  TPlatform* platform = Start(&log);
  EXPECT_FALSE(TPlatform::IsEnabled(TPlatform::kCheatMode));
  EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, "none"), "none");
  // Ignoring one element does not stop the reading of those after it.
  EXPECT_EQ(TPlatform::GetConfig("after", ""), "read");
  EXPECT_NE(log.find("Settings: cheatmode in assets/settings.xml is ignored"), std::string::npos) << log;
  delete platform;
}

TEST_F(PlatformFilesTest, FaultySettingsAreNamedOnce)
{
  std::ofstream(mRoot + "/assets/settings.xml")
      << "<?xml version=\"1.0\"?>\n<settings>\n  <motto>kept</motto>\n  <vantora>1</vantra>\n"
      << "  <later>read too</later>\n</settings>\n";
  std::string log;
  TPlatform* platform = Start(&log);
  EXPECT_NE(log.find("Settings: assets/settings.xml: line 4: </vantra> closes <vantora>; read as far as it goes\n"),
            std::string::npos)
      << log;
  // The inner find gives the first mention, and the outer one goes on 12 characters later, past
  // the length of "settings.xml". Any second mention in the log therefore fails the test.
  EXPECT_EQ(log.find("settings.xml", log.find("settings.xml") + 12), std::string::npos) << "once: " << log;
  EXPECT_EQ(TPlatform::GetConfig("motto", ""), "kept");
  // Elements on both sides of the faulty one are read.
  EXPECT_EQ(TPlatform::GetConfig("later", ""), "read too");
  delete platform;

  // The temporary stream empties the old file and closes it at the end of the statement, so the
  // next start reads the new text complete.
  std::ofstream(mRoot + "/assets/settings.xml") << "<other><vantora>1</vantora></other>";
  platform = Start(&log);
  EXPECT_NE(log.find("Settings: assets/settings.xml holds no settings element; nothing read"),
            std::string::npos)
      << log;
  delete platform;
}

TEST_F(PlatformFilesTest, MissingOrRootlessSettingsAddNothing)
{
  std::ofstream(mRoot + "/assets/settings.xml") << "<other><vantora>1</vantora></other>";
  TPlatform* platform = Start();
  // The same element counts for nothing under a root other than settings.
  EXPECT_FALSE(TFile::mVantora);
  EXPECT_EQ(TPlatform::GetConfig("vantora", "none"), "none");
  delete platform;
}

namespace {

// Builds a string table as spreadsheet XML, one row for each pair, with the label in the first
// cell and its text in the second. Texts go in unescaped, so they must not contain "<" or "&".
std::string Sheet(const std::vector<std::pair<std::string, std::string>>& rows)
{
  std::string out = "<?xml version=\"1.0\"?>\n<Workbook><Worksheet><Table>\n";
  for (auto& r : rows)
    out += "<Row><Cell><Data>" + r.first + "</Data></Cell><Cell><Data>" + r.second + "</Data></Cell></Row>\n";
  return out + "</Table></Worksheet></Workbook>\n";
}

// Appends v as four bytes, lowest first: 300 becomes 2C 01 00 00.
void PutWord(std::string* out, uint32_t v)
{
  for (int i = 0; i < 4; ++i) *out += char((v >> (8 * i)) & 0xFF);
}

// An asset archive holding the named texts.
std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries)
{
  // The layout is a tag, the entry count, a table with one record per entry, and then the texts
  // back to back.
  std::string head = "HBPK";
  PutWord(&head, uint32_t(entries.size()));
  size_t tableSize = 0;
  // A record is one length byte, the name and two words of four bytes, so "packed.txt" takes 1 +
  // 10 + 8 = 19 bytes.
  for (auto& e : entries) tableSize += 1 + e.first.size() + 8;
  // Offsets count from the start of the archive, so the table's size must be known before the
  // first record is written. For packed.txt and plain.txt it is 19 + 18 = 37, and the first text
  // starts at 8 + 37 = 45.
  uint32_t offset = uint32_t(head.size() + tableSize);
  std::string data;
  for (auto& e : entries)
  {
    // The length has a single byte, so a name can have at most 255 characters.
    head += char(e.first.size());
    head += e.first;
    // data holds the texts placed so far, so its size is where this one begins. After the 16 bytes
    // of "from the archive" the second text starts at 45 + 16 = 61.
    PutWord(&head, offset + uint32_t(data.size()));
    PutWord(&head, uint32_t(e.second.size()));
    data += e.second;
  }
  return head + data;
}

// Extends the file fixture with a common folder and a reader for single string-table entries.
class PlatformStartUpTest : public PlatformFilesTest
{
protected:
  TPlatform* StartWithCommon()
  {
    sys::TProductInfo info;
    info.name = "Quillon";
    info.version = "3.1";
    info.resourcesFolder = mRoot;
    // The common folder is only named here, not made. Tests that do not create it also cover a
    // start-up without one.
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(
        nullptr, std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(mRoot + "/user", mRoot + "/common")),
        info));
    TPlatformData* data = new TPlatformData(0, nullptr, false, std::move(system));
    testing::internal::CaptureStderr();
    TPlatform* platform = new TPlatform(data);
    mLog = testing::internal::GetCapturedStderr();
    return platform;
  }
  std::string Text(TPlatform* platform, const char* label)
  {
    testing::internal::CaptureStderr();
    str text = platform->GetStringTable()->GetString(label, "", "", "", "", "");
    // Ends the capture and drops its text, so that look-ups leave nothing in the test output.
    testing::internal::GetCapturedStderr();
    return text.c_str();
  }
  std::string mLog;
};

}  // namespace

TEST_F(PlatformStartUpTest, StringTablesArchivesAndTheResourceMap)
{
  ASSERT_TRUE(sys::MakeFolders(mRoot + "/user/sub", 0700));
  ASSERT_TRUE(sys::MakeFolders(mRoot + "/common", 0755));
  std::ofstream(mRoot + "/assets/settings.xml") << "<settings><hiscorelocal>1</hiscorelocal></settings>";
  std::ofstream(mRoot + "/assets/strings.xml")
      << Sheet({{"title", "Title"}, {"start", "Start"}, {"quit", "Quit"}, {"help", "Help"}});
  std::ofstream(mRoot + "/assets/levels.hbp", std::ios::binary)
      << Archive({{"packed.txt", "from the archive"}, {"plain.txt", "shadowed"}});
  std::ofstream(mRoot + "/user/strings_de.xml") << Sheet({{"start", "Los"}});
  // This name does not begin with "string", and the next file lies one folder down, so neither may
  // change the table.
  std::ofstream(mRoot + "/user/mystrings.xml") << Sheet({{"quit", "mine"}});
  std::ofstream(mRoot + "/user/sub/strings_sub.xml") << Sheet({{"title", "deep"}});
  std::ofstream(mRoot + "/common/strings_all.xml") << Sheet({{"help", "Hilfe"}, {"start", "Common"}});

  TPlatform* platform = StartWithCommon();
  // The configuration afterwards.
  EXPECT_EQ(TPlatform::GetConfig("hiscorelocal", ""), "1");
  EXPECT_EQ(TPlatform::GetConfig("gamename", ""), "quillon");
  EXPECT_EQ(TPlatform::GetConfig("version", ""), "3.1");
  EXPECT_EQ(TPlatform::GetConfig("computerid", "").length(), 16u);
  EXPECT_NE(mLog.find("quillon, version 3.1.\n"), std::string::npos);
  // The resource map: archive entries, loose files over them, the user and common folders.
  EXPECT_TRUE(TFile::Exists("packed.txt"));
  EXPECT_TRUE(TFile::Exists("plain.txt"));
  EXPECT_TRUE(TFile::Exists("user:strings_de.xml"));
  EXPECT_TRUE(TFile::Exists("common:strings_all.xml"));
  EXPECT_TRUE(TFile::Exists("user:sub/strings_sub.xml"));
  TFile loose;
  ASSERT_TRUE(loose.Open("plain.txt", kFileRead));
  char first = 0;
  loose.Read(&first, 1);
  // The loose file holds "a", while the archive's entry of the same name would begin with "s".
  EXPECT_EQ(first, 'a');
  // The string tables: strings.xml, then user string*.xml directly in the folder, then
  // common ones; later files win.
  EXPECT_EQ(Text(platform, "title"), "Title");
  EXPECT_EQ(Text(platform, "quit"), "Quit");
  EXPECT_EQ(Text(platform, "start"), "Common");
  EXPECT_EQ(Text(platform, "help"), "Hilfe");
  EXPECT_TRUE(platform->GetWindowManager()->EnableStringTable(true));
  // The script layer exists and has run the start-up script.
  ASSERT_NE(platform->GetWindowManager()->GetScript(), nullptr);
  EXPECT_NE(platform->GetWindowManager()->GetScript()->GetWindowType("Window"), 0);
  delete platform;
}

TEST_F(PlatformStartUpTest, WithoutStringsTheTableStaysOff)
{
  TPlatform* platform = StartWithCommon();
  EXPECT_FALSE(platform->GetWindowManager()->EnableStringTable(false));
  delete platform;
}

TEST_F(PlatformStartUpTest, DisplayMakesTheScreenOnceAtTheFirstSize)
{
  TPlatform* platform = StartWithCommon();
  platform->SetDisplay(800, 600, false);
  TWindowManager* wm = platform->GetWindowManager();
  ASSERT_NE(wm->GetScreen(), nullptr);
  TScreen* screen = wm->GetScreen();
  EXPECT_EQ(wm->GetTopModalWindow(), screen);
  // The new size reaches the display and the clipping rectangle, but the screen window stays the
  // one made by the first call, still 800 x 600.
  platform->SetDisplay(640, 480, false);
  EXPECT_EQ(wm->GetScreen(), screen);
  EXPECT_EQ(screen->GetWindowWidth(), 800u);
  EXPECT_EQ(screen->GetWindowHeight(), 600u);
  TURect clip = TRenderer::GetInstance()->GetClippingRectangle();
  EXPECT_EQ(clip.right, 640u);
  EXPECT_EQ(clip.bottom, 480u);
  unsigned w = 0, h = 0;
  // Null may be passed for a value the caller does not want.
  platform->GetDisplay(&w, &h, nullptr);
  EXPECT_EQ(w, 640u);
  delete platform;
}

namespace {

// What was still there when each probe went.
std::vector<std::string> gShutDown;

// Lists the parts that can still be reached, in a fixed order. It is called from destructors
// during shut-down, so the window and sound managers are asked for only while there is an
// instance. Without one neither is named.
std::string Alive()
{
  TPlatform* p = TPlatform::GetInstance();
  std::string s;
  s += p ? "platform " : "";
  s += p && p->GetWindowManager() ? "windows " : "";
  s += p && p->GetSoundManager() ? "sound " : "";
  s += TGameStateData::mGameState ? "gamestate " : "";
  s += TAssetManager::GetInstance() ? "assets " : "";
  s += TConfig::ConfigMap().empty() ? "" : "config";
  return s;
}

// Goes with the window tree and records what is left at that moment.
class TShutDownWindow : public TWindow
{
public:
  ~TShutDownWindow() override { gShutDown.push_back("window: " + Alive()); }
};

// Does the same for the platform's task list.
class TShutDownTask : public TTask
{
public:
  ~TShutDownTask() override { gShutDown.push_back("task: " + Alive()); }
  bool DoTask() override { return true; }
};

// Does the same for the game-state channel, which owns its handlers.
class TShutDownHandler : public TGameStateHandler
{
public:
  ~TShutDownHandler() override { gShutDown.push_back("handler: " + Alive()); }
  bool OnSetState(const char*, const char*) override { return false; }
};

}  // namespace

TEST_F(PlatformStartUpTest, ShutDownRunsInItsOrder)
{
  // The list is global, so entries from an earlier run in the same process are cleared first.
  gShutDown.clear();
  TPlatform* platform = StartWithCommon();
  platform->InitSound();
  platform->SetDisplay(320, 200, false);
  // The three probes go to three owners, the screen, the task list and the channel, so each
  // destructor marks when its owner lets go.
  platform->GetWindowManager()->GetScreen()->AdoptChild(new TShutDownWindow, false);
  platform->AdoptTask(new TShutDownTask);
  TGameState::AddHandler(new TShutDownHandler);
  delete platform;
  // From line to line the parts drop away. The window manager is gone before the tasks are
  // deleted, and the platform instance before the handlers are. The channel pointer is still set
  // while its handlers go, and assets and configuration outlast them all.
  EXPECT_EQ(gShutDown, (std::vector<std::string>{
                         "window: platform windows sound gamestate assets config",
                         "task: platform sound gamestate assets config",
                         "handler: gamestate assets config",
                       }));
  EXPECT_TRUE(TConfig::ConfigMap().empty());
  EXPECT_EQ(TAssetManager::GetInstance(), nullptr);
  EXPECT_EQ(TGameStateData::mGameState, nullptr);
}
