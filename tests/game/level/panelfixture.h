#ifndef GASTROVA_TESTS_GAME_LEVEL_PANELFIXTURE_H
#define GASTROVA_TESTS_GAME_LEVEL_PANELFIXTURE_H

// The level's panels driven as the program drives them: the headless level services, the
// panels' window types, a screen modal of 800 x 600 and a first script that waits for
// messages for the whole run, so button commands and the texts program code runs reach
// the game through it. The level window's Lua globals are stand-ins that record their
// calls, and the real globals the panels run are wrapped to record theirs, in order.

#include <cstdlib>
#include <string>
#include <vector>

#include "../../gl/glrun.h"
#include "../levelfixture.h"
#include "core/ui/button.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "level/gvpanel.h"
#include "level/gvpanelwindowtypes.h"
#include "mac/event.h"

namespace paneltest {

// A frame of the panels: 20 ms, as the level scenarios run.
const unsigned kFrameMs = 20;

class TPanelTest : public leveltest::TLevelFixture
{
protected:
  void StartPanels(const leveltest::sLevelOptions& options = leveltest::sLevelOptions())
  {
    Start(options);
    // The panels' buttons take their size from their pictures: without the generated art,
    // pictures of the same size stand in.
    static const std::vector<unsigned char> look =
      glrun::EncodePng(std::vector<TColor32>(220 * 60, TColor32(0xff3366aa)), 220, 60, false);
    if (leveltest::ResourcesDir().empty())
      for (const char* name : {"ui/buttons/buttonup.png", "ui/buttons/buttondown.png", "ui/buttons/buttonrollover.png"})
        TFile::AddMemoryFile(name, const_cast<unsigned char*>(look.data()), unsigned(look.size()));
    // The program's string table is loaded when the platform starts, and labels translate.
    Windows()->EnableStringTable(true);
    RegisterPanelWindowTypes(Windows());
    mScreen = new TModalWindow;
    mScreen->SetName("screen");
    mScreen->SetWindowSize(800, 600);
    Windows()->PushModal(mScreen);
    // As the program's first script does, for the whole run.
    Lua("return function() while true do WaitForMessage() end end");
    Lua("gCalls = {}\n"
        "local function Record( name, real )\n"
        "  return function( ... )\n"
        "    local text = name .. '('\n"
        "    for i = 1, arg.n do\n"
        "      if i > 1 then text = text .. ',' end\n"
        "      text = text .. tostring( arg[ i ] )\n"
        "    end\n"
        "    table.insert( gCalls, text .. ')' )\n"
        "    if real then return real( unpack( arg ) ) end\n"
        "  end\n"
        "end\n"
        "for _, name in ipairs{ 'NextLevel', 'ResetLevel', 'ToMainMenu', 'ToHighscore' } do\n"
        "  _G[ name ] = Record( name )\n"
        "end\n"
        "for _, name in ipairs{ 'SetGamePause', 'SetPauseMenuCanShow', 'SetConfirmExitCanShow',\n"
        "                       'SetCurrLevelNum', 'ResetEndlessData', 'CloseWindow' } do\n"
        "  _G[ name ] = Record( name, _G[ name ] )\n"
        "end\n");
  }

  // The panels go while every service they use still exists.
  void TearDown() override
  {
    if (mScreen && Windows())
    {
      testing::internal::CaptureStderr();
      Windows()->PopModal(mScreen->GetIdText());
      Windows()->DispatchMessages();
      Windows()->ClearDestroyedWindows();
      mLog += testing::internal::GetCapturedStderr();
    }
    mScreen = nullptr;
    TLevelFixture::TearDown();
  }

  TWindowManager* Windows() { return TWindowManager::GetInstance(); }
  TWindowScript* Script() { return Windows()->GetScript(); }
  lua_State* L() { return Script()->GetState(); }

  void Lua(const std::string& text)
  {
    testing::internal::CaptureStderr();
    Script()->DoLuaString(str(text.c_str()), -1, 0);
    mLog += testing::internal::GetCapturedStderr();
  }

