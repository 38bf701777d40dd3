-- Arithmetic, number formatting and coercions.
print(1 + 2, 10 - 4, 3 * 4, 7 / 2, -(-3))
print(0.1, 1e15, 123456789012345, 9007199254740992, 1e100)
print(1 / 0, -1 / 0, 2 * -0.5)
print("10" + 5, "3" * "4", " 2 " - 1, "0x10" + 0)
print(10 .. 20, 1 .. "", 1.5 .. "|")
print(tonumber("0x10"), tonumber("  12  "), tonumber("1e"), tonumber(""), tonumber("abc"))
print(tonumber("z", 36), tonumber("ff", 16), tonumber("777", 8), tonumber("1.5", 16), tonumber("0x1A", 16))
print(tonumber(nil), tonumber({}), tonumber(true), tonumber(12))
print(pcall(tonumber, "1", 99))
print(10 == "10", 1 < 2, 2 <= 2, "a" < "b", "abc" < "abd", "" < "a", "b" >= "a")
print(pcall(function() return 1 < "2" end))
print(pcall(function() return {} < {} end))
print(pcall(function() return nil < 1 end))
print(pcall(function() return "a" + 1 end))
print(pcall(function() local t = {} return t.x * 2 end))
local s = ""
for i = 10, 1, -3 do s = s .. i .. " " end
print(s)
s = ""
for i = 1, "3" do s = s .. i end
print(s)
s = ""
for i = 0, 1, 0.25 do s = s .. i .. " " end
print(s)
for i = 3, 1 do print("never") end
print(pcall(function() for i = "a", 2 do end end))
print(pcall(function() for i = 1, "x" do end end))
print(pcall(function() for i = 1, 2, {} do end end))
local n = 0
for i = 1, 3 do i = i * 10 n = n + 1 end
print(n)
print(2 ^ 3, 6 ^ 3, 255 ^ 15)
print(type(1), type("1"), type(nil), type(true), type({}), type(print), type(function() end))
-- The loop variable is the loop's own counter: a body that sets it to a non-number stops
-- the loop with an error; wide limits and steps are converted like narrow ones.
print(pcall(function() for i = 1, 2 do i = "x" end end))
print(pcall(function() for i = 1, 2 do i = L"1" end end))
s = ""
for i = 1, L"3", L"1" do s = s .. i end
print(s)
