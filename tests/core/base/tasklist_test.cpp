/*
 * Drives a task list with scripted probe tasks and compares the order of runs and deletions with
 * an expected log. A probe writes its name when it runs and "~" plus its name when it is deleted,
 * so one vector shows both what ran and when it was freed. Many steps are lambdas that call back
 * into the list in mid-pass to adopt, orphan, destroy or start another pass. Each test declares
 * the log before the list, because the list's destructor deletes the probes it still holds and
 * they write to the log then.
 */
#include "core/base/tasklist.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records each step and its own deletion; the step's behaviour is a function.
class TProbe : public TTask
{
public:
  TProbe(std::string name, std::vector<std::string>* log, std::function<bool()> step = nullptr)
    : mName(std::move(name)), mLog(log), mStep(std::move(step))
  {
  }
  ~TProbe() override { mLog->push_back("~" + mName); }
  bool Ready(ETaskContext context) override { return context == kEventLoopPass || mInDraw; }
  // The name is logged before the step runs, because a step may delete its own probe; no member is
  // read after mStep() returns. A result of true keeps the task in the list, false reports it
  // finished.
  bool DoTask() override
  {
    mLog->push_back(mName);
    return mStep ? mStep() : true;
  }

  // Makes the probe ready in passes other than kEventLoopPass as well.
  bool mInDraw = false;

private:
  std::string mName;
  // Not owned. It must outlive the probe, whose destructor still appends to it.
  std::vector<std::string>* mLog;
  std::function<bool()> mStep;
};

typedef std::vector<std::string> TLog;

}  // namespace

TEST(TTaskList, RunsTasksInAdoptionOrderAndSkipsUnready)
{
  TLog log;
  {
    TTaskList list;
    list.AdoptTask(new TProbe("a", &log));
    TProbe* b = new TProbe("b", &log);
    b->mInDraw = true;
    list.AdoptTask(b);
    list.AdoptTask(new TProbe("c", &log));
    list.DoAll(TTask::kEventLoopPass);
    list.DoAll(TTask::kDrawPass);
    EXPECT_EQ(log, (TLog{"a", "b", "c", "b"}));
    // Emptied here so that the check after the inner scope sees only what the list's destructor
    // added.
    log.clear();
  }
  // The destructor deletes what it owns.
  EXPECT_EQ(log, (TLog{"~a", "~b", "~c"}));
}

TEST(TTaskList, FinishedTaskIsDeletedAtOnceAndNoneIsSkipped)
{
  TLog log;
  TTaskList list;
  list.AdoptTask(new TProbe("a", &log));
  list.AdoptTask(new TProbe("b", &log, [] { return false; }));
  list.AdoptTask(new TProbe("c", &log));
  list.DoAll(TTask::kEventLoopPass);
  // "~b" stands before "c": the finished task goes right after its own step, not at the end of the
  // pass, and c still gets its turn.
  EXPECT_EQ(log, (TLog{"a", "b", "~b", "c"}));
  EXPECT_EQ(list.Count(), 2u);
  log.clear();
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"a", "c"}));
}

TEST(TTaskList, TaskAdoptedDuringAPassRunsInThatPass)
{
  TLog log;
  TTaskList list;
  bool adopted = false;
  list.AdoptTask(new TProbe("a", &log, [&] {
    if (!adopted) list.AdoptTask(new TProbe("late", &log));
    adopted = true;
    return true;
  }));
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"a", "late"}));
}

TEST(TTaskList, OrphaningTheNextTaskDuringAPass)
{
  TLog log;
  TTaskList list;
  TProbe* next = new TProbe("next", &log);
  list.AdoptTask(new TProbe("a", &log, [&] {
    EXPECT_TRUE(list.OrphanTask(next));
    // Still in the list until the pass ends.
    EXPECT_TRUE(list.Contains(next));
    return true;
  }));
  list.AdoptTask(next);
  list.AdoptTask(new TProbe("c", &log));
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"a", "c"}));
  EXPECT_FALSE(list.Contains(next));
  EXPECT_EQ(list.Count(), 2u);
  // The owner has it back and deletes it itself.
  delete next;
  EXPECT_EQ(log.back(), "~next");
}

TEST(TTaskList, OrphanOutsideAPassAndOfAStranger)
{
  TLog log;
  TTaskList list;
  TProbe* a = new TProbe("a", &log);
  // Lives on the stack and is never adopted, so OrphanTask must answer false for it and leave the
  // list as it was.
  TProbe stranger("s", &log);
  list.AdoptTask(a);
  EXPECT_FALSE(list.OrphanTask(&stranger));
  EXPECT_TRUE(list.OrphanTask(a));
  EXPECT_FALSE(list.OrphanTask(a));
  EXPECT_EQ(list.Count(), 0u);
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_TRUE(log.empty());
  delete a;
}

