#ifndef GASTROVA_TESTS_FOUNDATION_AUDIOFIXTURE_H
#define GASTROVA_TESTS_FOUNDATION_AUDIOFIXTURE_H

// A headless platform whose sound goes to the recording device, with its fake clock,
// tone files in memory and a players' options store that never saves.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../../mac/soundtestutil.h"
#include "core/base/tasklist.h"
#include "core/io/prefs.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "sys/timesource.h"

struct TAudioRun : TSoundRun
{
  TAudioRun()
  {
    TPlatform::SetConfig("encryptionkey", "AudioTestKey");
    prefs.reset(new TPrefs(false));
  }
  ~TAudioRun() { prefs.reset(); }

  sys::TFakeTimeSource& Time() { return static_cast<sys::TFakeTimeSource&>(data->System().Time()); }
  // One pass of the platform task list after ms milliseconds.
  void Pass(unsigned ms)
  {
    Time().Advance(ms);
    platform->GetTaskList()->DoAll(TTask::kEventLoopPass);
  }
  // Every queued buffer plays to its end and the ends are serviced.
  void PlayOut()
  {
    device->PlayOut();
    manager->HandleNotifications();
  }
  void ToneFile(const std::string& name, long frames = 2205) { AddFile(name, MakeOggTone(22050, 1, frames)); }
  // The current player and their options.
  void Player(int level, int off)
  {
    prefs->SetInt("curuser", 0, -1, false);
    if (level >= 0) prefs->SetInt("soundlevel", level, 0, false);
    prefs->SetInt("soundoff", off, 0, false);
  }
  std::function<TPrefs*()> PrefsSource()
  {
    TPrefs* p = prefs.get();
    return [p] { return p; };
  }
  // Runs a text in the window script; its log comes back.
  std::string Lua(const char* text)
  {
    testing::internal::CaptureStderr();
    TWindowManager::GetInstance()->GetScript()->DoLuaString(text, -1, 0);
    return testing::internal::GetCapturedStderr();
  }

  std::unique_ptr<TPrefs> prefs;
};

#endif
