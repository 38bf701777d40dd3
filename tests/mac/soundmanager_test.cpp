/*
 * Checks how TSoundManager runs playbacks: volumes, pauses, the switch to the background, ends,
 * loops and follow-on sounds. TSound::Play returns a TSoundInstance, whose stream is held by the
 * manager and plays on a device channel. The test device in TSoundRun logs what each channel is
 * told, and its PlayOut brings the queued sounds to their end. Nothing reacts to such an end until
 * HandleNotifications runs, directly or through GetEvent, and completions are called from there.
 * One test uses a real SDL device on the dummy driver instead.
 */
#include "mac/soundmanager.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "soundtestutil.h"
#include "sys/sdlaudiodevice.h"

namespace {

// Writes down every completion; a hook may act on it.
class TRecorder : public TSoundCallBack
{
public:
  // Stream and sound are noted during the callback, because the playback may have lost or changed
  // both by the time a test looks.
  struct TCall
  {
    boost::shared_ptr<TSoundInstance> playback;
    boost::shared_ptr<TSound> next;
    TSoundStream* stream;
    boost::shared_ptr<TSound> sound;
  };
  void OnComplete(boost::shared_ptr<TSoundInstance> playback, boost::shared_ptr<TSound> next) override
  {
    // The record holds strong references to playback and sound, so a test must clear mCalls before
    // it checks that either of them has gone.
    mCalls.push_back(TCall{playback, next, playback->GetStream(), playback->GetSound().lock()});
    if (mHook) mHook(playback);
  }
  std::vector<TCall> mCalls;
  std::function<void(boost::shared_ptr<TSoundInstance>)> mHook;
};

// Keeps only the volume lines of a device log, in their order.
std::vector<std::string> Volumes(const std::vector<std::string>& log)
{
  std::vector<std::string> out;
  for (const std::string& line : log)
    if (line.find("volume") != std::string::npos) out.push_back(line);
  return out;
}

}  // namespace

TEST(TSoundManager, GroupVolumesScaleTheMasterVolume)
{
  TSoundManager manager;
  EXPECT_FLOAT_EQ(manager.GetVolume(1001), 1.0f);
  manager.SetTypeVolume(1001, 0.5f);
  manager.SetVolume(0.8f);
  // The group's 0.5 times the master's 0.8. Groups without a volume of their own, -1 included, get
  // the master volume alone.
  EXPECT_FLOAT_EQ(manager.GetVolume(1001), 0.4f);
  EXPECT_FLOAT_EQ(manager.GetVolume(1000), 0.8f);
  EXPECT_FLOAT_EQ(manager.GetVolume(-1), 0.8f);
  EXPECT_TRUE(manager.Init());
  // A second Init is accepted and reports success again.
  EXPECT_TRUE(manager.Init());
}

TEST(TSoundManager, ReapplyingAVolumeStepsFromTheMiddleFirst)
{
  // The second line is the final level and follows the square of the volume on a scale of 256: 0.5
  // gives 64, and 0.2 gives 10.24, sent as 10. A volume of 2.0 stays at 256. The step before it
  // may lie below the final level, as 51 before 64, or above it, as 16 before 10.
  struct Case
  {
    float group;
    std::vector<std::string> lines;
  } cases[] = {{0.5f, {"volume 51", "volume 64"}},
               {0.2f, {"volume 16", "volume 10"}},
               {0.0f, {"volume 0", "volume 0"}},
               {2.0f, {"volume 256", "volume 256"}}};
  for (const Case& c : cases)
  {
    TSoundRun run;
    boost::shared_ptr<TSound> sound = run.Tone("a.ogg", 22050, 1, 2205, 1000);
    boost::shared_ptr<TSoundInstance> playback = sound->Play(false);
    ASSERT_TRUE(playback);
    // NextChannel tells the number the next opened channel will get, so after Play the playback's
    // own channel is one less. Tests that read it before Play use it as it is.
    int channel = run.device->NextChannel() - 1;
    run.device->ClearLog();
    run.manager->SetTypeVolume(1000, c.group);
    EXPECT_EQ(run.device->Log(channel), c.lines) << c.group;
  }
}

