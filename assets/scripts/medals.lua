-- The medals: one picture and one line per medal, in three rows of three. The
-- MedalsWindow draws the current player's earned medals in full and the others faint
-- without their picture. Each text is named after the medal's name in the
-- configuration, its picture after that name and "_pic".
local layout =
{
  title_y = 48, title_h = 56, title_size = 40,
  hint_y = 100, hint_h = 28,
  first_x = 45, step_x = 240, first_y = 132, step_y = 128,
  pic_w = 100, text_w = 230, text_h = 24, text_size = 16,
  back_x = 312, back_y = 526,
}

-- Medal names in medal order, with their pictures.
local medals =
{
  { "gastrova_completed", "medals/gamecomplete.png" },
  { "gastrova_expert", "medals/expertlevels.png" },
  { "gastrova_totalscore", "medals/totalscore.png" },
  { "gastrova_vessa", "medals/vessarest.png" },
  { "gastrova_quenby", "medals/quenbyrest.png" },
  { "gastrova_italian", "medals/taviorest.png" },
  { "gastrova_japanese", "medals/dornekorest.png" },
  { "gastrova_vessatv", "medals/vessatv.png" },
  { "gastrova_superservice", "medals/superservice.png" },
}

-- Row and column (from 0) of entry i of a grid of the given width.
local function GridPlace( i, width )
  local column, row = i - 1, 0
  while column >= width do
    column = column - width
    row = row + 1
  end
  return column, row
end

local window = { name = "medals", x = 0, y = 0, w = 800, h = 600 }
for i, medal in ipairs( medals ) do
  local column, row = GridPlace( i, 3 )
  local x = layout.first_x + column * layout.step_x
  local y = layout.first_y + row * layout.step_y
  local name, picture = medal[1], medal[2]
  -- The faint picture lies under the full one, so an unearned medal still shows its place.
  table.insert( window, Bitmap{ name = name .. "_dis", x = x + ( layout.text_w - layout.pic_w ) / 2, y = y,
                                image = string.gsub( picture, "%.png$", "_dis.png" ) } )
  table.insert( window, Bitmap{ name = name .. "_pic", x = x + ( layout.text_w - layout.pic_w ) / 2, y = y,
                                image = picture } )
  table.insert( window, PanelText{ name = name, x = x, y = y + layout.pic_w, w = layout.text_w,
                                   h = layout.text_h, label = "medal_" .. name, size = layout.text_size } )
end

MakeDialog
{
  Bitmap{ name = "background", x = 0, y = 0, image = kFullScreenPanel },
  Text{ name = "title", x = 0, y = layout.title_y, w = 800, h = layout.title_h,
        flags = kHAlignCenter + kVAlignCenter, label = "medals_title",
        font = { kFontTitle, layout.title_size, kColourInk } },
  PanelText{ name = "hint", x = 0, y = layout.hint_y, w = 800, h = layout.hint_h, label = "medals_hint" },
  MedalsWindow( window ),
  PushButton{ name = "back", x = layout.back_x, y = layout.back_y, label = "medals_back", small = true,
              default = true, cancel = true, command = function() CloseWindow() end },
}
