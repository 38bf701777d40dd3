/*
 * Puts together the OS services that one run uses and sees to it that none of the service pointers
 * is null once the constructor is done. Both factories go through that constructor. The desktop
 * one passes a real service for every slot; the headless one passes only a clock and folders, and
 * leaves audio and events to be filled in.
 */
#include "sys/system.h"

#include "sys/recordingaudiodevice.h"
#include "sys/sdlaudiodevice.h"
#include "sys/sdleventsource.h"

namespace sys {

TSystem::TSystem(std::unique_ptr<TTimeSource> time, std::unique_ptr<TFolders> folders,
                 TProductInfo product, std::unique_ptr<TAudioDevice> audio,
                 std::unique_ptr<TEventSource> events)
  : mTime(std::move(time)),
    mFolders(std::move(folders)),
    mProduct(std::move(product)),
    mAudio(std::move(audio)),
    mEvents(std::move(events))
{
  // The accessors dereference these pointers unchecked, so each empty slot gets its headless form
  // here.
  if (!mEvents) mEvents.reset(new TQueuedEventSource);
  if (!mAudio) mAudio.reset(new TRecordingAudioDevice);
  if (!mTime) mTime.reset(new TFakeTimeSource);
  if (!mFolders) mFolders.reset(new TFixedFolders);
}

std::unique_ptr<TSystem> TSystem::CreateDesktop(int argc, char** argv, const std::string& version)
{
  // With no arguments the program path goes on as null instead of being read from an empty argv.
  const char* argv0 = argc > 0 && argv ? argv[0] : nullptr;
  return std::unique_ptr<TSystem>(new TSystem(std::unique_ptr<TTimeSource>(new TSteadyTimeSource),
                                              std::unique_ptr<TFolders>(new TXdgFolders),
                                              InstalledProductInfo(argv0, version),
                                              std::unique_ptr<TAudioDevice>(new TSdlAudioDevice),
                                              std::unique_ptr<TEventSource>(new TSdlEventSource)));
}

std::unique_ptr<TSystem> TSystem::CreateHeadless(const std::string& name, const std::string& version)
{
  TProductInfo product;
  product.name = name;
  product.version = version;
  return std::unique_ptr<TSystem>(new TSystem(std::unique_ptr<TTimeSource>(new TFakeTimeSource),
                                              std::unique_ptr<TFolders>(new TFixedFolders),
                                              product));
}

}  // namespace sys
