-- The comic after the last level of restaurant 2: the waitress moves on to restaurant
-- 3, whose first level follows.
ReadFile( "scripts/comic.lua" )
ComicPages{ pages = { "comic_3_1" }, after = ComicToNextLevel }
