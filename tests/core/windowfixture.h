/*
 * TWindowRun brings up a headless system, the platform and a window manager in its constructor and
 * takes them down in its destructor. Event and Click call the manager's HandleEvent directly, so a
 * test sees the effects as soon as they return. TProbe windows write what reaches them as text
 * lines; several probes given the same log show the order in which windows were called.
 */
#ifndef QUILLON_TESTS_CORE_WINDOWFIXTURE_H
#define QUILLON_TESTS_CORE_WINDOWFIXTURE_H

// A headless platform with a window manager and an 800x600 screen window, events
// injected as TEvents, and windows that record what reaches them.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ui/message.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/ui/screen.h"
#include "core/ui/windowmanager.h"
#include "mac/event.h"
#include "mac/platformdata.h"
#include "sys/system.h"
#include "sys/timesource.h"

struct TWindowRun
{
  explicit TWindowRun(bool withScreen = true)
  {
    std::unique_ptr<sys::TSystem> system = sys::TSystem::CreateHeadless("quillon", "1.0");
    // Taken before the system is moved away below; moving the unique_ptr leaves the object where
    // it is, so the pointer remains usable.
    time = static_cast<sys::TFakeTimeSource*>(&system->Time());
    data = new TPlatformData(0, nullptr, false, std::move(system));
    // Whatever the platform's constructor prints to stderr is captured and dropped.
    testing::internal::CaptureStderr();
    platform = new TPlatform(data);
    testing::internal::GetCapturedStderr();
    // A manager is made only if the platform has none, and the destructor deletes only one made
    // here.
    if (!data->mWindowManager)
    {
      data->mWindowManager = new TWindowManager;
      ownManager = true;
    }
    wm = data->mWindowManager;
    // No display here: nothing may draw.
    wm->SetDrawingSuspended(true);
    if (withScreen)
    {
      screen = new TScreen;
      wm->SetScreen(screen);
      screen->SetWindowSize(800, 600);
    }
  }
  ~TWindowRun()
  {
    if (ownManager)
    {
      delete wm;
      // Cleared before the platform is deleted, so that nothing reaches the dead manager through
      // it.
      data->mWindowManager = nullptr;
    }
    TPlatform::SetConfig("overlaymouse", "");
    delete platform;
    TRenderer::ShutDown();
  }

  void Event(unsigned type, int x = 0, int y = 0, int param = 0, unsigned modifiers = 0)
  {
    // The field order differs from the parameters: param comes before x and y.
    TEvent e = {type, param, x, y, modifiers};
    wm->HandleEvent(&e);
  }
  void Click(int x, int y)
  {
    Event(TEvent::kEvMouseDown, x, y);
    Event(TEvent::kEvMouseUp, x, y);
  }

  sys::TFakeTimeSource* time = nullptr;
  TPlatformData* data = nullptr;
  TPlatform* platform = nullptr;
  TWindowManager* wm = nullptr;
  TScreen* screen = nullptr;
  bool ownManager = false;
};

// A window that records its input and messages, and may take them.
class TProbe : public TWindow
{
public:
  explicit TProbe(std::vector<std::string>* log = nullptr, const char* name = "probe")
    : mLog(log)
  {
    SetName(name);
  }
  ~TProbe() override
  {
    // The counter belongs to the test and must outlive the probe.
    if (mDeleted) ++*mDeleted;
  }

  void Place(int x, int y, unsigned w, unsigned h)
  {
    SetWindowPos(x, y);
    SetWindowSize(w, h);
  }

  // Mouse input is logged even when the probe declines it, for example as "probe down 12,30".
  bool OnMouseDown(const TPoint& p) override { return Note("down", p, mTakeMouse); }
  bool OnMouseUp(const TPoint& p) override { return Note("up", p, mTakeMouse); }
  bool OnMouseMove(const TPoint& p) override { return Note("move", p, mTakeMouse); }
  bool OnMouseLeave() override
  {
    Add("leave");
    // Unregisters from inside the callback, which changes the manager's listeners during its own
    // call; this needs mManager set.
    if (mLeaveStops && mManager) mManager->RemoveMouseListener(this);
    return true;
  }
  bool OnKeyDown(char c, unsigned) override
  {
    Add(std::string("key:") + c);
    return mTakeKeys;
  }
  bool OnChar(char c) override
  {
    Add(std::string("char:") + c);
    return mTakeKeys;
  }
  bool OnMessage(TMessage* m) override
  {
    // Unlike mouse and key input, a declined message leaves no line in the log.
    if (!mTakeMessages) return false;
    Add("msg:" + std::to_string(m->GetType()) + ":" + m->GetName().c_str());
    return true;
  }
  bool OnTaskAnimate() override
  {
    ++mAnimations;
    return true;
  }
  void OnParentModalPopped() override { Add("popped"); }

  void Add(const std::string& what)
  {
    // The name is read at each call, so a renamed probe logs under its new name.
    if (mLog) mLog->push_back(std::string(GetName().c_str()) + " " + what);
  }
  bool Note(const char* what, const TPoint& p, bool take)
  {
    Add(std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y));
    return take;
  }

  // Not owned; may be null, which turns logging off.
  std::vector<std::string>* mLog;
  bool mTakeMouse = false;
  bool mTakeKeys = false;
  bool mTakeMessages = false;
  bool mLeaveStops = false;
  TWindowManager* mManager = nullptr;
  int* mDeleted = nullptr;
  int mAnimations = 0;
};

#endif
