-- Help: three pages of pictures of the play, each with its line, and a fourth with the
-- ten guests standing and animating in their colours (the GVPanelHelp4 page). Next and
-- Back turn the pages; Done returns to the menu.
local layout =
{
  title_y = 48, title_h = 56, title_size = 40,
  -- Three cards to a row inside the panel's frame (66 to 734), each line under its card.
  first_x = 76, step_x = 224, first_y = 114, step_y = 196,
  pic_w = 200, pic_h = 128, caption_h = 44, caption_size = 16,
  guest_x = 120, guest_step = 140, guest_y = { 240, 424 }, name_dy = 62, name_w = 130, name_h = 24,
  intro_y = 106, intro_h = 30,
  page_x = 560, page_y = 62, page_w = 170, page_h = 24,
  prev_x = 68, next_x = 560, done_x = 312, buttons_y = 526,
}

-- The pictures of each page, in reading order, by the name of their picture and line.
local pages =
{
  { "click", "happy", "food", "ingredients", "ingredients_on_plate", "cash" },
  { "cofee", "chili", "desert", "color_match", "color_place", "very_hungry" },
  { "happy_money", "trash", "jukebox", "upgrade_jukebox", "goal" },
}
local pageCount = table.getn( pages ) + 1
local current = 1

-- Row and column (from 0) of entry i of a grid of the given width.
local function GridPlace( i, width )
  local column, row = i - 1, 0
  while column >= width do
    column = column - width
    row = row + 1
  end
  return column, row
end

local function PictureAt( i )
  local column, row = GridPlace( i, 3 )
  return layout.first_x + column * layout.step_x, layout.first_y + row * layout.step_y
end

local function PicturePage( n )
  local page = { name = "page" .. n, x = 0, y = 0, w = 800, h = 600 }
  for i, picture in ipairs( pages[n] ) do
    local x, y = PictureAt( i )
    table.insert( page, Bitmap{ name = "pic_" .. picture, x = x, y = y, image = "help/" .. picture .. ".png" } )
    table.insert( page, PanelText{ name = "text_" .. picture, x = x - 10, y = y + layout.pic_h + 2,
                                   w = layout.pic_w + 20, h = layout.caption_h, label = "help_" .. picture,
                                   size = layout.caption_size } )
  end
  return Window( page )
end

local function GuestPage()
  local page = { name = "page" .. pageCount, x = 0, y = 0, w = 800, h = 600 }
  table.insert( page, PanelText{ name = "guests_intro", x = 0, y = layout.intro_y, w = 800, h = layout.intro_h,
                                 label = "help_customers_text" } )
  for k = 1, 10 do
    local column, row = GridPlace( k, 5 )
    local x = layout.guest_x + column * layout.guest_step
    local y = layout.guest_y[row + 1]
    page[ "customer" .. k .. "x" ] = x
    page[ "customer" .. k .. "y" ] = y
    table.insert( page, PanelText{ name = "guest" .. k, x = x - layout.name_w / 2, y = y + layout.name_dy,
                                   w = layout.name_w, h = layout.name_h, label = "help_customer_" .. k,
                                   size = layout.caption_size } )
  end
  return GVPanelHelp4( page )
end

local function ShowPage( n )
  current = n
  for i = 1, pageCount do EnableWindow( "page" .. i, i == n ) end
  EnableWindow( "prev", n > 1 )
  EnableWindow( "next", n < pageCount )
  SetLabel( "pagenumber", GetString( "help_page", tostring( n ), tostring( pageCount ) ) )
end

local dialog =
{
  Bitmap{ name = "background", x = 0, y = 0, image = kFullScreenPanel },
  Text{ name = "title", x = 0, y = layout.title_y, w = 800, h = layout.title_h,
        flags = kHAlignCenter + kVAlignCenter, label = "help_title",
        font = { kFontTitle, layout.title_size, kColourInk } },
}
for n = 1, table.getn( pages ) do table.insert( dialog, PicturePage( n ) ) end
table.insert( dialog, GuestPage() )
table.insert( dialog, PanelText{ name = "pagenumber", x = layout.page_x, y = layout.page_y, w = layout.page_w,
                                h = layout.page_h, flags = kHAlignRight + kVAlignCenter } )
table.insert( dialog, PushButton{ name = "prev", x = layout.prev_x, y = layout.buttons_y, label = "help_prev",
                                  small = true, command = function() ShowPage( current - 1 ) end } )
table.insert( dialog, PushButton{ name = "next", x = layout.next_x, y = layout.buttons_y, label = "help_next",
                                  small = true, default = true, command = function() ShowPage( current + 1 ) end } )
table.insert( dialog, PushButton{ name = "done", x = layout.done_x, y = layout.buttons_y, label = "help_done",
                                  small = true, cancel = true, command = function() CloseWindow() end } )
MakeDialog( dialog )
ShowPage( 1 )
