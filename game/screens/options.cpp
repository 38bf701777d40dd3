/*
 * Connects the option controls with the player's preferences and the sound manager. Setup copies
 * the stored values into the controls; slider messages then change only the live volume, and the
 * preferences are written in SaveVolumes alone. The sliders are looked up by name at each use,
 * while the full-screen button is kept because every animation pass refreshes it.
 */
#include "screens/options.h"

#include "core/app/platform.h"
#include "core/io/prefs.h"
#include "core/ui/button.h"
#include "core/ui/message.h"
#include "core/ui/slider.h"
#include "foundation/settings.h"
#include "mac/soundmanager.h"

const char* const TOptions::kFullScreenButton = "fullscreen";
const char* const TOptions::kMuteButton = "mutebox";
const char* const TOptions::kEffectsSlider = "sfxlevelslider";
const char* const TOptions::kMusicSlider = "musiclevelslider";

namespace {

const char* const kSoundOffKey = "soundoff";
const char* const kSoundLevelKey = "soundlevel";
const char* const kMusicLevelKey = "musiclevel";

TSoundManager* SoundManager()
{
  TPlatform* platform = TPlatform::GetInstance();
  return platform ? platform->GetSoundManager() : nullptr;
}

}  // namespace

TWindow* TOptionsDynamicCreate()
{
  return new TOptions;
}

TOptions::TOptions() : mFullScreenButton(nullptr), mBinder(this)
{
  mBinder("SaveVolumes", &TOptions::SaveVolumes);
}

TOptions::~TOptions()
{
  // The bound function calls into this object, so it has to go before the object does.
  mBinder.UnbindAll();
}

void TOptions::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  StartWindowAnimation(0, true, true, false);
}

TSlider* TOptions::FindSlider(const char* name)
{
  TWindow* w = GetChildWindow(name, -1);
  return w ? w->GetCast<TSlider>() : nullptr;
}

void TOptions::PostChildrenInit(TWindowStyle&)
{
  TWindow* full = GetChildWindow(kFullScreenButton, -1);
  mFullScreenButton = full ? full->GetCast<TButton>() : nullptr;
  UpdateFullscreen();

  TSettings* settings = TSettings::GetInstance();
  TPrefs* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return;
  // No separate null check is needed for settings: prefs can only be set when settings exists.
  int player = settings->GetCurrentUser();
  TWindow* mute = GetChildWindow(kMuteButton, -1);
  if (TButton* button = mute ? mute->GetCast<TButton>() : nullptr)
    button->SetOn(prefs->GetInt(kSoundOffKey, 0, player) == 1);
  // Not silent: the change message applies the stored volume at once.
  if (TSlider* slider = FindSlider(kEffectsSlider))
    slider->SetValue(float(prefs->GetInt(kSoundLevelKey, TSettings::kDefaultVolume, player)) / TSettings::kVolumeScale,
                     false);
  // The cast comes before the division, so the fraction survives even if the scale is a whole
  // number.
  if (TSlider* slider = FindSlider(kMusicSlider))
    slider->SetValue(float(prefs->GetInt(kMusicLevelKey, TSettings::kDefaultVolume, player)) / TSettings::kVolumeScale,
                     false);
}

bool TOptions::OnTaskAnimate()
{
  // Reading the mode again in each pass lets the toggle follow a change made outside this window.
  UpdateFullscreen();
  return true;
}

void TOptions::UpdateFullscreen()
{
  TSettings* settings = TSettings::GetInstance();
  if (mFullScreenButton && settings) mFullScreenButton->SetOn(settings->IsFullScreen());
}

bool TOptions::OnMessage(TMessage* message)
{
  // False is the answer for any message that is not a value change of one of the two sliders, and
  // also when the named slider cannot be found.
  if (!message || message->GetType() != TMessage::kSliderValChanged) return false;
  const str& name = message->GetName();
  bool effects = name == kEffectsSlider;
  if (!effects && !(name == kMusicSlider)) return false;
  TSlider* slider = FindSlider(effects ? kEffectsSlider : kMusicSlider);
  if (!slider) return false;
  float value = slider->GetValue();
  if (TSoundManager* sound = SoundManager())
  {
    // The effects slider drives two groups, effects and default; music has a group of its own.
    if (effects)
    {
      sound->SetTypeVolume(TSettings::kEffectsGroup, value);
      sound->SetTypeVolume(TSettings::kDefaultGroup, value);
    }
    else
    {
      sound->SetTypeVolume(TSettings::kMusicGroup, value);
    }
  }
  return true;
}

void TOptions::SaveVolumes()
{
  TSettings* settings = TSettings::GetInstance();
  TPrefs* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return;
  int player = settings->GetCurrentUser();
  TSlider* effects = FindSlider(kEffectsSlider);
  TSlider* music = FindSlider(kMusicSlider);
  // The last value written saves the file, once for both.
  if (effects) prefs->SetInt(kSoundLevelKey, int(effects->GetValue() * TSettings::kVolumeScale), player, !music);
  // If this slider is missing, !music was true above and the effects write saved the file itself.
  // Both int casts cut the fraction off, so a scaled value of 69.9 is stored as 69.
  if (music) prefs->SetInt(kMusicLevelKey, int(music->GetValue() * TSettings::kVolumeScale), player, true);
}
