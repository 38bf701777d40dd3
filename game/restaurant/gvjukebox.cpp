/*
 * Runs the jukebox round of playing, ready, tuning and tuned. Update counts down and ends playing
 * and tuning by itself, while AquireItem starts the tuning when a hand is empty. Nothing here
 * leaves the tuned state on its own, so a caller has to set the jukebox playing again. One timer,
 * mTimer, serves both countdowns and is loaded on entering ready or playing, so Init must have
 * read the two times before the first SetState.
 */
#include "restaurant/gvjukebox.h"

#include <algorithm>

#include "core/gfx/animatedsprite.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/texture.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvsound.h"
#include "restaurant/gvfxnote.h"
#include "restaurant/gvobjectconfig.h"

const char* const TGVJukeBox::kConfigFile = "config/%d/o_jukebox.xml";
const char* const TGVJukeBox::kWorkSound = "audio/sfx/game/jukebox_work.ogg";
const char* const TGVJukeBox::kGlowTexture = "restaurants/common/objects/jukebox/jukebox_glow";
const char* const TGVJukeBox::kBackTexture = "progress/progress_back";
const char* const TGVJukeBox::kBarTexture = "progress/progress_green";

namespace {

// Not a state: the constructor's first SetState always runs its entry.
const int kJukeBoxNone = 4;

}  // namespace

TGVJukeBox::TGVJukeBox()
  : TGVTimedStation(kJukeBoxNone),
    mProgressBar(TAnimatedSprite::Create(0)),
    mProgressBack(TSprite::Create(0, boost::shared_ptr<TTexture>())),
    mTuneTime(0.0f),
    mRestTime(0.0f),
    mProgressOffset(0.0f, 0.0f),
    mFrameStepTimer(0.0f),
    mProgressFrame(0),
    mNotesLeft(0),
    mNoteTimer(0.0f)
{
  mBody = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mGlow = TSprite::Create(0, boost::shared_ptr<TTexture>());
  Show();
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mProgressBack);
    holder->AddChild(mProgressBar);
  }
  Init();
  // Follows Init because the playing entry copies mRestTime into mTimer, replacing the tune time
  // Init put there. That entry also loads five notes, which is why the count is cleared
  // afterwards.
  SetState(kJukeBoxPlaying);
  // The first rest is silent.
  mNotesLeft = 0;
}

TGVJukeBox::~TGVJukeBox()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mProgressBack);
    holder->RemoveChild(mProgressBar);
  }
}

str TGVJukeBox::BodyTexture()
{
  TUserData* user = TUserData::GetInstance();
  const int counter = user ? user->GetPlayData().upgjukebox : 0;
  // Only a counter of exactly 1 gives the first picture; 0, as when there is no user data, and
  // higher values give the second.
  return counter == 1 ? "restaurants/common/objects/jukebox/jukebox" : "restaurants/common/objects/jukebox/jukebox02";
}

void TGVJukeBox::Init()
{
  TXmlNode* node = ReadElement(kConfigFile, "jukebox");
  mProgressOffset = TVec2(TGVObjectConfig::Float(node, "progress_off_x"), TGVObjectConfig::Float(node, "progress_off_y"));
  mTuneTime = TGVObjectConfig::Float(node, "tune_time");
  mRestTime = TGVObjectConfig::Float(node, "rest_time");
  mTimer = mTuneTime;

  if (TResourceManager* resources = TResourceManager::GetInstance())
  {
    mGlow->SetTexture(resources->GetTexture(kGlowTexture));
    mBody->SetTexture(resources->GetTexture(BodyTexture()));
    mProgressBack->SetTexture(resources->GetTexture(kBackTexture));
    mProgressBar->SetTexture(resources->GetAnimTexture(kBarTexture));
  }
  if (TUtils* utils = TUtils::GetInstance()) mProgressBar->SetClock(utils->mTimers[TUtils::kGameTimer].GetClock());

  Place(node);
}

float TGVJukeBox::FrameStep() const
{
  // Signed: a bar of one frame would otherwise divide by zero and one of none by a huge
  // count, an endless or a vanishing step.
  const int steps = std::max(1, mProgressBar->GetNumFrames() - 1);
  // With a tune time of 5.5 seconds and a bar of 12 frames there are 11 steps, so a frame lasts
  // 0.5 seconds.
  return mTuneTime / float(steps);
}

void TGVJukeBox::ShowFrame(int frame)
{
  // Clamps to the frames the bar has: with 12 frames, 12 becomes 11 and -1 becomes 0. A bar
  // without frames stays on 0.
  mProgressFrame = std::min(std::max(frame, 0), std::max(0, mProgressBar->GetNumFrames() - 1));
  mProgressBar->SetCurrentFrame(mProgressFrame);
}

