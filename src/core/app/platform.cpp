#include "core/app/platform.h"

#include <cstdlib>

#include "core/asset/assetmanager.h"
#include "core/base/clock.h"
#include "core/base/config.h"
#include "core/io/file.h"
#include "core/app/gamestate.h"
#include "core/app/statisticsoverlay.h"
#include "core/text/hbminivecdraw.h"
#include "core/text/textgraphic.h"
#include "core/base/random.h"
#include "core/gfx/renderer.h"
#include "core/ui/screen.h"
#include "core/io/stringtable.h"
#include "core/base/tasklist.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/io/xmlnode.h"
#include "mac/debug.h"
#include "mac/platformdata.h"
#include "mac/soundmanager.h"
#include "sys/system.h"

TPlatform* TPlatform::mPlatform = nullptr;

const char* const TPlatform::kHBGameMedalName = "hbgamemedalname";
const char* const TPlatform::kHBGameModeName = "hbgamemodename";
const char* const TPlatform::kHBGameHandle = "hbgamehandle";
const char* const TPlatform::kVerboseDebug = "verbosedebug";
const char* const TPlatform::kOverlayWindowMouseEvents = "overlaymouse";
const char* const TPlatform::kUTF8Mode = "utf8mode";
const char* const TPlatform::kTextGraphicSpriteRender = TTextGraphic::kSpriteRenderKey;
const char* const TPlatform::kHiscoreAnonymous = "hiscoreanon";
const char* const TPlatform::kHiscoreLocalOnly = "hiscorelocal";
const char* const TPlatform::kEncryptionKey = "encryptionkey";
const char* const TPlatform::kGameVersion = "version";
const char* const TPlatform::kGameName = "gamename";
const char* const TPlatform::kInstallKey = "installkey";
const char* const TPlatform::kVantora = "vantora";
const char* const TPlatform::kComputerId = "computerid";
const char* const TPlatform::kCheatMode = "cheatmode";
const char* const kCheatCode = "cheatcode";

namespace {

// Stays installed: without a platform it reads 0.
unsigned int PlatformTimer()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->Timer() : 0;
}

}  // namespace

TPlatform::TPlatform(TPlatformData* data) : mData(nullptr)
{
  mPlatform = this;
  TClock::SetPlatformTimer(&PlatformTimer);
  TRenderer::SetHUDMaker(&TStatisticsOverlay::Make);
  SetConfig("memorymax", "100000000");
  SetConfig("texturememorymax", "100000000");
  // What the game asked for, before settings.xml can change it.
  SetConfig("utf8modeinit", GetConfig(kUTF8Mode, str()));
  mData = data;
  TTaskList::SetPlatformList(&mData->mTaskList);
  TRandom::SetPlatformRandom(&mData->mRandom);

  // The platform data seeded rand() with the time, so every run draws differently.
  unsigned long key[4];
  for (unsigned long& word : key)
  {
    uint32_t a = uint32_t(rand()), b = uint32_t(rand()), c = uint32_t(rand());
    word = a * (b * 8u) + (c >> 3);
  }
  mData->mRandom.SeedArray(key, 4);

  // The script layer runs the start-up script at once: it sees neither settings.xml
  // nor the computer id.
  mData->mWindowManager->AttachWindowScript(new TWindowScript(nullptr));
  // The game-state channel binds its globals into that script's state.
  TGameState::GetInstance();

  SetConfig(kComputerId, hbGetComputerId());
  ReadSettings();

  TFile::SetFolders(mData->mUserFolder, mData->mCommonFolder, mData->mDesktopFolder);
  if (IsEnabled(kVantora)) TFile::SetVantora(true);
  // The second scan adds the user and common folders; nothing of the first is removed.
  TFile::ScanForResources();
  LoadStringTables();

  str product = mData->GetProductName();
  mData->Init();
  WriteDbg("%s, version %s.", product.c_str(), mData->GetVersion().c_str());
  SetConfig(kGameName, product);
  SetConfig(kGameVersion, mData->GetVersion());
}

TPlatform::~TPlatform()
{
  // The window manager goes first, while every service it may use still exists; the
  // task list then takes the script layer with it.
  delete mData->mWindowManager;
  mData->mWindowManager = nullptr;
  mData->mTaskList.DestroyAll();
  // Streams going with the sound manager still find it through the facade.
  delete mData->mSoundManager;
  mData->mSoundManager = nullptr;
  delete mData->mMiniVecDraw;
  mData->mMiniVecDraw = nullptr;
  TRenderer::ShutDown();
  mPlatform = nullptr;
  TTaskList::SetPlatformList(nullptr);
  TRandom::SetPlatformRandom(nullptr);
  delete TGameStateData::mGameState;
  delete mData->mStringTable;
  mData->mStringTable = nullptr;
  delete mData->mAssetManager;
  mData->mAssetManager = nullptr;
  delete mData;
  mData = nullptr;
  TConfig::Clear();
  TFile::ShutDownFileSystem();
}

