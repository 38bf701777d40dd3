/*
 * Checks the single root that draws the top-level sprites. Drawing first syncs the registered
 * objects, then sorts the sprites by layer if mNeedSort is set, then draws them in list order with
 * an identity placement. Probes write their names into one shared log, so the tests compare the
 * order of syncs and draws directly. Callbacks on the probes change the lists in the middle of a
 * frame to pin down what such a change affects.
 */
#include "foundation/spriteholder.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/graphicssync.h"

namespace {

// Shared by sprites and sync objects so that their order relative to each other is visible. It
// outlives a test, so the fixture clears it.
std::vector<std::string> gLog;

// A sprite that writes down each draw with the placement it was given.
class TProbeSprite : public TSprite
{
public:
  // The layer is fixed here because AddChild takes none: the holder sorts by what the sprite
  // itself carries.
  TProbeSprite(int layer, std::string name) : TSprite(layer), mName(std::move(name)) {}
  void Draw(const TDrawSpec& parent, int depth) override
  {
    gLog.push_back(mName);
    mParentSeen = parent;
    mDepthSeen = depth;
    // Runs after the draw has been recorded, so a callback that changes the holder does not affect
    // this sprite's own entry.
    if (mOnDraw) mOnDraw();
  }
  std::string mName;
  std::function<void()> mOnDraw;
  TDrawSpec mParentSeen;
  int mDepthSeen = 0;
};

// A probe passed straight to AddChild is owned by the holder alone; a test that looks at it later
// must keep its own pointer.
boost::shared_ptr<TProbeSprite> Probe(int layer, const std::string& name)
{
  return boost::shared_ptr<TProbeSprite>(new TProbeSprite(layer, name));
}

class TSyncProbe : public TGraphicsSync
{
public:
  explicit TSyncProbe(std::string name) : mName(std::move(name)) {}
  void GraphicsSync() override
  {
    gLog.push_back("sync " + mName);
    if (mOnSync) mOnSync();
  }
  std::string mName;
  std::function<void()> mOnSync;
};

struct SpriteHolderTest : testing::Test
{
  SpriteHolderTest()
  {
    gLog.clear();
    holder = TSpriteHolder::Create();
  }
  // Relies on Delete accepting that there is no holder, since a test may already have deleted it.
  ~SpriteHolderTest() override { TSpriteHolder::Delete(); }
  TSpriteHolder* holder;
};

}  // namespace

TEST_F(SpriteHolderTest, IsASingletonMadeAnewByCreate)
{
  EXPECT_EQ(TSpriteHolder::GetInstance(), holder);
  EXPECT_TRUE(holder->mNeedSort);
  holder->AddChild(Probe(1, "a"));
  // From here on the fixture's holder pointer is out of date and only again may be used. The empty
  // sprite list shows that nothing was carried over.
  TSpriteHolder* again = TSpriteHolder::Create();
  EXPECT_EQ(TSpriteHolder::GetInstance(), again);
  EXPECT_TRUE(again->mSprites.empty());
  TSpriteHolder::Delete();
  EXPECT_EQ(TSpriteHolder::GetInstance(), nullptr);
  TSpriteHolder::Delete();
}

TEST_F(SpriteHolderTest, SortsStablyByLayerOnlyWhenAsked)
{
  holder->AddChild(Probe(5, "first"));
  holder->AddChild(Probe(1, "second"));
  holder->AddChild(Probe(5, "third"));
  holder->AddChild(Probe(1, "fourth"));
  holder->Draw();
  // Layers 5, 1, 5, 1 sort to the two of layer 1 and then the two of layer 5, each pair in the
  // order it was added.
  EXPECT_EQ(gLog, (std::vector<std::string>{"second", "fourth", "first", "third"}));
  EXPECT_FALSE(holder->mNeedSort);

  // Added after the sort without the flag: drawn last whatever its layer.
  gLog.clear();
  holder->AddChild(Probe(0, "late"));
  holder->Draw();
  EXPECT_EQ(gLog, (std::vector<std::string>{"second", "fourth", "first", "third", "late"}));
  gLog.clear();
  // AddChild does not raise the flag, so whoever needs the new sprite in its layer must set it.
  // Layer 0 then comes before 1 and 5.
  holder->mNeedSort = true;
  holder->Draw();
  EXPECT_EQ(gLog, (std::vector<std::string>{"late", "second", "fourth", "first", "third"}));
}

