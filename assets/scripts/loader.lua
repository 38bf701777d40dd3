-- The loading screen between screen groups: the Loader window loads the set of the load
-- part its caller set, on black, behind a picture (gLoadingPicture when the caller named
-- one, else the menu's), then goes on to the next screen itself.
local layout =
{
  bar_x = 400, bar_y = 530,
  text_y = 440, text_h = 50, text_size = 30,
}

local picture = gLoadingPicture or "ui/loading/menu.png"
gLoadingPicture = nil

MakeDialog
{
  Loader
  {
    name = "loader", x = 0, y = 0, w = 800, h = 600,
    progress_pos_x = layout.bar_x, progress_pos_y = layout.bar_y,
    Bitmap{ name = "picture", x = 0, y = 0, image = picture },
    Text{ name = "loading", x = 0, y = layout.text_y, w = 800, h = layout.text_h,
          flags = kHAlignCenter + kVAlignCenter, label = "loading",
          font = { kFontTitle, layout.text_size, kColourCream } },
  },
}
