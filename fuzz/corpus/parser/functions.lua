local function f(a, ...) return a:m"x", arg.n, [[long
string]] end
function t.a.b:c(x) return -x .. "\065\n" end
local a, b = 1, 2 a, b = b, a
return f(1, 2, 3)
