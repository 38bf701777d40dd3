/*
 * Plays listed effects through a sound player and checks how many playbacks may sound together,
 * how a delay spreads a burst, when a playback leaves its effect and how loud it is. A test writes
 * a tone file, builds an XML effect list and a player from it, then requests sounds by path. Time
 * moves only when the test calls Pass or PlayOut on the audio run, so each step can be checked
 * exactly. Results are read from the effect's mPlaybacks and mPending and from the manager's
 * stream count. The effects go with their player, so a pointer from GetEffect must be fetched
 * again after the player is replaced.
 */
#include "foundation/extendedsound.h"

#include <cmath>

#include <gtest/gtest.h>

#include "audiofixture.h"
#include "core/io/xmlnode.h"
#include "foundation/soundplayer.h"

namespace {

// The effect list with one effect per attribute text.
std::unique_ptr<TXmlNode> List(const std::string& effects)
{
  std::unique_ptr<TXmlNode> tree(new TXmlNode);
  tree->ParseString(("<sounds>" + effects + "</sounds>").c_str());
  return tree;
}

// Members are destroyed in reverse order: the player goes first, then the list it was built from,
// and the audio run last.
struct ExtendedSoundTest : testing::Test
{
  // One effect "fx.ogg" with the given attributes.
  TExtendedSound* Effect(const std::string& attributes)
  {
    // The tone has to exist before the player is built, because the constructor already looks for
    // the listed files.
    run.ToneFile("fx.ogg");
    tree = List("<e path=\"fx.ogg\" " + attributes + "/>");
    player.reset(new TSoundPlayer(tree.get(), run.PrefsSource()));
    return player->GetEffect("fx.ogg");
  }
  int Level(const boost::shared_ptr<TSoundInstance>& playback)
  {
    // -1 stands for no playback or no stream, which keeps it apart from 0, the level of a playback
    // that exists but is silent.
    return playback && playback->GetStream() ? playback->GetStream()->GetLevel() : -1;
  }

  TAudioRun run;
  std::unique_ptr<TXmlNode> tree;
  std::unique_ptr<TSoundPlayer> player;
};

// The stream level expected for a volume from 0 to 1: the square, scaled to 256 and cut to a whole
// number. 0.6 gives 0.36 * 256 = 92.16, so 92; 0.8 gives 163.
int LevelOf(float volume)
{
  return int(volume * volume * 256.0f);
}

}  // namespace

TEST_F(ExtendedSoundTest, TheListGivesEachEffectItsLimitsAndAbsentValuesReadAsZero)
{
  run.ToneFile("a.ogg");
  run.ToneFile("b.ogg");
  // Four elements but three paths, as b.ogg is listed twice. No tone is written for missing.ogg,
  // so its entry has nothing to decode.
  tree = List(
      "<click path=\"a.ogg\" max_instances=\"3\" volume=\"80.5\" delay=\"120\"/>"
      "<other path=\"b.ogg\" max_instances=\"x\" delay=\"-5\"/>"
      "<again path=\"b.ogg\" max_instances=\"2\" volume=\"70\"/>"
      "<broken path=\"missing.ogg\" max_instances=\"1\" volume=\"50\"/>");
  testing::internal::CaptureStderr();
  player.reset(new TSoundPlayer(tree.get(), run.PrefsSource()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log, "OGG file not found: missing.ogg\n");
  EXPECT_EQ(player->GetEffectCount(), 3u);
  TExtendedSound* a = player->GetEffect("a.ogg");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->mMaxInstances, 3);
  EXPECT_FLOAT_EQ(a->mVolume, 80.5f);
  EXPECT_EQ(a->mDelay, 120);
  EXPECT_EQ(a->mPending, 0);
  EXPECT_TRUE(a->mPlaybacks.empty());
  // The later element of a path replaces the earlier one.
  TExtendedSound* b = player->GetEffect("b.ogg");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->mMaxInstances, 2);
  EXPECT_FLOAT_EQ(b->mVolume, 70.0f);
  // The replacement is complete: the later element has no delay, and the result is 0, not the -5
  // of the earlier one.
  EXPECT_EQ(b->mDelay, 0);
  // Paths are compared byte for byte.
  EXPECT_EQ(player->GetEffect("A.ogg"), nullptr);

  // A listed file that did not decode plays nothing, and asking again is harmless.
  TExtendedSound* broken = player->GetEffect("missing.ogg");
  // The entry is kept although its file is missing, so the lookup succeeds and only playing comes
  // to nothing.
  ASSERT_NE(broken, nullptr);
  player->PlaySoundA("missing.ogg");
  EXPECT_TRUE(broken->mPlaybacks.empty());
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  run.Pass(0);
  EXPECT_EQ(broken->mPending, 0);
}

