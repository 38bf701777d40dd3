-- The tutorial hint windows, for the level screen's script (scripts/gv_game_loop.lua) and
-- the shop's to place among their children once their own windows are made: the whole
-- screen, parked aside by the window until a hint shows, with the hint box, its text
-- "tutorialtext" and a skip button. The window moves the box to each frame's position
-- (config/levels/tutorial.xml) and draws the arrows on the play field.

gTutorialBox =
{
  w = 420, h = 210,
  -- Right of the light bulb on the card (tools/content/families/tutorial.py).
  text_x = 96, text_y = 22, text_w = 302, text_h = 128,
  font = "fonts/default.mvec", size = 19, ink = Color( 59, 42, 32 ), cream = Color( 255, 244, 224 ),
  skip_x = 286, skip_y = 158, skip_w = 110, skip_h = 36, skip_scale = 0.5, skip_size = 17,
  button_look = { "ui/buttons/buttonup.png", "ui/buttons/buttondown.png", "ui/buttons/buttonrollover.png" },
  click = "audio/sfx/menu/click.ogg",
  rollover = "audio/sfx/menu/rollover.ogg",
}

-- The box child that the window moves: the card, the text and the skip button.
local function TutorialBox( name, skip )
  local b = gTutorialBox
  return Window
  {
    name = name, x = 0, y = 0, w = b.w, h = b.h,
    Bitmap{ name = "box", x = 0, y = 0, image = "ui/surfaces/panel_tutorial.png" },
    Text{ name = "tutorialtext", x = b.text_x, y = b.text_y, w = b.text_w, h = b.text_h,
          flags = kHAlignLeft + kVAlignTop, label = "#", font = { b.font, b.size, b.ink } },
    Button
    {
      name = "skip", x = b.skip_x, y = b.skip_y, type = kPush, scale = b.skip_scale, graphics = b.button_look,
      sound = b.click, rolloversound = b.rollover, command = skip,
      Text{ name = "label", x = 0, y = 0, w = b.skip_w, h = b.skip_h, flags = kHAlignCenter + kVAlignCenter,
            label = "tut_skip", font = { b.font, b.skip_size, b.cream } },
    },
  }
end

-- The level screen's hint window, its child "gvpaneltutorial".
function GVTutorialPanel()
  return GVPanelTutorial
  {
    name = "gvpaneltutorial", x = 0, y = 0, w = 800, h = 600,
    TutorialBox( "hint", function() SkipTutorial() end ),
  }
end

-- The shop's hint window, its child "gvpaneltutorialsh".
function SHTutorialPanel()
  return SHPanelTutorial
  {
    name = "gvpaneltutorialsh", x = 0, y = 0, w = 800, h = 600,
    TutorialBox( "hintsh", function() SkipSHTutorial() end ),
  }
end
