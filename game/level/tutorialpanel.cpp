/*
 * Runs a tutorial's hints from the animation pass. Prepare finds a tutorial and Launch starts it;
 * after that each OnTaskAnimate calls Step, which redraws through ShowFrame when the tutorial
 * reports a new frame and hides the window once the current frame is past the frame count. Hide,
 * Skip and that normal end all go through EndRun. mVisible also records that Show started the
 * tutorial timer, so the code that clears it stops the timer as well.
 */
#include "level/tutorialpanel.h"

#include <cmath>

#include "core/gfx/sprite.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/metrics.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "foundation/userdata.h"
#include "level/gvpaneltutorial.h"
#include "level/shpaneltutorial.h"
#include "level/tutorial.h"
#include "lpcd.h"
#include "lua.h"
#include "mac/debug.h"

const char* const TTutorialPanel::kArrowTexture = "ui/surfaces/tutorial_arrow1";
const TVec2 TTutorialPanel::kArrowTip(32.0f, 75.0f);
const TPoint TTutorialPanel::kParked = {-1000, -1000};
const char* const TTutorialPanel::kTextChild = "tutorialtext";

namespace {

const float kPi = 3.14159265358979f;
const int kSkipped = 1;

// Null when there is no window manager, script layer or state; the callers then leave the Lua
// global alone.
lua_State* ScriptState()
{
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  return script ? script->GetState() : nullptr;
}

// Row 2 of the matrix holds the translation, so this moves the arrow and keeps its turn.
void Place(TSprite& arrow, const TVec2& at)
{
  arrow.mDrawSpec.mMatrix.row[2].x = at.x;
  arrow.mDrawSpec.mMatrix.row[2].y = at.y;
}

}  // namespace

void RegisterTutorialWindowTypes(TWindowManager* manager)
{
  if (!manager) return;
  manager->AddWindowType("GVPanelTutorial", TGVPanelTutorial::ClassId());
  manager->AddWindowType("SHPanelTutorial", TSHPanelTutorial::ClassId());
}

TTutorialPanel::TTutorialPanel(const char* hintChild, const char* skipGlobal, TTutorialPanel** skipOwner)
  : mTutorial(nullptr),
    mHintX(0),
    mHintY(0),
    mVisible(false),
    mFinished(false),
    mArrow1Angle(0.0f),
    mArrow2Angle(0.0f),
    mHintChild(hintChild),
    mSkipGlobal(skipGlobal),
    mSkipOwner(skipOwner)
{
  if (lua_State* L = ScriptState())
  {
    // The name is pushed before the closure because lua_settable takes the value from the top of
    // the stack and the key from below it.
    lua_pushstring(L, mSkipGlobal);
    lua_pushdirectclosure(L, this, &TTutorialPanel::Skip, 0);
    lua_settable(L, LUA_GLOBALSINDEX);
    *mSkipOwner = this;
  }
  SetWindowPos(kParked.x, kParked.y);
}

TTutorialPanel::~TTutorialPanel()
{
  // The closure made in the constructor was given this window's pointer, so its bindings are
  // invalidated whether or not the window still owns the global.
  LPCD::InvalidateBindings(this);
  if (*mSkipOwner == this)
  {
    *mSkipOwner = nullptr;
    if (lua_State* L = ScriptState())
    {
      lua_pushstring(L, mSkipGlobal);
      lua_pushnil(L);
      lua_settable(L, LUA_GLOBALSINDEX);
    }
  }
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    // SetSpriteHolder handed the arrows to the play-field root, so they have to be taken out of it
    // when the window goes.
    if (mArrow1) holder->RemoveChild(mArrow1);
    if (mArrow2) holder->RemoveChild(mArrow2);
  }
}

void TTutorialPanel::Init(TWindowStyle& /*style*/)
{
  boost::shared_ptr<TTexture> texture;
  if (TResourceManager* resources = TResourceManager::GetInstance()) texture = resources->GetTexture(kArrowTexture);
  for (boost::shared_ptr<TSprite>* arrow : {&mArrow1, &mArrow2})
  {
    *arrow = TSprite::Create(kArrowLayer, texture);
    (*arrow)->mDrawSpec.mFlags |= TDrawSpec::kDrawCenter;
    (*arrow)->mDrawSpec.mCenter = kArrowTip;
    (*arrow)->SetVisible(false);
  }
  StartWindowAnimation(0, true, true, false);
}

void TTutorialPanel::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  // The description places the window where a hint shows; until then it waits aside.
  if (!mVisible) Park();
}

void TTutorialPanel::SetSpriteHolder()
{
  TSpriteHolder* holder = TSpriteHolder::GetInstance();
  if (!holder) return;
  for (const boost::shared_ptr<TSprite>& arrow : {mArrow1, mArrow2})
  {
    // The arrows are null until Init has made them.
    if (!arrow) continue;
    // A second call, or a root that kept them, must not hold them twice.
    holder->RemoveChild(arrow);
    holder->AddChild(arrow);
  }
  holder->mNeedSort = true;
}

TTutorial* TTutorialPanel::Prepare(const str& name)
{
  if (mTutorial)
  {
    WriteDbg("Tutorial window: \"%s\" starts while an earlier run was never ended; that run is dropped",
             name.c_str());
    // Hide is not used here, because it would reach EndRun and call OnEnd on a level that may be
    // gone. Its other work, the timer, the parking and the arrows, is repeated by hand.
    mTutorial->SetLevel(nullptr);
    mTutorial->SetUpgradesList(nullptr);
    mTutorial = nullptr;
    if (mVisible)
    {
      mVisible = false;
      TMetrics::StopTutorialTimer();
    }
    Park();
    HideArrows();
  }
  TTutorial* tutorial = mCollection.GetTutorial(name);
  if (!tutorial) return nullptr;
  // Its OnStart would lock the level for good, since no frame would ever end the run; a
  // missing element was logged by the collection.
  if (!tutorial->GetElement()) return nullptr;
  if (tutorial->GetFrameCount() < 1)
  {
    WriteDbg("Tutorial window: \"%s\" has no frames in %s; it is not started", name.c_str(), TTutorial::kTutorialXml);
    return nullptr;
  }
  return tutorial;
}

