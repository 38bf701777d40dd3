-- The panel at the end of an endless game, opened by the level window: the score and the
-- guests served, and three ways on. Each button names its choice before the panel flies
-- out; the panel carries it out once it has gone.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  heroine_x = 12, heroine_y = 118,
  column_x = 214, column_w = 290,
  score_y = 70, served_y = 104,
  buttons_x = 268, again_y = 178, quit_y = 238, hiscores_y = 298,
}
-- The choices as the panel knows them.
local kPlayAgain, kMainMenu, kHiscores = 0, 1, 2

local function Choose( result )
  return function()
    SetEndlessFinishlResult( result )
    HideEndlessFailPanel()
  end
end

MakeDialog
{
  GVEPanelFail( GVPanelPlace
  {
    name = "gvepanelfinish",
    GVPanelCard( "ui/levelover/levelover.png",
    {
      GVPanelTitle( "panel_finish_title" ),
      Bitmap{ name = "heroine", x = layout.heroine_x, y = layout.heroine_y, image = "ui/levelover/vessa_win.png" },
      GVPanelText{ name = "score", x = layout.column_x, y = layout.score_y, w = layout.column_w,
                   text = "#" .. GetString( "panel_score", tostring( GetLevelScore() ) ), font = gGVPanel.font_title },
      GVPanelText{ name = "served", x = layout.column_x, y = layout.served_y, w = layout.column_w,
                   text = "#" .. GetString( "panel_served", GetCustomersServedEndlessStr() ) },
      GVPanelButton{ name = "tryagain", x = layout.buttons_x, y = layout.again_y, text = "panel_tryagain",
                     small = true, default = true, command = Choose( kPlayAgain ) },
      GVPanelButton{ name = "quit", x = layout.buttons_x, y = layout.quit_y, text = "panel_mainmenu",
                     small = true, command = Choose( kMainMenu ) },
      GVPanelButton{ name = "highscores", x = layout.buttons_x, y = layout.hiscores_y, text = "panel_hiscores",
                     small = true, command = Choose( kHiscores ) },
    } ),
  } ),
}