TEST(TSoundManager, PlayingSendsTheGroupVolumeAndTheWholeBuffer)
{
  TSoundRun run;
  run.manager->SetTypeVolume(1001, 0.5f);
  run.AddFile("m.ogg", MakeOggTone(22050, 2, 2205));
  boost::shared_ptr<TSound> music = TSound::Get("m.ogg?group=1001", true, 0);
  ASSERT_TRUE(music);
  int channel = run.device->NextChannel();
  boost::shared_ptr<TSoundInstance> playback = music->Play(false);
  ASSERT_TRUE(playback);
  // The volume is set before the samples are queued, so nothing is heard at a wrong level. The
  // queue line counts frames, not bytes: 2205 for this stereo sound.
  EXPECT_EQ(run.device->Log(channel),
            (std::vector<std::string>{"open 2", "volume 64", "volume 64", "queue 2205"}));
  // A playback's own volume bypasses the group until volumes are applied again.
  playback->SetVolume(1.0f);
  run.manager->UpdateAllVolumes();
  // The group's 0.5 is back in force and replaces the playback's own 1.0.
  EXPECT_EQ(playback->GetStream()->GetLevel(), 64);
}

TEST(TSoundManager, BackgroundHoldsStreamsAndForegroundRestartsThem)
{
  TSoundRun run;
  boost::shared_ptr<TSound> sound = run.Tone("a.ogg");
  boost::shared_ptr<TSoundInstance> playing = sound->Play(false);
  int playingChannel = run.device->NextChannel() - 1;
  boost::shared_ptr<TSoundInstance> paused = sound->Play(false);
  int pausedChannel = run.device->NextChannel() - 1;
  paused->Pause(true);
  run.device->ClearLog();

  // The application already counts as active, so this must not touch the device.
  run.manager->AppActivate(true);
  EXPECT_TRUE(run.device->Log().empty());
  run.manager->AppActivate(false);
  // The flush drops the samples still queued, which is why the return to the foreground queues the
  // whole sound again.
  EXPECT_EQ(run.device->Log(playingChannel), (std::vector<std::string>{"flush", "pause"}));
  // A stream the user has paused is not also held by the system. Otherwise the return to the
  // foreground would start it again.
  EXPECT_TRUE(run.device->Log(pausedChannel).empty());
  EXPECT_TRUE(playing->GetStream()->IsSystemPaused());
  EXPECT_FALSE(paused->GetStream()->IsSystemPaused());

  // Started in the background: silent until the application returns.
  int lateChannel = run.device->NextChannel();
  boost::shared_ptr<TSoundInstance> late = sound->Play(false);
  // The channel is opened and gets its volume, but there is no queue line yet.
  EXPECT_EQ(run.device->Log(lateChannel), (std::vector<std::string>{"open 1", "volume 256"}));

  run.device->ClearLog();
  run.manager->AppActivate(true);
  EXPECT_EQ(run.device->Log(playingChannel),
            (std::vector<std::string>{"resume", "queue 2205", "volume 231", "volume 256"}));
  EXPECT_EQ(run.device->Log(lateChannel),
            (std::vector<std::string>{"resume", "queue 2205", "volume 231", "volume 256"}));
  // The user's pause survives the round trip.
  EXPECT_EQ(Volumes(run.device->Log(pausedChannel)).size(), 2u);
  // Two lines in all, and both set a volume, so neither a resume nor new samples reached this
  // channel.
  EXPECT_EQ(run.device->Log(pausedChannel).size(), 2u);
  EXPECT_TRUE(paused->GetStream()->IsUserPaused());
}

TEST(TSoundManager, PausingAGroupLeavesTheOthers)
{
  TSoundRun run;
  boost::shared_ptr<TSound> music = run.Tone("m.ogg", 22050, 1, 2205, 1001);
  boost::shared_ptr<TSound> effect = run.Tone("e.ogg", 22050, 1, 2205, 1000);
  boost::shared_ptr<TSoundInstance> m = music->Play(true);
  boost::shared_ptr<TSoundInstance> e = effect->Play(false);
  run.manager->PauseAllSounds(true, 1001);
  EXPECT_TRUE(m->GetStream()->IsUserPaused());
  EXPECT_FALSE(e->GetStream()->IsUserPaused());
  // Without a group the call covers the streams of every group, and the one without a group below
  // also lifts the pause that was set for 1001 alone.
  run.manager->PauseAllSounds(true);
  EXPECT_TRUE(e->GetStream()->IsUserPaused());
  run.manager->PauseAllSounds(false);
  EXPECT_FALSE(m->GetStream()->IsUserPaused());
  EXPECT_FALSE(e->GetStream()->IsUserPaused());

  // Resuming a group with nothing in it still re-applies every volume.
  run.device->ClearLog();
  run.manager->PauseAllSounds(false, 4242);
  // Two streams with two volume steps each.
  EXPECT_EQ(Volumes(run.device->Log()).size(), 4u);
}

