-- The main menu: the greeting and four buttons on the board. The MainMenu window greets
-- the current player, plays the menu music and opens the start loader on the first menu
-- of a run. The menu closes with "play" (the level screen comes next) or "refresh" (it
-- opens again, greeting the player chosen now).
local layout =
{
  board_x = 240, board_y = 178, board_w = 320,
  welcome_y = 192, welcome_h = 46, welcome_size = 28,
  button_x = 290, first_button_y = 252, button_step = 74,
}

SetConfirmExitCanShow( true )
SetPauseMenuCanShow( false )

-- Without any player, Play asks for a name first.
local function Play()
  if GetNumUsers() == 0 then
    local name = DoModal( "scripts/newplayer.lua" )
    if not name then return end
    CreateNewUser( name )
  end
  CloseWindow( "play" )
end

local function ChangePlayer()
  if DoModal( "scripts/chooseplayer.lua" ) then CloseWindow( "refresh" ) end
end

local function ButtonY( row )
  return layout.first_button_y + row * layout.button_step
end

MakeDialog
{
  Bitmap{ name = "background", x = 0, y = 0, image = "ui/surfaces/mainmenu.png" },
  MainMenu
  {
    name = "mainmenu", x = 0, y = 0, w = 800, h = 600,
    Text{ name = "welcome_shadow", x = layout.board_x + 2, y = layout.welcome_y + 2,
          w = layout.board_w, h = layout.welcome_h, flags = kHAlignCenter + kVAlignCenter,
          font = { kFontTitle, layout.welcome_size, kColourChalkShadow } },
    Text{ name = "welcome", x = layout.board_x, y = layout.welcome_y,
          w = layout.board_w, h = layout.welcome_h, flags = kHAlignCenter + kVAlignCenter,
          font = { kFontTitle, layout.welcome_size, kColourChalk } },
    PushButton{ name = "play", x = layout.button_x, y = ButtonY( 0 ), label = "menu_play",
                command = Play },
    PushButton{ name = "options", x = layout.button_x, y = ButtonY( 1 ), label = "menu_options",
                command = function() DoModal( "scripts/options.lua" ) end },
    PushButton{ name = "changeplayer", x = layout.button_x, y = ButtonY( 2 ),
                label = "menu_changeplayer", command = ChangePlayer },
    PushButton{ name = "quit", x = layout.button_x, y = ButtonY( 3 ), label = "menu_quit",
                command = function() DoModal( "scripts/quitwindow.lua" ) end },
  },
}