void TPlatform::LoadStringTables()
{
  if (mData->mStringTable->LoadStringTable("strings.xml")) mData->mWindowManager->EnableStringTable(true);
  // User and common string*.xml files directly in the folder, in name order, replace
  // the texts of labels they repeat.
  for (const char* prefix : {"user:", "common:"})
  {
    str name;
    while (TFile::GetNextFile(prefix, &name, false))
    {
      str file = name.substr(str(prefix).length());
      if (file.find("string") == 0 && file.find(".xml") >= 0 && file.find('/') < 0)
        mData->mStringTable->MergeStringTable(name);
    }
  }
}

void TPlatform::ReadSettings()
{
  // Read natively from the assets folder, never through the resource map or archives.
  const char* const kFile = "::assets/settings.xml";
  TXmlNode doc;
  str problem;
  doc.ParseFile(kFile, &problem);
  TXmlNode* settings = doc.GetChild("settings");
  // A file a person edits: a slip in it is named once, and what it holds is read as far as
  // the reader gets.
  if (problem.length() > 0)
    WriteDbg("Settings: %s: %s; %s", kFile + 2, problem.c_str(),
             settings ? "read as far as it goes" : "nothing read");
  else if (!settings && TFile::Kind(kFile, nullptr) != TFile::kMissing)
    WriteDbg("Settings: %s holds no settings element; nothing read", kFile + 2);
  if (!settings) return;
  settings->ResetChildren();
  str name;
  TXmlNode* child = nullptr;
  while (settings->GetNextChild(&name, &child))
  {
    // The developer keys open only for a cheat code checked against this machine.
    if (name == kCheatMode)
    {
      WriteDbg("Settings: %s in %s is ignored; only a cheat code turns it on", kCheatMode, kFile + 2);
      continue;
    }
    SetConfig(name, child->GetContent());
  }
}

void TPlatform::SetWindowTitle(str title)
{
  mData->SetWindowTitle(title.c_str());
}

void TPlatform::CreateApplicationWindow()
{
  mData->CreateApplicationWindow();
}

bool TPlatform::IsForeground()
{
  return mData->IsForeground();
}

bool TPlatform::SetFullscreen(bool fullscreen)
{
  return mData->SetFullscreen(fullscreen);
}

bool TPlatform::IsFullscreen()
{
  return mData->IsFullscreen();
}

void TPlatform::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen)
{
  mData->GetDisplay(width, height, fullscreen);
}

bool TPlatform::GetEvent(TEvent* event)
{
  return mData->GetEvent(event);
}

unsigned TPlatform::Timer()
{
  return mData->Timer();
}

unsigned TPlatform::QuitSignalCount()
{
  return mData->QuitSignalCount();
}

void TPlatform::OpenBrowser(const char* url)
{
  mData->OpenBrowser(url);
}

void TPlatform::Exit(int code)
{
  mData->Exit(code);
}

bool TPlatform::StringToClipboard(str text)
{
  return mData->StringToClipboard(text);
}

str TPlatform::StringFromClipboard()
{
  return mData->StringFromClipboard();
}

void TPlatform::ShowCursor(bool show)
{
  mData->ShowCursor(show);
}

bool TPlatform::GetDisplayReady()
{
  return mData->GetDisplayReady();
}

bool TPlatform::SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool systemCursor)
{
  return mData->SetCursor(image, hotSpot, systemCursor);
}

int TPlatform::GetCursorMode() const
{
  return mData->mCursorMode;
}

void TPlatform::SetDisplay(unsigned width, unsigned height, bool fullscreen)
{
  // The screen window is made once, at the first size; it stays the bottom modal.
  TWindowManager* wm = mData->mWindowManager;
  if (wm && !wm->GetScreen())
  {
    TScreen* screen = new TScreen;
    wm->SetScreen(screen);
    screen->SetWindowSize(width, height);
  }
  mData->SetDisplay(width, height, fullscreen);
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->PopClippingRectangle();
  renderer->PushClippingRectangle(TURect(0, 0, width, height));
}

TWindowManager* TPlatform::GetWindowManager()
{
  return mData->mWindowManager;
}

TStringTable* TPlatform::GetStringTable()
{
  return mData->mStringTable;
}

TAssetManager* TPlatform::GetAssetManager()
{
  return mData->mAssetManager;
}

TTaskList* TPlatform::GetTaskList()
{
  return &mData->mTaskList;
}

TSoundManager* TPlatform::GetSoundManager()
{
  return mData->mSoundManager;
}

void TPlatform::AdoptTask(TTask* task)
{
  mData->mTaskList.AdoptTask(task);
}

bool TPlatform::OrphanTask(TTask* task)
{
  return mData->mTaskList.OrphanTask(task);
}

unsigned TPlatform::Rand()
{
  return mData->mRandom.Rand32();
}

bool TPlatform::InitSound()
{
  if (!mData->mSoundManager) mData->mSoundManager = new TSoundManager(&mData->System().Audio());
  return mData->mSoundManager->Init();
}

str TPlatform::GetConfig(str key, str defaultValue)
{
  return TConfig::Get(key, defaultValue);
}

void TPlatform::SetConfig(str key, str value)
{
  TConfig::Set(key, value);
}

bool TPlatform::IsEnabled(str key)
{
  return TConfig::IsEnabled(key);
}
