/*
 * Plays small Lua animation scripts on sprites and checks the frame, alpha, layer and playing
 * state they lead to. The fixture registers the scripts as animation files; Make builds a sprite
 * on the test's own clock, Play runs the script up to its first wait, and Step moves the clock and
 * runs one pass of the platform's task list, which resumes scripts whose wait is over. Time passes
 * only through Step, so results don't depend on real time. Later tests cover sprite trees, removal
 * from within a script, script errors, hit rectangles and drawing.
 */
#include "core/gfx/animatedsprite.h"

#include <set>

#include <gtest/gtest.h>

#include "../animationfixture.h"
#include "core/gfx/animatedspritedata.h"
#include "core/gfx/animatedtexture.h"
#include "core/base/clock.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/lua/script.h"
#include "core/base/tasklist.h"

namespace {

using animfix::Shade;
using glrun::kHeight;
using glrun::kWidth;

// Strips of four 10x10 frames, registration point at the centre, with these scripts.
const struct
{
  const char* name;
  // frames{} counts from 1, while SetCurrentFrame and GetCurrentFrame count from 0: frames{2} and
  // SetCurrentFrame(1) both lead to frame index 1.
  const char* script;
} kAnims[] = {
  {"spr/count.xml", "function DoAnim() delay(100); frames{1,2,3} end"},
  {"spr/fade.xml", "function DoAnim() delay(10); fadeout(4); frames{1,2,3,4} end"},
  {"spr/kid.xml", "function Kid() delay(10); frames{1,2,3,4} end"},
  {"spr/halter.xml", "function DoAnim() SetCurrentFrame(1); halt(); WaitLuaNextFrame(); SetCurrentFrame(3) end"},
  {"spr/chain.xml", "function DoAnim() frames{1}; run{'spr/target.xml', anim='Other'}; SetCurrentFrame(0) end"},
  {"spr/target.xml", "function Other() delay(10); frames{3} end function DoAnim() frames{4} end"},
  {"spr/two.xml", "function DoAnim() frames{2} end"},
  {"spr/three.xml", "function DoAnim() frames{3} end"},
  {"spr/random.xml", "function DoAnim() SetCurrentFrame(random(2, 2)) end"},
  {"spr/remove.xml", "function DoAnim() pause(10); RemoveSprite(); SetCurrentFrame(2); pause(10); SetCurrentFrame(3) end"},
  {"spr/dietwice.xml", "function DoAnim() die(); die(); SetCurrentFrame(2) end function Later() pause(10); die(); die(); SetCurrentFrame(3) end"},
  {"spr/broken.xml", "function DoAnim( frames{2} end"},
  {"spr/toplevel.xml", "pause(5); showFrame(); function DoAnim() SetCurrentFrame(3) end"},
  {"spr/ends.xml", "function DoAnim() frames{2} end"},
  {"spr/library.xml", "function DoAnim() delay(10); setAlpha(0.5); loop(2, {2,3}); showFrame(); SetLayer(7); SetCurrentFrame(0) end"},
  {"spr/waiter.xml", "function DoAnim() while isPlaying() do pause(10) end SetCurrentFrame(3) end"},
};

class TAnimatedSpriteTest : public ::testing::Test
{
protected:
  // Registers the image and the descriptions once for the whole suite. Tests that name the same
  // file may therefore share one loaded animation, though each sprite keeps its own frame.
  static void SetUpTestSuite()
  {
    glrun::Run();
    animfix::AddStrip("spr/strip.png", 4, 10, 10);
    for (const auto& a : kAnims)
      glrun::AddFile(a.name, animfix::Text(animfix::StripXml("strip.png", 4, 10, 10, a.script)));
    // No script: the default one shows each frame for 60 ms.
    glrun::AddFile("spr/plain.xml", animfix::Text(animfix::StripXml("strip.png", 4, 10, 10, "")));
    glrun::AddFile("spr/offset.xml",
                   animfix::Text("<sequence><img name=\"strip.png\"/><framelist>"
                                 "<frame w=\"10\" h=\"10\" regx=\"2\" regy=\"3\"/></framelist></sequence>"));
  }

  void SetUp() override { clock.SetTime(0); }