TEST_F(ExtendedSoundTest, ListsWithoutSoundsGiveNoEffectsAndUnlistedPathsPlayNothing)
{
  for (const char* text : {"", "<effects><e path=\"a.ogg\"/></effects>"})
  {
    TXmlNode tree;
    tree.ParseString(text);
    testing::internal::CaptureStderr();
    TSoundPlayer none(&tree, run.PrefsSource());
    // Both lists must log something, but the wording is left open.
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(none.GetEffectCount(), 0u);
  }
  // A null list must be survived. The log is captured only to keep it out of the test output.
  testing::internal::CaptureStderr();
  TSoundPlayer null(nullptr, run.PrefsSource());
  testing::internal::GetCapturedStderr();

  Effect("max_instances=\"1\" volume=\"100\"");
  testing::internal::CaptureStderr();
  player->PlaySoundA("nowhere.ogg");
  player->PlaySoundA("nowhere.ogg");
  // Two requests for the same unlisted path leave a single line.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Sound effect not listed: nowhere.ogg\n");
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}

TEST_F(ExtendedSoundTest, ABurstPlaysOnceEveryDelay)
{
  // The limit of 5 stays above the four playbacks this test reaches, so only the delay decides
  // what sounds.
  TExtendedSound* fx = Effect("max_instances=\"5\" volume=\"100\" delay=\"200\"");
  ASSERT_NE(fx, nullptr);
  for (int i = 1; i <= 3; ++i)
  {
    player->PlaySoundA("fx.ogg");
    // The first request sounds at once and still counts as pending until its delay has run out;
    // the other two only add to the count.
    EXPECT_EQ(fx->mPending, i);
  }
  EXPECT_EQ(fx->mPlaybacks.size(), 1u);
  // Each ms is added to the time before it, so the checks fall at 199, 200, 350, 400, 599, 600 and
  // 1600 ms. The second and third playbacks start at 200 and 400. At 600 the last delay ends, the
  // count drops to 0 and nothing new starts.
  struct Step
  {
    unsigned ms;
    size_t playbacks;
    int pending;
  } steps[] = {{199, 1, 3}, {1, 2, 2}, {150, 2, 2}, {50, 3, 1}, {199, 3, 1}, {1, 3, 0}, {1000, 3, 0}};
  unsigned at = 0;
  for (const Step& s : steps)
  {
    run.Pass(s.ms);
    at += s.ms;
    EXPECT_EQ(fx->mPlaybacks.size(), s.playbacks) << at << " ms";
    EXPECT_EQ(fx->mPending, s.pending) << at << " ms";
  }
  // Idle again: the next request sounds at once.
  player->PlaySoundA("fx.ogg");
  EXPECT_EQ(fx->mPlaybacks.size(), 4u);
  EXPECT_EQ(fx->mPending, 1);
}

TEST_F(ExtendedSoundTest, TheOldestPlaybackMakesWayBeyondTheLimit)
{
  TExtendedSound* fx = Effect("max_instances=\"2\" volume=\"100\" delay=\"0\"");
  ASSERT_NE(fx, nullptr);
  std::vector<boost::shared_ptr<TSoundInstance>> started;
  for (int i = 0; i < 3; ++i)
  {
    player->PlaySoundA("fx.ogg");
    // Holding the pointer lets the test look at a playback after the effect has dropped it.
    started.push_back(fx->mPlaybacks.back());
    // Ends the zero delay between requests. Without it the later requests would wait as a burst
    // and not start a playback each.
    run.Pass(0);
  }
  ASSERT_EQ(fx->mPlaybacks.size(), 2u);
  EXPECT_EQ(fx->mPlaybacks.front(), started[1]);
  EXPECT_EQ(fx->mPlaybacks.back(), started[2]);
  // The playback pushed out has lost its stream, though the object lives on through the pointer
  // held here.
  EXPECT_EQ(started[0]->GetStream(), nullptr);
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);
  EXPECT_EQ(fx->mPending, 0);

  // No limit at all: every playback is cut off as it starts.
  TExtendedSound* silent = Effect("volume=\"100\"");
  player->PlaySoundA("fx.ogg");
  EXPECT_TRUE(silent->mPlaybacks.empty());
  // The streams of the replaced player are gone too, so the count covers both effects.
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}

