-- Coroutines.
local co = coroutine.create(function(a, b)
  print("start", a, b)
  local c = coroutine.yield(a + b)
  print("got", c)
  local d, e = coroutine.yield(c * 2)
  print("got", d, e)
  return "fin", 99
end)
print(coroutine.status(co))
print(coroutine.resume(co, 1, 2))
print(coroutine.status(co))
print(coroutine.resume(co, 10))
print(coroutine.resume(co, "x", "y"))
print(coroutine.status(co))
print(coroutine.resume(co))
-- A generator through wrap.
local function range(n)
  return coroutine.wrap(function() for i = 1, n do coroutine.yield(i) end end)
end
local s = ""
for v in range(5) do s = s .. v end
print(s)
-- Errors inside a coroutine end it.
local bad = coroutine.create(function() local x = nil; return x.field end)
local ok, msg = coroutine.resume(bad)
print(ok, msg)
print(coroutine.status(bad))
local werr = coroutine.wrap(function() error("inner") end)
print(pcall(werr))
local werr2 = coroutine.wrap(function() error({code = 7}) end)
local ok2, obj = pcall(werr2)
print(ok2, type(obj), obj.code)
-- Status from inside, running, and resuming a running coroutine.
local self
self = coroutine.create(function()
  print(coroutine.status(self))
  print(coroutine.resume(self))
end)
coroutine.resume(self)
print(pcall(coroutine.yield, 1))
print(pcall(coroutine.create, print))
print(pcall(coroutine.resume, 5))
-- Yield across pcall is refused.
local across = coroutine.create(function() return pcall(coroutine.yield, 1) end)
print(coroutine.resume(across))
-- Nested coroutines.
local outer = coroutine.create(function()
  local inner = coroutine.create(function() coroutine.yield("inner1") return "inner done" end)
  print(coroutine.resume(inner))
  coroutine.yield("outer1")
  print(coroutine.resume(inner))
  print(coroutine.status(inner))
end)
print(coroutine.resume(outer))
print(coroutine.resume(outer))
print(coroutine.status(outer))
-- Many values through yield.
local many = coroutine.create(function(...) coroutine.yield(unpack(arg)) end)
print(coroutine.resume(many, 1, 2, 3, 4, 5))
-- Yield from a nested Lua call.
local deep = coroutine.wrap(function()
  local function level(n) if n == 0 then coroutine.yield("bottom") else level(n - 1) end end
  level(50)
  return "back"
end)
print(deep(), deep())
-- A yield inside a generic-for iterator crosses a C boundary.
local iter = coroutine.create(function()
  for k in function() coroutine.yield("no") end do end
end)
print(coroutine.resume(iter))