TEST(TSoundManager, EndedStreamsAreRestartedOrDropped)
{
  TSoundRun run;
  boost::shared_ptr<TSound> sound = run.Tone("a.ogg");
  // Nobody keeps these handles: the sound data does until the end.
  sound->Play(false);
  boost::shared_ptr<TSoundInstance> looping = sound->Play(true);
  ASSERT_TRUE(looping);
  // Both playbacks are listed here, although the handle of the first was dropped as soon as Play
  // returned it.
  EXPECT_EQ(sound->GetData()->mPlaybacks.size(), 2u);
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);
  // Nothing has ended yet, so servicing the notices changes nothing.
  run.manager->HandleNotifications();
  EXPECT_EQ(run.manager->GetStreamCount(), 2u);

  int loopChannel = run.device->NextChannel() - 1;
  run.device->PlayOut();
  run.device->ClearLog();
  TEvent event;
  // The event pump services the notices after its poll.
  ASSERT_TRUE(run.data->GetEvent(&event));
  // Ended sounds do not show up as events of their own; the pump reports idle and has still
  // serviced them.
  EXPECT_EQ(event.type, unsigned(TEvent::kEvIdle));
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  EXPECT_EQ(sound->GetData()->mPlaybacks.size(), 1u);
  // The loop goes on over the same channel and stream: the volume is set again, then the whole
  // buffer is queued anew.
  EXPECT_EQ(run.device->Log(loopChannel), (std::vector<std::string>{"volume 256", "queue 2205"}));
  EXPECT_EQ(looping->GetStream(), run.manager->GetStreams()[0].get());

  // Only a stop takes a looping stream out.
  for (int i = 0; i < 3; ++i)
  {
    run.device->PlayOut();
    run.manager->HandleNotifications();
  }
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  looping->Kill();
  // Kill takes the stream out at once, without waiting for HandleNotifications.
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  EXPECT_EQ(looping->GetStream(), nullptr);
}

TEST(TSoundManager, FollowOnSoundTakesOverBeforeTheCompletion)
{
  for (bool keepHandle : {true, false})
  {
    TSoundRun run;
    boost::shared_ptr<TSound> first = run.Tone("first.ogg");
    boost::shared_ptr<TSound> second = run.Tone("second.ogg", 44100, 2, 4410);
    TRecorder recorder;
    boost::shared_ptr<TSoundInstance> playback = first->Play(false);
    TSoundStream* firstStream = playback->GetStream();
    // Read before SetCompleteAction, because that call already opens the channel for the follow-on
    // sound.
    int secondChannel = run.device->NextChannel();
    playback->SetCompleteAction(&recorder, second);
    // The follow-on has its own stream from the start and waits beside the first, while the
    // playback still refers to the first one.
    EXPECT_EQ(run.manager->GetStreamCount(), 2u);
    TSoundStream* secondStream = run.manager->GetStreams()[1].get();
    EXPECT_EQ(playback->GetStream(), firstStream);
    boost::weak_ptr<TSoundInstance> watch = playback;
    // From here on only the first sound's data keeps the playback alive in this round.
    if (!keepHandle) playback.reset();

    run.device->PlayOut();
    run.manager->HandleNotifications();
    ASSERT_EQ(recorder.mCalls.size(), 1u);
    // When the callback runs, the playback has already moved on to the second stream and sound, so
    // there is no next sound left to hand over.
    EXPECT_EQ(recorder.mCalls[0].stream, secondStream);
    EXPECT_EQ(recorder.mCalls[0].sound, second);
    EXPECT_FALSE(recorder.mCalls[0].next);
    EXPECT_EQ(run.device->Log(secondChannel).back(), "queue 4410");
    EXPECT_EQ(run.manager->GetStreamCount(), 1u);
    // The recorded call holds the playback too and would keep it from expiring in the check below.
    recorder.mCalls.clear();
    EXPECT_EQ(watch.expired(), !keepHandle);

    run.device->PlayOut();
    run.manager->HandleNotifications();
    // The second stream ends and is removed in both rounds, even when no playback is left to
    // report it.
    EXPECT_EQ(run.manager->GetStreamCount(), 0u);
    // A kept playback completes twice; a dropped one ended with the first sound.
    EXPECT_EQ(recorder.mCalls.size(), keepHandle ? 1u : 0u);
    if (keepHandle)
    {
      EXPECT_EQ(recorder.mCalls[0].playback, playback);
      EXPECT_EQ(playback->GetStream(), nullptr);
    }
  }
}

