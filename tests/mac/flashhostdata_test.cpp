/*
 * Tests the movie host from its static helpers up to a whole play. A host is built from a movie
 * name, started, polled for the page's location, stopped and destroyed. Start writes a loader, a
 * text file and an end page to /tmp and loads a page that refers to them by address; the movie is
 * over once the view reports the end page. A fake view logs the calls and answers with a location
 * the test picks. The installed view and gbFlashPlaying are global, so hosts are closed in blocks
 * where their destructor is checked.
 */
#include "mac/flashhostdata.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/app/platform.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "core/ui/windowmanager.h"
#include "mac/platformdata.h"
#include "sys/eventsource.h"
#include "sys/movieview.h"
#include "sys/system.h"

namespace fs = std::filesystem;

namespace {

// A movie view that writes down what it is told and reports the location it is given.
struct TViewLog
{
  // One list for all kinds of call, so their order can be compared. The log lives outside the view
  // because the view is handed over to TFlashHostData.
  std::vector<std::string> calls;
  std::vector<std::string> pages;
  // Not the address of an end page, so a movie counts as playing until a test changes it.
  std::string location = "about:blank";
};

class TFakeView : public sys::TMovieView
{
public:
  explicit TFakeView(TViewLog* log) : mLog(log) {}
  void Show() override { mLog->calls.push_back("show"); }
  void Hide() override { mLog->calls.push_back("hide"); }
  void LoadHTML(const std::string& html) override
  {
    mLog->calls.push_back("load");
    mLog->pages.push_back(html);
  }
  std::string EvalScript(const std::string& script) override
  {
    mLog->calls.push_back("eval " + script);
    return mLog->location;
  }

private:
  TViewLog* mLog;
};

// Binary mode keeps the loader's bytes as they are. A file that cannot be opened also reads as
// empty, so an empty result does not prove that the file exists.
std::string Read(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds a two-column sheet of label and text. The strings go in unescaped, so they must not
// contain markup characters.
std::string Sheet(const std::vector<std::pair<std::string, std::string>>& rows)
{
  std::string out = "<Workbook><Worksheet><Table>";
  for (auto& r : rows)
    out += "<Row><Cell><Data>" + r.first + "</Data></Cell><Cell><Data>" + r.second + "</Data></Cell></Row>";
  return out + "</Table></Worksheet></Workbook>";
}

// A headless platform with a window manager, a folder of movie files, and the fake
// movie view in place of the system's (which this system does not have).
struct FlashHostDataTest : testing::Test
{
  FlashHostDataTest()
  {
    std::unique_ptr<sys::TSystem> system = sys::TSystem::CreateHeadless("quillon", "1.0");
    data = new TPlatformData(0, nullptr, false, std::move(system));
    // Keeps the platform's start-up messages out of the test output.
    testing::internal::CaptureStderr();
    platform = new TPlatform(data);
    testing::internal::GetCapturedStderr();
    std::string pattern = (fs::temp_directory_path() / "quillon-movies-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    EXPECT_NE(mkdtemp(buf.data()), nullptr);
    root = buf.data();
    TFlashHostData::SetMovieView(std::unique_ptr<sys::TMovieView>(new TFakeView(&view)));
  }
  ~FlashHostDataTest() override
  {
    // The view goes first, while the platform and the log it points to are still there. The
    // platform data was handed to TPlatform and is not deleted here.
    TFlashHostData::SetMovieView(nullptr);
    delete platform;
    fs::remove_all(root);
  }

  // A movie file on disk; its virtual name.
  std::string Movie(const std::string& name)
  {
    fs::path p = fs::path(root) / name;
    // The name may include folders, as in "movies/intro.swf".
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "FWS";
    return "::" + p.string();
  }
  // Resolves links in the temporary folder's own path, because the host reports the real path of a
  // file.
  std::string Real(const std::string& name) { return (fs::canonical(root) / name).string(); }
  bool CursorShown() { return data->System().Events().IsSystemCursorShown(); }
  bool Suspended() { return TWindowManager::GetInstance()->IsDrawingSuspended(); }

  TPlatformData* data = nullptr;
  TPlatform* platform = nullptr;
  std::string root;
  TViewLog view;
};

}  // namespace

// Escaping works on bytes, not characters: an e with an acute accent is the two bytes C3 A9 and
// becomes %C3%A9. A percent sign is escaped too, so text that is already escaped gets escaped
// again. An empty path leaves the bare scheme.
TEST(AsFileURL, OnlyUnreservedBytesAndSlashesStayAsTheyAre)
{
  struct Case
  {
    const char* path;
    const char* url;
  } cases[] = {
      {"/games/gastrova/assets/movies/intro.swf", "file:///games/gastrova/assets/movies/intro.swf"},
      {"/a b/c+d.swf", "file:///a%20b/c%2Bd.swf"},
      {"/x\"y'z<w>.swf", "file:///x%22y%27z%3Cw%3E.swf"},
      {"/m&swf=evil.swf", "file:///m%26swf%3Devil.swf"},
      {"/$width/100%.swf", "file:///%24width/100%25.swf"},
      {"/\xc3\xa9t\xc3\xa9.swf", "file:///%C3%A9t%C3%A9.swf"},
      {"/-._~/#?", "file:///-._~/%23%3F"},
      {"", "file://"},
  };
  for (const Case& c : cases) EXPECT_EQ(AsFileURL(c.path), c.url) << c.path;
}

TEST(TFlashHostData, IntroAndOutroPlayAtTwelveFramesAndOnlyTheRateByteDiffers)
{
  const std::vector<unsigned char> stored(kSwfData, kSwfData + kSwfDataSize);
  // Guards the indexing below.
  ASSERT_GT(stored.size(), kLoaderRateByte);
  EXPECT_EQ(std::string(stored.begin(), stored.begin() + 3), "FWS");
  EXPECT_EQ(stored[3], 6);
  // The length in the header is the length of the file.
  EXPECT_EQ(unsigned(stored[4] | stored[5] << 8 | stored[6] << 16 | stored[7] << 24), kSwfDataSize);
  // The rate is a fixed-point number with its fraction in the lower byte, so a zero here makes the
  // rate a whole 30.
  EXPECT_EQ(stored[kLoaderRateByte - 1], 0x00);
  EXPECT_EQ(stored[kLoaderRateByte], 30);
  // The match is case-sensitive, so "Intro.swf" keeps 30, and the name need not end the address,
  // so "intro.swf.bak" gets 12.
  struct Case
  {
    const char* url;
    int rate;
  } cases[] = {
      {"file:///g/assets/movies/intro.swf", 12}, {"file:///g/assets/outro.swf", 12},
      {"file:///g/assets/movies/credits.swf", 30}, {"file:///g/assets/Intro.swf", 30},
      {"file:///g/intro.swf.bak", 12}, {"", 30},
  };
  for (const Case& c : cases)
  {
    std::vector<unsigned char> loader = TFlashHostData::LoaderFor(c.url);
    ASSERT_EQ(loader.size(), stored.size());
    EXPECT_EQ(loader[kLoaderRateByte], c.rate) << c.url;
    // With the rate byte put back, comparing the whole arrays proves that no other byte was
    // changed.
    loader[kLoaderRateByte] = stored[kLoaderRateByte];
    EXPECT_EQ(loader, stored) << c.url;
  }
}

TEST(TFlashHostData, MovieTextsAreWrittenUnderTheirKeys)
{
  // The upper-case prefix is dropped, a numbered label is kept whole, and a bare prefix leaves an
  // empty key.
  EXPECT_EQ(TFlashHostData::FlashStringKey("FLASH_TITLE"), "TITLE");
  EXPECT_EQ(TFlashHostData::FlashStringKey("flash01_02"), "flash01_02");
  EXPECT_EQ(TFlashHostData::FlashStringKey("FLASH_"), "");

  TStringTable prefixed;
  std::string sheet = Sheet({{"FLASH_TITLE", "The Cafe"}, {"welcome", "Hello"}, {"FLASH_END", "Bye now"},
                             {"flash01_02", "unused while FLASH_ labels exist"}});
  prefixed.MergeStringData(sheet.data(), sheet.size());
  // As soon as one FLASH_ label exists, the numbered ones are left out along with ordinary labels
  // such as "welcome". A separator follows each key and each text, including the last.
  std::string text = TFlashHostData::FlashStringsText(prefixed);
  // In the table's label order.
  EXPECT_EQ(text, "END@@~~@@~~Bye now@@~~@@~~TITLE@@~~@@~~The Cafe@@~~@@~~");

  TStringTable numbered;
  // With no FLASH_ label the numbered ones are used under their full names. "flashy" has no digits
  // and is skipped.
  sheet = Sheet({{"flash01_02", "one two"}, {"flash03_04", "three"}, {"flashy", "no"}});
  numbered.MergeStringData(sheet.data(), sheet.size());
  EXPECT_EQ(TFlashHostData::FlashStringsText(numbered),
            "flash01_02@@~~@@~~one two@@~~@@~~flash03_04@@~~@@~~three@@~~@@~~");

  TStringTable none;
  EXPECT_EQ(TFlashHostData::FlashStringsText(none), "");
}

TEST(TFlashHostData, ThePagePlaysTheLoaderWithItsThreeAddresses)
{
  std::string page = TFlashHostData::BuildPage("file:///tmp/a.swf", "file:///tmp/b.txt",
                                               "file:///g/intro.swf", "file:///tmp/c.html", 800, 600, false);
  // The parameters are joined by &amp; because they stand inside an HTML attribute, where the
  // browser turns it back into a plain ampersand.
  EXPECT_EQ(page,
            "<html><body style='margin: 0px' bgcolor='#000000'><object name='flash' data=\"file:///tmp/a.swf\" "
            "border=0 width=\"800\" height=\"600\" loop=\"false\"><PARAM NAME=flashvars "
            "VALUE=\"strings=file:///tmp/b.txt&amp;swf=file:///g/intro.swf&amp;endurl=file:///tmp/c.html\">"
            "</object></body></html>");
  // A name that would end the attribute or add a parameter stays inside its value.
  std::string odd = TFlashHostData::BuildPage("file:///tmp/a.swf", "file:///tmp/b.txt",
                                              AsFileURL("/g/x\"&endurl=$width %.swf"), "file:///tmp/c.html",
                                              1024, 768, true);
  // The address is escaped twice. AsFileURL turns the quote into %22, and BuildPage turns that
  // percent sign into %25, giving %2522. The player decodes the parameters once, which leaves the
  // valid address with %22.
  EXPECT_NE(odd.find("swf=file:///g/x%2522%2526endurl%253D%2524width%2520%2525.swf&amp;endurl="),
            std::string::npos)
      << odd;
  EXPECT_NE(odd.find("width=\"1024\" height=\"768\" loop=\"true\""), std::string::npos);
  EXPECT_EQ(std::string(TFlashHostData::kEndPage).size(), 65u);
  EXPECT_EQ(std::string(TFlashHostData::kEndPage), std::string(TFlashHostData::kBlankPage) + "\n");
}

TEST_F(FlashHostDataTest, AMovieThatIsNotAFileOnDiskIsNotSetUp)
{
  static char bytes[] = "FWS";
  TFile::AddMemoryFile("movies/inmemory.swf", bytes, 3);
  // Shows that the file system does find this file, so the refusal below is about it not being on
  // disk.
  ASSERT_TRUE(TFile::Exists("movies/inmemory.swf"));
  for (const char* name : {"movies/inmemory.swf", "movies/missing.swf", ""})
  {
    testing::internal::CaptureStderr();
    {
      // The inner block destroys the host before the log is checked, so the destructor must not
      // touch the view either when set-up failed.
      TFlashHostData host(name);
      EXPECT_FALSE(host.IsSetUp());
      EXPECT_FALSE(gbFlashPlaying);
      EXPECT_FALSE(host.Start(false, true, false));
      EXPECT_FALSE(host.IsPlaying());
      EXPECT_TRUE(host.GetLoaderPath().empty());
      // Stop has to be callable on a host that never started.
      host.Stop();
    }
    EXPECT_NE(testing::internal::GetCapturedStderr(), "") << name;
    EXPECT_TRUE(view.calls.empty()) << name;
  }
  TFile::AddMemoryFile("movies/inmemory.swf", nullptr, 0);
}

TEST_F(FlashHostDataTest, TheFileFoundIsTheFilePlayed)
{
  std::string name = Movie("movies/my intro+1.swf");
  // Another way to the same file: the page gets its one real path.
  std::string around = "::" + root + "/movies/../movies/my intro+1.swf";
  // Both names must give the same address, with the ".." resolved, the space written as %20 and
  // the plus as %2B.
  for (const std::string& n : {name, around})
  {
    TFlashHostData host(n.c_str());
    ASSERT_TRUE(host.IsSetUp());
    EXPECT_EQ(host.GetMovieURL(), AsFileURL(Real("movies/my intro+1.swf")));
    EXPECT_NE(host.GetMovieURL().find("my%20intro%2B1.swf"), std::string::npos);
  }
}

TEST_F(FlashHostDataTest, AMovieShowsThenPlaysUntilItsPageReachesTheEnd)
{
  // Hidden beforehand, so the test can tell that the host shows the cursor and later restores the
  // hidden state.
  data->System().Events().ShowSystemCursor(false);
  std::string name = Movie("movies/intro.swf");
  // Declared outside the block so that the paths outlive the host and can be checked after it is
  // gone.
  std::string loader, strings, end;
  {
    TFlashHostData host(name.c_str());
    ASSERT_TRUE(host.IsSetUp());
    EXPECT_TRUE(gbFlashPlaying);
    EXPECT_TRUE(CursorShown());
    // Construction shows the window but loads nothing, and drawing goes on until Start.
    EXPECT_EQ(view.calls, std::vector<std::string>{"show"});
    EXPECT_FALSE(Suspended());

    ASSERT_TRUE(host.Start(false, false, true));
    loader = host.GetLoaderPath();
    strings = host.GetStringsPath();
    end = host.GetEndPagePath();
    for (const std::string& path : {loader, strings, end})
    {
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(fs::path(path).parent_path(), fs::path("/tmp"));
      struct stat info;
      // lstat looks at the path itself, so a symbolic link would fail the check with its own mode.
      // 0600 lets just the owner read and write.
      ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
      EXPECT_EQ(info.st_mode & 0777, 0600u) << path;
    }
    EXPECT_EQ(loader.substr(loader.size() - 4), ".swf");
    EXPECT_EQ(strings.substr(strings.size() - 4), ".txt");
    EXPECT_EQ(end.substr(end.size() - 5), ".html");
    // The intro plays at 12 frames a second; without the strings flag its texts stay out.
    std::string swf = Read(loader);
    ASSERT_EQ(swf.size(), kSwfDataSize);
    EXPECT_EQ(swf[kLoaderRateByte], 12);
    EXPECT_EQ(Read(strings), "");
    EXPECT_EQ(Read(end), TFlashHostData::kEndPage);

    EXPECT_TRUE(Suspended());
    ASSERT_EQ(view.pages.size(), 1u);
    // The expected page is built from the host's own paths. Its size is 0 by 0 on this headless
    // platform.
    EXPECT_EQ(view.pages[0], TFlashHostData::BuildPage(AsFileURL(loader), AsFileURL(strings), host.GetMovieURL(),
                                                       AsFileURL(end), 0, 0, false));
    // Start itself asks for the location once, after loading the page.
    EXPECT_EQ(view.calls.back(), "eval location.href");

    view.location = AsFileURL(loader);
    // Hides the cursor in mid-play to show that IsPlaying brings it back as well as polling.
    data->System().Events().ShowSystemCursor(false);
    EXPECT_TRUE(host.IsPlaying());
    EXPECT_TRUE(CursorShown());
    // The view now reports the end page's address, which is what makes IsPlaying return false.
    view.location = AsFileURL(end);
    EXPECT_FALSE(host.IsPlaying());

    host.Stop();
    EXPECT_FALSE(Suspended());
    // The window stays up until the host goes.
    EXPECT_TRUE(gbFlashPlaying);
    // Empties the log so that what follows comes from the destructor: the view is hidden first,
    // then given the blank page.
    view.calls.clear();
    view.pages.clear();
  }
  EXPECT_FALSE(gbFlashPlaying);
  EXPECT_FALSE(CursorShown());
  EXPECT_EQ(view.calls, (std::vector<std::string>{"hide", "load"}));
  EXPECT_EQ(view.pages, std::vector<std::string>{TFlashHostData::kBlankPage});
  for (const std::string& path : {loader, strings, end}) EXPECT_FALSE(fs::exists(path)) << path;
}

TEST_F(FlashHostDataTest, TheStringsFlagHandsTheMovieTextsOver)
{
  std::string sheet = Sheet({{"FLASH_TITLE", "The Cafe"}});
  platform->GetStringTable()->MergeStringData(sheet.data(), sheet.size());
  // The name is a temporary that ends with this statement, so the host must take what it needs
  // from the pointer during construction.
  TFlashHostData host(Movie("movies/credits.swf").c_str());
  ASSERT_TRUE(host.Start(true, true, false));
  EXPECT_EQ(Read(host.GetStringsPath()), "TITLE@@~~@@~~The Cafe@@~~@@~~");
  // "credits.swf" is neither intro nor outro, so the stored rate of 30 stays.
  EXPECT_EQ(Read(host.GetLoaderPath())[kLoaderRateByte], 30);
  EXPECT_NE(view.pages.back().find("loop=\"true\""), std::string::npos);
  // A second start writes new files and removes the old ones.
  std::string first = host.GetLoaderPath();
  // Started again without a Stop in between, so Start has to remove the earlier files itself.
  ASSERT_TRUE(host.Start(false, false, false));
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(host.GetLoaderPath()));
}

TEST_F(FlashHostDataTest, WithoutAMovieWindowNothingIsShownAndThatIsSaidOnce)
{
  TFlashHostData::SetMovieView(nullptr);
  std::string name = Movie("movies/intro.swf");
  testing::internal::CaptureStderr();
  // Three hosts in a row, because the message must be given once across hosts and not once per
  // host.
  for (int i = 0; i < 3; ++i)
  {
    TFlashHostData host(name.c_str());
    EXPECT_FALSE(host.IsSetUp());
    EXPECT_FALSE(host.Start(false, true, false));
    EXPECT_FALSE(host.IsPlaying());
    EXPECT_FALSE(gbFlashPlaying);
    EXPECT_FALSE(Suspended());
  }
  // An exact comparison, so a repeated message would fail it.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Movies are not shown: this system has no movie player\n");
  EXPECT_TRUE(gbMissingNIB);
}
