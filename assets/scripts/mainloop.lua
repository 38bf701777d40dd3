-- The first script of the run: the main menu for as long as the game runs. The menu
-- opens the start loader itself on its first frame. It closes with what comes next:
-- "play" the player's current story level, anything else the menu again (after a player
-- change, so the greeting is made anew).
ReadFile( "scripts/gamestyle.lua" )

return function()
  while true do
    local choice, unread = DoModal( "scripts/mainmenu.lua" )
    if unread then
      -- Without its menu the game has nothing to show; the line before says why it ends.
      PostMessage( CreateNamedMessage( kQuitNow, "" ) )
      return
    end
    if choice == "play" then
      DoModal( "scripts/story_level.lua" )
      -- Whatever way the level screen went, its pause permission goes with it.
      SetPauseMenuCanShow( false )
    end
  end
end
