/*
 * Runs a button from mouse input to command. Mouse handlers move it between normal, over and down
 * through SetState, and StateUpdate picks the matching image layer and sound. A release inside the
 * click area goes through Press to DoCommand, which posts messages and runs the action; only then
 * does a toggle or radio button change its on state. The action may replace itself, open a modal
 * window or take the button out of the window tree, so the code after it checks what is left.
 * Radio buttons find their group by walking their siblings.
 */
#include "core/ui/button.h"

#include <cstring>

#include "core/ui/image.h"
#include "core/lua/luaobjectwrapper.h"
#include "core/lua/luatable.h"
#include "core/ui/message.h"
#include "core/ui/modalwindow.h"
#include "core/ui/screen.h"
#include "core/ui/text.h"
#include "core/gfx/texture.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "lua.h"
#include "mac/sound.h"

namespace {

// The script's GetButtonName: answers the name it was made with.
int ReturnButtonName(lua_State* L)
{
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

// Pushes the wrapped value to test its type and pops it again, which leaves the Lua stack as it
// was.
bool IsTable(TLuaObjectWrapper* wrapper)
{
  if (!wrapper) return false;
  lua_State* L = wrapper->GetState();
  wrapper->Push();
  bool table = lua_istable(L, -1);
  lua_pop(L, 1);
  return table;
}

}  // namespace

// The address of this function is also the class id that TButton::ClassId returns.
TWindow* TButtonDynamicCreate()
{
  return new TButton;
}

TButton::LuaAction::~LuaAction()
{
  delete mFunction;
}

bool TButton::LuaAction::DoAction(TButton* button)
{
  // A button named "ok" sends "LuaAction:ok". The message is deleted here if there is no window
  // manager to hand it to.
  TMessage* m = CreateNamedMessage(TMessage::kCommandOnly, str("LuaAction:") + button->GetName());
  TWindowManager* wm = TWindowManager::GetInstance();
  if (!wm)
  {
    delete m;
    return false;
  }
  if (TWindowScript* script = wm->GetScript())
  {
    lua_State* L = script->GetState();
    // Sets the global GetButtonName anew for each run, before the command can call it. The closure
    // holds the name itself and not the button, so it still answers after the button has gone.
    lua_pushstring(L, "GetButtonName");
    lua_pushstring(L, button->GetName().c_str());
    lua_pushcclosure(L, ReturnButtonName, 1);
    lua_settable(L, LUA_GLOBALSINDEX);
  }
  return wm->OnScriptMessage(m, mFunction);
}

TButton::TButton()
  : TLayeredWindow(4),
    mType(kPush),
    mMouseState(kMouseNormal),
    mSendToParent(0),
    mButtonFlags(0),
    mAction(nullptr),
    mRetiredAction(nullptr),
    mActionRunning(false),
    mClickMask(nullptr),
    mClickMaskWidth(0),
    mClickMaskHeight(0)
{
}

TButton::~TButton()
{
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
  SetState(kMouseNormal);
  delete[] mClickMask;
  delete mAction;
  delete mRetiredAction;
}

bool TButton::OnNewParent()
{
  SetState(kMouseNormal);
  return true;
}

void TButton::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  str sound = style.GetString("sound", str());
  str rolloverSound = style.GetString("rolloversound", str());
  str mask = style.GetString("mask", str());
  int type = style.GetInt("type", 0);
  float scale = float(style.GetNumber("scale", 1));
  unsigned flags = 0;
  if (style.GetBool("sendToParent", false)) flags |= kAddSendToParent;
  if (style.GetBool("beginGroup", false)) flags |= kAddBeginGroup;
  if (style.GetBool("close", false)) flags |= kAddClose;
  if (style.GetBool("default", false)) flags |= kAddDefault;
  if (style.GetBool("cancel", false)) flags |= kAddCancel;
  // Set before SetOn below, which looks at the type to decide whether to switch off a radio group.
  mType = unsigned(type) & 0xFu;

  // "on" comes before the flags: a group start that is on switches nothing off.
  if (style.GetBool("on", false)) SetOn(true);
  AddFlags(flags);

