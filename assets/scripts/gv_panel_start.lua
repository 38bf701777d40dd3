-- The start panel of a story level, opened by the level window once its fade-in ends:
-- the level's goal and expert score, a word for the player or the level's intro picture
-- (config/levels/intro.xml: its offsets place the picture on the card; the free space of
-- the card's right column starts at 297, 178), and the start button. The game stays
-- paused until the panel has flown out again.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  column_x = 214, column_w = 290,
  heading_y = 70, goal_y = 108, expert_y = 140,
  hint_y = 182, hint_h = 110,
  start_x = 264, start_y = 300,
  -- Where the heroine's face is once the card has arrived, for her wink.
  wink_x = "252", wink_y = "316",
}

local body =
{
  GVPanelTitle( "#" .. GetString( "level_title", GetCurrLevelNumStr() ) ),
  GVPanelText{ name = "heading", x = layout.column_x, y = layout.heading_y, w = layout.column_w,
               text = "panel_targets", font = gGVPanel.font_title, colour = gGVPanel.green },
  GVPanelText{ name = "goal", x = layout.column_x, y = layout.goal_y, w = layout.column_w,
               text = "#" .. GetString( "panel_goal", GetLevelGoalStr() ) },
  GVPanelText{ name = "expert", x = layout.column_x, y = layout.expert_y, w = layout.column_w,
               text = "#" .. GetString( "panel_expert", GetLevelExpertStr() ) },
}
if IsIntroPictureRequired() == 1 then
  table.insert( body, Bitmap{ name = "intro", x = GetIntroPictureOffX(), y = GetIntroPictureOffY(),
                              image = GVPanelImage( GetIntroPictureName() ) } )
else
  table.insert( body, GVPanelText{ name = "hint", x = layout.column_x, y = layout.hint_y, w = layout.column_w,
                                   h = layout.hint_h, flags = kHAlignLeft + kVAlignTop, text = "panel_start_hint" } )
end
table.insert( body, GVPanelButton{ name = "start", x = layout.start_x, y = layout.start_y, text = "panel_start",
                                   default = true, command = function() HideStartPanel() end } )

MakeDialog
{
  GVPanelStart( GVPanelPlace
  {
    name = "gvpanelstart", wink_x = layout.wink_x, wink_y = layout.wink_y,
    GVPanelCard( "ui/levelintro/levelintro.png", body ),
  } ),
}
