#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "restaurant/storage.h"

namespace {

struct TProbe;
struct TOther;
// Template arguments with commas do not pass through the test macros.
typedef TStorage<TProbe, 0> TProbes;
typedef TStorage<TProbe, 1> TProbes1;
typedef TStorage<TOther, 0> TOthers;

// An effect that counts its deletions and asks to go when told to.
struct TProbe
{
  static int msDeleted;
  static std::vector<TProbe*> msVisited;

  TProbe() { TProbes::mHolder.insert(this); }
  virtual ~TProbe()
  {
    ++msDeleted;
    // No destructor runs while a removed object is still listed as live.
    EXPECT_EQ(TProbes::mHolder.count(this), 0u);
  }
  void Update()
  {
    msVisited.push_back(this);
    if (mDone) TProbes::mRemoveHolder.insert(this);
    if (mAskAgain) TProbes::mRemoveHolder.insert(this);
    if (mVictim) TProbes::mRemoveHolder.insert(mVictim);
    if (mSpawn) SpawnOther();
  }
  void SpawnOther();

  bool mDone = false;
  bool mAskAgain = false;
  bool mSpawn = false;
  TProbe* mVictim = nullptr;
};
int TProbe::msDeleted = 0;
std::vector<TProbe*> TProbe::msVisited;

struct TOther
{
  TOther() { TOthers::mHolder.insert(this); }
  virtual ~TOther() {}
};

void TProbe::SpawnOther()
{
  new TOther;
}

class StorageTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    TProbe::msDeleted = 0;
    TProbe::msVisited.clear();
  }
  void TearDown() override
  {
    TProbes::DestroyAll();
    TOthers::DestroyAll();
  }
  static void Frame()
  {
    TProbes::ForEach(&TProbe::Update);
    TProbes::Remove();
  }
};

TEST_F(StorageTest, AskingDuringTheWalkDeletesAtThePruneAfterIt)
{
  TProbe* done = new TProbe;
  TProbe* staying = new TProbe;
  done->mDone = true;
  done->mAskAgain = true;
  Frame();
  EXPECT_EQ(TProbe::msVisited.size(), 2u);
  EXPECT_EQ(TProbe::msDeleted, 1);
  EXPECT_EQ(TProbes::mHolder, std::set<TProbe*>{staying});
  EXPECT_TRUE(TProbes::mRemoveHolder.empty());
  Frame();
  EXPECT_EQ(TProbe::msDeleted, 1);
}

TEST_F(StorageTest, AWalkedMemberMayRemoveOthersAndMakeOtherEffects)
{
  TProbe* a = new TProbe;
  TProbe* b = new TProbe;
  TProbe* first = a < b ? a : b;
  TProbe* second = a < b ? b : a;
  // The later one asks for the earlier one, which the walk has already visited; the
  // earlier one asks for the later, which it still visits.
  first->mVictim = second;
  second->mVictim = first;
  first->mSpawn = true;
  Frame();
  EXPECT_EQ(TProbe::msVisited, (std::vector<TProbe*>{first, second}));
  EXPECT_EQ(TProbe::msDeleted, 2);
  EXPECT_TRUE(TProbes::mHolder.empty());
  EXPECT_EQ(TOthers::mHolder.size(), 1u);
}

TEST_F(StorageTest, DestroyAllDeletesEachLiveObjectOnce)
{
  TProbe* a = new TProbe;
  new TProbe;
  new TProbe;
  TProbes::mRemoveHolder.insert(a);
  TProbes::DestroyAll();
  EXPECT_EQ(TProbe::msDeleted, 3);
  EXPECT_TRUE(TProbes::mHolder.empty());
  EXPECT_TRUE(TProbes::mRemoveHolder.empty());
  TProbes::DestroyAll();
  TProbes::Remove();
  EXPECT_EQ(TProbe::msDeleted, 3);
}

// A request for an object the registry does not hold is dropped, never deleted.
TEST_F(StorageTest, RequestForAnObjectNotLiveIsDropped)
{
  TProbe* a = new TProbe;
  TProbes::mHolder.erase(a);
  TProbes::mRemoveHolder.insert(a);
  TProbes::Remove();
  EXPECT_EQ(TProbe::msDeleted, 0);
  EXPECT_TRUE(TProbes::mRemoveHolder.empty());
  TProbes::mHolder.insert(a);
}

// Registries of one type with different numbers are apart.
TEST_F(StorageTest, NumberedRegistriesAreSeparate)
{
  new TProbe;
  EXPECT_EQ(TProbes::mHolder.size(), 1u);
  EXPECT_TRUE(TProbes1::mHolder.empty());
  TProbes1::DestroyAll();
  EXPECT_EQ(TProbe::msDeleted, 0);
}

}  // namespace
