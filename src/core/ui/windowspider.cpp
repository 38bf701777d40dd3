/*
 * Visits windows handed over by TWindow::ForEachChild to tear down, measure, find buttons or pass
 * on a modal notice. ChildrenDelete and GetLargest do not descend, while FindDefault and
 * TModalPoppedSpider call ForEachChild again on each window they go into.
 */
#include "core/ui/windowspider.h"

#include <algorithm>

#include "core/ui/button.h"
#include "core/ui/window.h"
#include "core/ui/windowmanager.h"

bool ChildrenDelete::Process(TWindow* window)
{
  mParent->OrphanChild(window);
  if (mManager)
    mManager->SafeDestroyWindow(window);
  else
    delete window;
  return true;
}

bool GetLargest::Process(TWindow* window)
{
  // The constructor's values act as a floor: starting from 100, edges of 80 and 120 give 120.
  mRight = std::max(mRight, int(window->GetRect().right));
  mBottom = std::max(mBottom, int(window->GetRect().bottom));
  return true;
}

bool FindDefault::Process(TWindow* window)
{
  if (TButton* button = window->GetCast<TButton>())
  {
    unsigned flags = button->GetButtonFlags();
    if ((flags & TButton::kDefault) && button->IsEnabled()) mDefault = button;
    if ((flags & TButton::kCancel) && button->IsEnabled()) mCancel = button;
    if (mDefault && mCancel) return false;
  }
  window->ForEachChild(this, false);
  return true;
}

bool TModalPoppedSpider::Process(TWindow* window)
{
  TModalPoppedSpider children;
  window->ForEachChild(&children, false);
  window->OnParentModalPopped();
  return true;
}
