-- The start panel of an endless game, opened by the level window once its fade-in ends.
-- The game stays paused until the panel has flown out again.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  column_x = 214, column_w = 290,
  heading_y = 70, text_y = 110, text_h = 176,
  start_x = 264, start_y = 300,
  wink_x = "252", wink_y = "316",
}

MakeDialog
{
  GVEPanelStart( GVPanelPlace
  {
    name = "gvepanelstart", wink_x = layout.wink_x, wink_y = layout.wink_y,
    GVPanelCard( "ui/levelintro/levelintro.png",
    {
      GVPanelTitle( "panel_endless_title" ),
      GVPanelText{ name = "heading", x = layout.column_x, y = layout.heading_y, w = layout.column_w,
                   text = "panel_endless_heading", font = gGVPanel.font_title, colour = gGVPanel.green },
      GVPanelText{ name = "hint", x = layout.column_x, y = layout.text_y, w = layout.column_w, h = layout.text_h,
                   flags = kHAlignLeft + kVAlignTop, text = "panel_endless_hint" },
      GVPanelButton{ name = "start", x = layout.start_x, y = layout.start_y, text = "panel_start", default = true,
                     command = function() HideEndlessStartPanel() end },
    } ),
  } ),
}
