-- The panel of a won story level, opened by the level window with the goal or expert
-- sting: the score against the goal, the guests served and lost, the expert rosette when
-- it was earned, and the button on to the next level.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  heroine_x = 12, heroine_y = 118,
  column_x = 214, column_w = 290,
  score_y = 70, goal_y = 102, served_y = 134, lost_y = 166,
  rosette_x = 398, rosette_y = 196, expert_y = 206, expert_w = 178, expert_h = 64,
  continue_x = 264, continue_y = 300,
}

local body =
{
  GVPanelTitle( "panel_win_title" ),
  Bitmap{ name = "heroine", x = layout.heroine_x, y = layout.heroine_y, image = "ui/levelover/vessa_win.png" },
  GVPanelText{ name = "score", x = layout.column_x, y = layout.score_y, w = layout.column_w,
               text = "#" .. GetString( "panel_score", tostring( GetLevelScore() ) ), font = gGVPanel.font_title },
  GVPanelText{ name = "goal", x = layout.column_x, y = layout.goal_y, w = layout.column_w,
               text = "#" .. GetString( "panel_goal", GetLevelGoalStr() ) },
  GVPanelText{ name = "served", x = layout.column_x, y = layout.served_y, w = layout.column_w,
               text = "#" .. GetString( "panel_served", GetCustomersServedStr() ) },
  GVPanelText{ name = "lost", x = layout.column_x, y = layout.lost_y, w = layout.column_w,
               text = "#" .. GetString( "panel_lost", GetCustomersLostStr() ) },
}
if GetExpertAchieved() == 1 then
  table.insert( body, Bitmap{ name = "rosette", x = layout.rosette_x, y = layout.rosette_y,
                              image = "ui/levelover/expert.png" } )
  table.insert( body, GVPanelText{ name = "expert", x = layout.column_x, y = layout.expert_y, w = layout.expert_w,
                                   h = layout.expert_h, flags = kHAlignLeft + kVAlignTop, text = "expert_achieved",
                                   font = gGVPanel.font_title, colour = gGVPanel.warm } )
end
table.insert( body, GVPanelButton{ name = "continue", x = layout.continue_x, y = layout.continue_y,
                                   text = "panel_continue", default = true,
                                   command = function() HideWinPanel() end } )

MakeDialog
{
  GVPanelWin( GVPanelPlace
  {
    name = "gvpanelwin",
    GVPanelCard( "ui/levelover/levelover.png", body ),
  } ),
}
