#ifndef GASTROVA_SCREENS_HISCORESUBMIT_H
#define GASTROVA_SCREENS_HISCORESUBMIT_H

#include "core/base/str.h"
#include "core/ui/modalwindow.h"
#include "foundation/scriptbinder.h"

class THbHiscores;
class THiscore;

// The modal dialog of a score submission, made by the hiscore screen and filled by
// "scripts/hiscoresubmit.lua": sends the medals the player earned (with an account) and
// then the best unsubmitted local score, polls the request every 20 ms and reports the
// outcome to its screen. The remembered account reaches the script as the Lua values
// gNameEdit, gAccountEdit, gPassEdit, gRemember and gEligibleScore, never as Lua source;
// the password global is gone again when the dialog goes. Main thread only.
class THiscoreSubmit : public TModalWindow
{
public:
  enum EPhase
  {
    kMedalsSent = 0,
    kScoreSent = 1
  };

  explicit THiscoreSubmit(THiscore* owner);
  ~THiscoreSubmit() override;

  bool OnMessage(TMessage* message) override;
  bool OnTaskAnimate() override;

  // Sets the dialog script's starting values (see the class note).
  void SetupGlobals();
  // Calls the script's SwitchModes with the flag.
  void SwitchModes(bool submitting);
  void SubmitToServer(str name, str account, str password, bool remember);

  // The medal elements of the current player's earned medals, joined.
  static str MedalList();

  int GetPhase() const { return mPhase; }

private:
  void Show(const char* name, bool shown);

  THiscore* mOwner;
  THbHiscores* mHiscores;
  int mPhase;
  str mName, mAccount, mPassword;
  bool mRemember;
  TScriptBinder<THiscoreSubmit> mBinder;
};

#endif
