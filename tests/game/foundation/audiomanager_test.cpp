/*
 * Takes the audio manager through its life as a singleton: created over an effect list, driven
 * from script and from C++, replaced by a second one, and deleted. The fixture registers an effect
 * and the menu track as memory files before any manager exists, then hands Make the parsed list
 * and the options source. Effects are observed by counting the playbacks that the sound player
 * holds for the one listed effect. The last test leaves out the fixture's list, so the manager
 * depends on what the resource manager has read.
 */
#include "foundation/audiomanager.h"

#include <gtest/gtest.h>

#include "audiofixture.h"
#include "core/io/xmlnode.h"
#include "foundation/musicplayer.h"
#include "foundation/resourcemanager.h"
#include "foundation/soundplayer.h"

namespace {

const char* const kList = "<sounds><click path=\"audio/click.ogg\" max_instances=\"2\" volume=\"100\"/></sounds>";

struct AudioManagerTest : testing::Test
{
  AudioManagerTest()
  {
    run.ToneFile("audio/click.ogg");
    run.ToneFile(TMusicPlayer::kMenuTrack);
    tree.ParseString(kList);
  }
  // Both singletons go here because members are destroyed after this body, and the options source
  // holds a bare pointer to the prefs that run owns.
  ~AudioManagerTest() override
  {
    TAudioManager::Delete();
    TResourceManager::Delete();
  }
  TAudioManager* Make()
  {
    testing::internal::CaptureStderr();
    TAudioManager* audio = TAudioManager::Create(&tree, run.PrefsSource());
    testing::internal::GetCapturedStderr();
    return audio;
  }
  size_t Clicks() { return TAudioManager::GetInstance()->GetSoundPlayer()->GetEffect("audio/click.ogg")->mPlaybacks.size(); }

  TAudioRun run;
  TXmlNode tree;
};

}  // namespace

TEST_F(AudioManagerTest, ScriptsPlayEffectsThroughPlaySoundWhileTheManagerLives)
{
  EXPECT_EQ(TAudioManager::GetInstance(), nullptr);
  TAudioManager* audio = Make();
  EXPECT_EQ(TAudioManager::GetInstance(), audio);
  EXPECT_EQ(run.Lua("PlaySound('audio/click.ogg')"), "");
  EXPECT_EQ(Clicks(), 1u);
  audio->PlaySoundA("audio/click.ogg");
  // Even without a delay the second request waits for the next pass of the tasks.
  EXPECT_EQ(Clicks(), 1u);
  run.Pass(0);
  // The list allows two instances, so the second playback joins the first without waiting for it
  // to end.
  EXPECT_EQ(Clicks(), 2u);
  EXPECT_EQ(run.Lua("PlaySound('audio/none.ogg')"), "Sound effect not listed: audio/none.ogg\n");

  audio->PlayMenuMusic();
  EXPECT_TRUE(audio->GetMusicPlayer()->GetCurrentPlayback());
  audio->PlayGameMusic(game::kJapanCafe);
  EXPECT_EQ(audio->GetMusicPlayer()->GetCurrentRestaurant(), 3);

  // A new manager replaces the old one and binds the global to itself.
  TAudioManager* again = Make();
  EXPECT_EQ(TAudioManager::GetInstance(), again);
  EXPECT_EQ(run.Lua("PlaySound('audio/click.ogg')"), "");
  // One and not three: the playbacks counted on the old manager do not carry over.
  EXPECT_EQ(Clicks(), 1u);

  TAudioManager::Delete();
  EXPECT_EQ(TAudioManager::GetInstance(), nullptr);
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  EXPECT_EQ(run.Lua("assert(PlaySound == nil)"), "");
}

TEST_F(AudioManagerTest, TheGamesManagerReadsTheEffectListOfTheResourceManager)
{
  // Without a resource manager there are no effects, and nothing fails.
  testing::internal::CaptureStderr();
  TAudioManager::Create();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TAudioManager::GetInstance()->GetSoundPlayer()->GetEffectCount(), 0u);

  std::string list = kList;
  run.AddFile("config/sounds.xml", std::vector<uint8_t>(list.begin(), list.end()));
  testing::internal::CaptureStderr();
  TResourceManager::Create();
  TAudioManager::Create();
  testing::internal::GetCapturedStderr();
  // Fatal on failure, since Clicks dereferences the effect without a check.
  ASSERT_EQ(TAudioManager::GetInstance()->GetSoundPlayer()->GetEffectCount(), 1u);
  TAudioManager::GetInstance()->PlaySoundA("audio/click.ogg");
  ASSERT_EQ(Clicks(), 1u);
  // No settings yet: the default level of the options.
  boost::shared_ptr<TSoundInstance> playback =
      TAudioManager::GetInstance()->GetSoundPlayer()->GetEffect("audio/click.ogg")->mPlaybacks.front();
  // The product is exactly 144, so the cast to int cuts nothing off.
  EXPECT_EQ(playback->GetStream()->GetLevel(), int(0.75f * 0.75f * 256.0f));
}
