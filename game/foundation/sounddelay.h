#ifndef GASTROVA_FOUNDATION_SOUNDDELAY_H
#define GASTROVA_FOUNDATION_SOUNDDELAY_H

#include <boost/weak_ptr.hpp>

#include "core/base/animtask.h"

class TAsset;
class TExtendedSound;

// Fires once, a delay after an effect started, to serve that effect's next waiting
// request. Owned by the platform task list; holds its effect weakly, so an effect
// deleted early leaves a task that does nothing.
class TSoundDelay : public TAnimTask
{
public:
  explicit TSoundDelay(TExtendedSound* sound);
  ~TSoundDelay() override {}

  bool Animate() override;

private:
  boost::weak_ptr<TAsset> mSound;
};

#endif
