/*
 * Runs the main menu window from its first frame to its end. Init switches the metrics and starts
 * music and frame animation, PostChildrenInit fits the child windows to what is available, and
 * OnTaskAnimate then drives the timers and opens the start loader once. The greeting is built from
 * the current user's name and written to a label and its shadow alike; the script can ask for it
 * again through the bound SetWelcomeName. The destructor stops the metrics timers and takes the
 * bindings back.
 */
#include "screens/mainmenu.h"

#include "core/app/platform.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "core/ui/modalwindow.h"
#include "core/ui/text.h"
#include "core/ui/textedit.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/audiomanager.h"
#include "foundation/metrics.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "mac/debug.h"

const char* const TMainMenu::kStartLoaderText = "DoModal('scripts/start_loader.lua')";
const char* const TMainMenu::kPlatewindAddressKey = "platewindaddress";
const char* const TMainMenu::kCheatSound = "audio/sfx/game_interface/cheat.ogg";

namespace {

const char* const kWelcomeLabel = "welcome";
// Both windows get the same text and are hidden together, so the shadow cannot differ from its
// label.
const char* const kWelcomeChildren[] = {"welcome", "welcome_shadow"};
const char* const kChangePlayer = "changeplayer";
const char* const kMoreGames = "moregames";
const char* const kCrossSell = "xsell/xsell.xml";

}  // namespace

TWindow* TMainMenuDynamicCreate()
{
  return new TMainMenu;
}

TMainMenu::TMainMenu() : mBinder(this)
{
  // No sprite of a level may survive into the menu.
  if (TSpriteHolder* sprites = TSpriteHolder::GetInstance()) sprites->RemoveChildren();
  mBinder("SetWelcomeName", &TMainMenu::SetWelcomeName)
         ("ToPlatewind", &TMainMenu::ToPlatewind)
         ("HasScreen", &TMainMenu::HasScreen);
}

TMainMenu::~TMainMenu()
{
  TMetrics::StopTimers();
  // The bound functions point at this menu, so they are removed before it is gone.
  mBinder.UnbindAll();
}

void TMainMenu::Init(TWindowStyle& style)
{
  TMetrics::SwitchToMainMenu();
  TWindow::Init(style);
  StartWindowAnimation(0, true, true, false);
  // The menu handles keys itself in OnKeyDown, so it asks for the modal's default focus.
  if (TModalWindow* modal = FindParentModal()) modal->SetDefaultFocus(this);
  if (TAudioManager* audio = TAudioManager::GetInstance()) audio->PlayMenuMusic();
  TPlatform* platform = TPlatform::GetInstance();
  TResourceManager* resources = TResourceManager::GetInstance();
  if (platform && resources) platform->SetCursor(resources->GetCursor(TResourceManager::kCursorArrow), TPoint{1, 1}, false);
}

void TMainMenu::PostChildrenInit(TWindowStyle& style)
{
  // The button for more games is of use only with its data file, so it is hidden when that is
  // absent.
  if (!TFile::Exists(kCrossSell)) Hide(kMoreGames);
  SetWelcomeName();
  TWindow::PostChildrenInit(style);
}

bool TMainMenu::OnTaskAnimate()
{
  TUtils* utils = TUtils::GetInstance();
  // Returning true keeps the animation going, so a later frame tries again.
  if (!utils) return true;
  utils->UpdateTimers();
  if (utils->mFirstMenu)
  {
    // Cleared before the script runs, so a menu frame that comes while the loader is opening
    // cannot start a second one. The flag lives in TUtils rather than here, so a menu made later
    // in the same run sees it cleared.
    utils->mFirstMenu = false;
    TWindowManager* windows = TWindowManager::GetInstance();
    if (TWindowScript* script = windows ? windows->GetScript() : nullptr) script->DoLuaString(kStartLoaderText, -1, 0);
  }
  return true;
}

// Clears only the enabled bit and keeps the other flags; a child that does not exist is passed
// over.
void TMainMenu::Hide(const char* child)
{
  if (TWindow* w = GetChildWindow(child, -1)) w->SetFlags(w->GetFlags() & ~unsigned(kEnabled));
}

void TMainMenu::SetWelcomeName()
{
  TSettings* settings = TSettings::GetInstance();
  if (!settings || settings->GetNumUsers() == 0)
  {
    for (const char* child : kWelcomeChildren) Hide(child);
    Hide(kChangePlayer);
    return;
  }
  TPlatform* platform = TPlatform::GetInstance();
  TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // A name is shown as typed: markup in it must not restyle the greeting.
  str name = TTextEdit::ShownText(settings->GetCurrentUserName(), -1);
  // The name fills the first placeholder of the "welcome" string. Without a string table the name
  // stands alone.
  str text = strings ? strings->GetString(kWelcomeLabel, name, "", "", "", "") : name;
  for (const char* child : kWelcomeChildren)
  {
    TWindow* w = GetChildWindow(child, -1);
    if (TText* label = w ? w->GetCast<TText>() : nullptr) label->SetText(text);
  }
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
}

void TMainMenu::ToPlatewind()
{
  str address = TPlatform::GetConfig(kPlatewindAddressKey, str());
  // A setting that is absent comes back as the empty default and is treated like one left empty.
  if (address.length() == 0)
  {
    WriteDbg("Main menu: no %s is set; no page to open", kPlatewindAddressKey);
    return;
  }
  if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(address.c_str());
}

bool TMainMenu::OnKeyDown(char key, unsigned)
{
  // The cheat mode comes only from a cheat code checked against this machine.
  if (key == 'O' && TPlatform::IsEnabled(TPlatform::kCheatMode))
  {
    if (TUserData* user = TUserData::GetInstance()) user->SetHighLevelNum(TUserData::kLevelCount, true);
    TGVSound::Play(kCheatSound);
  }
  return true;
}

bool TMainMenu::HasScreen(str file)
{
  // The path is tried as given and then below assets/: "scripts/a.lua" is also looked for as
  // "assets/scripts/a.lua".
  if (TFile::Exists(file) || TFile::Exists(str("assets/") + file)) return true;
  WriteDbg("Main menu: %s is not there yet; the menu stays", file.c_str());
  return false;
}