TEST_F(SpriteHolderTest, TopLevelSpritesGetADefiniteBlendModeAndTheIdentityPlacement)
{
  boost::shared_ptr<TProbeSprite> inherit = Probe(0, "inherit");
  boost::shared_ptr<TProbeSprite> additive = Probe(0, "additive");
  additive->mDrawSpec.mBlendMode = 2;
  holder->AddChild(inherit);
  holder->AddChild(additive);
  // The placement passed down by the root has blend mode -1, so a top-level sprite has no mode to
  // take from it. AddChild therefore settles on 0 but leaves the explicit 2 alone.
  EXPECT_EQ(inherit->mDrawSpec.mBlendMode, 0);
  EXPECT_EQ(additive->mDrawSpec.mBlendMode, 2);

  holder->Draw();
  const TDrawSpec& seen = inherit->mParentSeen;
  EXPECT_EQ(inherit->mDepthSeen, -1);
  EXPECT_EQ(seen.mBlendMode, -1);
  EXPECT_FLOAT_EQ(seen.mAlpha, 1.0f);
  EXPECT_EQ(seen.mFlags, 0u);
  const float identity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int r = 0; r < 3; ++r)
  {
    EXPECT_FLOAT_EQ(seen.mMatrix.row[r].x, identity[r][0]);
    EXPECT_FLOAT_EQ(seen.mMatrix.row[r].y, identity[r][1]);
    EXPECT_FLOAT_EQ(seen.mMatrix.row[r].z, identity[r][2]);
  }
}

TEST_F(SpriteHolderTest, RemovesOnlyTheSameSpriteAndEmptiesBothLists)
{
  boost::shared_ptr<TProbeSprite> a = Probe(0, "a");
  boost::shared_ptr<TProbeSprite> b = Probe(0, "b");
  holder->AddChild(a);
  holder->AddChild(b);
  // The same sprite may be in the list twice. One RemoveChild takes out only the first entry,
  // turning a, b, a into b, a.
  holder->AddChild(a);
  // Same layer and name but another object: removal goes by identity, so the size stays 3.
  holder->RemoveChild(Probe(0, "a"));
  EXPECT_EQ(holder->mSprites.size(), 3u);
  holder->RemoveChild(a);
  holder->Draw();
  EXPECT_EQ(gLog, (std::vector<std::string>{"b", "a"}));

  TSyncProbe object("o");
  // The object list holds plain addresses, here of a local, and so does not own its entries.
  holder->mObjects.push_back(&object);
  holder->RemoveChildren();
  EXPECT_TRUE(holder->mSprites.empty());
  EXPECT_TRUE(holder->mObjects.empty());
  // Only the test's own pointer is left, so the holder has let go of the sprite.
  EXPECT_EQ(a.use_count(), 1);
}

TEST_F(SpriteHolderTest, ObjectsSyncBeforeAnySpriteIsDrawn)
{
  TSyncProbe first("1"), second("2"), removed("3");
  holder->AddChild(Probe(0, "sprite"));
  holder->mObjects.push_back(&first);
  holder->mObjects.push_back(&second);
  holder->mObjects.push_back(&removed);
  // An object removed by an earlier one's sync is not reached.
  first.mOnSync = [&] { holder->mObjects.remove(&removed); };
  holder->Draw();
  EXPECT_EQ(gLog, (std::vector<std::string>{"sync 1", "sync 2", "sprite"}));
}

TEST_F(SpriteHolderTest, ADrawChangingTheSpritesShowsTheFrameAsItBeganAndTheChangeFromTheNext)
{
  boost::shared_ptr<TProbeSprite> a = Probe(0, "a"), b = Probe(0, "b"), c = Probe(0, "c");
  boost::shared_ptr<TProbeSprite> late = Probe(0, "late"), after = Probe(0, "after");
  holder->AddChild(a);
  holder->AddChild(b);
  holder->AddChild(c);
  // Captured by reference, so the callbacks see the loop below advance it and act in one chosen
  // frame only.
  int frame = 0;
  // The first frame's a takes b out and brings late in.
  a->mOnDraw = [&] {
    if (frame != 0) return;
    // b has not been drawn yet at this point, but still appears in this frame and is missing from
    // the next.
    holder->RemoveChild(b);
    holder->AddChild(late);
  };
  // The third frame's c empties the root and brings after in.
  c->mOnDraw = [&] {
    if (frame != 2) return;
    holder->RemoveChildren();
    holder->AddChild(after);
  };
  std::vector<std::vector<std::string>> frames;
  for (; frame < 4; ++frame)
  {
    gLog.clear();
    holder->Draw();
    frames.push_back(gLog);
    if (frame == 0)
    {
      // The frame has to keep b alive until it is drawn, yet must not hold on to it afterwards.
      EXPECT_EQ(b.use_count(), 1) << "let go once the frame is drawn";
    }
  }
  // Frame 0 still shows b and not late; frame 1 shows the change. In frame 2 late is drawn
  // although c has just emptied the root, and frame 3 shows only after.
  EXPECT_EQ(frames, (std::vector<std::vector<std::string>>{
                      {"a", "b", "c"}, {"a", "c", "late"}, {"a", "c", "late"}, {"after"}}));
  EXPECT_EQ(a.use_count(), 1);
  EXPECT_EQ(late.use_count(), 1);
  EXPECT_EQ(holder->mSprites.size(), 1u);
}
