-- The comic after the last level of restaurant 3: the waitress moves on to restaurant
-- 4, whose first level follows.
ReadFile( "scripts/comic.lua" )
ComicPages{ pages = { "comic_4_1" }, after = ComicToNextLevel }
