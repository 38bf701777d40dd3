/*
 * Looks up each medal's name in the platform configuration, finds the windows laid out under that
 * name and sets their look once from the user's medal flags. The search waits for PostChildrenInit
 * because the children must exist first; until then both pointer arrays hold null.
 */
#include "screens/medal.h"

#include "core/app/platform.h"
#include "core/ui/image.h"
#include "core/ui/text.h"
#include "foundation/userdata.h"

namespace {

const char* const kMedalNameKey = "hbgamemedalname";
const float kEarnedAlpha = 1.0f;
const float kFaintAlpha = 0.1f;

}  // namespace

TWindow* TMedalDynamicCreate()
{
  return new TMedal;
}

TMedal::TMedal()
{
  for (int i = 0; i < kMedals; ++i)
  {
    mTexts[i] = nullptr;
    mPictures[i] = nullptr;
  }
}

TMedal::~TMedal() {}

void TMedal::PostChildrenInit(TWindowStyle& style)
{
  TWindow::PostChildrenInit(style);
  TUserData* user = TUserData::GetInstance();
  for (int i = 1; i <= kMedals; ++i)
  {
    // Medals count from 1 and the arrays from 0: medal 3 reads the key "hbgamemedalname3" and the
    // flag mMedals[2].
    str name = TPlatform::GetConfig(str::getFormatted("%s%d", kMedalNameKey, i), str());
    // A medal the configuration does not name has no windows to find.
    if (name.length() == 0) continue;
    // Without a user, no medal counts as earned.
    bool earned = user && user->mMedals[i - 1] == 1;
    float alpha = earned ? kEarnedAlpha : kFaintAlpha;
    TWindow* text = GetChildWindow(name, -1);
    if (TText* t = text ? text->GetCast<TText>() : nullptr)
    {
      mTexts[i - 1] = t;
      t->SetAlpha(alpha);
    }
    TWindow* picture = GetChildWindow(name + "_pic", -1);
    if (TImage* p = picture ? picture->GetCast<TImage>() : nullptr)
    {
      mPictures[i - 1] = p;
      if (alpha < kEarnedAlpha) p->SetFlags(p->GetFlags() & ~unsigned(kEnabled));
    }
  }
}
