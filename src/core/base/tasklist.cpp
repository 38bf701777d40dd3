#include "core/base/tasklist.h"

#include <algorithm>

#include "core/base/log.h"

namespace {

bool Holds(const std::list<TTask*>& list, const TTask* task)
{
  return std::find(list.begin(), list.end(), task) != list.end();
}

bool DropFirst(std::list<TTask*>& list, const TTask* task)
{
  auto it = std::find(list.begin(), list.end(), task);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void DeleteAll(std::list<TTask*>& list)
{
  // Task destructors may call back into the list, so work on a private copy.
  std::list<TTask*> dead;
  dead.swap(list);
  for (TTask* task : dead) delete task;
}

}  // namespace

TTaskList* TTaskList::mPlatformList = nullptr;

TTaskList::TTaskList() : mRunning(false) {}

TTaskList::~TTaskList()
{
  DestroyAll();
}

bool TTaskList::Contains(const TTask* task) const
{
  return Holds(mTasks, task);
}

void TTaskList::AdoptTask(TTask* task)
{
  if (task) mTasks.push_back(task);
}

bool TTaskList::OrphanTask(TTask* task)
{
  auto it = std::find(mTasks.begin(), mTasks.end(), task);
  if (it == mTasks.end()) return false;
  if (!mRunning)
  {
    mTasks.erase(it);
    return true;
  }
  if (!Holds(mToOrphan, task)) mToOrphan.push_back(task);
  // The owner takes it back, so a DestroyAll earlier in this pass must not delete it.
  mToDelete.remove(task);
  return true;
}

void TTaskList::DestroyAll()
{
  if (mRunning)
  {
    for (TTask* task : mTasks)
    {
      if (Holds(mToOrphan, task)) continue;  // already handed back to its owner
      mToOrphan.push_back(task);
      if (!Holds(mToDelete, task)) mToDelete.push_back(task);
    }
    return;
  }
  std::list<TTask*> tasks, orphans, dead;
  tasks.swap(mTasks);
  orphans.swap(mToOrphan);
  dead.swap(mToDelete);
  for (TTask* task : tasks)
    if (!Holds(orphans, task) && !Holds(dead, task)) delete task;
  DeleteAll(dead);
}

void TTaskList::DoAll(TTask::ETaskContext context)
{
  if (mRunning)
  {
    // A pass inside a pass would remove nodes under the outer walk.
    WriteDbg("TTaskList::DoAll: already running, nested pass ignored");
    return;
  }
  mRunning = true;
  auto it = mTasks.begin();
  while (it != mTasks.end())
  {
    TTask* task = *it;
    if (Holds(mToOrphan, task) || !task->Ready(context) || task->DoTask())
    {
      // Taken only now: the step may have appended tasks behind the last one.
      ++it;
      continue;
    }
    it = mTasks.erase(it);
    if (DropFirst(mToDelete, task))
    {
      // DestroyAll ran during its step; delete it here only.
      mToOrphan.remove(task);
      delete task;
    }
    else if (DropFirst(mToOrphan, task))
    {
      // Its owner took it back during its own step and deletes it itself.
      mToOrphan.remove(task);
    }
    else
    {
      delete task;
    }
  }
  FinishPass();
}

void TTaskList::FinishPass()
{
  mRunning = false;
  std::list<TTask*> orphans;
  orphans.swap(mToOrphan);
  for (TTask* task : orphans) DropFirst(mTasks, task);
  DeleteAll(mToDelete);
}
