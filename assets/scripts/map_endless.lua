-- The endless map: the player chooses an open restaurant and a difficulty, which starts
-- the endless game there; pointing at a restaurant shows its best endless scores. Story
-- switches back to the story map, Back returns to the menu.
ReadFile( "scripts/map_parts.lua" )

local look = gMapLook
local difficulties = { "endless_easy", "endless_medium", "endless_hard" }
local scores = { "endless_easy_score", "endless_normal_score", "endless_hard_score" }
local column = { x = 44, step = 200, w = 176, buttons_y = 454 }

local function ToStory()
  SetCurrentGameMode( 0 )
  SwapToModal( "scripts/map.lua" )
end

-- The endless game plays in the restaurant of the current level, so choosing another
-- restaurant makes its first level current (in story terms, as only those move it).
local function Choose( r )
  if MapRestaurantOf( GetCurrLevelNum() ) == r then return end
  local mode = GetCurrGameMode()
  SetCurrentGameMode( 0 )
  SetCurrLevelNum( 10 * ( r - 1 ) + 1 )
  SetCurrentGameMode( mode )
end

local function Start( mode )
  gLoadingPicture = "ui/loading/restaurant" .. MapRestaurantOf( GetCurrLevelNum() ) .. ".png"
  SetDifficulty( mode )
end

local map = { name = "map", x = 0, y = 0, w = 800, h = 600 }
MapRestaurants( map, Choose )
MapText( map, "cafe_name", look.name_x, look.name_y, look.name_w, look.name_h, look.name_size,
         kColourCream, kColourInk )
for d = 1, 3 do
  -- A local of the body, so each button's command keeps its own difficulty.
  local mode = d
  local x = column.x + ( d - 1 ) * column.step
  table.insert( map, PushButton{ name = difficulties[d], x = x, y = column.buttons_y, label = difficulties[d],
                                 small = true, command = function() Start( mode ) end } )
  MapText( map, scores[d], x, look.texts_y, column.w, look.texts_h, look.texts_size, kColourInk, kColourCream )
end
MapBackButton( map )
table.insert( map, PushButton{ name = "story", x = look.switch_x, y = look.switch_y, label = "map_story",
                               small = true, command = ToStory } )

MakeDialog{ Map( map ) }
