#ifndef GASTROVA_TESTS_GAME_CAMPAIGN_CAMPAIGNDRIVER_H
#define GASTROVA_TESTS_GAME_CAMPAIGN_CAMPAIGNDRIVER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/rect.h"
#include "mousedriver.h"

class TCampaignEvents;
class TGameLoop;
class TGVLevel;
class TPlayerMouse;
class TTestPlayer;
class TWindow;

namespace sys {
class TFakeTimeSource;
}

// A person at the real game, one look at the screen a frame: from the window on top (main
// menu, name entry, map, level window and its panels, shop, comic, endless panels) it
// chooses the next thing to press and sends it as mouse and keyboard events through the
// program's event source, while the game clock moves a fixed step a frame. The first run
// plays the story and one endless game of each difficulty, then ends on the map; a restart
// only opens the map. Either run ends through the quit dialog.
class TCampaignDriver
{
public:
  enum eRun
  {
    kCampaign = 0,
    kRestart = 1,
  };
  // The game's frame clock takes steps up to 60 ms; a person acts far less often.
  static const unsigned kFrameMs = 40;

  struct sLevelResult
  {
    unsigned level = 0;
    int score = 0;
    int goal = 0;
    bool won = false;
    bool expert = false;
    int tries = 0;
  };

  // lastLevel: the story stops after it (50 plays it all); folder takes the captured map.
  TCampaignDriver(eRun run, TCampaignEvents* events, sys::TFakeTimeSource* clock, unsigned lastLevel,
                  const std::string& folder);
  ~TCampaignDriver();

  // The frame hook's body.
  void OnFrame(TGameLoop& loop);

  // What the player's record holds now, as lines of "key value".
  static std::string Record();
  const std::vector<sLevelResult>& GetResults() const { return mResults; }
  const std::vector<std::string>& GetNotes() const { return mNotes; }
  const std::vector<int>& GetEndlessScores() const { return mEndlessScores; }
  int GetComics() const { return mComics; }
  int GetPurchases() const { return mPurchases; }
  int GetTutorialsSkipped() const { return mTutorialsSkipped; }
  uint64_t GetFrames() const { return mFrames; }
  const std::string& GetRecordAtEnd() const { return mRecordAtEnd; }
  bool Finished() const { return mFinished; }

  // The mouse as the test player's decisions reach it: each event goes through the event
  // source and is handled before the next is chosen.
  class TEventMouse : public TMouseDriver
  {
  public:
    explicit TEventMouse(TCampaignDriver* driver) : mDriver(driver) {}
    void Move(const TPoint& at) override;
    void Down(const TPoint& at) override;
    void Up(const TPoint& at) override;

  private:
    TCampaignDriver* mDriver;
  };

private:
  void Act();
  // One mouse event queued; Send also has it handled at once.
  void PushMouse(int kind, const TPoint& at);
  void Send(int kind, const TPoint& at);
  void Type(const std::string& text);
  bool Press(TWindow* root, const char* name);
  void Click(const TPoint& at);
  bool PlayLevel();
  bool Shop(TWindow* top);
  void CaptureMap();
  void Quit(TWindow* top);
  bool StoryDone() const;
  // The story is done but a story level is up.
  bool LeavingStory() const;

  eRun mRun;
  TCampaignEvents* mEvents;
  sys::TFakeTimeSource* mClock;
  unsigned mLastLevel;
  std::string mFolder;
  TGameLoop* mLoop = nullptr;
  uint64_t mFrames = 0;
  int mWait = 0;
  std::string mScreen;
  // The modal windows' names, for the trace.
  std::string mModals;
  int mScreenFrames = 0;
  bool mRecorded = false;
  bool mClosing = false;
  bool mNamed = false;
  bool mStoryStopped = false;
  int mEndlessPlayed = 0;
  bool mEndlessRunning = false;
  bool mMapCaptured = false;
  int mMapFrames = 0;
  bool mQuitting = false;
  bool mFinished = false;
  int mComics = 0;
  bool mInComic = false;
  int mPurchases = 0;
  int mShopLooks = 0;
  int mTutorialsSkipped = 0;
  int mFailsInARow = 0;
  TGVLevel* mLevel = nullptr;
  std::unique_ptr<TEventMouse> mMouse;
  std::unique_ptr<TPlayerMouse> mPlayerMouse;
  std::unique_ptr<TTestPlayer> mPlayer;
  std::vector<sLevelResult> mResults;
  std::vector<std::string> mNotes;
  std::vector<int> mEndlessScores;
  std::string mRecordAtEnd;
};

#endif
