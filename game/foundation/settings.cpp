/*
 * Keeps settings and player profiles in one preference store, where group -1 holds what belongs to
 * the whole game and 0 upward are the players. The current player is read back from the store
 * instead of a member, so its index must be written before name, volumes or progress are fetched.
 * Each change of player runs through SetCurrentUser, which hands the new values to the hiscore
 * tables, the sound manager and TUserData.
 */
#include "foundation/settings.h"

#include "core/app/gamestate.h"
#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "core/ui/modalwindow.h"
#include "core/ui/windowmanager.h"
#include "foundation/audiomanager.h"
#include "foundation/gamenames.h"
#include "foundation/userdata.h"
#include "mac/debug.h"
#include "mac/hbhiscores.h"
#include "mac/soundmanager.h"

TSettings* TSettings::mInstance = nullptr;

namespace {

// Equals the -1 GetCurrentUser returns for no player, so volumes and the mute switch are then read
// from this group.
const int kGlobal = -1;
// This key and the next are used with kGlobal, the four after them per player. A changed string
// would leave values already stored out of reach.
const char* const kCurUserKey = "curuser";
const char* const kFullScreenKey = "fullscreen";
const char* const kNameKey = "name";
const char* const kSoundLevelKey = "soundlevel";
const char* const kMusicLevelKey = "musiclevel";
const char* const kSoundOffKey = "soundoff";
const char* const kErrorSound = "audio/sfx/menu/error.ogg";

TSoundManager* SoundManager()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

}  // namespace

TSettings* TSettings::CreateSettings()
{
  // Leaves mInstance null while the new constructor runs, so GetInstance gives nothing to code
  // called from there.
  DeleteSettings();
  mInstance = new TSettings;
  return mInstance;
}

void TSettings::DeleteSettings()
{
  delete mInstance;
  mInstance = nullptr;
}

TSettings::TSettings() : mPrefs(nullptr), mHiscores(nullptr), mGameMode(0), mBinder(this)
{
  mBinder("ToggleFullScreen", &TSettings::ToggleFullScreen)
         ("ToggleSoundMute", &TSettings::ToggleSoundMute)
         ("SetCurrentGameMode", &TSettings::SetCurrentGameMode)
         ("GetNumUsers", &TSettings::GetNumUsers)
         ("CreateNewUser", &TSettings::CreateNewUser)
         ("SetCurrentUser", &TSettings::SetCurrentUser)
         ("ChangeCurrentUserName", &TSettings::ChangeCurrentUserName)
         ("DeleteUser", &TSettings::DeleteUser)
         ("IsNameInUse", &TSettings::IsNameInUse)
         ("TrimSpaces", &TSettings::TrimSpaces)
         ("QuitToMainMenu", &TSettings::QuitToMainMenu);
  mPrefs = new TPrefs(true);
  mHiscores = new THbHiscores(true);
  // Takes both stores, so they are made first; it must exist before the calls below, which hand it
  // the mode and load its progress.
  TUserData::Create(mPrefs, mHiscores);
  SetCurrentGameMode(0);
  int stored = mPrefs->GetInt(kCurUserKey, -1, kGlobal);
  // With 2 players and a stored 5, GetCurrentUser gives -1, and the next call writes that over the
  // 5.
  if (stored != GetCurrentUser()) WriteDbg("The stored current player %d does not exist; none is current", stored);
  SetCurrentUser(GetCurrentUser());
}

TSettings::~TSettings()
{
  // Scripts lose their access before anything is taken apart. The player record was created with
  // both stores, so it is saved and deleted while they still exist.
  mBinder.UnbindAll();
  if (TUserData* user = TUserData::GetInstance()) user->Save();
  TUserData::Delete();
  delete mPrefs;
  mPrefs = nullptr;
  delete mHiscores;
  mHiscores = nullptr;
}

int TSettings::GetCurrentUser()
{
  int current = mPrefs->GetInt(kCurUserKey, -1, kGlobal);
  // Writing for a player that is gone would make empty players up to its index.
  return current >= 0 && current < GetNumUsers() ? current : -1;
}

int TSettings::GetNumUsers()
{
  return mPrefs->GetNumUsers();
}

str TSettings::GetUserName(int index)
{
  return mPrefs->GetStr(kNameKey, str(), index);
}

str TSettings::GetCurrentUserName()
{
  return mPrefs->GetStr(kNameKey, str(), mPrefs->GetInt(kCurUserKey, 0, kGlobal));
}

void TSettings::SetCurrentUser(int index)
{
  if (index < -1 || index >= GetNumUsers())
  {
    WriteDbg("Player %d does not exist; the current player stays %d", index, GetCurrentUser());
    return;
  }
  // Stored first, because the calls below look the current player up again. For -1 that is all:
  // hiscore name, volumes and loaded progress stay as they were.
  mPrefs->SetInt(kCurUserKey, index, kGlobal, true);
  if (index < 0) return;
  mHiscores->SetProperty(THbHiscores::kUserName, GetCurrentUserName());
  SetSoundForCurrentUser();
  if (TUserData* user = TUserData::GetInstance()) user->Load();
}

void TSettings::CreateNewUser(str name)
{
  // The count is the first free index: after players 0 and 1 comes 2. Without a current player the
  // levels come from the global group, so a mute set there carries over to the first player.
  int player = GetNumUsers();
  int current = GetCurrentUser();
  int sound = mPrefs->GetInt(kSoundLevelKey, kDefaultVolume, current);
  int music = mPrefs->GetInt(kMusicLevelKey, kDefaultVolume, current);
  int off = mPrefs->GetInt(kSoundOffKey, 0, current);
  // Unsaved here: making the player current saves the file once with everything.
  mPrefs->SetStr(kNameKey, name, player, false);
  mPrefs->SetInt(kSoundLevelKey, sound, player, false);
  mPrefs->SetInt(kMusicLevelKey, music, player, false);
  mPrefs->SetInt(kSoundOffKey, off, player, false);
  SetCurrentUser(player);
}