  if (sound.length() > 0) SetSound(kMouseDown, sound);
  if (rolloverSound.length() > 0) SetSound(kMouseOver, rolloverSound);
  if (mask.length() > 0) SetClickMask(TTexture::Get(mask, 0));

  TLuaTable* graphics = style.GetTable("graphics");
  if (IsTable(graphics))
  {
    // Push buttons use normal, down and over; toggle and radio buttons use off, on, off under the
    // mouse and on under the mouse.
    int layers = (mType == kToggle || mType == kRadio) ? 4 : 3;
    unsigned drawFlags = (style.GetBool("hflip", false) ? 1u : 0u) | (style.GetBool("vflip", false) ? 2u : 0u);
    bool rotate = style.GetBool("rotate", false);
    // An empty entry shows the image of the nearest earlier one in its layer as well.
    TImage* image = nullptr;
    for (int i = 0; i < layers; ++i)
    {
      // Script tables count from 1. With the entries "a", "" and "c", layers 0 and 1 share image a
      // and layer 2 shows c; an empty first entry leaves layer 0 without an image.
      str entry = graphics->GetString(i + 1, str());
      if (entry.length() > 0)
      {
        image = new TImage(true);
        image->SetTexture(TTexture::Get(entry, 0), scale);
        image->SetName(str::getFormatted("image%d", i));
        image->SetDrawFlags(drawFlags);
        image->SetRotate(rotate);
      }
      SetCurrentLayer(i);
      if (image) AdoptChild(image, true);
    }
    TWindow::FitToChildren();
  }
  // The wrapper belongs to this function, whether or not it held a table.
  delete graphics;

  if (TLuaFunction* command = style.GetFunction("command")) SetCommand(new LuaAction(command));
  // What the script creates inside the button (its label) shows in every layer.
  SetCurrentLayer(kAllLayers);
}

void TButton::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  // Init left all layers current for the script's children; this goes back to the single layer for
  // the mouse state.
  SetState(kMouseNormal);
}

void TButton::SetState(EMouseState state)
{
  EMouseState old = EMouseState(mMouseState);
  mMouseState = unsigned(state) & 0x7u;
  StateUpdate(state, old);
}

void TButton::StateUpdate(EMouseState newState, EMouseState oldState)
{
  // The down sound is left out because Press plays it, on release. Setting the same state again is
  // silent, which lets SetOn and Press refresh the layer. The test against kMouseActivate also
  // keeps the index within the three sounds.
  if (newState != oldState && newState != kMouseDown && oldState != kMouseActivate && newState < kMouseActivate &&
      mSounds[newState] && (mFlags & kEnabled))
    mSounds[newState]->Play(false);

  if (newState == kMouseActivate) return;
  bool on = (mButtonFlags & kOn) != 0;
  if (mType == kPush)
  {
    SetCurrentLayer(int(newState));
  }
  else if (mType == kToggle || mType == kRadio)
  {
    // While held down, the button previews the look it will have after the press: one that is on
    // shows layer 0, one that is off shows layer 1.
    if (newState == kMouseNormal)
      SetCurrentLayer(on ? 1 : 0);
    else if (newState == kMouseDown)
      SetCurrentLayer(on ? 0 : 1);
    else
      SetCurrentLayer(on ? 3 : 2);
  }
}

bool TButton::Press()
{
  // Changes nothing in this class, as StateUpdate returns early for kMouseActivate; an override
  // can react to the press here.
  StateUpdate(kMouseActivate, kMouseDown);
  if (IsEnabled() && mSounds[kMouseDown]) mSounds[kMouseDown]->Play(false);
  // Runs before the on state changes, so an action that reads the button sees the state from
  // before the press.
  if (DoCommand())
  {
    OnMouseLeave();
    return false;
  }
  if (mType == kRadio)
  {
    SetOn(true);
  }
  else if (mType == kToggle)
  {
    mButtonFlags ^= kOn;
    SetState(GetState());
  }
  TWindowManager* wm = TWindowManager::GetInstance();
  // If the command has put another modal window on top, the button must not stay in its hover
  // state beneath it.
  if (wm && FindParentModal() == wm->GetTopModalWindow()) return true;
  OnMouseLeave();
  return false;
}

