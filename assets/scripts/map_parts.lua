-- What the story map and the endless map share: where the restaurants stand on the map
-- picture, their buttons over their locked pictures, the cloud over the last one, the
-- looks of the level marks and the restaurant's name at the top. Read by map.lua and
-- map_endless.lua.
gMapLook =
{
  cafe_w = 150, cafe_h = 110,
  -- Top-left corners of the restaurants 1 to 5 on the map picture.
  cafes = { { 50, 210 }, { 210, 75 }, { 355, 235 }, { 515, 80 }, { 615, 245 } },
  cloud_x = 590, cloud_y = 222,
  name_x = 140, name_y = 10, name_w = 520, name_h = 50, name_size = 34,
  back_x = 12, back_y = 10,
  switch_x = 612, switch_y = 14,
  mark = 44, mark_text = 18,
  -- The level board.
  first_mark_x = 44, mark_step = 56, mark_y = 462,
  fire_off_x = 22, fire_off_y = -22,
  texts_y = 530, texts_h = 34, texts_size = 22,
  play_x = 598, play_y = 466, play_w = 170, play_h = 64, play_size = 28,
}

local cafeNames = { "vessa", "quenby", "italian", "japan", "vessa_tv" }

MapLockedButtonGraphics = { "map/locked.png", "map/locked.png", "map/locked.png" }
MapGoalButtonGraphics = { "map/dot_off.png", "map/dot_on.png", "map/dot_on.png", "map/dot_on.png" }
MapExpertButtonGraphics = { "map/expert_off.png", "map/expert_on.png", "map/expert_on.png", "map/expert_on.png" }

-- The label of a level mark: its number.
function CreateMapRadioButtonText( number )
  return Text{ name = "label", x = 0, y = 0, w = gMapLook.mark, h = gMapLook.mark,
               flags = kHAlignCenter + kVAlignCenter, label = "#" .. number,
               font = { kFontTitle, gMapLook.mark_text, kColourInk } }
end

-- The restaurant a level belongs to (ten levels each).
function MapRestaurantOf( level )
  local r = 1
  while level > 10 * r and r < 5 do r = r + 1 end
  return r
end

-- The five restaurant buttons in one radio group, each over its locked picture (the
-- map hides a button until its restaurant opens), then the cloud; command( r ) runs when
-- restaurant r is chosen.
function MapRestaurants( children, command )
  for r = 1, 5 do
    local at = gMapLook.cafes[r]
    table.insert( children, Bitmap{ name = "locked_" .. cafeNames[r], x = at[1], y = at[2],
                                    image = "map/cafe_" .. cafeNames[r] .. "_dis.png" } )
  end
  for r = 1, 5 do
    -- A local of the body, so each button's command keeps its own restaurant.
    local restaurant = r
    local at = gMapLook.cafes[r]
    local image = "map/cafe_" .. cafeNames[r]
    if r == 1 then table.insert( children, BeginGroup() ) end
    table.insert( children, Button{
      name = "cafe_" .. ( r == 4 and "japan" or cafeNames[r] ) .. "_button", x = at[1], y = at[2], type = kRadio,
      graphics = { image .. ".png", image .. "_a.png", image .. "_a.png", image .. "_a.png" },
      sound = kClickSound, command = function() command( restaurant ) end } )
  end
  table.insert( children, Bitmap{ name = "cloud", x = gMapLook.cloud_x, y = gMapLook.cloud_y,
                                  image = "map/cloud01.png" } )
end

-- A text with its shadow below it, the shadow first so it is drawn behind.
function MapText( children, name, x, y, w, h, size, colour, shadow, flags )
  flags = flags or ( kHAlignCenter + kVAlignCenter )
  table.insert( children, Text{ name = name .. "_shadow", x = x + 2, y = y + 2, w = w, h = h, flags = flags,
                                font = { kFontTitle, size, shadow } } )
  table.insert( children, Text{ name = name, x = x, y = y, w = w, h = h, flags = flags,
                                font = { kFontTitle, size, colour } } )
end

function MapBackButton( children )
  table.insert( children, Button{ name = "back", x = gMapLook.back_x, y = gMapLook.back_y, type = kPush,
    graphics = { "ui/buttons/map_back_buttonup.png", "ui/buttons/map_back_buttondown.png",
                 "ui/buttons/map_back_buttonrollover.png" },
    sound = kClickSound, rolloversound = kRolloverSound, cancel = true,
    command = function() CloseWindow() end } )
end
