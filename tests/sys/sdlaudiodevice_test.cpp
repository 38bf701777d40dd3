#include "sys/sdlaudiodevice.h"

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

// Runs the real callback on SDL's dummy driver, which plays at real-time pace.
TEST(TSdlAudioDevice, DummyDriverPlaysABufferToItsEnd)
{
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  sys::TSdlAudioDevice device;
  ASSERT_TRUE(device.Start());
  EXPECT_TRUE(device.IsOpen());
  EXPECT_TRUE(device.Start());
  std::unique_ptr<sys::TAudioChannel> channel = device.OpenChannel(22050, 1);
  auto pcm = std::make_shared<std::vector<uint8_t>>(2 * 1102, 0);
  channel->SetVolume(256);
  channel->Queue(pcm, 1102);
  bool ended = false;
  for (int i = 0; i < 300 && !ended; ++i)
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = channel->TakeEndNotice();
  }
  EXPECT_TRUE(ended);
  EXPECT_FALSE(channel->TakeEndNotice());
  // A channel going while the callback runs leaves nothing behind.
  channel->Queue(pcm, 1102);
  channel.reset();
  EXPECT_EQ(device.ChannelCount(), 0u);
}
