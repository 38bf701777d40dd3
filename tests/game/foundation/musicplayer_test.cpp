/*
 * Tests which music plays, and how many streams exist, as the player moves between the menu, the
 * restaurants and silence. The menu has one looping track, while a restaurant runs through a ring
 * of slots with the next one prepared behind the one playing. PlayOut lets the current sound reach
 * its end, and the slot counter and stream count then show whether the ring moved on. Make has to
 * be called first in a test, since the fixture does not build the player itself.
 */
#include "foundation/musicplayer.h"

#include <gtest/gtest.h>

#include "audiofixture.h"

namespace {

struct MusicPlayerTest : testing::Test
{
  // Every track of the game as a short tone, or none of them.
  explicit MusicPlayerTest(bool withFiles = true)
  {
    if (!withFiles) return;
    run.ToneFile(TMusicPlayer::kMenuTrack);
    for (int w = 0; w < game::kWorldCount; ++w) run.ToneFile(Track(w));
  }
  // Track(2) is audio/music/italian_cafe/italian_cafe1.ogg. The index is not checked, so it must
  // be from 0 to 4.
  static std::string Track(int world)
  {
    const char* names[] = {"vessa_cafe", "quenby_cafe", "italian_cafe", "japan_cafe", "vessa_tv_cafe"};
    return std::string("audio/music/") + names[world] + "/" + names[world] + "1.ogg";
  }
  // Empty when there is no playback or when its sound is already gone, so a test can compare names
  // without checking for null.
  std::string Playing()
  {
    boost::shared_ptr<TSoundInstance> current = music->GetCurrentPlayback();
    boost::shared_ptr<TSound> sound = current ? current->GetSound().lock() : boost::shared_ptr<TSound>();
    return sound ? sound->GetName().c_str() : "";
  }
  // Kept out of the constructor so that what the player logs while loading its tracks ends up in
  // log.
  void Make()
  {
    testing::internal::CaptureStderr();
    music.reset(new TMusicPlayer);
    log = testing::internal::GetCapturedStderr();
  }

  // Declared before music, so it is destroyed after it and the player can still stop its streams.
  TAudioRun run;
  std::unique_ptr<TMusicPlayer> music;
  std::string log;
};

struct NoMusicTest : MusicPlayerTest
{
  NoMusicTest() : MusicPlayerTest(false) {}
};

}  // namespace

TEST_F(MusicPlayerTest, EveryRestaurantHasOneTrackInAllFiveSlots)
{
  Make();
  EXPECT_EQ(log, "");
  EXPECT_EQ(music->GetCurrentRestaurant(), -1);
  EXPECT_EQ(music->GetSlotCounter(), 0);
  EXPECT_FALSE(music->GetCurrentPlayback());
  for (int w = 0; w < game::kWorldCount; ++w)
    for (int slot = 0; slot < TMusicPlayer::kSlots; ++slot) EXPECT_EQ(music->GetTrack(w, slot).c_str(), Track(w));
  // Decoded in the music group, once, at construction.
  EXPECT_TRUE(run.registry->GetAsset((Track(2) + ";1;1001").c_str()));
  EXPECT_TRUE(run.registry->GetAsset((std::string(TMusicPlayer::kMenuTrack) + ";1;1001").c_str()));
}

TEST_F(MusicPlayerTest, TheMenuTrackLoops)
{
  Make();
  music->MenuMusicStart();
  EXPECT_EQ(Playing(), TMusicPlayer::kMenuTrack);
  EXPECT_EQ(music->GetCurrentRestaurant(), -1);
  ASSERT_EQ(run.manager->GetStreamCount(), 1u);
  EXPECT_TRUE(run.manager->GetStreams()[0]->IsLooping());
  boost::shared_ptr<TSoundInstance> playback = music->GetCurrentPlayback();
  run.PlayOut();
  run.PlayOut();
  // The same playback after two ends: the track loops inside its stream and is not started again.
  EXPECT_EQ(music->GetCurrentPlayback(), playback);
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
}

