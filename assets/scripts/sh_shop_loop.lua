-- The upgrade shop between story levels, swapped in by the loading screen and by the
-- level window: the dimmed restaurant behind its borders, the cash and the description
-- of the upgrade under the pointer in the top strip with the menu and continue buttons,
-- the row of upgrade buttons with its roll arrows in the bottom strip, and the shop's
-- hint window over the top of the picture. The SHShopLoop window looks after every child
-- named here; the buttons call its globals ToMenu, ToGame, RollLeft and RollRight.
ReadFile( "scripts/gv_panel_tutorial.lua" )

gShop =
{
  top_h = 64, bottom_y = 476, side_w = 10,
  cash_x = 196, cash_y = 4, cash_w = 408, cash_h = 22, cash_size = 20,
  desc_x = 196, desc_y = 24, desc_w = 408, desc_h = 38, desc_size = 16,
  menu_x = 10, continue_x = 614, buttons_y = 9,
  arrow_y = 504, left_x = 18, right_x = 746, arrow_w = 36, arrow_h = 72,
  -- The hint window keeps to the top of the picture, clear of the button row.
  hint_h = 300,
  gold = Color( 255, 214, 92 ),
}

local function Arrow( name, x, picture, command )
  return Button
  {
    name = name, x = x, y = gShop.arrow_y, type = kPush,
    graphics = { picture .. ".png", picture .. "_p.png", picture .. "_a.png", picture .. "_dis.png" },
    sound = kClickSound, rolloversound = kRolloverSound, command = command,
  }
end

MakeDialog
{
  SHShopLoop
  {
    name = "shshoploop", x = 0, y = 0, w = 800, h = 600,
    Bitmap{ name = "border_top", x = 0, y = 0, image = "shop/border_top.png" },
    Bitmap{ name = "border_bottom", x = 0, y = gShop.bottom_y, image = "shop/border_bottom.png" },
    Bitmap{ name = "border_left", x = 0, y = gShop.top_h, image = "shop/border_left.png" },
    Bitmap{ name = "border_right", x = 800 - gShop.side_w, y = gShop.top_h, image = "shop/border_right.png" },
    SHButtonsPanel{ name = "shbuttonspanel", x = 0, y = 0, w = 800, h = 600 },
    -- Made before the buttons of the top strip, so it never lies over them.
    Window{ name = "hint_area", x = 0, y = 0, w = 800, h = gShop.hint_h, SHTutorialPanel() },
    Arrow( "left_arrow", gShop.left_x, "ui/buttons/shop_arrow_l", function() RollLeft() end ),
    Arrow( "right_arrow", gShop.right_x, "ui/buttons/shop_arrow_r", function() RollRight() end ),
    PushButton{ name = "tomainmenu", x = gShop.menu_x, y = gShop.buttons_y, small = true, label = "shop_menu",
                command = function() ToMenu() end },
    PushButton{ name = "continue", x = gShop.continue_x, y = gShop.buttons_y, small = true, label = "shop_continue",
                default = true, command = function() ToGame() end },
    Text{ name = "cash", x = gShop.cash_x, y = gShop.cash_y, w = gShop.cash_w, h = gShop.cash_h,
          flags = kHAlignCenter + kVAlignCenter, label = "#",
          font = { kFontTitle, gShop.cash_size, gShop.gold } },
    Text{ name = "description", x = gShop.desc_x, y = gShop.desc_y, w = gShop.desc_w, h = gShop.desc_h,
          flags = kHAlignCenter + kVAlignCenter, label = "#",
          font = { kFontBody, gShop.desc_size, kColourCream } },
  },
}
