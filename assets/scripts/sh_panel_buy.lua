-- The shop's purchase panel, opened by the button row when an upgrade is clicked: the
-- upgrade's icon in its frame, its description and price on a card that flies in, and
-- the buttons to buy it (Upgrade, then HideBuyPanel) or to go back (HideBuyPanel). The
-- SHPanelBuy window fills in the icon, frame and texts and flies the card "panel" along
-- the curves; it closes itself once the card has flown out.
ReadFile( "scripts/gv_panels.lua" )

local layout =
{
  card_w = 420, card_h = 260,
  frame_x = 24, frame_y = 62, icon_x = 32, icon_y = 70,
  desc_x = 138, desc_y = 58, desc_w = 258, desc_h = 104,
  cost_x = 24, cost_y = 160, cost_w = 96, cost_h = 30,
  buy_x = 30, back_x = 214, buttons_y = 196,
  gold = Color( 255, 214, 92 ),
}

MakeDialog
{
  SHPanelBuy( GVPanelPlace
  {
    name = "shpanelbuy",
    Window
    {
      name = "panel", x = 190, y = -400, w = layout.card_w, h = layout.card_h,
      Bitmap{ name = "card", x = 0, y = 0, image = "ui/surfaces/shop_confirm_panel.png" },
      GVPanelText{ name = "title", x = 0, y = 10, w = layout.card_w, h = 40, flags = kHAlignCenter + kVAlignCenter,
                   text = "shop_buy_title", font = gGVPanel.font_title, size = 28, colour = gGVPanel.cream },
      Bitmap{ name = "shop_frame", x = layout.frame_x, y = layout.frame_y, image = "ui/buttons/shop_frame.png" },
      Bitmap{ name = "icon", x = layout.icon_x, y = layout.icon_y, image = "shop/common/stub.png" },
      GVPanelText{ name = "text_desc", x = layout.desc_x, y = layout.desc_y, w = layout.desc_w, h = layout.desc_h,
                   flags = kHAlignLeft + kVAlignCenter, text = "#", size = 18 },
      GVPanelText{ name = "text_cost", x = layout.cost_x, y = layout.cost_y, w = layout.cost_w, h = layout.cost_h,
                   flags = kHAlignCenter + kVAlignCenter, text = "#", font = gGVPanel.font_title,
                   colour = layout.gold },
      GVPanelButton{ name = "buy", x = layout.buy_x, y = layout.buttons_y, small = true, text = "shop_buy",
                     default = true, command = function() Upgrade() HideBuyPanel() end },
      GVPanelButton{ name = "back", x = layout.back_x, y = layout.buttons_y, small = true, text = "shop_back",
                     command = function() HideBuyPanel() end },
    },
  } ),
}
