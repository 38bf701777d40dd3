#ifndef GASTROVA_TESTS_SCREENS_SCREENFIXTURE_H
#define GASTROVA_TESTS_SCREENS_SCREENFIXTURE_H

// The player-profile platform of the foundation tests with the game's utilities, a string
// table and one modal window to build screens in from window-script text, as the screens'
// scripts build them.

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/app/gamestate.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "../foundation/profilefixture.h"
#include "windowtypes.h"

namespace screentest {

class TScreenTest : public profiletest::TProfileTest
{
protected:
  void SetUp() override
  {
    TProfileTest::SetUp();
    std::ofstream(mRoot / "assets" / "strings.xml")
        << "<?xml version=\"1.0\"?><Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"><Worksheet ss:Name=\"Strings\"><Table>"
           "<Row><Cell><Data ss:Type=\"String\">welcome</Data></Cell>"
           "<Cell><Data ss:Type=\"String\">Hello %1%!</Data></Cell></Row>"
        << ExtraStrings() << "</Table></Worksheet></Workbook>";
    mSounds.clear();
    TGVSound::SetListener([this](const str& path) { mSounds.push_back(path.c_str()); });
    StartGame();
  }

  void TearDown() override
  {
    TGVSound::SetListener(TGVSound::TListener());
    Close();
    TUtils::Delete();
    TProfileTest::TearDown();
  }

  // The platform, the settings, the utilities, the game's window types and a modal.
  void StartGame()
  {
    Start();
    TUtils::Create();
    RegisterGameWindowTypes(Windows());
    mModal = new TModalWindow;
    mModal->SetName("screen");
    Windows()->PushModal(mModal);
  }

  void RestartGame()
  {
    Close();
    TUtils::Delete();
    Stop();
    StartGame();
  }

  // More rows of the string table, as label and text pairs.
  virtual std::vector<std::pair<std::string, std::string>> Strings() const { return {}; }
  std::string ExtraStrings() const
  {
    std::string rows;
    for (const auto& row : Strings())
      rows += "<Row><Cell><Data ss:Type=\"String\">" + row.first + "</Data></Cell><Cell><Data ss:Type=\"String\">" +
              row.second + "</Data></Cell></Row>";
    return rows;
  }
  int CountSound(const std::string& path) const
  {
    int n = 0;
    for (const std::string& s : mSounds) n += s == path;
    return n;
  }

  TWindowManager* Windows() { return TWindowManager::GetInstance(); }
  std::string State(const char* key) { return TGameState::GetInstance()->GetState(key).c_str(); }

  // The window of that name inside the modal, as a T; null when there is none.
  template <class T>
  T* Find(const char* name)
  {
    TWindow* w = mModal->GetChildWindow(name, -1);
    return w ? w->GetCast<T>() : nullptr;
  }
  bool Shown(const char* name)
  {
    TWindow* w = mModal->GetChildWindow(name, -1);
    return w && (w->GetFlags() & TWindow::kEnabled);
  }
  // Takes the modal's children away at once, as closing the screen does.
  void Close()
  {
    if (!mModal) return;
    mModal->DestroyAllChildren();
    Windows()->ClearDestroyedWindows();
  }

  TModalWindow* mModal = nullptr;
  // Every effect played through the game's effect entry since SetUp.
  std::vector<std::string> mSounds;
};

}  // namespace screentest

#endif