void TGVJukeBox::SetState(int state)
{
  // Setting the playing state again while playing therefore neither restarts the rest nor adds
  // notes.
  if (state == mState) return;
  switch (state)
  {
  case kJukeBoxReady:
    // Everything the next tuning needs is rewound here, so the tuning entry has only the bar to
    // show.
    mTimer = mTuneTime;
    ShowFrame(0);
    mFrameStepTimer = FrameStep();
    mProgressBack->SetVisible(false);
    mProgressBar->SetVisible(false);
    mGlow->SetVisible(true);
    break;
  case kJukeBoxTuning:
    mProgressBack->SetVisible(true);
    mProgressBar->SetVisible(true);
    break;
  case kJukeBoxTuned:
    // The full bar and its back stay on screen until the playing entry hides them.
    mGlow->SetVisible(false);
    break;
  case kJukeBoxPlaying:
    mGlow->SetVisible(false);
    mProgressBack->SetVisible(false);
    mProgressBar->SetVisible(false);
    // The rest and the notes run side by side. Five notes at 0.2 seconds take about one second;
    // with a shorter rest the remaining ones are not sent, and the next play sets the count anew.
    mTimer = mRestTime;
    mNotesLeft = kNotesPerPlay;
    mNoteTimer = kNoteInterval;
    break;
  default:
    break;
  }
  mState = state;
}

void TGVJukeBox::Update(float dt)
{
  if (mState == kJukeBoxTuning)
  {
    mTimer -= dt;
    mFrameStepTimer -= dt;
    if (mFrameStepTimer < 0.0f)
    {
      ShowFrame(mProgressFrame + 1);
      // Adding the step keeps the overshoot: with a step of 0.5, a timer at -0.1 goes on from 0.4.
      // A long dt still moves the bar by a single frame per update.
      mFrameStepTimer += FrameStep();
    }
    if (mTimer < 0.0f) SetState(kJukeBoxTuned);
  }
  else if (mState == kJukeBoxPlaying)
  {
    if (mNotesLeft > 0)
    {
      mNoteTimer -= dt;
      if (mNoteTimer <= 0.0f)
      {
        mNoteTimer = kNoteInterval;
        --mNotesLeft;
        new TGVFXNote;
      }
    }
    mTimer -= dt;
    if (mTimer < 0.0f) SetState(kJukeBoxReady);
  }
}

bool TGVJukeBox::AquireItem(sItemInfo& first, sItemInfo& second, bool test)
{
  // Code 0 is an empty hand. After a real start control falls through to the last line, which is
  // true by then and stays true for later visits during the tuning, whatever the hands hold.
  if (mState == kJukeBoxReady && (first.code == 0 || second.code == 0))
  {
    if (test) return true;
    SetState(kJukeBoxTuning);
    TGVSound::Play(kWorkSound);
  }
  return mState == kJukeBoxTuning;
}

bool TGVJukeBox::SetItem(sItemInfo)
{
  return true;
}

void TGVJukeBox::TransferState(TGVJukeBox* target)
{
  if (!target) return;
  // The state goes first, since its entry actions load the timers, frame and note count that the
  // next lines overwrite with this jukebox's values.
  target->SetState(mState);
  target->mTimer = mTimer;
  target->mFrameStepTimer = mFrameStepTimer;
  target->ShowFrame(mProgressFrame);
  target->mNotesLeft = mNotesLeft;
}

void TGVJukeBox::TransferState(TGVStation* replacement)
{
  TransferState(SameKind<TGVJukeBox>(
      replacement, "Jukebox: its replacement is no jukebox; the music is not carried over"));
}

void TGVJukeBox::SetPosition(const TVec2& position)
{
  TGVTimedStation::SetPosition(position);
  // The list needs one element type, hence the cast of the animated bar to its base class.
  for (TSprite* sprite : {mProgressBack.get(), static_cast<TSprite*>(mProgressBar.get())})
  {
    sprite->mDrawSpec.mMatrix.row[2].x = position.x + mProgressOffset.x;
    sprite->mDrawSpec.mMatrix.row[2].y = position.y + mProgressOffset.y;
  }
}

void TGVJukeBox::SetLayer(int layer)
{
  LayerBodyAndGlow(layer);
  mProgressBack->SetLayer(layer + 2);
  mProgressBar->SetLayer(layer + 3);
  TGVGameObject::SetLayer(layer + 4);
}
