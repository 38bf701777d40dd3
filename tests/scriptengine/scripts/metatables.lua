-- Metatables, metamethods and the type default metatables.
local V = {}
V.__index = V
V.__add = function(a, b) return setmetatable({x = a.x + b.x}, V) end
V.__sub = function(a, b) return setmetatable({x = a.x - b.x}, V) end
V.__mul = function(a, b) return setmetatable({x = a.x * (type(b) == "number" and b or b.x)}, V) end
V.__unm = function(a) return setmetatable({x = -a.x}, V) end
V.__eq = function(a, b) return a.x == b.x end
V.__lt = function(a, b) return a.x < b.x end
V.__le = function(a, b) return a.x <= b.x end
V.__concat = function(a, b)
  local l = type(a) == "table" and "V" .. a.x or a
  local r = type(b) == "table" and "V" .. b.x or b
  return l .. r
end
V.__call = function(self, y) return self.x + y end
V.__tostring = function(self) return "V(" .. self.x .. ")" end
function V.new(x) return setmetatable({x = x}, V) end
function V:double() return self.x * 2 end
local a, b = V.new(3), V.new(4)
print((a + b).x, (a - b).x, (a * 2).x, (-a).x)
print(a == V.new(3), a ~= b, a < b, b <= a, a > b, a >= V.new(3))
print(a .. b, a .. "!", pcall(function() return "!" .. a end))
print(a(10), tostring(a), a:double())
print(rawequal(a, V.new(3)), getmetatable(a) == V)
-- __index chains and functions, __newindex.
local base = {greet = "hi"}
local mid = setmetatable({}, {__index = base})
local top = setmetatable({}, {__index = mid})
print(top.greet, top.missing)
local calls = 0
local lazy = setmetatable({}, {__index = function(t, k) calls = calls + 1 return k .. "!" end})
print(lazy.a, lazy.b, calls)
local log = {}
local guarded = setmetatable({}, {__newindex = function(t, k, v) rawset(t, k, v * 10) end})
guarded.x = 1
guarded.x = 2
print(guarded.x)
local store = {}
local proxy = setmetatable({}, {__newindex = store, __index = store})
proxy.k = "v"
print(rawget(proxy, "k"), store.k, proxy.k)
local loop = setmetatable({}, {})
getmetatable(loop).__index = loop
print(pcall(function() return loop.x end))
-- Protected metatables.
local prot = setmetatable({}, {__metatable = "locked"})
print(getmetatable(prot), pcall(setmetatable, prot, {}))
print(pcall(setmetatable, {}, 5))
-- The right operand's metamethod is used when the left one has none.
local R = setmetatable({}, {__add = function(x, y) return "right" end})
print(pcall(function() return {} + R end))
print(pcall(function() return 1 + R end))
-- Type default metatables: strings take the string library as methods.
local s = "Hello"
print(s:upper(), s:len(), ("x"):rep(3), s:sub(2, 3), ("%d-%d"):format(1, 2))
print(getmetatable("") == string, getmetatable({}) ~= nil, getmetatable(1) ~= nil)
-- Fields of numbers, booleans and functions read nil; nil cannot be indexed.
print((5).x, (true).y, print.z)
print(pcall(function() local z = nil return z.x end))
-- Assigning a field of a string stores it in the string type's default metatable.
local str = "abc"
str.extra = function(self) return "extra:" .. self end
print(("q"):extra(), string.extra ~= nil)
string.extra = nil
-- __concat is not taken from a table on the right of a string.
local C = setmetatable({}, {__concat = function(x, y) return "C" end})
print(pcall(function() return "s" .. C end))
print(C .. "s")
-- __lt between two values of another type fails: their default metatable is not callable.
print(pcall(function() return true < false end))
-- __le falls back to not (b < a).
local L2 = {__lt = function(x, y) return x.v < y.v end}
local p, q = setmetatable({v = 1}, L2), setmetatable({v = 2}, L2)
print(p <= q, q <= p)
-- __gc runs when a userdata is collected (newproxy).
local finalized = 0
do
  local u = newproxy(true)
  getmetatable(u).__gc = function() finalized = finalized + 1 end
end
collectgarbage()
collectgarbage()
print(finalized)
local u1 = newproxy(true)
local u2 = newproxy(u1)
print(getmetatable(u1) == getmetatable(u2), type(u1))
print(pcall(newproxy, {}))
-- Weak tables.
local weak = setmetatable({}, {__mode = "k"})
weak[{}] = 1
weak["str"] = 2
collectgarbage()
local wc = 0
for k, v in pairs(weak) do wc = wc + 1 end
print(wc, weak.str)
