-- The level screen: the GVGameLoop window runs the current level over the whole screen
-- and opens the start and result panels itself. Its children are the status bar with
-- the pause and upgrade buttons, the stars panel of an endless game and the tutorial hint
-- window, drawn in that order over the play field.
ReadFile( "scripts/gv_status_bar.lua" )
ReadFile( "scripts/gv_panel_tutorial.lua" )

-- The pause panel withdraws its own permission while it is open and grants it again as
-- it closes; the level waits meanwhile, as only the top modal runs.
local function Pause()
  DoModal( "scripts/pause.lua" )
end

-- The endless game's upgrade offer stops the game until the offer's exit resumes it.
local function Upgrade()
  SetPauseMenuCanShow( false )
  SetConfirmExitCanShow( false )
  SetGamePause( true )
  DoModal( "scripts/gve_panel_upgrade.lua" )
end

MakeDialog
{
  GVGameLoop
  {
    name = "gameloop", x = 0, y = 0, w = 800, h = 600,
    GVStatusBar{ pause_command = Pause, upgrade_command = Upgrade },
    GVStarsPanel(),
    GVTutorialPanel(),
  },
}
