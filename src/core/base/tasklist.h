#ifndef QUILLON_CORE_TASKLIST_H
#define QUILLON_CORE_TASKLIST_H

#include <list>

#include "core/base/task.h"

// Owns tasks and runs each once per pass. Tasks may change the list that runs them:
// removals and deletions asked for during a pass are applied when the pass ends.
class TTaskList
{
public:
  TTaskList();
  ~TTaskList();

  // The list owns the task from now on; one adopted during a pass runs in that pass.
  void AdoptTask(TTask* task);
  // Gives the task back to the caller without deleting it; false when it is not here.
  // An owner that deletes a task must orphan it first.
  bool OrphanTask(TTask* task);
  // Deletes every task (at the end of the pass when called during one).
  void DestroyAll();
  void DoAll(TTask::ETaskContext context);

  bool IsRunning() const { return mRunning; }
  bool Contains(const TTask* task) const;
  unsigned Count() const { return unsigned(mTasks.size()); }

  // The platform's task list, set by the platform for its lifetime; null while no
  // platform exists.
  static TTaskList* GetPlatformList() { return mPlatformList; }
  static void SetPlatformList(TTaskList* list) { mPlatformList = list; }

private:
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;

  void FinishPass();

  static TTaskList* mPlatformList;

  bool mRunning;
  std::list<TTask*> mTasks;
  std::list<TTask*> mToOrphan;
  std::list<TTask*> mToDelete;
};

#endif
