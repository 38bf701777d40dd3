#ifndef QUILLON_MAC_PLATFORMDATA_H
#define QUILLON_MAC_PLATFORMDATA_H

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/tasklist.h"
#include "mac/event.h"

class TAssetManager;
class TFontData;
class THbMiniVecDraw;
class TSoundManager;
class TStringTable;
class TTexture;
class TWindowManager;

namespace sys {
class TEventSource;
class TGLContext;
class TSystem;
struct TInputEvent;
}

// Set by the movie window while a movie plays: Alt+Return leaves the display alone.
extern bool gbFlashPlaying;

// The platform half of the facade: made by the program entry before TPlatform,
// which owns it. Reaches the OS only through the services of its sys::TSystem.
class TPlatformData
{
public:
  // A null system means the desktop services of the running program.
  TPlatformData(int argc, char** argv, bool unused, std::unique_ptr<sys::TSystem> system = nullptr);
  ~TPlatformData();

  void Init();
  void SetWindowTitle(const char* title);
  void CreateApplicationWindow();
  bool IsForeground();
  bool SetFullscreen(bool fullscreen);
  bool IsFullscreen();
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen);
  void SetDisplay(unsigned width, unsigned height, bool fullscreen);
  bool BeginDraw(bool copyFront);
  void EndDraw(bool swap);
  // The event pump: the one quit event after Exit, a pending close request, the last
  // queued event, else a 1 ms poll of the system (an idle event when it times out, after
  // the background sleep and a pass of the platform task list); sound notifications
  // are serviced after every poll.
  bool GetEvent(TEvent* event);
  void QueueEvent(const TEvent& event);
  // Translates one system event and queues what it stands for (none, one or two events).
  void QueueEvent(const sys::TInputEvent& event);
  // Which handler makes the events of typed text: both false is the raw keyboard path.
  void SetTextInputMode(bool corvellUnicode, bool hbUnicode);
  // The quit request of the system: offered to the game as a close request.
  void RequestClose() { mCloseRequested = true; }
  bool IsExitRequested() const { return mQuitPending; }
  // The milliseconds slept before the last idle event.
  unsigned GetSleepTime() const { return mSleepTime; }
  // Restarts, chains and completes the sounds that ended; after every poll of the
  // event pump, on the main thread.
  void ServiceSound();
  // Milliseconds since the platform data was made, clamped to 32 bits.
  unsigned Timer();
  // The SIGINT and SIGTERM signals that have arrived (sys/quitsignals.h).
  unsigned QuitSignalCount();
  void OpenBrowser(const char* url);
  // The next GetEvent returns one quit event.
  void Exit(int code);
  bool StringToClipboard(str text);
  str StringFromClipboard();
  void ShowCursor(bool show);
  bool IsMouseInContent();
  bool GetDisplayReady();
  bool SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool systemCursor);
  // The program's name, lower-cased.
  str GetProductName();
  str GetVersion();

  sys::TSystem& System() { return *mSystem; }

  // The platform data of the running program; null while none exists.
  static TPlatformData* GetInstance() { return mInstance; }
  // Whether ShowCursor last asked for the cursor.
  bool IsCursorShown() const { return mShowCursor; }

  // Services reached through TPlatform. The random generator stays the first member.
  TRandom mRandom;
  TTaskList mTaskList;
  // Filled as their subsystems arrive; null until then: the font cache of the markup
  // text, the glyph rasteriser (made by the first SetDisplay), the window manager, the
  // asset registry and the string table (made by the constructor), and the sound
  // manager (made by TPlatform::InitSound).
  TFontData* mFontData;
  THbMiniVecDraw* mMiniVecDraw;
  TWindowManager* mWindowManager;
  TAssetManager* mAssetManager;
  TSoundManager* mSoundManager;
  TStringTable* mStringTable;
  int mCursorMode;
  // Native folders; empty when the folder is not available.
  str mUserFolder;
  str mCommonFolder;
  str mDesktopFolder;
  str mVersion;

private:
  TPlatformData(const TPlatformData&) = delete;
  TPlatformData& operator=(const TPlatformData&) = delete;

  void ClearFirstFrame();
  // With QUILLON_SHOWFPS set: the rate over the last 15 frames, at most once a second.
  void LogFrameRate();

  std::unique_ptr<sys::TSystem> mSystem;
  std::unique_ptr<sys::TGLContext> mContext;
  bool mDisplayMade;
  unsigned mLastFpsLog;
  uint64_t mStartTime;
  str mProductName;
  str mWindowTitle;
  bool mForeground;
  bool mFullscreen;
  bool mShowCursor;
  bool mQuitPending;
  unsigned mWidth;
  unsigned mHeight;
  std::vector<TEvent> mEventQueue;
  boost::shared_ptr<TTexture> mCursorImage;
  TPoint mCursorHotSpot;

  // Event pump and input state.
  void ShowSystemCursor(bool show);
  bool IsSystemCursorShown();
  sys::TEventSource& Events();
  static const unsigned kFpsFrames = 15;
  unsigned mFpsTimes[kFpsFrames] = {};
  unsigned mFpsNext = 0;
  int mFpsSwitch = -1;
  bool mCloseRequested = false;
  bool mQuitSent = false;
  bool mAppHidden = false;
  bool mCorvellUnicode = false;
  bool mHBUnicode = false;
  unsigned mSleepTime = 0;

  static TPlatformData* mInstance;
};

#endif