  // A sprite on the test clock showing the animation.
  TAnimatedSpriteRef Make(const char* anim, int layer = 0)
  {
    TAnimatedSpriteRef s = TAnimatedSprite::Create(layer);
    // EXPECT rather than ASSERT, because an ASSERT returns without a value and can't be used in a
    // function that returns one. The streamed name tells which animation failed to load.
    EXPECT_TRUE(s->Init(anim, "", "")) << anim;
    s->SetClock(&clock);
    return s;
  }

  // Moves the clock and runs one event-loop pass of the platform's tasks.
  void Step(unsigned t)
  {
    clock.SetTime(t);
    TPlatform::GetInstance()->GetTaskList()->DoAll(TTask::kEventLoopPass);
  }

  // Returns what f writes to stderr. The test library allows one capture at a time, so f must not
  // start another.
  std::string Capture(const std::function<void()>& f)
  {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  TClock clock;
};

TEST_F(TAnimatedSpriteTest, FramesFollowTheClock)
{
  TAnimatedSpriteRef s = Make("spr/count.xml");
  EXPECT_EQ(s->GetNumFrames(), 4);
  EXPECT_FALSE(s->IsPlaying(0));
  s->Play("DoAnim");
  const struct
  {
    unsigned t;
    int frame;
    // The last frame is held for its full delay too: frame 2 appears at 200, the script ends at
    // 300, and the frame stays on show afterwards.
    bool playing;
  } steps[] = {{0, 0, true}, {99, 0, true}, {100, 1, true}, {150, 1, true},
               {200, 2, true}, {299, 2, true}, {300, 2, false}, {1000, 2, false}};
  for (const auto& step : steps)
  {
    Step(step.t);
    EXPECT_EQ(s->GetCurrentFrame(), step.frame) << "at " << step.t;
    EXPECT_EQ(s->IsPlaying(0), step.playing) << "at " << step.t;
  }
}

TEST_F(TAnimatedSpriteTest, DefaultScriptShowsEveryFrameFor60ms)
{
  TAnimatedSpriteRef s = Make("spr/plain.xml");
  s->Play("DoAnim");
  std::vector<int> seen;
  for (unsigned t = 0; t <= 300; t += 30)
  {
    Step(t);
    seen.push_back(s->GetCurrentFrame());
  }
  // Samples come every 30 ms, so a 60 ms frame is seen twice. Frame 3 starts at 180 and the script
  // ends at 240; the remaining samples repeat the last frame.
  EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3}));
  EXPECT_FALSE(s->IsPlaying(0));
}

