-- The panel of a lost story level, opened by the level window with the sad sting: the
-- score against the goal, a word of comfort and the button that plays the level again.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  heroine_x = 12, heroine_y = 118,
  column_x = 214, column_w = 290,
  score_y = 70, goal_y = 102, text_y = 144, text_h = 140,
  again_x = 264, again_y = 300,
}

MakeDialog
{
  GVPanelFail( GVPanelPlace
  {
    name = "gvpanelfail",
    GVPanelCard( "ui/levelover/levelover.png",
    {
      GVPanelTitle( "panel_fail_title" ),
      Bitmap{ name = "heroine", x = layout.heroine_x, y = layout.heroine_y, image = "ui/levelover/vessa_lose.png" },
      GVPanelText{ name = "score", x = layout.column_x, y = layout.score_y, w = layout.column_w,
                   text = "#" .. GetString( "panel_score", tostring( GetLevelScore() ) ), font = gGVPanel.font_title },
      GVPanelText{ name = "goal", x = layout.column_x, y = layout.goal_y, w = layout.column_w,
                   text = "#" .. GetString( "panel_goal", GetLevelGoalStr() ) },
      GVPanelText{ name = "comfort", x = layout.column_x, y = layout.text_y, w = layout.column_w, h = layout.text_h,
                   flags = kHAlignLeft + kVAlignTop, text = "panel_fail_text" },
      GVPanelButton{ name = "tryagain", x = layout.again_x, y = layout.again_y, text = "panel_tryagain",
                     default = true, command = function() HideFailPanel() end },
    } ),
  } ),
}
