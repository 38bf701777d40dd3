#ifndef GASTROVA_RESTAURANT_GVJUKEBOX_H
#define GASTROVA_RESTAURANT_GVJUKEBOX_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "restaurant/gvtimedstation.h"

class TAnimatedSprite;
class TSprite;

// The jukebox: while it glows the waitress can tune it with an empty hand, which takes
// the tune time shown by a progress bar; the level then raises the customers' moods and
// sets it playing, five notes rising from it, and after the rest time it glows again. A
// new jukebox starts with a silent rest. It takes no items. Placed by "jukebox" of
// "config/%d/o_jukebox.xml". Owned by the level's scene list. Main thread only.
// States are eJukeBoxState of the room contract.
class TGVJukeBox : public TGVTimedStation
{
public:
  static const char* const kConfigFile;
  static const char* const kWorkSound;
  static const char* const kGlowTexture;
  static const char* const kBackTexture;
  static const char* const kBarTexture;
  static constexpr int kNotesPerPlay = 5;
  static constexpr float kNoteInterval = 0.2f;

  TGVJukeBox();
  ~TGVJukeBox() override;

  int GetObjectID() const override { return kObjJukeBox; }
  void Init() override;
  void Update(float dt) override;
  void SetLayer(int layer) override;
  // Takes nothing; true.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // Starts the tuning of a ready jukebox when a hand is empty; true while tuning. The
  // hands are never changed; with test set nothing starts and nothing sounds.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;

  // Nothing when already in state; otherwise its entry actions, then the state.
  void SetState(int state) override;
  // The replacement goes on with this jukebox's state, timers, bar and notes to come.
  void TransferState(TGVJukeBox* target);
  void TransferState(TGVStation* replacement) override;

  float GetTuneTime() const { return mTuneTime; }
  float GetRestTime() const { return mRestTime; }
  float GetFrameStepTimer() const { return mFrameStepTimer; }
  int GetProgressFrame() const { return mProgressFrame; }
  int GetNotesLeft() const { return mNotesLeft; }
  // Seconds between two frames of the bar: the tune time over the bar's steps, a bar of
  // one frame (or none) counting as one step.
  float FrameStep() const;
  // The body's picture by the jukebox counter of the record in play.
  static str BodyTexture();
  boost::shared_ptr<TSprite> GetBody() const { return mBody; }
  boost::shared_ptr<TSprite> GetProgressBack() const { return mProgressBack; }
  boost::shared_ptr<TAnimatedSprite> GetProgressBar() const { return mProgressBar; }

private:
  void ShowFrame(int frame);

  boost::shared_ptr<TAnimatedSprite> mProgressBar;
  boost::shared_ptr<TSprite> mProgressBack;
  float mTuneTime;
  float mRestTime;
  TVec2 mProgressOffset;
  float mFrameStepTimer;
  int mProgressFrame;
  int mNotesLeft;
  float mNoteTimer;
};

#endif
