-- The comics between the restaurants: ComicPages{ pages = { page, ... }, after = f } shows
-- each page over the whole screen (the picture "comics/<page>.png", its captions the labels
-- "<page>_1" to "<page>_3" on the strips of its three panels), Continue turns the page, and
-- after the last page f leaves for what follows. The level window opens a comic with
-- SwapToModal once the last level of a restaurant is won.
local layout =
{
  -- The caption strips of the pages' panels (tools/content/families/comics.py).
  captions = { { x = 20, y = 20, w = 370 }, { x = 410, y = 20, w = 370 }, { x = 20, y = 310, w = 760 } },
  caption_h = 44, caption_size = 17,
  -- The drawings leave the corner of the wide panel under Continue to the ground.
  continue_x = 560, continue_y = 528,
}

-- The next restaurant's first level, through its loader.
function ComicToNextLevel()
  SwapToModal( "scripts/story_level.lua" )
end

-- The main menu, through the menu's loader.
function ComicToMainMenu()
  SetLoadPart( 1 )
  SwapToModal( "scripts/loader.lua" )
end

local function Captions( page )
  local texts = {}
  for i = 1, table.getn( layout.captions ) do
    local c = layout.captions[ i ]
    table.insert( texts, Text{ name = "caption" .. i, x = c.x + 12, y = c.y, w = c.w - 24, h = layout.caption_h,
                               flags = kHAlignCenter + kVAlignCenter, label = page .. "_" .. i,
                               font = { kFontBody, layout.caption_size, kColourInk } } )
  end
  return texts
end

local function ShowPage( comic, index )
  local page = comic.pages[ index ]
  local last = index == table.getn( comic.pages )
  local dialog =
  {
    Bitmap{ name = "page", x = 0, y = 0, image = "comics/" .. page .. ".png" },
  }
  local captions = Captions( page )
  for i = 1, table.getn( captions ) do
    table.insert( dialog, captions[ i ] )
  end
  table.insert( dialog, PushButton{ name = "continue", x = layout.continue_x, y = layout.continue_y,
                                    label = "comic_continue", small = true, default = true,
                                    command = function()
                                      if last then
                                        comic.after()
                                      else
                                        ClearModalChildren()
                                        ShowPage( comic, index + 1 )
                                        DoFitToChildren()
                                      end
                                    end } )
  MakeDialog( dialog )
end

function ComicPages( comic )
  -- No pause panel over a comic; the level screen grants it again.
  SetPauseMenuCanShow( false )
  ShowPage( comic, 1 )
end
