-- Closures, upvalues, varargs and recursion.
local function counter()
  local n = 0
  return function() n = n + 1 return n end
end
local c1, c2 = counter(), counter()
print(c1(), c1(), c1(), c2())
local function pair()
  local v = 0
  return function() return v end, function(x) v = x end
end
local get, set = pair()
set(42)
print(get())
-- Numeric for: closures share the loop variable; body locals are fresh per iteration.
local fs = {}
for i = 1, 3 do
  local j = i
  fs[i] = function() return i, j end
end
print(fs[1](), fs[2](), fs[3]())
local gs = {}
local i = 1
while i <= 3 do
  local k = i * 10
  gs[i] = function() return k end
  i = i + 1
end
print(gs[1](), gs[2](), gs[3]())
-- Upvalues of upvalues.
local function outer()
  local x = 1
  return function()
    return function() x = x + 1 return x end
  end
end
local inner = outer()()
print(inner(), inner())
-- Recursion through a local function.
local function fact(n) if n <= 1 then return 1 end return n * fact(n - 1) end
print(fact(10), fact(20))
local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end
print(fib(20))
-- Varargs.
local function va(...) return arg.n, arg[1], arg[arg.n] end
print(va(1, 2, 3))
print(va())
local function pass(...) return unpack(arg) end
print(pass("a", "b", nil, "d"))
local function sel(a, b, ...) return a, b, arg.n end
print(sel(1))
-- Tail calls do not grow the stack.
local function loop(n) if n == 0 then return "done" end return loop(n - 1) end
print(loop(100000))
-- Multiple results and truncation.
local function three() return 1, 2, 3 end
local x, y, z, w = three()
print(x, y, z, w)
print((three()))
print(three(), "end")
-- Methods and self.
local obj = {v = 5}
function obj:get() return self.v end
function obj.static(q) return q end
print(obj:get(), obj.static(7))
-- Environments.
local function envf() return who end
setfenv(envf, {who = "custom"})
print(envf(), getfenv(envf).who, getfenv(print) == _G, getfenv(0) == _G)
print(pcall(setfenv, print, {}))
who = "global"
print(who, _G.who)
-- String chunks.
local chunk = loadstring("local a, b = 2, 3 return a * b")
print(chunk())
print(loadstring("return +"))
local f = loadstring("x_from_chunk = 99")
f()
print(x_from_chunk)
print(string.find(tostring(print), "^function: "))
