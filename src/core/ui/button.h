#ifndef QUILLON_CORE_BUTTON_H
#define QUILLON_CORE_BUTTON_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/ui/layeredwindow.h"
#include "core/ui/windowspider.h"

class TButton;
class TLuaFunction;
class TSound;
class TTexture;

TWindow* TButtonDynamicCreate();

// A push, toggle or radio button: one look per layer chosen from its mouse state and
// on state, optional sounds and click mask, and a message and script command when
// pressed. Radio buttons switch off the rest of their group among their siblings.
class TButton : public TLayeredWindow
{
public:
  enum EType
  {
    kPush = 0,
    kToggle = 1,
    kRadio = 2,
  };

  enum EMouseState
  {
    kMouseNormal = 0,
    kMouseDown = 1,
    kMouseOver = 2,
    kMouseActivate = 3,  // only passed to StateUpdate by Press, never stored
  };

  // Button flags.
  enum
  {
    kOn = 0x1,
    kClose = 0x2,
    kDefault = 0x4,
    kCancel = 0x8,
  };

  // Bits of AddFlags.
  enum
  {
    kAddBeginGroup = 1,
    kAddSendToParent = 2,
    kAddClose = 4,
    kAddDefault = 8,
    kAddCancel = 16,
  };

  // What a press does besides its message.
  class Action
  {
  public:
    virtual ~Action() {}
    // The result of the script layer's delivery, for actions that run a command.
    virtual bool DoAction(TButton*) { return false; }
  };

  // Runs a script function through the script layer; owns the function.
  class LuaAction : public Action
  {
  public:
    explicit LuaAction(TLuaFunction* function) : mFunction(function) {}
    ~LuaAction() override;
    bool DoAction(TButton* button) override;

  private:
    LuaAction(const LuaAction&) = delete;
    LuaAction& operator=(const LuaAction&) = delete;

    TLuaFunction* mFunction;
  };

  TButton();
  ~TButton() override;

  const char* GetTypeName() const override { return "TButton"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TLayeredWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TButtonDynamicCreate); }

  bool OnNewParent() override;
  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnMouseLeave() override;

  // False when the press went no further (the button left, or its modal is covered).
  virtual bool Press();
  virtual void StateUpdate(EMouseState newState, EMouseState oldState);
  virtual void SetState(EMouseState state);

  // Posts the close and press messages and runs the action; true when the button is no
  // longer in the live window tree, so its state must not be touched.
  bool DoCommand();
  void SetOn(bool on);
  // True when the point (client coordinates) is outside the click area; the button has
  // then already left.
  bool ReleaseCapture(const TPoint& point);
  // Takes ownership of the action.
  void SetCommand(Action* action);
  void AddFlags(unsigned flags);
  void SetSound(EMouseState state, str file);
  void SetClickMask(boost::shared_ptr<TTexture> texture);
  str GetLabel();
  void SetLabel(str label);

  unsigned GetButtonFlags() const { return mButtonFlags; }
  int GetType() const { return mType; }
  EMouseState GetState() const { return EMouseState(mMouseState); }
  bool IsSendToParent() const { return mSendToParent; }
  Action* GetCommand() const { return mAction; }
  boost::shared_ptr<TSound> GetSound(EMouseState state) const;
  bool HasClickMask() const { return mClickMask != nullptr; }

private:
  // Leaves the pressed or hover look and stops listening to the mouse.
  void Leave();
  bool InClickArea(const TPoint& point) const;
  void SwitchOffGroup();

  unsigned mType : 4;
  unsigned mMouseState : 3;
  unsigned mSendToParent : 1;
  unsigned char mButtonFlags;
  Action* mAction;
  // The action replaced while it ran, deleted once it returns.
  Action* mRetiredAction;
  bool mActionRunning;
  boost::shared_ptr<TSound> mSounds[3];
  TColor32* mClickMask;
  int mClickMaskWidth;
  int mClickMaskHeight;
};

// The walks of a radio group among the siblings of a button (oldest first).
class TRadioButtonSpider : public TWindowSpider
{
public:
  explicit TRadioButtonSpider(TButton* button)
    : mPhase(0), mStarted(false), mGroupStart(nullptr), mButton(button)
  {
  }
  bool Process(TWindow* window) override;

  int mPhase;
  bool mStarted;
  TWindow* mGroupStart;
  TButton* mButton;
};

#endif
