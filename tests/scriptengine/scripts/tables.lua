-- Tables, next, the table library.
local t = {10, 20, 30, x = 1, ["y z"] = 2}
print(t[1], t[3], t.x, t["y z"], t[4], t.nope)
t[4] = 40
t.x = nil
print(table.getn(t), t.x)
local keys = {}
for k, v in pairs({a = 1, b = 2, c = 3}) do table.insert(keys, k .. "=" .. v) end
table.sort(keys)
print(table.concat(keys, " "))
local seq = ""
for i, v in ipairs({"a", "b", nil, "d"}) do seq = seq .. i .. v end
print(seq)
local n = 0
for k in {5, 6, 7} do n = n + 1 end
print(n)
print(next({}), next({7}))
print(pcall(next, {}, "missing"))
print(table.getn({n = 5}), table.getn({1, nil, 3}) >= 1, table.getn({}))
local s = {1, 2, 3}
table.setn(s, 10)
print(table.getn(s), s.n)
local a = {}
table.insert(a, "x")
table.insert(a, "z")
table.insert(a, 2, "y")
print(table.concat(a, ","), table.getn(a))
print(table.remove(a), table.concat(a, ","), table.remove(a, 1), table.concat(a, ","))
print(table.remove({}))
print(pcall(table.insert, {}, "a", "b") )
print(table.concat({1, 2, 3}, ", ", 2), table.concat({1, 2, 3}, "-", 1, 0), "[" .. table.concat({}) .. "]")
print(pcall(table.concat, {1, {}, 3}))
local nums = {5, 2, 8, 1, 9, 3, 7, 4, 6, 0}
table.sort(nums)
print(table.concat(nums, " "))
table.sort(nums, function(x, y) return x > y end)
print(table.concat(nums, " "))
local words = {"pear", "apple", "fig", "banana"}
table.sort(words)
print(table.concat(words, " "))
print(pcall(table.sort, {3, "a", 1}))
local big = {}
local big = {}
for i = 1, 200 do big[i] = (i * 37) - 200 * 37 / 2 end
table.sort(big)
local ok = true
for i = 2, 200 do if big[i - 1] > big[i] then ok = false end end
print(ok, table.getn(big))
print(pcall(table.sort, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, function() return true end))
local fe = ""
table.foreachi({"a", "b", "c"}, function(i, v) fe = fe .. i .. v end)
print(fe, table.foreachi({"a", "b"}, function(i, v) if v == "b" then return i end end))
local cnt = 0
table.foreach({x = 1, y = 2}, function(k, v) cnt = cnt + v end)
print(cnt)
print(unpack({1, 2, 3}))
print(unpack({n = 2}))
print(rawget({x = 5}, "x"), rawequal(t, t), rawequal({}, {}))
local r = rawset({}, "k", "v")
print(r.k)
-- Keys: numbers normalise, strings intern, and other values are keys by identity.
local k = {}
k[1] = "one"; k[1.0] = "uno"; k["1"] = "string one"
print(k[1], k["1"])
local f = function() end
k[f] = "fn"; k[true] = "yes"
print(k[f], k[true])
print(pcall(function() local z = {} z[nil] = 1 end))
-- Clearing fields while walking is allowed.
local w = {}
for i = 1, 20 do w["k" .. i] = i end
local total = 0
for key, v in pairs(w) do w[key] = nil total = total + v end
print(total, next(w))
local constructor = {1, 2, 3; n = 3, [10] = "ten", "four"}
print(constructor[4], constructor.n, constructor[10])
local function multi() return 1, 2, 3 end
local m = {multi(), multi()}
print(table.getn(m), m[1], m[2], m[4])
local m2 = {(multi())}
print(table.getn(m2))
