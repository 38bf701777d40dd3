-- The level screen until level play arrives: the level's number, a word on what is
-- coming, Back to the menu, and the pause button. It allows the pause panel while it is
-- open.
local layout =
{
  title_y = 120, title_h = 60, title_size = 44,
  text_x = 120, text_y = 210, text_w = 560, text_h = 120, text_size = 26,
  back_x = 290, back_y = 400,
  pause_x = 690, pause_y = 60,
}

SetPauseMenuCanShow( true )

MakeDialog
{
  Bitmap{ name = "background", x = 0, y = 0, image = kFullScreenPanel },
  Text{ name = "title", x = 0, y = layout.title_y, w = 800, h = layout.title_h,
        flags = kHAlignCenter + kVAlignCenter, label = "#" .. GetString( "level_title", GetCurrLevelNumStr() ),
        font = { kFontTitle, layout.title_size, kColourInk } },
  PanelText{ x = layout.text_x, y = layout.text_y, w = layout.text_w, h = layout.text_h,
             label = "level_coming", size = layout.text_size },
  PushButton{ name = "back", x = layout.back_x, y = layout.back_y, label = "level_back",
              command = function()
                SetPauseMenuCanShow( false )
                CloseWindow()
              end },
  Button{ name = "pause", x = layout.pause_x, y = layout.pause_y, type = kPush, graphics = kPauseLook,
          sound = kClickSound, command = function() DoModal( "scripts/pause.lua" ) end },
}
