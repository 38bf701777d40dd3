#ifndef QUILLON_SYS_SYSTEM_H
#define QUILLON_SYS_SYSTEM_H

#include <memory>
#include <string>

#include "sys/audiodevice.h"
#include "sys/eventsource.h"
#include "sys/folders.h"
#include "sys/productinfo.h"
#include "sys/timesource.h"

namespace sys {

// The OS services of one run, chosen once at start-up: the desktop set for the
// program, the headless set for tests. The platform back end reaches the OS only
// through the services held here; each service is an interface with a headless form.
class TSystem
{
public:
  // A null audio device means the recording one, null events the queued source.
  TSystem(std::unique_ptr<TTimeSource> time, std::unique_ptr<TFolders> folders,
          TProductInfo product, std::unique_ptr<TAudioDevice> audio = nullptr,
          std::unique_ptr<TEventSource> events = nullptr);

  // The real clock, the XDG folders, the installed program's identity and the sound card.
  static std::unique_ptr<TSystem> CreateDesktop(int argc, char** argv, const std::string& version);
  // A fake clock standing at 0, no folders, a product that stays in the working folder,
  // a sound output that records what it is told and an event queue fed by the caller.
  static std::unique_ptr<TSystem> CreateHeadless(const std::string& name = "quillon",
                                                 const std::string& version = "1.0");

  TTimeSource& Time() { return *mTime; }
  TFolders& Folders() { return *mFolders; }
  const TProductInfo& Product() const { return mProduct; }
  TAudioDevice& Audio() { return *mAudio; }
  TEventSource& Events() { return *mEvents; }

private:
  std::unique_ptr<TTimeSource> mTime;
  std::unique_ptr<TFolders> mFolders;
  TProductInfo mProduct;
  std::unique_ptr<TAudioDevice> mAudio;
  std::unique_ptr<TEventSource> mEvents;
};

}  // namespace sys

#endif
