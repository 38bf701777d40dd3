-- Starts the player's current story level: story mode, the level made current (which
-- reads its goals anew), and the loading screen of its restaurant, which loads the
-- restaurant's set and then opens the shop or the level screen as the story asks. Every
-- screen that starts a story level reads this as its modal's content: the map with
-- SwapToModal, the main menu's Play with DoModal. The level screen leaves the modal for
-- the main menu through the loader.
SetCurrentGameMode( 0 )
SetCurrLevelNum( GetCurrLevelNum() )
local restaurant = 1
while restaurant < 5 and GetCurrLevelNum() > restaurant * 10 do
  restaurant = restaurant + 1
end
gLoadingPicture = "ui/loading/restaurant" .. restaurant .. ".png"
SetLoadPart( 2 )
ReadFile( "scripts/loader.lua" )
