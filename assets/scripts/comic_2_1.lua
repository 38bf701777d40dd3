-- The comic after the last level of restaurant 1: the waitress moves on to restaurant
-- 2, whose first level follows.
ReadFile( "scripts/comic.lua" )
ComicPages{ pages = { "comic_2_1" }, after = ComicToNextLevel }
