-- Errors, pcall, xpcall and the messages of runtime errors.
print(pcall(error, "plain"))
print(pcall(error, "nolevel", 0))
print(pcall(function() error("lvl1") end))
print(pcall(function() error("lvl2", 2) end))
local ok, e = pcall(function() error({code = 42}) end)
print(ok, e.code)
print(pcall(error))
print(pcall(function() error(nil) end))
print(pcall(function() undefinedfunction() end))
print(pcall(function() local t = {} t.a.b = 1 end))
print(pcall(function() local t = {} t:nomethod() end))
print(pcall(function() local up = nil; return (function() return up.x end)() end))
print(pcall(function() return 1 .. {} end))
print(pcall(function() local s = "x" return s + 1 end))
print(pcall(function() return ("x")() end))
print(pcall(function() assert(false) end))
print(pcall(function() assert(nil, "custom message") end))
print(pcall(function() assert(1 == 1, "unused") return "passed" end))
print(assert(5, "m"))
print(xpcall(function() error("in xpcall") end, function(m) return "handled: " .. m end))
print(xpcall(function() return "fine", 2 end, print))
print(xpcall(function() error("x") end, nil))
-- The handler sees the error before the stack unwinds.
print(xpcall(function() local t = nil; return t[1] end, function(m) return string.upper(m) end))
-- Errors in metamethods propagate.
local mt = {__index = function() error("from __index") end}
print(pcall(function() return setmetatable({}, mt).x end))
-- pcall returns all results.
print(pcall(function() return 1, 2, 3 end))
print(pcall(pcall, error, "nested"))
-- A deep recursion overflows cleanly.
local function rec() return 1 + rec() end
local rok, rmsg = pcall(rec)
print(rok, string.find(rmsg, "stack overflow") ~= nil)
-- tostring requirements of print.
print(pcall(print, setmetatable({}, {__tostring = function() return {} end})))
print(tostring(setmetatable({}, {__tostring = function() return "custom" end})))
print(pcall(tostring))
-- Errors in loadstring chunks carry the chunk name.
print(loadstring("x = = 1", "=mychunk"))
print(loadstring("local x = 'unfinished", "=s"))
print(pcall(loadstring("error('boom')", "=named")))
print(pcall(loadstring("local a = nil; a()", "=named")))
-- gcinfo and collectgarbage answer.
local kb, threshold = gcinfo()
print(type(kb), type(threshold), kb <= threshold)
print(pcall(require, "this_module_does_not_exist"))
