-- The intro comic: the waitress's first day at the cafe, before a new player's first
-- level, which follows.
ReadFile( "scripts/comic.lua" )
ComicPages{ pages = { "comic_1_1", "comic_1_2" }, after = ComicToNextLevel }
