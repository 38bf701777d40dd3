-- The comic after the last level of restaurant 4: the waitress moves on to restaurant
-- 5, whose first level follows.
ReadFile( "scripts/comic.lua" )
ComicPages{ pages = { "comic_5_1" }, after = ComicToNextLevel }
