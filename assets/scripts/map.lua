-- The story map: the player chooses a restaurant and one of its open levels and starts
-- it with Play; Endless switches to the endless map, Back returns to the menu. The Map
-- window makes the fifty level marks on the board and opens restaurants as the story
-- reaches them.
ReadFile( "scripts/map_parts.lua" )

local look = gMapLook

-- The chosen level through the game's one start of a story level, which loads its
-- restaurant and opens the shop or the level screen. A player who has not yet scored
-- reads the intro comic of the waitress's first day before level 1.
local function StartStory()
  if GetCurrLevelNum() == 1 and GetHighScore() == 0 then
    StartComicsTimer()
    SwapToModal( "scripts/comic_1_1.lua" )
  else
    SwapToModal( "scripts/story_level.lua" )
  end
end

local function ToEndless()
  SetCurrentGameMode( 1 )
  SwapToModal( "scripts/map_endless.lua" )
end

local map =
{
  name = "map", x = 0, y = 0, w = 800, h = 600,
  fire_off_x = look.fire_off_x, fire_off_y = look.fire_off_y,
}
for k = 1, 10 do
  map[ "bx" .. k ] = look.first_mark_x + ( k - 1 ) * look.mark_step
  map[ "by" .. k ] = look.mark_y
end
MapRestaurants( map, function( r ) ChooseRestaurant( r ) end )
MapText( map, "cafe_name_st", look.name_x, look.name_y, look.name_w, look.name_h, look.name_size,
         kColourCream, kColourInk )
MapText( map, "bestscore", look.first_mark_x, look.texts_y, 270, look.texts_h, look.texts_size,
         kColourInk, kColourCream, kHAlignLeft + kVAlignCenter )
MapText( map, "customerslost", look.first_mark_x + 290, look.texts_y, 270, look.texts_h, look.texts_size,
         kColourInk, kColourCream, kHAlignLeft + kVAlignCenter )
table.insert( map, Window{ name = "play", x = look.play_x, y = look.play_y, w = look.play_w, h = look.play_h,
  Button{ name = "playbutton", x = 0, y = 0, type = kPush,
          graphics = { "ui/buttons/map_start_buttonup.png", "ui/buttons/map_start_buttondown.png",
                       "ui/buttons/map_start_buttonrollover.png" },
          sound = kClickSound, rolloversound = kRolloverSound, default = true, command = StartStory,
          Text{ name = "label", x = 0, y = 0, w = look.play_w, h = look.play_h - 6,
                flags = kHAlignCenter + kVAlignCenter, label = "map_play",
                font = { kFontTitle, look.play_size, kColourCream } } } } )
MapBackButton( map )
table.insert( map, PushButton{ name = "endless", x = look.switch_x, y = look.switch_y, label = "map_endless",
                               small = true, command = ToEndless } )

MakeDialog{ Map( map ) }
