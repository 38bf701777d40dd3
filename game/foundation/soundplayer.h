#ifndef GASTROVA_FOUNDATION_SOUNDPLAYER_H
#define GASTROVA_FOUNDATION_SOUNDPLAYER_H

#include <map>
#include <set>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "foundation/extendedsound.h"

class TXmlNode;

// The sound effects by path, as the effect list names them, each decoded once when the
// player is made so that playing one never loads. Owned by the audio manager.
class TSoundPlayer
{
public:
  // tree: the parsed effect list (its child "sounds"); null or empty gives no effects.
  TSoundPlayer(TXmlNode* tree, TExtendedSound::TPrefsSource prefs);
  virtual ~TSoundPlayer();

  // A path that is not listed plays nothing.
  void PlaySoundA(str path);
  // Null when the path is not listed.
  TExtendedSound* GetEffect(str path) const;
  size_t GetEffectCount() const { return mSounds.size(); }

private:
  TSoundPlayer(const TSoundPlayer&) = delete;
  TSoundPlayer& operator=(const TSoundPlayer&) = delete;

  // Byte for byte, exactly as written in the list.
  std::map<str, boost::shared_ptr<TExtendedSound>> mSounds;
  // Unlisted paths already reported, so a frame loop does not flood the log.
  std::set<str> mReported;
};

#endif