TEST(TSoundManager, EndsAreServicedNewestFirstAndNewSoundsKeepPlaying)
{
  TSoundRun run;
  boost::shared_ptr<TSound> a = run.Tone("a.ogg");
  boost::shared_ptr<TSound> b = run.Tone("b.ogg");
  boost::shared_ptr<TSound> c = run.Tone("c.ogg");
  TRecorder recorder;
  boost::shared_ptr<TSoundInstance> pa = a->Play(false);
  boost::shared_ptr<TSoundInstance> pb = b->Play(false);
  pa->SetCompleteAction(&recorder, boost::shared_ptr<TSound>());
  pb->SetCompleteAction(&recorder, boost::shared_ptr<TSound>());
  boost::shared_ptr<TSoundInstance> started;
  // Starts a new sound from within a completion, while the manager is still working through the
  // ended streams. The new stream must not be taken for one of them or be removed in the same
  // pass.
  recorder.mHook = [&](boost::shared_ptr<TSoundInstance> done) {
    if (done == pa) started = c->Play(false);
  };
  run.device->PlayOut();
  run.manager->HandleNotifications();
  ASSERT_EQ(recorder.mCalls.size(), 2u);
  // pb was started after pa, so its end is serviced first.
  EXPECT_EQ(recorder.mCalls[0].playback, pb);
  EXPECT_EQ(recorder.mCalls[1].playback, pa);
  ASSERT_TRUE(started);
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  EXPECT_EQ(started->GetStream(), run.manager->GetStreams()[0].get());
  EXPECT_FALSE(started->GetStream()->IsFinished());
}

TEST(TSoundManager, KillCompletesOnceAndDestructionNotAtAll)
{
  TSoundRun run;
  boost::shared_ptr<TSound> sound = run.Tone("a.ogg");
  TRecorder recorder;
  boost::shared_ptr<TSoundInstance> playback = sound->Play(false);
  playback->SetCompleteAction(&recorder, boost::shared_ptr<TSound>());
  playback->Kill();
  // The completion is called by Kill itself, without a round of HandleNotifications.
  ASSERT_EQ(recorder.mCalls.size(), 1u);
  EXPECT_FALSE(recorder.mCalls[0].next);
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  // The playback has no stream any more, so a second Kill must not complete it again.
  playback->Kill();
  EXPECT_EQ(recorder.mCalls.size(), 1u);
  EXPECT_TRUE(sound->GetData()->mPlaybacks.empty());

  // The recorded call also holds the sound. Without this line the reset below would not release
  // the last reference, and the sound would live on.
  recorder.mCalls.clear();
  boost::shared_ptr<TSoundInstance> other = sound->Play(false);
  other->SetCompleteAction(&recorder, boost::shared_ptr<TSound>());
  sound.reset();
  // Destroying the sound removes its streams and clears the callback of a playback that outlives
  // it, but completes nothing.
  EXPECT_TRUE(recorder.mCalls.empty());
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  EXPECT_EQ(other->GetStream(), nullptr);
  EXPECT_EQ(other->GetCallBack(), nullptr);
  // A handle that has outlived its sound still takes these calls, with no stream for them to act
  // on.
  other->Pause(true);
  other->Kill();
}

TEST(TSoundManager, ACallbackThatGoesFirstIsNeverCalled)
{
  TSoundRun run;
  boost::shared_ptr<TSound> first = run.Tone("a.ogg");
  boost::shared_ptr<TSound> second = run.Tone("b.ogg");
  boost::shared_ptr<TSoundInstance> playback = first->Play(false);
  {
    // The recorder lives only in this block, long enough for the first completion. Its end has to
    // remove it from the playback, which would otherwise call a destroyed object when the second
    // sound ends.
    TRecorder recorder;
    playback->SetCompleteAction(&recorder, second);
    run.device->PlayOut();
    run.manager->HandleNotifications();
    EXPECT_EQ(recorder.mCalls.size(), 1u);
  }
  // The playback now plays the second sound; its callback went away meanwhile.
  EXPECT_EQ(playback->GetCallBack(), nullptr);
  run.device->PlayOut();
  run.manager->HandleNotifications();
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}

