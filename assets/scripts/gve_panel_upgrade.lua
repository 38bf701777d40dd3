-- The endless game's upgrade offer, opened by the status bar's upgrade button while the
-- game is paused. The GVEPanelUpgrade window adds one button per offered upgrade to the
-- card (in a row 60 pixels above its middle) and writes what the upgrade under the
-- pointer does into "text_desc". A bought upgrade hides the panel with a new offer due;
-- "later" leaves with the same offer kept for the next time.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  desc_x = 48, desc_y = 210, desc_w = 414, desc_h = 70,
  later_x = 172, later_y = 302,
}

MakeDialog
{
  GVEPanelUpgrade( GVPanelPlace
  {
    name = "gvepanelupgrade",
    GVPanelCard( "ui/endless/upgrade_card.png",
    {
      GVPanelTitle( "panel_upgrade_title" ),
      GVPanelText{ name = "text_desc", x = layout.desc_x, y = layout.desc_y, w = layout.desc_w, h = layout.desc_h,
                   flags = kHAlignCenter + kVAlignCenter, text = "#" },
      GVPanelButton{ name = "upgradelater", x = layout.later_x, y = layout.later_y, text = "panel_upgrade_later",
                     small = true, command = function() HideEndlessUpgradePanel( false ) end },
    } ),
  } ),
}
