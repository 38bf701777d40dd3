#include "mac/platformdata.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/file.h"
#include "mac/debug.h"
#include "mac/soundmanager.h"
#include "sys/system.h"

namespace {

// The version of a program that names none of its own.
const char* const kDefaultVersion = "1.0";

}  // namespace

TPlatformData::TPlatformData(int argc, char** argv, bool, std::unique_ptr<sys::TSystem> system)
  : mFontData(nullptr),
    mMiniVecDraw(nullptr),
    mWindowManager(nullptr),
    mAssetManager(nullptr),
    mSoundManager(nullptr),
    mStringTable(nullptr),
    mCursorMode(0),
    mSystem(std::move(system)),
    mStartTime(0),
    mForeground(true),
    mFullscreen(false),
    mShowCursor(true),
    mQuitPending(false),
    mWidth(0),
    mHeight(0),
    mCursorHotSpot{0, 0}
{
  if (!mSystem) mSystem = sys::TSystem::CreateDesktop(argc, argv, kDefaultVersion);
  mStartTime = mSystem->Time().Milliseconds();
  srand(unsigned(time(nullptr)));

  const sys::TProductInfo& product = mSystem->Product();
  mProductName = product.name.c_str();
  mWindowTitle = mProductName;
  if (!product.resourcesFolder.empty() && !sys::SetWorkingFolder(product.resourcesFolder))
    WriteDbg("Cannot enter the resources folder %s", product.resourcesFolder.c_str());

  // The first scan sees the mask list, the archives and the assets folder only: the
  // folders below are still unknown.
  TFile::ScanForResources();
  // The window manager, the asset registry and the string table are made here once
  // their subsystems exist.

  std::string app = GetProductName().c_str();
  mUserFolder = mSystem->Folders().UserFolder(app).c_str();
  mCommonFolder = mSystem->Folders().CommonFolder(app).c_str();
  mDesktopFolder = mSystem->Folders().DesktopFolder().c_str();
  if (mUserFolder.length() == 0) WriteDbg("No user folder: settings and saves stay unwritten");
  mVersion = product.version.c_str();
}

TPlatformData::~TPlatformData()
{
  // Leaving full screen, the drawing context and the window manager go here once
  // the display exists.
  delete mSoundManager;
  mSoundManager = nullptr;
  mTaskList.DestroyAll();
}

void TPlatformData::Init() {}

void TPlatformData::SetWindowTitle(const char* title)
{
  mWindowTitle = title;
}

void TPlatformData::CreateApplicationWindow() {}

bool TPlatformData::IsForeground()
{
  return mForeground;
}

bool TPlatformData::SetFullscreen(bool fullscreen)
{
  mFullscreen = fullscreen;
  return true;
}

bool TPlatformData::IsFullscreen()
{
  return mFullscreen;
}

void TPlatformData::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen)
{
  if (width) *width = mWidth;
  if (height) *height = mHeight;
  if (fullscreen) *fullscreen = mFullscreen;
}

void TPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen)
{
  // Until the window and drawing context exist the display is only a size and a mode.
  mWidth = width;
  mHeight = height;
  mFullscreen = fullscreen;
}

bool TPlatformData::BeginDraw(bool)
{
  return true;
}

void TPlatformData::EndDraw(bool) {}

bool TPlatformData::GetEvent(TEvent* event)
{
  if (!event) return false;
  if (mQuitPending)
  {
    mQuitPending = false;
    *event = TEvent{TEvent::kEvQuit, 0, 0, 0, 0};
    return true;
  }
  if (!mEventQueue.empty())
  {
    *event = mEventQueue.back();
    mEventQueue.pop_back();
    return true;
  }
  *event = TEvent{TEvent::kEvIdle, 0, 0, 0, 0};
  ServiceSound();
  return true;
}

void TPlatformData::ServiceSound()
{
  if (mSoundManager) mSoundManager->HandleNotifications();
}

void TPlatformData::QueueEvent(const TEvent& event)
{
  mEventQueue.push_back(event);
}

unsigned TPlatformData::Timer()
{
  uint64_t now = mSystem->Time().Milliseconds();
  if (now <= mStartTime) return 0;
  uint64_t elapsed = now - mStartTime;
  return elapsed > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(elapsed);
}

void TPlatformData::OpenBrowser(const char*) {}

void TPlatformData::Exit(int)
{
  mQuitPending = true;
}

bool TPlatformData::StringToClipboard(str)
{
  return false;
}

str TPlatformData::StringFromClipboard()
{
  return str();
}

void TPlatformData::ShowCursor(bool show)
{
  mShowCursor = show;
}

bool TPlatformData::IsMouseInContent()
{
  return false;
}

bool TPlatformData::GetDisplayReady()
{
  return true;
}

bool TPlatformData::SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool systemCursor)
{
  if (systemCursor || !image) return false;
  mCursorImage = image;
  mCursorHotSpot = hotSpot;
  return true;
}

str TPlatformData::GetProductName()
{
  str name = mProductName;
  name.downcase();
  return name;
}

str TPlatformData::GetVersion()
{
  return mVersion;
}
