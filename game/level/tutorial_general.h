#ifndef GASTROVA_LEVEL_TUTORIAL_GENERAL_H
#define GASTROVA_LEVEL_TUTORIAL_GENERAL_H

#include "level/tutorial.h"

// The first level's walk-through: seat a party, serve the chef's dish, collect, clear and
// throw the plates away; then a second party with dishes cooked on the stations. The
// customers keep their patience throughout, and ten seconds before the end one more party
// is let in once, so the last steps always have guests. Stops at step 30.
class TTutorial_General : public TTutorial
{
public:
  static constexpr int kLastStep = 30;

  TTutorial_General();

  void OnStart() override;
  void OnEnd() override;
  void Process() override;

  bool GetTenSeconds() const { return mTenSeconds; }

private:
  // Lets the next party in and keeps the guests patient; once per run.
  void LetLastPartyIn();
  void Step();

  bool mTenSeconds;
};

#endif
