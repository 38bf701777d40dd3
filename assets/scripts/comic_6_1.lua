-- The comic after the story's last level: two pages, then the main menu.
ReadFile( "scripts/comic.lua" )
ComicPages{ pages = { "comic_6_1", "comic_6_2" }, after = ComicToMainMenu }
