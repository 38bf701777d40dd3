-- The credits: credits.txt scrolling upwards in an endless loop on the full-screen card,
-- a two-column line ("Role|Name") in two columns, "[Header]" in the header colour.
-- Back returns to the menu.
local layout =
{
  title_y = 48, title_h = 56, title_size = 40,
  scroll_x = 60, scroll_y = 112, scroll_w = 680, scroll_h = 390,
  font_size = 22, column_gap = 24, column_width = 320,
  pass_ms = 70000, intro_ms = 1500,
  back_x = 312, back_y = 526,
}

MakeDialog
{
  Bitmap{ name = "background", x = 0, y = 0, image = kFullScreenPanel },
  Text{ name = "title", x = 0, y = layout.title_y, w = 800, h = layout.title_h,
        flags = kHAlignCenter + kVAlignCenter, label = "credits_title",
        font = { kFontTitle, layout.title_size, kColourInk } },
  CreditsWindow
  {
    name = "credits", x = layout.scroll_x, y = layout.scroll_y, w = layout.scroll_w, h = layout.scroll_h,
    file = "credits.txt", font = kFontBody, fontsize = layout.font_size,
    columngap = layout.column_gap, columnwidth = layout.column_width,
    time = layout.pass_ms, intropause = layout.intro_ms,
    fontcolor = kColourInk, headercolor = kColourWarning,
  },
  PushButton{ name = "back", x = layout.back_x, y = layout.back_y, label = "credits_back", small = true,
              default = true, cancel = true, command = function() CloseWindow() end },
}