// Clears mFinished, so a skip of an earlier run does not stop this one. The level or upgrade list
// has to be set on the tutorial between Prepare and this call: the shop and yoghurt tutorials pass
// over a null one in OnStart, and their locks would not be set.
void TTutorialPanel::Launch(TTutorial* tutorial)
{
  mTutorial = tutorial;
  mFinished = false;
  mTutorial->OnStart();
}

void TTutorialPanel::Park()
{
  SetWindowPos(kParked.x, kParked.y);
}

void TTutorialPanel::HideArrows()
{
  if (mArrow1) mArrow1->SetVisible(false);
  if (mArrow2) mArrow2->SetVisible(false);
}

void TTutorialPanel::Show()
{
  if (TWindow* child = GetChildWindow(kTextChild, -1))
    if (TText* text = child->GetCast<TText>()) text->SetText(str());
  // The window itself goes to (0, 0); the frame's own position is given to the hint child in
  // ShowFrame.
  SetWindowPos(0, 0);
  HideArrows();
  mVisible = true;
  TMetrics::StartTutorialTimer();
}

void TTutorialPanel::Hide()
{
  if (mVisible)
  {
    Park();
    mVisible = false;
    HideArrows();
    TMetrics::StopTutorialTimer();
  }
  EndRun();
}

void TTutorialPanel::EndRun()
{
  if (!mTutorial) return;
  // Taken first, so nothing OnEnd sets off can step or end the run again.
  TTutorial* tutorial = mTutorial;
  mTutorial = nullptr;
  // OnEnd comes before the pointers are cleared, because it needs the level or the list to undo
  // what OnStart locked.
  tutorial->OnEnd();
  tutorial->SetLevel(nullptr);
  tutorial->SetUpgradesList(nullptr);
}

void TTutorialPanel::Skip()
{
  Hide();
  // Stays set until the next Launch and makes Step return at once. The player's record is marked
  // even when no run was active.
  mFinished = true;
  if (TUserData* user = TUserData::GetInstance()) user->mTutorialState = kSkipped;
}

bool TTutorialPanel::HoldsLevelEnd() const
{
  return mVisible && mTutorial && !mTutorial->AtLastFrame();
}

// Radians, in quarter turns: left is about 1.57, up 3.14 and right 4.71. A value without a case of
// its own gets 0, the unturned picture.
float TTutorialPanel::DirectionAngle(int direction)
{
  switch (direction)
  {
  case TTutorial::kLeft:
    return kPi / 2.0f;
  case TTutorial::kUp:
    return kPi;
  case TTutorial::kRight:
    return 3.0f * kPi / 2.0f;
  default:
    return 0.0f;
  }
}

bool TTutorialPanel::OnTaskAnimate()
{
  Step();
  return true;
}

void TTutorialPanel::Step()
{
  if (mFinished || !mTutorial || !mTutorial->GetElement()) return;
  // With a frame count of 6, current frame 6 can still be shown, and 7 ends the run. The return is
  // needed because Hide sets mTutorial to null, which the test below would use.
  if (mTutorial->GetFrameCount() < mTutorial->GetCurrentFrame())
  {
    Hide();
    return;
  }
  if (mTutorial->FrameChanged() && mTutorial->GetCurrentFrame() <= mTutorial->GetFrameCount()) ShowFrame();
}

void TTutorialPanel::ShowFrame()
{
  // Show comes first, since it blanks the text and hides the arrows that the lines below set.
  if (!mVisible) Show();
  if (TWindow* child = GetChildWindow(kTextChild, -1))
    if (TText* text = child->GetCast<TText>()) text->SetText(mTutorial->GetFrameText());
  mHintX = mTutorial->GetX();
  mHintY = mTutorial->GetY();
  const TTutorial::sArrows arrows = mTutorial->GetArrows();
  HideArrows();
  // The reference members tie each entry to the panel's own fields, so the loop updates
  // mArrow1Angle or mArrow2Angle even through a const entry.
  struct sArrow
  {
    bool present;
    const TVec2& end;
    int direction;
    boost::shared_ptr<TSprite>& sprite;
    float& angle;
  };
  const sArrow both[] = {
    {arrows.mArrow1, arrows.mEnd1, arrows.mDirection1, mArrow1, mArrow1Angle},
    {arrows.mArrow2, arrows.mEnd2, arrows.mDirection2, mArrow2, mArrow2Angle},
  };
  for (const sArrow& a : both)
  {
    // An absent arrow stays hidden and keeps its old angle, which still matches its matrix when a
    // later frame shows it again.
    if (!a.present || !a.sprite) continue;
    const float angle = DirectionAngle(a.direction);
    // Relative turns: undo the one applied now, so a repeated direction is not turned twice.
    a.sprite->mDrawSpec.mMatrix.Rotate(-a.angle);
    a.sprite->mDrawSpec.mMatrix.Rotate(angle);
    a.angle = angle;
    // Placed after both turns, so the position is exact whatever Rotate did to the translation
    // row.
    Place(*a.sprite, a.end);
    a.sprite->SetVisible(true);
  }
  mTutorial->DataRetrieved();
  if (TWindow* hint = GetChildWindow(mHintChild, -1)) hint->SetWindowPos(mHintX, mHintY);
}