TEST(TTaskList, OwnerDeletingATaskDuringItsOwnStepIsNotDeletedTwice)
{
  // The owner orphans, then deletes, the task from inside the step; the task reports
  // itself finished. The list must neither touch nor delete it again.
  TLog log;
  TTaskList list;
  TProbe* self = nullptr;
  // The lambda captures self by reference, since the pointer gets its value only after the probe
  // has been built around the lambda.
  self = new TProbe("self", &log, [&] {
    list.OrphanTask(self);
    delete self;
    return false;
  });
  list.AdoptTask(self);
  list.AdoptTask(new TProbe("b", &log));
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"self", "~self", "b"}));
  EXPECT_EQ(list.Count(), 1u);
}

TEST(TTaskList, DestroyAllFromInsideAStep)
{
  TLog log;
  TTaskList list;
  list.AdoptTask(new TProbe("a", &log));
  list.AdoptTask(new TProbe("killer", &log, [&] {
    list.DestroyAll();
    return true;
  }));
  list.AdoptTask(new TProbe("c", &log));
  list.DoAll(TTask::kEventLoopPass);
  // Nothing after the call runs; every task is deleted once, at the end of the pass.
  EXPECT_EQ(log, (TLog{"a", "killer", "~a", "~killer", "~c"}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(TTaskList, DestroyAllFromAStepThatThenFinishes)
{
  TLog log;
  TTaskList list;
  // Two reasons to delete killer meet here, the DestroyAll call and the false result, yet
  // "~killer" may appear only once.
  list.AdoptTask(new TProbe("killer", &log, [&] {
    list.DestroyAll();
    return false;
  }));
  list.AdoptTask(new TProbe("b", &log));
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"killer", "~killer", "~b"}));
  EXPECT_EQ(list.Count(), 0u);
}

TEST(TTaskList, TaskOrphanedBeforeDestroyAllInThePassStaysAlive)
{
  TLog log;
  TTaskList list;
  TProbe* kept = new TProbe("kept", &log);
  list.AdoptTask(new TProbe("a", &log, [&] {
    list.OrphanTask(kept);
    list.DestroyAll();
    return true;
  }));
  list.AdoptTask(kept);
  list.DoAll(TTask::kEventLoopPass);
  // kept was orphaned before DestroyAll, so it neither runs nor gets deleted; the test frees it
  // below.
  EXPECT_EQ(log, (TLog{"a", "~a"}));
  EXPECT_EQ(list.Count(), 0u);
  delete kept;
}

TEST(TTaskList, OrphanAfterDestroyAllInThePassGivesTheTaskBack)
{
  TLog log;
  TTaskList list;
  TProbe* kept = new TProbe("kept", &log);
  list.AdoptTask(new TProbe("a", &log, [&] {
    list.DestroyAll();
    // DestroyAll in mid-pass puts the deletions off to the end of the pass, so a task can still be
    // taken back after it.
    EXPECT_TRUE(list.OrphanTask(kept));
    return true;
  }));
  list.AdoptTask(kept);
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"a", "~a"}));
  delete kept;
}

TEST(TTaskList, DestroyAllOutsideAPass)
{
  TLog log;
  TTaskList list;
  list.AdoptTask(new TProbe("a", &log));
  list.AdoptTask(new TProbe("b", &log));
  list.DestroyAll();
  EXPECT_EQ(log, (TLog{"~a", "~b"}));
  EXPECT_EQ(list.Count(), 0u);
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log.size(), 2u);
}

TEST(TTaskList, TaskMayOrphanItselfAndCarryOn)
{
  TLog log;
  TTaskList list;
  TProbe* self = nullptr;
  self = new TProbe("self", &log, [&] {
    list.OrphanTask(self);
    return true;
  });
  list.AdoptTask(self);
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(list.Count(), 0u);
  list.DoAll(TTask::kEventLoopPass);
  EXPECT_EQ(log, (TLog{"self"}));
  delete self;
}

TEST(TTaskList, NestedPassIsRefused)
{
  TLog log;
  TTaskList list;
  list.AdoptTask(new TProbe("outer", &log, [&] {
    list.DoAll(TTask::kEventLoopPass);
    return true;
  }));
  list.AdoptTask(new TProbe("b", &log, [] { return false; }));
  testing::internal::CaptureStderr();
  list.DoAll(TTask::kEventLoopPass);
  // The inner DoAll returns after a message on stderr and runs nothing: "outer" and "b" each
  // appear once, and the outer pass goes on to b.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("nested"), std::string::npos);
  EXPECT_EQ(log, (TLog{"outer", "b", "~b"}));
}