TEST(TSoundManager, ShutDownStopsEverythingWithoutCompletions)
{
  // These three are declared outside the block so that they outlive the manager, which goes with
  // run at the closing brace.
  TRecorder recorder;
  boost::shared_ptr<TSound> kept;
  boost::shared_ptr<TSoundInstance> playback;
  {
    TSoundRun run;
    kept = run.Tone("a.ogg");
    playback = kept->Play(true);
    playback->SetCompleteAction(&recorder, boost::shared_ptr<TSound>());
    boost::shared_ptr<TSound> second = run.Tone("b.ogg");
    second->Play(false);
  }
  EXPECT_TRUE(recorder.mCalls.empty());
  EXPECT_EQ(playback->GetStream(), nullptr);
  // With the manager gone, Play gives an empty handle.
  EXPECT_EQ(kept->Play(false), boost::shared_ptr<TSoundInstance>());
  // The sound itself is released after the manager, an order that has to work as well.
  kept.reset();
}

// The whole road on SDL's dummy driver, which plays in real time: the sound ends,
// the event pump sees it, and the completion runs on this thread.
TEST(TSoundManager, SoundCardOnTheDummyDriverPlaysASoundToItsEnd)
{
  // The last argument keeps a driver that is already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sys::TProductInfo info;
  info.name = "quillon";
  info.version = "1.0";
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(nullptr, nullptr, info,
                                                        std::unique_ptr<sys::TAudioDevice>(new sys::TSdlAudioDevice)));
  TSoundRun run(std::move(system));
  // With a system passed in, there is no test device, so this test has neither a log nor PlayOut
  // and must wait for the sound to end by itself.
  ASSERT_EQ(run.device, nullptr);
  boost::shared_ptr<TSound> sound = run.Tone("beep.ogg", 22050, 1, 1102);
  ASSERT_TRUE(sound);
  TRecorder recorder;
  boost::shared_ptr<TSoundInstance> playback = sound->Play(false);
  ASSERT_TRUE(playback);
  playback->SetCompleteAction(&recorder, boost::shared_ptr<TSound>());
  TEvent event;
  // The sound lasts about 50 ms (1102 frames at 22050), and the loop gives up after 300 rounds of
  // 10 ms, about three seconds.
  for (int i = 0; i < 300 && recorder.mCalls.empty(); ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    run.data->GetEvent(&event);
  }
  EXPECT_EQ(recorder.mCalls.size(), 1u);
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
}

TEST(TSoundManager, SamplesStayAliveExactlyWhileAChannelHasThem)
{
  TSoundRun run;
  boost::shared_ptr<TSound> first = run.Tone("a.ogg");
  boost::shared_ptr<TSound> second = run.Tone("b.ogg");
  boost::shared_ptr<TSound> third = run.Tone("c.ogg");
  // Weak references to the sample buffers show when the last holder has let go, without keeping
  // the buffers alive themselves.
  std::weak_ptr<std::vector<uint8_t>> secondPcm = second->GetData()->mPcm;
  std::weak_ptr<std::vector<uint8_t>> thirdPcm = third->GetData()->mPcm;

  // The follow-on sound plays on after the game let it go: its samples go with the channel.
  boost::shared_ptr<TSoundInstance> playback = first->Play(false);
  playback->SetCompleteAction(nullptr, second);
  run.device->PlayOut();
  run.manager->HandleNotifications();
  EXPECT_EQ(playback->GetSound().lock(), second);
  second.reset();
  // The game's handle is gone, but the channel is still playing from this buffer.
  EXPECT_FALSE(secondPcm.expired());
  std::vector<int16_t> out(2 * 512);
  run.device->Mix(out.data(), 512);
  // Mixes 512 stereo frames; the left value of the last one is not silent, so the samples are
  // still being read after the sound was released.
  EXPECT_NE(out[2 * 511], 0);
  run.device->PlayOut();
  run.manager->HandleNotifications();
  EXPECT_EQ(run.manager->GetStreamCount(), 0u);
  // The end of the stream gives up the last hold on the samples.
  EXPECT_TRUE(secondPcm.expired());

  // A follow-on that never starts holds nothing of its sound.
  boost::shared_ptr<TSoundInstance> other = first->Play(false);
  other->SetCompleteAction(nullptr, third);
  other->Kill();
  // The stream opened for the follow-on still counts after the kill, yet it must not keep the
  // samples of the third sound.
  EXPECT_EQ(run.manager->GetStreamCount(), 1u);
  third.reset();
  EXPECT_TRUE(thirdPcm.expired());
}
