-- The sample screen: framework widgets only. The button reads what was typed into
-- the text edit, shows it and prints it.
local white = { 1, 1, 1, 1 }
local items =
{
  Bitmap{ name = "background", x = 0, y = 0, image = "images/background.png" },
  Text{ name = "title", x = 0, y = 70, w = 800, h = 60, flags = kHAlignCenter,
        label = "sample_title", font = { "fonts/vagrounded.mvec", 40, white } },
  Text{ name = "status", x = 0, y = 160, w = 800, h = 40, flags = kHAlignCenter,
        label = "sample_waiting", font = { "fonts/default.mvec", 24, { 0.95, 0.9, 0.6, 1 } } },
  Bitmap{ name = "field", x = 240, y = 250, image = "images/field.png" },
  Button
  {
    name = "press", x = 300, y = 360, type = kPush,
    graphics = { "images/button.png", "images/button_p.png", "images/button_a.png" },
    command = function()
      local typed = ""
      if TextEdit then typed = GetLabel( "entry" ) end
      SetLabel( "status", GetString( "sample_pressed", typed ) )
      print( "button pressed: " .. typed )
    end,
    Text{ name = "label", x = 0, y = 10, w = 200, h = 30, flags = kHAlignCenter,
          label = "sample_button", font = { "fonts/default.mvec", 24, white } },
  },
}
if TextEdit then
  table.insert( items, TextEdit{ name = "entry", x = 252, y = 256, w = 296, h = 30, length = 24,
                                 font = { "fonts/default.mvec", 24, { 0.1, 0.1, 0.2, 1 } } } )
end
MakeDialog( items )
if TextEdit then SetFocus( "entry" ) end
