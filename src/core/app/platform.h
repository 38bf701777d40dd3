#ifndef QUILLON_CORE_PLATFORM_H
#define QUILLON_CORE_PLATFORM_H

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"

class TAssetManager;
class TPlatformData;
class TSoundManager;
class TStringTable;
class TTask;
class TTaskList;
class TTexture;
class TWindowManager;
struct TEvent;

// The framework's facade over the platform, the shared services and the
// configuration table. One instance, made at start-up; main thread only.
class TPlatform
{
public:
  // The param of a kEvMouseButton event.
  enum ExtendedMouseEvents
  {
    kRightButtonUp = 0,
    kRightButtonDown = 1,
    kMiddleButtonUp = 2,
    kMiddleButtonDown = 3,
    kHorizontalWheelPositive = 4,
    kHorizontalWheelNegative = 5,
    kWheelUp = 6,
    kWheelDown = 7,
  };

  // Configuration keys.
  static const char* const kHBGameMedalName;  // prefix of hbgamemedalname1 ... 9
  static const char* const kHBGameModeName;   // prefix of hbgamemodename1 ... 4
  static const char* const kHBGameHandle;
  static const char* const kVerboseDebug;
  static const char* const kOverlayWindowMouseEvents;
  static const char* const kUTF8Mode;
  static const char* const kTextGraphicSpriteRender;
  static const char* const kHiscoreAnonymous;
  static const char* const kHiscoreLocalOnly;
  static const char* const kEncryptionKey;
  static const char* const kGameVersion;
  static const char* const kGameName;
  static const char* const kInstallKey;
  static const char* const kVantora;
  static const char* const kComputerId;
  static const char* const kCheatMode;

  // Takes ownership of the platform data and starts the framework.
  explicit TPlatform(TPlatformData* data);
  ~TPlatform();

  // Null before the constructor and after the destructor.
  static TPlatform* GetInstance() { return mPlatform; }

  void SetWindowTitle(str title);
  void CreateApplicationWindow();
  bool IsForeground();
  bool SetFullscreen(bool fullscreen);
  bool IsFullscreen();
  void GetDisplay(unsigned* width, unsigned* height, bool* fullscreen);
  bool GetEvent(TEvent* event);
  // Milliseconds since start-up: the time base of clocks and tasks.
  unsigned Timer();
  // How many times the system has asked the program to quit (SIGINT, SIGTERM).
  unsigned QuitSignalCount();
  void OpenBrowser(const char* url);
  void Exit(int code);
  bool StringToClipboard(str text);
  str StringFromClipboard();
  void ShowCursor(bool show);
  bool GetDisplayReady();
  bool SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool systemCursor);
  int GetCursorMode() const;
  void SetDisplay(unsigned width, unsigned height, bool fullscreen);

  TWindowManager* GetWindowManager();
  TStringTable* GetStringTable();
  TAssetManager* GetAssetManager();
  TTaskList* GetTaskList();
  // Null until InitSound.
  TSoundManager* GetSoundManager();

  // The platform task list owns an adopted task; orphaning hands it back undeleted.
  void AdoptTask(TTask* task);
  bool OrphanTask(TTask* task);

  unsigned Rand();
  bool InitSound();

  static str GetConfig(str key, str defaultValue);
  static void SetConfig(str key, str value);
  static bool IsEnabled(str key);

private:
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  void ReadSettings();
  void LoadStringTables();

  TPlatformData* mData;

  static TPlatform* mPlatform;
};

// The developer code given on the command line.
extern const char* const kCheatCode;

#endif