TEST_F(MusicPlayerTest, ARestaurantsSlotsFollowEachOtherInARing)
{
  Make();
  music->GameMusicStart(game::kItalianCafe);
  EXPECT_EQ(music->GetCurrentRestaurant(), 2);
  EXPECT_EQ(music->GetSlotCounter(), 1);
  EXPECT_EQ(Playing(), Track(2));
  boost::shared_ptr<TSoundInstance> playback = music->GetCurrentPlayback();
  // The playing track and the next one, made ready behind it.
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);
  EXPECT_FALSE(run.manager->GetStreams()[0]->IsLooping());
  // Seven ends go past the five slots, so the ring wraps at least once. The counter does not wrap
  // with it but runs on to 8, and the playback object stays the same throughout.
  for (int end = 1; end <= 7; ++end)
  {
    run.PlayOut();
    EXPECT_EQ(music->GetSlotCounter(), 1 + end);
    EXPECT_EQ(music->GetCurrentPlayback(), playback) << end;
    EXPECT_EQ(Playing(), Track(2)) << end;
    EXPECT_EQ(run.manager->GetStreamCount(), 2u) << end;
  }
}

TEST_F(MusicPlayerTest, TheSameRestaurantGoesOnAndAnotherStartsAfresh)
{
  Make();
  music->GameMusicStart(game::kQuenbyCafe);
  // Holding the old playback keeps its address from being used again, so the later check for a
  // different object can be relied on.
  boost::shared_ptr<TSoundInstance> first = music->GetCurrentPlayback();
  run.PlayOut();
  EXPECT_EQ(music->GetSlotCounter(), 2);
  music->GameMusicStart(game::kQuenbyCafe);
  // Asking for the restaurant already playing changes nothing: neither the playback nor the place
  // in the ring.
  EXPECT_EQ(music->GetCurrentPlayback(), first);
  EXPECT_EQ(music->GetSlotCounter(), 2);

  music->MenuMusicStart();
  EXPECT_EQ(Playing(), TMusicPlayer::kMenuTrack);
  // Nothing of the restaurant's ring stays behind.
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  music->GameMusicStart(game::kQuenbyCafe);
  EXPECT_NE(music->GetCurrentPlayback(), first);
  EXPECT_EQ(music->GetSlotCounter(), 1);
  EXPECT_EQ(Playing(), Track(1));
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);

  music->GameMusicStart(game::kVessaTvCafe);
  EXPECT_EQ(Playing(), Track(4));
  EXPECT_EQ(music->GetSlotCounter(), 1);
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);
  // The next ring goes on as before after a change.
  run.PlayOut();
  EXPECT_EQ(music->GetSlotCounter(), 2);
  EXPECT_EQ(Playing(), Track(4));

  music->MusicStop();
  EXPECT_FALSE(music->GetCurrentPlayback());
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  // A stop forgets the restaurant, so asking for it again plays it.
  music->GameMusicStart(game::kVessaTvCafe);
  EXPECT_EQ(Playing(), Track(4));
  music.reset();
  // Destroying the player also ends the playing track and the one prepared behind it.
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}

TEST_F(MusicPlayerTest, IndicesOutsideTheRestaurantsPlayNothing)
{
  Make();
  music->MenuMusicStart();
  for (int w : {-1, 5, 1000})
  {
    testing::internal::CaptureStderr();
    music->GameMusicStart(game::eWorld(w));
    std::string said = testing::internal::GetCapturedStderr();
    // -1 is no restaurant, which is what the menu music already stands for.
    if (w != -1)
    {
      EXPECT_EQ(said, "No music for restaurant index " + std::to_string(w) + "\n");
    }
    // The index is refused before the current music is stopped, so the menu track plays on.
    EXPECT_EQ(Playing(), TMusicPlayer::kMenuTrack) << w;
  }
}

TEST_F(NoMusicTest, MissingTracksAreReportedOnceAndNeverPlayed)
{
  Make();
  EXPECT_NE(log.find("OGG file not found: audio/music/mainmenumusic.ogg"), std::string::npos);
  EXPECT_NE(log.find("OGG file not found: " + Track(3)), std::string::npos);
  testing::internal::CaptureStderr();
  music->MenuMusicStart();
  music->GameMusicStart(game::kJapanCafe);
  music->GameMusicStart(game::kVessaCafe);
  music->MusicStop();
  // The missing files were reported during construction; later requests for them stay silent and
  // open no stream.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(music->GetCurrentPlayback());
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}