void TSettings::ChangeCurrentUserName(str name)
{
  int current = GetCurrentUser();
  // Without a current player the name would land in the global group.
  if (current < 0 || current >= GetNumUsers())
  {
    WriteDbg("No current player to rename");
    return;
  }
  mPrefs->SetStr(kNameKey, name, current, true);
}

void TSettings::DeleteUser(int index)
{
  if (index < 0 || index >= GetNumUsers())
  {
    WriteDbg("Player %d does not exist and is not deleted", index);
    return;
  }
  // GetNumUsers below counts without the removed player. Of three, deleting 2 makes 1 current,
  // deleting 0 also gives 1, the last of the two left; deleting an only player gives -1.
  mPrefs->DeleteUser(static_cast<unsigned>(index));
  // Storing the new current player saves the removal too.
  SetCurrentUser(index - 1 >= 0 ? index - 1 : GetNumUsers() - 1);
}

bool TSettings::IsNameInUse(str name)
{
  int players = GetNumUsers();
  for (int i = 0; i < players; ++i)
  {
    // The current player is compared too, so its own name counts as in use.
    if (GetUserName(i).compare(name) != 0) continue;
    if (TAudioManager* audio = TAudioManager::GetInstance()) audio->PlaySoundA(kErrorSound);
    return true;
  }
  return false;
}

str TSettings::TrimSpaces(str text)
{
  const char* s = text.c_str();
  unsigned begin = 0;
  unsigned end = text.length();
  while (begin < end && s[begin] == ' ') ++begin;
  while (end > begin && s[end - 1] == ' ') --end;
  // For " Al " begin is 1 and end 3, so two characters are taken; text of spaces alone gives
  // length 0.
  return text.substr(begin, static_cast<int>(end - begin));
}

bool TSettings::IsFullScreen()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->IsFullscreen();
}

void TSettings::UpdateFullScreen()
{
  mPrefs->SetInt(kFullScreenKey, IsFullScreen() ? 1 : 0, kGlobal, true);
}

bool TSettings::ToggleFullScreen()
{
  TPlatform* platform = TPlatform::GetInstance();
  if (!platform) return false;
  bool wanted = !platform->IsFullscreen();
  if (!platform->SetFullscreen(wanted))
  {
    WriteDbg("The display stays %s", wanted ? "a window" : "full screen");
    return false;
  }
  mPrefs->SetInt(kFullScreenKey, wanted ? 1 : 0, kGlobal, true);
  return true;
}

void TSettings::ToggleSoundMute()
{
  int current = GetCurrentUser();
  // Flips 0 to 1 and 1 to 0. The game state gets the flag before QueryMuteGame is asked, whose
  // answer decides the volume.
  int off = (mPrefs->GetInt(kSoundOffKey, 0, current) + 1) % 2;
  TGameState* state = TGameState::GetInstance();
  if (state) state->SetState(TGameState::kMute, off);
  mPrefs->SetInt(kSoundOffKey, off, current, true);
  if (TSoundManager* sound = SoundManager()) sound->SetVolume(state && state->QueryMuteGame() ? 0.0f : 1.0f);
}

void TSettings::SetCurrentGameMode(int mode)
{
  // As unsigned, a negative mode becomes huge, so one comparison rejects both ends and guards the
  // index into HBGAMEMODENAMES.
  if (static_cast<unsigned>(mode) >= static_cast<unsigned>(kGameModeCount)) return;
  mGameMode = mode;
  if (TUserData* user = TUserData::GetInstance()) user->mGameMode = mode;
  mHiscores->SetProperty(THbHiscores::kGameMode, HBGAMEMODENAMES[mode]);
}

void TSettings::SetSoundForCurrentUser()
{
  int current = GetCurrentUser();
  int sound = mPrefs->GetInt(kSoundLevelKey, kDefaultVolume, current);
  int music = mPrefs->GetInt(kMusicLevelKey, kDefaultVolume, current);
  int off = mPrefs->GetInt(kSoundOffKey, 0, current);
  TSoundManager* manager = SoundManager();
  if (!manager) return;
  // The cast precedes the division: 750 becomes 0.75, where whole numbers would give 0.
  manager->SetTypeVolume(kEffectsGroup, float(sound) / kVolumeScale);
  manager->SetTypeVolume(kDefaultGroup, float(sound) / kVolumeScale);
  manager->SetTypeVolume(kMusicGroup, float(music) / kVolumeScale);
  manager->SetVolume(off != 0 ? 0.0f : 1.0f);
}

void TSettings::InitGameToSettings()
{
  bool full = mPrefs->GetInt(kFullScreenKey, 1, kGlobal) == 1;
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplay(kDisplayWidth, kDisplayHeight, full);
  SetSoundForCurrentUser();
}

void TSettings::QuitToMainMenu()
{
  TWindowManager* wm = TWindowManager::GetInstance();
  if (!wm) return;
  // The window without a parent is the bottom one and stays. After the pop only the address of top
  // is compared, so the window itself may be gone.
  while (TModalWindow* top = wm->GetTopModalWindow())
  {
    if (!top->GetParent()) break;
    wm->PopModal(top->GetIdText());
    // A modal the manager would not pop must not hold the loop.
    if (wm->GetTopModalWindow() == top) break;
  }
}
