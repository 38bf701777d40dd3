-- The options: effect and music volume, heard at once while a slider moves and kept for
-- the current player on OK, and the sound-off and full-screen switches, which take effect
-- and are kept at once.
local layout =
{
  label_x = 34, label_w = 150, label_h = 34,
  slider_x = 190, slider_w = 196, slider_h = 34,
  sound_y = 84, music_y = 138, mute_y = 188, fullscreen_y = 232,
  check_x = 300,
  ok_x = 122, ok_y = 274,
}

local function Label( label, y )
  return PanelText{ name = label, x = layout.label_x, y = y, w = layout.label_w, h = layout.label_h,
                    label = label, flags = kHAlignLeft + kVAlignCenter }
end

local function VolumeSlider( name, y )
  return Slider{ name = name, x = layout.slider_x, y = y, w = layout.slider_w, h = layout.slider_h,
                 railtop = "ui/slider/rail_top.png", railmid = "ui/slider/rail_mid.png",
                 railbot = "ui/slider/rail_bottom.png", sliderimage = "ui/slider/thumb.png",
                 sliderrollimage = "ui/slider/thumb_over.png" }
end

MakeDialog
{
  OptionsWindow
  {
    name = "options", x = gLook.panel_x, y = gLook.panel_y, w = gLook.panel_w, h = gLook.panel_h,
    Bitmap{ name = "panel", x = 0, y = 0, image = kPanel },
    PanelTitle( "options_title", gLook.panel_w ),
    Label( "options_sound", layout.sound_y ),
    VolumeSlider( "sfxlevelslider", layout.sound_y ),
    Label( "options_music", layout.music_y ),
    VolumeSlider( "musiclevelslider", layout.music_y ),
    Label( "options_mute", layout.mute_y ),
    Button{ name = "mutebox", x = layout.check_x, y = layout.mute_y - ( gLook.check - layout.label_h ) / 2,
            type = kToggle, graphics = kCheckLook, sound = kClickSound,
            command = function() ToggleSoundMute() end },
    Label( "options_fullscreen", layout.fullscreen_y ),
    Button{ name = "fullscreen", x = layout.check_x, y = layout.fullscreen_y - ( gLook.check - layout.label_h ) / 2,
            type = kToggle, graphics = kCheckLook, sound = kClickSound,
            command = function() ToggleFullScreen() end },
    PushButton{ name = "ok", x = layout.ok_x, y = layout.ok_y, label = "options_ok", small = true,
                default = true, cancel = true,
                command = function()
                  SaveVolumes()
                  CloseWindow()
                end },
  },
}
