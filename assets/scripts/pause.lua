-- The pause panel ("panel_pause"), opened by the game on Escape and when it goes to the
-- background while a level allows it. Its pause permission is withdrawn while it is open,
-- so the game opens no second one, and granted again when it closes.
local layout =
{
  text_x = 30, text_y = 80, text_w = 360, text_h = 80,
  resume_x = 24, menu_x = 220, buttons_y = 246,
}

SetPauseMenuCanShow( false )

MakeDialog
{
  name = "panel_pause",
  Window
  {
    name = "pausepanel", x = gLook.panel_x, y = gLook.panel_y, w = gLook.panel_w, h = gLook.panel_h,
    Bitmap{ name = "panel", x = 0, y = 0, image = kPanel },
    PanelTitle( "pause_title", gLook.panel_w ),
    PanelText{ x = layout.text_x, y = layout.text_y, w = layout.text_w, h = layout.text_h, label = "pause_text" },
    PushButton{ name = "resume", x = layout.resume_x, y = layout.buttons_y, label = "pause_resume", small = true,
                default = true,
                command = function()
                  SetPauseMenuCanShow( true )
                  CloseWindow()
                end },
    PushButton{ name = "mainmenu", x = layout.menu_x, y = layout.buttons_y, label = "pause_mainmenu",
                small = true, command = function() QuitToMainMenu() end },
  },
}
