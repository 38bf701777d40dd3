#ifndef QUILLON_TESTS_CORE_WIDGETRUN_H
#define QUILLON_TESTS_CORE_WIDGETRUN_H

// Widgets driven headless: the off-screen display, a window manager with its script
// layer, one 800x600 modal per test, a parent window that records the messages it
// hears, and description tables written as Lua.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../gl/glrun.h"
#include "core/lua/luatable.h"
#include "core/ui/message.h"
#include "core/ui/modalwindow.h"
#include "core/app/platform.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "lua.h"
#include "mac/event.h"
#include "mac/platformdata.h"

namespace widgetrun {

struct THeard
{
  int type;
  std::string name;
};

// Takes every message that climbs to it.
class TRecorder : public TWindow
{
public:
  bool OnMessage(TMessage* m) override
  {
    heard.push_back(THeard{m->GetType(), m->GetName().c_str()});
    return true;
  }

  int Count(int type) const
  {
    int n = 0;
    for (const THeard& h : heard) n += h.type == type;
    return n;
  }

  std::vector<THeard> heard;
};

class TWidgetTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    glrun::TRun& run = glrun::Run();
    data = run.data;
    manager = TPlatform::GetInstance()->GetWindowManager();
    if (!manager)
    {
      manager = new TWindowManager;
      data->mWindowManager = manager;
      ownManager = true;
    }
    if (!manager->GetScript())
    {
      script = new TWindowScript(nullptr);
      manager->AttachWindowScript(script);
    }
    modal = new TModalWindow;
    modal->SetName("testmodal");
    modal->SetWindowSize(glrun::kWidth, glrun::kHeight);
    manager->PushModal(modal);
    recorder = new TRecorder;
    recorder->SetName("recorder");
    modal->AdoptChild(recorder, true);
    recorder->SetWindowSize(glrun::kWidth, glrun::kHeight);
    // Pops of earlier tests would keep the stack from drawing until the next redraw.
    bool suspended = manager->IsDrawingSuspended();
    manager->SetDrawingSuspended(true);
    manager->DrawStack();
    manager->SetDrawingSuspended(suspended);
  }

  void TearDown() override
  {
    // The platform's own modals (its screen) stay for the next test.
    manager->PopModal(modal->GetIdText());
    manager->ClearDestroyedWindows();
    manager->DispatchMessages();
    if (ownManager)
    {
      delete manager;
      data->mWindowManager = nullptr;
    }
    if (script)
    {
      TPlatform::GetInstance()->OrphanTask(script);
      delete script;
    }
  }

  lua_State* L() const { return manager->GetScript()->GetState(); }

  // A description table from the text of a Lua table constructor.
  std::unique_ptr<TLuaTable> Table(const std::string& constructor)
  {
    manager->GetScript()->DoLuaString(str(("gWidgetTestTable = " + constructor).c_str()), -1, 0);
    lua_pushstring(L(), "gWidgetTestTable");
    lua_gettable(L(), LUA_GLOBALSINDEX);
    return std::unique_ptr<TLuaTable>(new TLuaTable(L()));
  }

  // Adopts w into parent and initialises it from the description, as a script would.
  template <class T>
  T* Create(T* w, const std::string& constructor, TWindow* parent = nullptr)
  {
    std::unique_ptr<TLuaTable> table = Table(constructor);
    TWindowStyle style(table.get());
    (parent ? parent : recorder)->AdoptChild(w, true);
    w->Init(style);
    w->PostChildrenInit(style);
    return w;
  }

  void Send(unsigned type, int x = 0, int y = 0, int param = 0, unsigned modifiers = 0)
  {
    TEvent e{type, param, x, y, modifiers};
    manager->HandleEvent(&e);
  }
  void Click(int x, int y)
  {
    Send(TEvent::kEvMouseDown, x, y);
    Send(TEvent::kEvMouseUp, x, y);
  }
  void Type(const std::string& text)
  {
    for (char c : text) Send(TEvent::kEvChar, 0, 0, (unsigned char)c);
  }
  void Key(int key, unsigned modifiers = 0) { Send(TEvent::kEvKeyDown, 0, 0, key, modifiers); }

  // One frame of the window stack, read back.
  std::vector<TColor32> DrawFrame()
  {
    TRenderer* renderer = TRenderer::GetInstance();
    EXPECT_TRUE(renderer->BeginDraw(false));
    EXPECT_TRUE(renderer->Begin2d());
    renderer->FillRect(TRect{0, 0, glrun::kWidth, glrun::kHeight}, TColor{0, 0, 0, 1},
                       boost::shared_ptr<TTexture>());
    renderer->End2d();
    manager->DrawLayer(TWindow::kDrawNormal);
    std::vector<TColor32> frame = glrun::ReadFrame();
    renderer->EndDraw(false);
    return frame;
  }

  static TColor32 At(const std::vector<TColor32>& frame, int x, int y)
  {
    return frame[size_t(y) * glrun::kWidth + x];
  }

  // A PNG of one colour registered as a memory file.
  static void AddPng(const std::string& name, int w, int h, TColor32 colour, bool alpha = false)
  {
    glrun::AddFile(name, glrun::EncodePng(std::vector<TColor32>(size_t(w) * h, colour), w, h, alpha));
  }

  TPlatformData* data = nullptr;
  TWindowManager* manager = nullptr;
  TWindowScript* script = nullptr;
  bool ownManager = false;
  TModalWindow* modal = nullptr;
  TRecorder* recorder = nullptr;
};

}  // namespace widgetrun

#endif