TEST_F(TAnimatedSpriteTest, FadeOutReachesZeroOnTheLastFrame)
{
  TAnimatedSpriteRef s = Make("spr/fade.xml");
  s->Play("DoAnim");
  // The first sample is taken right after Play, when the script has already faded once and waits
  // on its first frame. fadeout(4) takes off a quarter per frame, so that sample is 0.75 and the
  // one at 30 ms is 0.
  std::vector<float> alphas{s->mDrawSpec.mAlpha};
  for (unsigned t = 10; t <= 40; t += 10)
  {
    Step(t);
    alphas.push_back(s->mDrawSpec.mAlpha);
  }
  std::vector<float> want{0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(alphas[i], want[i], 1e-6) << i;
}

TEST_F(TAnimatedSpriteTest, LibraryFunctionsLoopHoldAndSetTheLayer)
{
  TSpriteRef parent = TSprite::Create(0, TTextureRef());
  TAnimatedSpriteRef s = Make("spr/library.xml");
  TSpriteRef other = TSprite::Create(5, TTextureRef());
  parent->AddChild(s);
  parent->AddChild(other);
  s->Play("DoAnim");
  std::vector<int> seen{s->GetCurrentFrame()};
  for (unsigned t = 10; t <= 50; t += 10)
  {
    Step(t);
    seen.push_back(s->GetCurrentFrame());
  }
  // loop(2, {2,3}) gives indices 1, 2, 1, 2 at 0 to 30 ms. showFrame() holds the current frame for
  // one more delay, which is the second 2 at 40, and SetCurrentFrame(0) follows at 50.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 1, 2, 2, 0}));
  EXPECT_FLOAT_EQ(s->mDrawSpec.mAlpha, 0.5f);
  EXPECT_EQ(s->mLayer, 7);
  // SetLayer(7) lifts the sprite above the other child's layer 5, so the parent's list must be put
  // in order again with this sprite last.
  EXPECT_EQ(parent->mChildren.back(), s);
  EXPECT_FALSE(s->IsPlaying(0));
}

TEST_F(TAnimatedSpriteTest, ScriptWaitsForItsChildren)
{
  // The script loops on isPlaying() without an argument. Its own animation is running while it
  // asks, so the call has to look at the children alone or the loop would never end.
  TAnimatedSpriteRef parent = Make("spr/waiter.xml");
  TAnimatedSpriteRef kid = Make("spr/kid.xml");
  parent->AddChild(kid);
  kid->Play("Kid");
  parent->Play("DoAnim");
  for (unsigned t = 10; t <= 30; t += 10)
  {
    Step(t);
    EXPECT_EQ(parent->GetCurrentFrame(), 0) << t;
  }
  // The kid's four frames of 10 ms end at 40. The parent looks again only every 10 ms, so the pass
  // at 50 lets it notice the end whichever of the two ran first at 40.
  Step(40);
  Step(50);
  EXPECT_FALSE(kid->IsPlaying(0));
  EXPECT_EQ(parent->GetCurrentFrame(), 3);
}

TEST_F(TAnimatedSpriteTest, PlayRestartsAndAnEmptyNameStops)
{
  TAnimatedSpriteRef s = Make("spr/count.xml");
  s->Play("DoAnim");
  Step(100);
  Step(200);
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  // Playing again starts from the first frame and counts its delay from now: the clock stands at
  // 200, so the next frame is due at 300.
  s->Play("DoAnim");
  EXPECT_EQ(s->GetCurrentFrame(), 0);
  Step(300);
  EXPECT_EQ(s->GetCurrentFrame(), 1);
  // Stopping keeps the frame on show, here 1, and drops the pending wait, so the jump to 1000
  // changes nothing.
  s->Play("");
  EXPECT_FALSE(s->IsPlaying(0));
  Step(1000);
  EXPECT_EQ(s->GetCurrentFrame(), 1);
  s->Play("DoAnim");
  s->Stop();
  EXPECT_FALSE(s->IsPlaying(0));
  Step(2000);
  EXPECT_EQ(s->GetCurrentFrame(), 0);
}

TEST_F(TAnimatedSpriteTest, HaltFreezesTheTreeUntilTheGameWakesIt)
{
  TAnimatedSpriteRef parent = Make("spr/halter.xml");
  TAnimatedSpriteRef a = Make("spr/kid.xml"), b = Make("spr/kid.xml");
  TAnimatedSpriteRef grandchild = Make("spr/kid.xml");
  parent->AddChild(a);
  parent->AddChild(TSprite::Create(0, TTextureRef()));  // not animated: skipped
  parent->AddChild(b);
  b->AddChild(grandchild);
  // The children start first, so they are already waiting on frame 0 when the parent's script
  // calls halt() inside its Play.
  for (const TAnimatedSpriteRef& k : {a, b, grandchild}) k->Play("Kid");
  parent->Play("DoAnim");
  EXPECT_EQ(parent->GetCurrentFrame(), 1);
  Step(100);
  for (const TAnimatedSpriteRef& k : {a, b, grandchild}) EXPECT_EQ(k->GetCurrentFrame(), 0);
  EXPECT_EQ(parent->GetCurrentFrame(), 1);
  // A halted animation still counts as playing; only its progress is held back.
  EXPECT_TRUE(parent->IsPlaying(0));

  // Waking moves nothing by itself: with the clock still at 100, a stays on frame 0. At 101 the
  // scripts go on, and each kid advances by one frame only; the time spent halted is not caught
  // up.
  parent->Pause(false, -1);
  Step(100);
  EXPECT_EQ(a->GetCurrentFrame(), 0);
  Step(101);
  EXPECT_EQ(parent->GetCurrentFrame(), 3);
  EXPECT_FALSE(parent->IsPlaying(0));
  for (const TAnimatedSpriteRef& k : {a, b, grandchild}) EXPECT_EQ(k->GetCurrentFrame(), 1);
  // The parent's animation ended, the children's go on.
  EXPECT_TRUE(parent->IsPlaying(-1));
  EXPECT_TRUE(parent->IsPlaying(1));

  // Depth 1 reaches the children but not the grandchild; a task fires once a pass.
  parent->Pause(true, 1);
  Step(200);
  EXPECT_EQ(a->GetCurrentFrame(), 1);
  EXPECT_EQ(grandchild->GetCurrentFrame(), 2);
  EXPECT_FALSE(parent->IsPlaying(0));
}

TEST_F(TAnimatedSpriteTest, PauseOfASpriteThatNeverPlayedReachesNoChild)
{
  TAnimatedSpriteRef parent = Make("spr/count.xml");
  TAnimatedSpriteRef kid = Make("spr/kid.xml");
  parent->AddChild(kid);
  kid->Play("Kid");
  // The depth -1 asks for the whole tree, but this parent has never played and the request stops
  // at it: the kid still advances at 10 ms.
  parent->Pause(true, -1);
  Step(10);
  EXPECT_EQ(kid->GetCurrentFrame(), 1);
}

TEST_F(TAnimatedSpriteTest, WakingAFinishedAnimationLogsNothing)
{
  TAnimatedSpriteRef s = Make("spr/ends.xml");
  s->Play("DoAnim");
  Step(16);
  EXPECT_FALSE(s->IsPlaying(0));
  // Lua reports an error when a finished coroutine is resumed, so an empty log shows that waking
  // the sprite didn't try to.
  std::string log = Capture([&] {
    s->Pause(false, -1);
    Step(50);
  });
  EXPECT_EQ(log, "");
  EXPECT_EQ(s->GetCurrentFrame(), 1);
}

TEST_F(TAnimatedSpriteTest, RunSwitchesAnimationInsideTheCoroutine)
{
  TAnimatedSpriteRef s = Make("spr/chain.xml");
  s->Play("DoAnim");
  EXPECT_EQ(s->GetCurrentFrame(), 0);
  // The script sets no delay, and its single frame is over by 16 ms; then run{} takes over with
  // the other file.
  Step(16);
  // The target's Other runs: frame 3 shown, waiting 10 ms.
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  EXPECT_EQ(s->GetData()->mAnimatedTexture, TAnimatedTexture::Get("spr/target.xml", "", ""));
  EXPECT_EQ(s->mTexture, s->GetData()->mAnimatedTexture);
  // When Other ends, control returns to the line after run{} in the first script, which sets frame
  // 0. Had the target's DoAnim run instead, frame index 3 would have been shown.
  Step(26);
  EXPECT_EQ(s->GetCurrentFrame(), 0);
  EXPECT_FALSE(s->IsPlaying(0));
}

TEST_F(TAnimatedSpriteTest, AnotherTextureKeepsTheFirstScriptUntilDie)
{
  TAnimatedSpriteRef s = Make("spr/two.xml");
  s->Play("DoAnim");
  EXPECT_EQ(s->GetCurrentFrame(), 1);
  // The script state built by the first Play outlives the change of texture, so the next Play
  // still runs frames{2} and shows index 1. Die drops that state, and the Play after it loads
  // frames{3} from the new texture.
  s->SetTexture(TAnimatedTexture::Get("spr/three.xml", "", ""));
  s->Play("DoAnim");
  EXPECT_EQ(s->GetCurrentFrame(), 1);
  s->Die();
  s->Play("DoAnim");
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  // A plain texture leaves no animation to play.
  s->Die();
  s->SetTexture(TTexture::Create(4, 4, true));
  EXPECT_FALSE(s->GetData()->mAnimatedTexture);
  EXPECT_EQ(s->GetNumFrames(), 1);
  s->Play("DoAnim");
  EXPECT_FALSE(s->GetData()->mScriptHost);
}

TEST_F(TAnimatedSpriteTest, RandomWithEqualBoundsIsTheBound)
{
  TAnimatedSpriteRef s = Make("spr/random.xml");
  s->Play("DoAnim");
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  EXPECT_EQ(TAnimatedSprite::Random(7, 7), 7u);
  std::set<unsigned> seen;
  // The upper bound is excluded, leaving 3, 4, 5 and 6. With even draws, the chance that 400 of
  // them miss one of the four is about 4 in 10^50, so the check on the set's size won't fail by
  // bad luck.
  for (int i = 0; i < 400; ++i)
  {
    unsigned r = TAnimatedSprite::Random(3, 7);
    EXPECT_GE(r, 3u);
    EXPECT_LT(r, 7u);
    seen.insert(r);
  }
  EXPECT_EQ(seen.size(), 4u);
}

// The parent holds the only reference when the script removes its sprite; the sprite
// and its state must outlive the call and the rest of the step.
TEST_F(TAnimatedSpriteTest, RemovingItselfKeepsTheSpriteUntilTheStepEnds)
{
  TSpriteRef parent = TSprite::Create(0, TTextureRef());
  // Watches the sprite without keeping it alive, so expired() tells when the last owner has let
  // go.
  boost::weak_ptr<TAnimatedSprite> weak;
  {
    TAnimatedSpriteRef s = Make("spr/remove.xml");
    parent->AddChild(s);
    s->Play("DoAnim");
    weak = s;
  }
  ASSERT_FALSE(weak.expired());
  // At 10 ms the script removes the sprite from its parent and then calls SetCurrentFrame(2) on
  // it, so something must hold the sprite until the step is over. By the time the pass returns it
  // is gone.
  Step(10);
  EXPECT_TRUE(parent->mChildren.empty());
  EXPECT_TRUE(weak.expired());
  // A further pass at the time of the script's second pause shows that no task of the deleted
  // sprite is left to fire.
  Step(20);

  // Called by the game, the sprite also goes at the next pass.
  TAnimatedSpriteRef s = Make("spr/count.xml");
  parent->AddChild(s);
  weak = s;
  s.reset();
  // The pointer from lock() lives only to the end of this statement, and the parent lets go during
  // the call. The sprite is still there on the next line because its release waits for the next
  // pass.
  weak.lock()->RemoveSprite();
  EXPECT_FALSE(weak.expired());
  Step(30);
  EXPECT_TRUE(weak.expired());
}

TEST_F(TAnimatedSpriteTest, DyingTwiceFromItsOwnScriptIsSafe)
{
  TAnimatedSpriteRef s = Make("spr/dietwice.xml");
  s->Play("DoAnim");
  // The script carries on after both die() calls and still sets frame 2, although the sprite has
  // already given up its script state.
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  EXPECT_FALSE(s->GetData()->mScriptHost);
  Step(5);
  // A new state is built for the next animation.
  s->Play("Later");
  EXPECT_TRUE(s->GetData()->mScriptHost);
  Step(14);
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  Step(15);
  EXPECT_EQ(s->GetCurrentFrame(), 3);
  EXPECT_FALSE(s->GetData()->mScriptHost);
  EXPECT_FALSE(s->IsPlaying(0));
  Step(20);
}

TEST_F(TAnimatedSpriteTest, ScriptErrorsAreLoggedAndNothingRuns)
{
  TAnimatedSpriteRef s = Make("spr/broken.xml");
  std::string log = Capture([&] { s->Play("DoAnim"); });
  // One bad script leads to two messages: loading it fails on the syntax error, and Play then
  // fails to start the function that was never defined.
  EXPECT_NE(log.find("DoLuaString"), std::string::npos) << log;
  EXPECT_NE(log.find("TAnimatedSprite::Play: lua_resume error:"), std::string::npos) << log;
  EXPECT_EQ(s->GetCurrentFrame(), 0);
  EXPECT_FALSE(s->IsPlaying(0));

  // Waits at load time run outside any coroutine: they return without yielding.
  TAnimatedSpriteRef t = Make("spr/toplevel.xml");
  log = Capture([&] { t->Play("DoAnim"); });
  EXPECT_EQ(log, "");
  // Frame 3 is there without any Step, so neither pause(5) nor showFrame() at the top of the
  // script held it up.
  EXPECT_EQ(t->GetCurrentFrame(), 3);

  // Without an animated texture nothing is built.
  TAnimatedSpriteRef bare = TAnimatedSprite::Create(0);
  bare->Play("DoAnim");
  EXPECT_FALSE(bare->GetData()->mScriptHost);
  EXPECT_FALSE(bare->Init("spr/none.xml", "", ""));
  EXPECT_FALSE(bare->mTexture);
}

TEST_F(TAnimatedSpriteTest, FrameNumbersBelowMinusOneAreIgnored)
{
  TAnimatedSpriteRef s = Make("spr/count.xml");
  s->SetCurrentFrame(2);
  // -1 is the lowest number accepted and hides the sprite; anything below it leaves the frame
  // unchanged.
  s->SetCurrentFrame(-5);
  EXPECT_EQ(s->GetCurrentFrame(), 2);
  // Beyond the frames: kept by the sprite, not given to the texture.
  s->SetCurrentFrame(9);
  EXPECT_EQ(s->GetCurrentFrame(), 9);
  EXPECT_EQ(s->GetData()->mAnimatedTexture->GetCurrentFrame(), 2);
}

TEST_F(TAnimatedSpriteTest, RectangleIsPlacedByTheRegistrationPoint)
{
  TAnimatedSpriteRef s = Make("spr/offset.xml");
  s->mDrawSpec.mMatrix.row[2] = TVec3(100, 50, 1);
  TRect r = s->GetRect(TDrawSpec(), 0);
  // The position (100, 50) minus the registration point (2, 3) gives the corner (98, 47), and the
  // 10x10 frame ends at (108, 57).
  EXPECT_EQ(r.left, 98);
  EXPECT_EQ(r.top, 47);
  EXPECT_EQ(r.right, 108);
  EXPECT_EQ(r.bottom, 57);
  EXPECT_FALSE(s->mDrawSpec.mFlags & TDrawSpec::kDrawCenter);
  s->mDrawSpec.mFlags |= TDrawSpec::kDrawFlipH | TDrawSpec::kDrawFlipV;
  r = s->GetRect(TDrawSpec(), 0);
  // Flipping mirrors the registration point within the frame: 100 - (10 - 2) = 92 and 50 - (10 -
  // 3) = 43.
  EXPECT_EQ(r.left, 92);
  EXPECT_EQ(r.top, 43);
  // The flipped frame covers x 92 to 102 and y 43 to 53. The first point lies only in that
  // rectangle, the second only in the unflipped one, so a hit test that ignored the flips would
  // fail both checks.
  EXPECT_TRUE(s->HitTest(TPoint{93, 44}, TDrawSpec(), -1, 0));
  EXPECT_FALSE(s->HitTest(TPoint{99, 54}, TDrawSpec(), -1, 0));
}

// Two sprites share one animation and show their own frames; a hidden frame still lets
// the children draw.
TEST_F(TAnimatedSpriteTest, SharedAnimationDrawsEachSpritesFrame)
{
  TRenderer* renderer = TRenderer::GetInstance();
  TAnimatedSpriteRef root = TAnimatedSprite::Create(0);
  TAnimatedSpriteRef a = Make("spr/count.xml"), b = Make("spr/count.xml");
  TAnimatedSpriteRef hidden = Make("spr/count.xml"), kid = Make("spr/count.xml");
  // The rest of the test depends on this: with a single texture behind both sprites, the right
  // frame has to be selected anew for each draw.
  ASSERT_EQ(a->mTexture, b->mTexture);
  a->mDrawSpec.mMatrix.row[2] = TVec3(100, 100, 1);
  b->mDrawSpec.mMatrix.row[2] = TVec3(200, 100, 1);
  hidden->mDrawSpec.mMatrix.row[2] = TVec3(300, 100, 1);
  kid->mDrawSpec.mMatrix.row[2] = TVec3(0, 50, 1);
  a->SetCurrentFrame(1);
  b->SetCurrentFrame(3);
  hidden->SetCurrentFrame(-1);
  kid->SetCurrentFrame(2);
  hidden->AddChild(kid);
  for (const TAnimatedSpriteRef& s : {a, b, hidden}) root->AddChild(s);

  ASSERT_TRUE(renderer->BeginDraw(false));
  ASSERT_TRUE(renderer->Begin2d());
  renderer->FillRect(TRect{0, 0, kWidth, kHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
  root->Draw(TDrawSpec(), -1);
  renderer->End2d();
  std::vector<TColor32> frame = glrun::ReadFrame();
  renderer->EndDraw(false);
  EXPECT_TRUE(glrun::MatchFrame("animsprite_shared", frame, [](int x, int y) {
    // A 10x10 frame registered at its centre covers five pixels to the left of and above the
    // position, and stops short of the fifth on the other sides.
    auto in = [&](int cx, int cy) { return x >= cx - 5 && x < cx + 5 && y >= cy - 5 && y < cy + 5; };
    if (in(100, 100)) return Shade(1);
    if (in(200, 100)) return Shade(3);
    // The kid's (0, 50) is relative to its hidden parent at (300, 100). The parent's own area
    // falls through to the background colour.
    if (in(300, 150)) return Shade(2);
    return TColor32(0xFF000000u);
  }));
}

}  // namespace