bool TButton::DoCommand()
{
  TWindowManager* wm = TWindowManager::GetInstance();
  if (!wm) return false;
  TModalWindow* modal = FindParentModal();
  if ((mButtonFlags & kClose) && modal)
  {
    wm->PostWindowMessage(CreateNamedMessage(TMessage::kCloseWindow, modal->GetIdText()));
    if (TWindowScript* script = wm->GetScript()) script->SetGlobalString("gReturnValue", GetName());
  }

  TWindow* target = GetParent();
  if (mSendToParent)
  {
    TWindow* top = wm->GetTopModalWindow();
    target = top ? top->GetParent() : nullptr;
  }
  // From here each path either posts this message or deletes it.
  TMessage* m = new TMessage(TMessage::kButtonPress, GetName(), target);
  if (!mAction)
  {
    wm->PostWindowMessage(m);
    return false;
  }

  // The command may give the button a new one; the running action goes only afterwards.
  Action* action = mAction;
  mActionRunning = true;
  action->DoAction(this);
  // Members are used again after the action returns, so the button object must outlive its own
  // command even if it was taken out of the window tree.
  mActionRunning = false;
  delete mRetiredAction;
  mRetiredAction = nullptr;

  TWindow* screen = wm->GetScreen();
  bool live = false;
  // Climbs from the parent to the root; a button that was detached, or whose ancestor was, never
  // reaches the screen.
  for (TWindow* w = GetParent(); w && screen; w = w->GetParent())
    if (w == screen) live = true;
  if (live)
  {
    wm->PostWindowMessage(m);
    return false;
  }
  // The target here does not come from the button's own parent, so the message can still go out.
  // Otherwise the target is the parent noted before the action ran, which may have gone with the
  // button.
  if (mSendToParent)
    wm->PostWindowMessage(m);
  else
    delete m;
  return true;
}

void TButton::SetOn(bool on)
{
  // Only switching on walks the group. The walk calls SetOn(false) on the others, so it cannot
  // start another one.
  if (mType == kRadio && on && GetParent()) SwitchOffGroup();
  if (on)
    mButtonFlags |= kOn;
  else
    mButtonFlags &= ~kOn;
  SetState(GetState());
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}

void TButton::SwitchOffGroup()
{
  // The first walk finds the last group start at or before this button, the second switches off
  // from there to the next start. With siblings A (start), B, C (start), D and E, pressing D finds
  // C, then switches off C and E. Without a group start nothing is switched off.
  TRadioButtonSpider spider(this);
  GetParent()->ForEachChild(&spider, true);
  if (!spider.mGroupStart) return;
  spider.mPhase = 1;
  GetParent()->ForEachChild(&spider, true);
}

bool TRadioButtonSpider::Process(TWindow* window)
{
  bool groupStart = (window->GetFlags() & TWindow::kBeginGroup) != 0;
  if (mPhase == 0)
  {
    if (groupStart) mGroupStart = window;
    // Stops at the button itself, so that later group starts do not count.
    return window != mButton;
  }
  if (!mStarted)
  {
    if (window != mGroupStart) return true;
    mStarted = true;
  }
  else if (groupStart)
  {
    return false;
  }
  TButton* button = window->GetCast<TButton>();
  if (button && button != mButton) button->SetOn(false);
  return true;
}

bool TButton::InClickArea(const TPoint& point) const
{
  int width = int(GetWindowWidth()), height = int(GetWindowHeight());
  // Also ensures that width and height are at least 1 before the divisions below.
  if (point.x < 0 || point.y < 0 || point.x >= width || point.y >= height) return false;
  if (mClickMask && mClickMaskWidth >= 1 && mClickMaskHeight >= 1)
  {
    // Scales the point to the mask: x = 50 on a button 200 wide with a mask 100 wide gives column
    // 25.
    int column = int(float(point.x) * float(mClickMaskWidth) / float(width));
    int row = int(float(point.y) * float(mClickMaskHeight) / float(height));
    if (column < 0 || row < 0 || column >= mClickMaskWidth || row >= mClickMaskHeight) return false;
    TColor32 pixel = mClickMask[row * mClickMaskWidth + column];
    // Near-black mask pixels are outside the click area; one channel of 20 or more is enough to be
    // inside.
    if (pixel.Red() <= 19 && pixel.Green() <= 19 && pixel.Blue() <= 19) return false;
  }
  return true;
}

