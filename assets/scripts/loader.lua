-- The loading screen between screen groups: the Loader window loads the set of the load
-- part its caller set, on black, behind a picture (gLoadingPicture when the caller named
-- one, else the menu's), then goes on to the next screen itself.
local layout =
{
  bar_x = 400, bar_y = 530,
  text_y = 440, text_h = 50, text_size = 30,
  -- The sign over a restaurant's window (tools/content/families/loaders.py).
  sign_x = 214, sign_y = 96, sign_w = 372, sign_h = 36, sign_size = 28,
}

local picture = gLoadingPicture or "ui/loading/menu.png"
gLoadingPicture = nil

local loader =
{
  name = "loader", x = 0, y = 0, w = 800, h = 600,
  progress_pos_x = layout.bar_x, progress_pos_y = layout.bar_y,
  Bitmap{ name = "picture", x = 0, y = 0, image = picture },
  Text{ name = "loading", x = 0, y = layout.text_y, w = 800, h = layout.text_h,
        flags = kHAlignCenter + kVAlignCenter, label = "loading",
        font = { kFontTitle, layout.text_size, kColourCream } },
}
-- A restaurant's screen names it on its sign.
local _, _, restaurant = string.find( picture, "^ui/loading/restaurant(%d)%.png$" )
if restaurant then
  table.insert( loader, Text{ name = "restaurant", x = layout.sign_x, y = layout.sign_y, w = layout.sign_w,
                              h = layout.sign_h, flags = kHAlignCenter + kVAlignCenter,
                              label = "restaurant" .. restaurant,
                              font = { kFontTitle, layout.sign_size, kColourInk } } )
end

MakeDialog{ Loader( loader ) }
