/*
 * Checks run-time class ids, the casts between asset types, and a registry that finds assets by
 * name without owning them. Two of the small asset classes form a chain below TAsset and the third
 * branches off beside them, so casts can be tried up, down and across. The registry tests depend
 * on lifetimes: the first registry constructed becomes the global instance, and an entry resolves
 * only while something else owns its asset.
 */
#include "core/asset/assetmanager.h"

#include <gtest/gtest.h>

namespace {

class TTestTexture : public TAsset
{
public:
  const char* GetTypeName() const override { return "TTexture"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
  static TClassId ClassId() QUILLON_CLASS_ID_BODY
};

class TTestAnimated : public TTestTexture
{
public:
  const char* GetTypeName() const override { return "TAnimatedTexture"; }
  bool IsKindOf(TClassId id) const override
  {
    // The call to the base class carries the question up the chain, so a TTestAnimated also
    // answers to the ids of TTestTexture and TAsset.
    return id == ClassId() || TTestTexture::IsKindOf(id);
  }
  static TClassId ClassId() QUILLON_CLASS_ID_BODY
};

class TTestSound : public TAsset
{
public:
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TAsset::IsKindOf(id); }
  static TClassId ClassId() QUILLON_CLASS_ID_BODY
};

static_assert(sizeof(TClassId) == sizeof(void*), "class ids hold addresses");

TEST(AssetTest, ClassIdsAreDistinct)
{
  EXPECT_NE(TAsset::ClassId(), TTestTexture::ClassId());
  EXPECT_NE(TTestTexture::ClassId(), TTestAnimated::ClassId());
  EXPECT_NE(TTestTexture::ClassId(), TTestSound::ClassId());
  EXPECT_EQ(TTestAnimated::ClassId(), TTestAnimated::ClassId());
  TTestAnimated a;
  EXPECT_TRUE(a.IsKindOf(TAsset::ClassId()));
  EXPECT_TRUE(a.IsKindOf(TTestTexture::ClassId()));
  EXPECT_FALSE(a.IsKindOf(TTestSound::ClassId()));
  EXPECT_STREQ(TAsset().GetTypeName(), "TAsset");
}

TEST(AssetTest, GetCastSharesOwnershipOrGivesNothing)
{
  boost::shared_ptr<TAsset> animated(new TTestAnimated);
  boost::shared_ptr<TTestTexture> tex = animated->GetCast<TTestTexture>();
  ASSERT_TRUE(tex);
  EXPECT_EQ(static_cast<TAsset*>(tex.get()), animated.get());
  // The owners are animated and tex. A cast that began a count of its own would leave 1 here and
  // delete the object twice.
  EXPECT_EQ(animated.use_count(), 2);
  EXPECT_TRUE(animated->GetCast<TTestAnimated>());
  EXPECT_TRUE(animated->GetCast<TAsset>());
  EXPECT_FALSE(animated->GetCast<TTestSound>());

  boost::shared_ptr<TAsset> plain(new TTestTexture);
  EXPECT_FALSE(plain->GetCast<TTestAnimated>());
  EXPECT_TRUE(plain->GetCast<TTestTexture>());
}

TEST(AssetTest, GetCastOnAnUnownedAssetIsEmpty)
{
  // No shared_ptr owns either object, so there is no count to join and the cast must come back
  // empty although the type matches.
  TTestAnimated onStack;
  EXPECT_FALSE(onStack.GetCast<TTestTexture>());
  TTestTexture* raw = new TTestTexture;
  EXPECT_FALSE(raw->GetCast<TTestTexture>());
  delete raw;
}

TEST(AssetManagerTest, RegistryHoldsWeakReferences)
{
  TAssetManager registry;
  EXPECT_EQ(TAssetManager::GetInstance(), &registry);
  {
    boost::shared_ptr<TAsset> a(new TTestTexture);
    registry.AddAsset("a.png", a);
    EXPECT_EQ(registry.GetAsset("a.png"), a);
    // The pointer returned by GetAsset above was a temporary and is already gone, which leaves a
    // as the one owner.
    EXPECT_EQ(a.use_count(), 1) << "the registry keeps nothing alive";
    EXPECT_FALSE(registry.GetAsset("A.png")) << "names are exact";
  }
  EXPECT_FALSE(registry.GetAsset("a.png"));

  boost::shared_ptr<TAsset> first(new TTestTexture), second(new TTestTexture);
  registry.AddAsset("x", first);
  // Adding under a used name replaces the entry, even though the first asset is still alive.
  registry.AddAsset("x", second);
  EXPECT_EQ(registry.GetAsset("x"), second);
  registry.RemoveAsset("x");
  EXPECT_FALSE(registry.GetAsset("x"));
  EXPECT_FALSE(registry.GetAsset("never"));

  boost::shared_ptr<TAsset> kept(new TTestTexture);
  {
    TAssetManager other;
    EXPECT_EQ(TAssetManager::GetInstance(), &registry) << "the first registry stays the instance";
    other.AddAsset("k", kept);
  }
  EXPECT_EQ(kept.use_count(), 1) << "destroying a registry destroys no asset";
}

TEST(AssetManagerTest, NoInstanceWithoutRegistry)
{
  // Holds only if a registry clears the instance when it is destroyed, as the one in the test
  // before was at the end of its scope.
  EXPECT_EQ(TAssetManager::GetInstance(), nullptr);
}

}  // namespace