bool TButton::ReleaseCapture(const TPoint& point)
{
  if (InClickArea(point)) return false;
  OnMouseLeave();
  return true;
}

void TButton::Leave()
{
  // Tested before SetState clears the state, since the handlers add the listener when they move
  // the button out of normal.
  if (mMouseState != kMouseNormal)
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
  SetState(kMouseNormal);
}

bool TButton::OnMouseDown(const TPoint& point)
{
  if (mMouseState == kMouseNormal)
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->AddMouseListener(this);
  SetState(kMouseDown);
  // A press outside the click area is undone at once, listener included.
  ReleaseCapture(point);
  return true;
}

bool TButton::OnMouseMove(const TPoint& point)
{
  if (ReleaseCapture(point)) return false;
  if (mMouseState == kMouseNormal)
  {
    SetState(kMouseOver);
    if (TWindowManager* wm = TWindowManager::GetInstance()) wm->AddMouseListener(this);
  }
  return true;
}

bool TButton::OnMouseUp(const TPoint& point)
{
  // Dragging out of the click area has already left the button. Coming back makes it over, not
  // down, so releasing then does not press it.
  if (mMouseState == kMouseNormal) return true;
  if (ReleaseCapture(point)) return true;
  // When Press returns false the button has already left, and setting kMouseOver would light it up
  // again.
  if (mMouseState == kMouseDown && !Press()) return true;
  if (IsEnabled())
    SetState(kMouseOver);
  else
    Leave();
  return true;
}

bool TButton::OnMouseLeave()
{
  Leave();
  return true;
}

void TButton::SetCommand(Action* action)
{
  // Without this test, setting the current action again would delete it and keep a dangling
  // pointer.
  if (action == mAction) return;
  if (mActionRunning)
  {
    delete mRetiredAction;
    mRetiredAction = mAction;
  }
  else
  {
    delete mAction;
  }
  mAction = action;
}

void TButton::AddFlags(unsigned flags)
{
  // The group flag goes into the window's own flags, where the radio walk can read it from any
  // sibling. Bits are only added here, never cleared.
  if (flags & kAddBeginGroup) mFlags |= kBeginGroup;
  if (flags & kAddSendToParent) mSendToParent = 1;
  if (flags & kAddClose) mButtonFlags |= kClose;
  if (flags & kAddDefault) mButtonFlags |= kDefault;
  if (flags & kAddCancel) mButtonFlags |= kCancel;
}

void TButton::SetSound(EMouseState state, str file)
{
  if (state > kMouseOver) return;
  mSounds[state] = TSound::Get(file, true, 0);
}

boost::shared_ptr<TSound> TButton::GetSound(EMouseState state) const
{
  return state <= kMouseOver ? mSounds[state] : boost::shared_ptr<TSound>();
}

void TButton::SetClickMask(boost::shared_ptr<TTexture> texture)
{
  if (!texture) return;
  TColor32* pixels = nullptr;
  unsigned pitch = 0;
  // A missing texture or a failed lock keeps the previous mask.
  if (!texture->Lock(&pixels, &pitch)) return;
  int width = int(texture->GetWidth()), height = int(texture->GetHeight());
  delete[] mClickMask;
  mClickMask = new TColor32[size_t(width) * size_t(height)];
  mClickMaskWidth = width;
  mClickMaskHeight = height;
  // Copied row by row because the pitch, counted in pixels, may exceed the width; the copy has no
  // padding, as InClickArea expects.
  for (int y = 0; y < height; ++y)
    std::memcpy(mClickMask + size_t(y) * width, pixels + size_t(y) * pitch, size_t(width) * sizeof(TColor32));
  texture->Unlock();
}

str TButton::GetLabel()
{
  // The label is a child window named "label"; without one, or if it is not a text, the result is
  // empty.
  TWindow* w = GetChildWindow("label", -1);
  TText* text = w ? w->GetCast<TText>() : nullptr;
  return text ? text->GetText() : str();
}

void TButton::SetLabel(str label)
{
  TWindow* w = GetChildWindow("label", -1);
  if (TText* text = w ? w->GetCast<TText>() : nullptr) text->SetText(label);
}