  std::string Global(const char* name)
  {
    lua_pushstring(L(), name);
    lua_gettable(L(), LUA_GLOBALSINDEX);
    std::string text = lua_isstring(L(), -1) ? lua_tostring(L(), -1) : "";
    lua_pop(L(), 1);
    return text;
  }

  bool GlobalIsNil(const char* name)
  {
    lua_pushstring(L(), name);
    lua_gettable(L(), LUA_GLOBALSINDEX);
    bool nil = lua_isnil(L(), -1);
    lua_pop(L(), 1);
    return nil;
  }

  // The recorded calls since the last look, joined by ";".
  std::string Calls()
  {
    Lua("gCallsText = table.concat( gCalls, ';' ); gCalls = {}");
    return Global("gCallsText");
  }

  // Opens the script's panel as the level window does.
  void Open(const char* script) { Lua(std::string("DoModal( '") + script + "' )"); }

  // One frame as the window manager runs an idle event: the windows closed before go,
  // then the platform's tasks, the top modal's tasks and the messages they posted. A
  // panel that closed itself in this frame is still there until the next one.
  void Frame(unsigned ms = kFrameMs)
  {
    testing::internal::CaptureStderr();
    Windows()->ClearDestroyedWindows();
    Time().Advance(ms);
    mPlatform->GetTaskList()->DoAll(TTask::kEventLoopPass);
    if (TModalWindow* top = Windows()->GetTopModalWindow()) top->DoModalProcess(TTask::kEventLoopPass);
    Windows()->DispatchMessages();
    mLog += testing::internal::GetCapturedStderr();
  }
  // Frames until done() holds, at most limit; the number run.
  template <class F>
  int FramesUntil(F done, int limit = 500)
  {
    int n = 0;
    while (!done() && n < limit)
    {
      Frame();
      ++n;
    }
    return n;
  }

  void Send(unsigned type, int x, int y)
  {
    TEvent e{type, 0, x, y, 0};
    testing::internal::CaptureStderr();
    Windows()->HandleEvent(&e);
    mLog += testing::internal::GetCapturedStderr();
  }
  // A click with the mouse at the window's centre, as a person makes it.
  void ClickOn(TWindow* w)
  {
    TRect r;
    w->GetWindowRect(&r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    Send(TEvent::kEvMouseMove, x, y);
    Send(TEvent::kEvMouseDown, x, y);
    Send(TEvent::kEvMouseUp, x, y);
  }

  // The open panel of the class: the top modal's child, or null.
  template <class T>
  T* Panel()
  {
    TModalWindow* top = Windows()->GetTopModalWindow();
    if (!top || top == mScreen) return nullptr;
    for (TWindow* w : top->GetChildren())
      if (T* panel = w->GetCast<T>()) return panel;
    return nullptr;
  }

  static bool Enabled(TWindow* w) { return w && (w->GetFlags() & TWindow::kEnabled); }

  // The level and the windows over it, drawn on the off-screen display; the frame read back.
  std::vector<TColor32> Draw()
  {
    // A changed modal stack draws nothing until the manager's own pass has seen it.
    bool suspended = Windows()->IsDrawingSuspended();
    Windows()->SetDrawingSuspended(true);
    Windows()->DrawStack();
    Windows()->SetDrawingSuspended(suspended);
    TRenderer* renderer = TRenderer::GetInstance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(renderer->Begin2d());
    renderer->FillRect(TRect{0, 0, 800, 600}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
    TSpriteHolder::GetInstance()->Draw();
    renderer->End2d();
    Windows()->DrawLayer(TWindow::kDrawNormal);
    std::vector<TColor32> frame = glrun::ReadFrame();
    renderer->EndDraw(false);
    return frame;
  }
  // Writes the frame as a PNG picture of that name into the folder GASTROVA_SCREENSHOTS
  // names; nothing without one.
  static void Keep(const std::vector<TColor32>& frame, const char* name)
  {
    const char* dir = std::getenv("GASTROVA_SCREENSHOTS");
    if (dir && *dir) glrun::WritePng(std::string(dir) + "/" + name, frame, 800, 600);
  }

  TModalWindow* mScreen = nullptr;
};

}  // namespace paneltest

#endif
