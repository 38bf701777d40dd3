#ifndef QUILLON_CORE_TASK_H
#define QUILLON_CORE_TASK_H

// A unit of timed work run by a task list on the main thread.
class TTask
{
public:
  enum ETaskContext
  {
    kEventLoopPass = 0,
    kDrawPass = 1,
  };

  virtual ~TTask() {}
  // Whether the task runs in this pass.
  virtual bool Ready(ETaskContext) { return true; }
  // One step; false means finished, and the list deletes the task.
  virtual bool DoTask() = 0;
};

#endif