TEST_F(ExtendedSoundTest, AnEndedPlaybackLeavesTheListWhateverItsPlace)
{
  TExtendedSound* fx = Effect("max_instances=\"3\" volume=\"100\" delay=\"0\"");
  ASSERT_NE(fx, nullptr);
  player->PlaySoundA("fx.ogg");
  run.Pass(0);
  player->PlaySoundA("fx.ogg");
  run.Pass(0);
  ASSERT_EQ(fx->mPlaybacks.size(), 2u);
  boost::shared_ptr<TSoundInstance> older = fx->mPlaybacks.front();
  // Both pointers are copied before anything ends, since the list positions shift when an entry
  // leaves.
  boost::shared_ptr<TSoundInstance> newer = fx->mPlaybacks.back();

  // The older one is held, so only the newer one plays to its end.
  older->Pause(true);
  run.PlayOut();
  ASSERT_EQ(fx->mPlaybacks.size(), 1u);
  EXPECT_EQ(fx->mPlaybacks.front(), older);
  EXPECT_EQ(newer->GetStream(), nullptr);

  // A kill elsewhere is the same: the entry of that playback goes.
  player->PlaySoundA("fx.ogg");
  boost::shared_ptr<TSoundInstance> third = fx->mPlaybacks.back();
  third->Kill();
  // The entry is gone as soon as Kill returns, with no Pass in between.
  ASSERT_EQ(fx->mPlaybacks.size(), 1u);
  EXPECT_EQ(fx->mPlaybacks.front(), older);

  // The remaining playback is still paused, and Stop must end it all the same.
  fx->Stop();
  EXPECT_TRUE(fx->mPlaybacks.empty());
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}

TEST_F(ExtendedSoundTest, VolumeFollowsThePlayerTheEffectAndTheMasterVolume)
{
  TExtendedSound* fx = Effect("max_instances=\"9\" volume=\"80\" delay=\"0\"");
  ASSERT_NE(fx, nullptr);
  // The expected volume is level / 1000 * 0.8 * master, or 0 with the off flag set. Level 750
  // gives 0.6, and a master of 0.5 halves that to 0.3.
  struct Case
  {
    int level;  // -1: never set
    int off;
    float master;
    float volume;
  } cases[] = {
      {750, 0, 1.0f, 0.6f}, {750, 1, 1.0f, 0.0f}, {1000, 0, 1.0f, 0.8f},
      {-1, 0, 1.0f, 0.6f},  // the settings' default level
      {750, 0, 0.5f, 0.3f}, {750, 0, 0.0f, 0.0f}, {0, 0, 1.0f, 0.0f},
  };
  for (const Case& c : cases)
  {
    // Fresh settings for each case keep an earlier level from staying behind, which the -1 case
    // depends on. The player is rebuilt after them so that it reads the new ones.
    run.prefs.reset(new TPrefs(false));
    tree = List("<e path=\"fx.ogg\" max_instances=\"9\" volume=\"80\"/>");
    player.reset(new TSoundPlayer(tree.get(), run.PrefsSource()));
    fx = player->GetEffect("fx.ogg");
    run.Player(c.level, c.off);
    run.manager->SetVolume(c.master);
    EXPECT_NEAR(fx->PlaybackVolume(), c.volume, 1e-6) << c.level << " " << c.off << " " << c.master;
    player->PlaySoundA("fx.ogg");
    // A muted effect still starts a playback, so the level compared next is a real 0 and not the
    // -1 of a missing stream.
    ASSERT_EQ(fx->mPlaybacks.size(), 1u);
    EXPECT_EQ(Level(fx->mPlaybacks.back()), LevelOf(c.volume)) << c.level << " " << c.off << " " << c.master;
  }
  // Without an options store the effect plays at the default level.
  run.manager->SetVolume(1.0f);
  TExtendedSound bare(nullptr, boost::shared_ptr<TSound>(), nullptr);
  bare.mVolume = 100;
  // With the effect at full volume only the default level is left, 750 of 1000. It is the same
  // default that gives 0.6 in the -1 case above.
  EXPECT_NEAR(bare.PlaybackVolume(), 0.75f, 1e-6);
}

TEST_F(ExtendedSoundTest, AnEffectThatGoesTakesItsPlaybacksAndLeavesItsDelayHarmless)
{
  TExtendedSound* fx = Effect("max_instances=\"4\" volume=\"100\" delay=\"100\"");
  ASSERT_NE(fx, nullptr);
  player->PlaySoundA("fx.ogg");
  player->PlaySoundA("fx.ogg");
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  player.reset();
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  // The delay task of the deleted effect fires and does nothing.
  run.Pass(100);
  run.Pass(100);
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}
