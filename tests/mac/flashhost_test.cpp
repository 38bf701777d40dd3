/*
 * Runs the movie functions that Lua scripts call, first with no movie view installed and then with
 * a fake view whose page ends on demand. A script stores its results in globals, which the tests
 * read back next to the C++ state: the playing flag, suspended drawing and the temporary files.
 * The installed view is static state of TFlashHostData, so the fixture clears it after a test.
 */
#include "mac/flashhost.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "../core/windowfixture.h"
#include "core/ui/windowscript.h"
#include "lua.h"
#include "mac/flashhostdata.h"
#include "sys/movieview.h"

namespace fs = std::filesystem;

namespace {

// A view whose page ends when the test says so.
class TEndingView : public sys::TMovieView
{
public:
  // The flag is borrowed and read again on each EvalScript call, so changing it in the test
  // changes the next answer.
  explicit TEndingView(bool* ended) : mEnded(ended) {}
  void Show() override {}
  void Hide() override {}
  void LoadHTML(const std::string& html) override
  {
    // A page without flashvars, such as a blank one, is ignored. The recorded paths then survive
    // the closing of the movie and can be checked afterwards.
    if (html.find("flashvars") == std::string::npos) return;
    mFiles.clear();
    // The temporary files' names need no escaping: each address is "file://" and the path.
    for (const char* key : {"data=\"file://", "strings=file://", "endurl=file://"})
    {
      size_t at = html.find(key);
      if (at == std::string::npos) continue;
      at += strlen(key);
      mFiles.push_back(html.substr(at, html.find_first_of("\"&", at) - at));
    }
    // endurl is searched for last, so the last path is the end page. Reporting its address is how
    // the view says that the movie is over.
    if (!mFiles.empty()) mEnd = "file://" + mFiles.back();
  }
  std::string EvalScript(const std::string&) override { return *mEnded ? mEnd : "about:blank"; }

  std::vector<std::string> mFiles;

private:
  bool* mEnded;
  std::string mEnd;
};

struct FlashHostTest : testing::Test
{
  FlashHostTest()
  {
    std::string pattern = (fs::temp_directory_path() / "quillon-moviehost-XXXXXX").string();
    // mkdtemp writes the final name into its argument, so it needs a writable buffer with a
    // closing zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back(0);
    EXPECT_NE(mkdtemp(buf.data()), nullptr);
    root = buf.data();
    std::ofstream(root + "/intro.swf") << "FWS";
    movie = "::" + root + "/intro.swf";
  }
  ~FlashHostTest() override
  {
    // Runs before the members are destroyed, so the view goes while the window manager still
    // exists.
    TFlashHostData::SetMovieView(nullptr);
    fs::remove_all(root);
  }
  // Returns what the script wrote to stderr; an empty result means that it ran without complaint.
  std::string Lua(const std::string& text)
  {
    testing::internal::CaptureStderr();
    run.wm->GetScript()->DoLuaString(text.c_str(), -1, 0);
    return testing::internal::GetCapturedStderr();
  }
  std::string Global(const char* name)
  {
    lua_State* L = run.wm->GetScript()->GetState();
    lua_getglobal(L, name);
    // Anything but a boolean reads as "?", so a global that was never set cannot pass for false.
    std::string value = lua_isboolean(L, -1) ? (lua_toboolean(L, -1) ? "true" : "false") : "?";
    lua_pop(L, 1);
    return value;
  }

  TWindowRun run{false};
  std::string root;
  std::string movie;
};

}  // namespace

TEST_F(FlashHostTest, ScriptsTakeTheirNoMoviePathOnThisSystem)
{
  TFlashHostData::SetMovieView(nullptr);
  std::string log = Lua("movie = StartMovie( '" + movie + "', true, false ) playing = IsMoviePlaying() StopMovie()");
  EXPECT_EQ(log, "Movies are not shown: this system has no movie player\n");
  EXPECT_EQ(Global("movie"), "false");
  EXPECT_EQ(Global("playing"), "false");
  EXPECT_FALSE(gbFlashPlaying);
  // Said once for the whole run.
  EXPECT_EQ(Lua("movie = StartMovie( '" + movie + "', false, false )"), "");
  EXPECT_EQ(Global("movie"), "false");
}

TEST_F(FlashHostTest, AMovieWindowPlaysUntilThePageEndsOrTheGameIsClosed)
{
  bool ended = false;
  // The raw pointer is kept to inspect the view after ownership has moved. It is good until
  // SetMovieView is called again.
  TEndingView* view = new TEndingView(&ended);
  TFlashHostData::SetMovieView(std::unique_ptr<sys::TMovieView>(view));
  EXPECT_EQ(Lua("movie = StartMovie( '" + movie + "', true, false ) playing = IsMoviePlaying()"), "");
  EXPECT_EQ(Global("movie"), "true");
  EXPECT_EQ(Global("playing"), "true");
  EXPECT_TRUE(gbFlashPlaying);
  EXPECT_TRUE(run.wm->IsDrawingSuspended());
  // The loader, the strings and the end page.
  ASSERT_EQ(view->mFiles.size(), 3u);
  for (const std::string& path : view->mFiles) EXPECT_TRUE(fs::exists(path)) << path;
  ended = true;
  Lua("playing = IsMoviePlaying()");
  EXPECT_EQ(Global("playing"), "false");

  // The quit path ends the movie: drawing resumes, the window goes, the files too.
  run.wm->GetScript()->CloseRequested();
  EXPECT_FALSE(gbFlashPlaying);
  EXPECT_FALSE(run.wm->IsDrawingSuspended());
  for (const std::string& path : view->mFiles) EXPECT_FALSE(fs::exists(path)) << path;
  // The fixture keeps the window manager from drawing without a display.
  run.wm->SetDrawingSuspended(true);
}
