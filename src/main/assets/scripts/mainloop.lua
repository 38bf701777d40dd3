-- The first script of the run: opens the sample screen. Closing the window ends the
-- program, so nothing waits behind it.
return function()
  DoModal( "scripts/sample.lua" )
end
