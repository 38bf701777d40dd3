-- The quit dialog, on a close request and on the menu's Quit: Quit ends the game, Keep
-- playing goes back. While it is open a second close request opens no second dialog.
local layout =
{
  text_x = 30, text_y = 80, text_w = 360, text_h = 110,
  yes_x = 24, no_x = 220, buttons_y = 246,
}

SetConfirmExitCanShow( false )

MakeDialog
{
  Window
  {
    name = "quitwindow", x = gLook.panel_x, y = gLook.panel_y, w = gLook.panel_w, h = gLook.panel_h,
    Bitmap{ name = "panel", x = 0, y = 0, image = kPanel },
    PanelTitle( "quit_title", gLook.panel_w ),
    PanelText{ x = layout.text_x, y = layout.text_y, w = layout.text_w, h = layout.text_h, label = "quit_text" },
    PushButton{ name = "yes", x = layout.yes_x, y = layout.buttons_y, label = "quit_yes", small = true,
                command = function() PostMessage( CreateNamedMessage( kQuitNow, "" ) ) end },
    PushButton{ name = "no", x = layout.no_x, y = layout.buttons_y, label = "quit_no", small = true,
                default = true, cancel = true,
                command = function()
                  SetConfirmExitCanShow( true )
                  CloseWindow()
                end },
  },
}
