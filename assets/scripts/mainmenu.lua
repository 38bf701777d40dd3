-- The main menu: the greeting and four buttons on the board, and the smaller buttons to
-- the other screens on the wainscot. The MainMenu window greets the current player,
-- plays the menu music and opens the start loader on the first menu of a run. Play opens
-- the restaurant map (a level started there comes back to a new menu); the menu closes
-- with "refresh" after a player change, so it opens again greeting the player chosen now.
local layout =
{
  board_x = 240, board_y = 178, board_w = 320,
  welcome_y = 192, welcome_h = 46, welcome_size = 28,
  button_x = 290, first_button_y = 252, button_step = 74,
  -- The small buttons to both sides of the board.
  left_x = 32, right_x = 592, first_small_y = 452, small_step = 53, moregames_y = 399,
}

SetConfirmExitCanShow( true )
SetPauseMenuCanShow( false )

-- Without any player, Play asks for a name first; the menu is made anew after the map
-- then, as the greeting only shows on a menu made with a player.
local function Play()
  local first = GetNumUsers() == 0
  if first then
    local name = DoModal( "scripts/newplayer.lua" )
    if not name then return end
    CreateNewUser( name )
  end
  SetCurrentGameMode( 0 )
  local depth = GetWindowDepth()
  DoModal( "scripts/map.lua" )
  -- A level left for the main menu takes this menu with it; closing again would close the
  -- screen below it and leave the game with no window.
  if first and GetWindowDepth() == depth then CloseWindow( "refresh" ) end
end

local function ChangePlayer()
  if DoModal( "scripts/chooseplayer.lua" ) then CloseWindow( "refresh" ) end
end

-- A screen another part of the game brings; until it is there the menu stays.
local function Open( file )
  if HasScreen( file ) then DoModal( file ) end
end

local function Hiscores()
  if HasScreen( "scripts/hiscore.lua" ) then
    SetLoadPart( 3 )
    DoModal( "scripts/loader.lua" )
  end
end

local function ButtonY( row )
  return layout.first_button_y + row * layout.button_step
end

local function SmallY( row )
  return layout.first_small_y + row * layout.small_step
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
    PushButton{ name = "hiscore", x = layout.left_x, y = SmallY( 0 ), label = "menu_hiscores", small = true,
                command = Hiscores },
    PushButton{ name = "medals", x = layout.left_x, y = SmallY( 1 ), label = "menu_medals", small = true,
                command = function() Open( "scripts/medals.lua" ) end },
    PushButton{ name = "help", x = layout.right_x, y = SmallY( 0 ), label = "menu_help", small = true,
                command = function() Open( "scripts/help.lua" ) end },
    PushButton{ name = "credits", x = layout.right_x, y = SmallY( 1 ), label = "menu_credits", small = true,
                command = function() Open( "scripts/credits.lua" ) end },
    PushButton{ name = "moregames", x = layout.right_x, y = layout.moregames_y, label = "menu_moregames",
                small = true, command = function() ToPlatewind() end },
  },
}
