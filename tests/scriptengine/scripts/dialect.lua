-- The dialect's additions: bitwise operators, ^ as exclusive or, wide strings, the
-- string library's new conversions and functions, continue, loop levels, size hints.
local function hex(s)
  local out = ""
  for i = 1, string.len(s) do out = out .. string.format("%02x", string.byte(s, i)) end
  return out
end

print(6 & 3, 6 | 3, 6 ^ 3, 1 << 31, 1 << 32, 4294967295 >> 31, 2147483648 << 1)
print(-1 & 255, 3.9 & 7, 1e20 | 0, 0 ^ 4294967295, 1 >> 33)
print(2 * 3 & 1, 1 << 1 + 2, 5 & 3 | 8, 7 & 1 ^ 3, 2 ^ 3)
print(pcall(function() local s, n = "3", 1 return s & n end))
print(pcall(function() local n, t = 1, {} return n | t end))
print(pcall(function() return "2" ^ 3 end))
__pow = function(a, b) return "pow(" .. a .. "," .. b .. ")" end
print("2" ^ 3, 2 ^ 3)
__pow = nil
print(0x10, 0xFF, 0xff, 0xffffffff, string.byte("\x41"), string.byte("\x4"), "\xg")

-- Wide strings.
local w = L"abc"
print(type(w), w == L"abc", w == "abc", L"" == "", type(L""))
print("narrow", L"wide", 1)
print(L"only wide")
print("narrow again")
print(L"smile \x263A", "caf\xe9" == tostring(L"caf\xe9"))
print(tostring(L"A\x263A") == "A:", tostring(L"") == "")
print(L"a" .. 1, 1 .. L"a", type(L"a" .. 1), type(1 .. 2), L"x" .. L"y" .. 3)
print(pcall(function() return L"a" .. "b" end))
print(pcall(function() return "b" .. L"a" end))
print(L"12" + 1, -L"5", L"0x1A" + 0, L"0x1.8p1" + 0, L"1e2" + 0, L"5 " + 0, L"-2.5" * 2)
print(pcall(function() return L" 5" + 0 end))
print(pcall(function() return L"-0x10" + 0 end))
local s = ""
for i = 1, L"3" do s = s .. i end
print(s)
local keyed = {}
keyed["k"] = 1
keyed[L"k"] = 2
local sum = 0
for k, v in pairs(keyed) do sum = sum + v end
print(keyed["k"], keyed[L"k"], sum)
print(towstring(12.5), type(towstring(12.5)), towstring(nil), type(towstring(nil)))
print(towstring("") == L"", towstring("abc") == L"abc", towstring(w) == w)
print(string.format("%Q", towstring("\128\255")))
print(string.find(tostring(towstring({})), "^table: ") ~= nil)
print(pcall(towstring, true))
print(pcall(towstring))
print(tonumber(L"ff", 16), tonumber(L"12"), tonumber(L"x"), tonumber(L"101", 2))
print(tonumber(towstring(string.rep("f", 100)), 16), tonumber(towstring(string.rep("1", 99)), 2) ~= nil)
print(pcall(string.upper, L"abc"))

-- format: %B, %Q, %b and the unsigned conversions.
print(string.format("%B %B %B", true, false, nil))
print(pcall(string.format, "%B", 1))
print(string.format("%Q", "\t\"\1"), string.format("%Q", L"\x263A"), string.format("%Q", 12))
print(string.format("%Q", "a\\b\nc\r\0"))
local tricky = "tab\tquote\"nl\nhigh\200zero\0end"
print(loadstring("return " .. string.format("%Q", tricky))() == tricky)
local wtricky = L"wide\x263A\"\\\n"
print(loadstring("return " .. string.format("%Q", wtricky))() == wtricky)
print(string.format("%x %x %u %X %o", -1, 4294967296, 3.7, 255, 8))
print(hex(string.format("%bd", 1)), hex(string.format("%bb%bw", 258, 65537)))
print("[" .. string.format("x%bqy", 5) .. "]", hex(string.format("%bf", 1)), hex(string.format("%bF", 1)))

-- lualex.
print(hex(string.lualex("a\\nb")), hex(string.lualex("a\\nb", 1)), hex(string.lualex("\\x263A", 1)))
print(hex(string.lualex("\\65B")), hex(string.lualex("\\x4g")), hex(string.lualex("\\xg")))
print(hex(string.lualex("end\\")), hex(string.lualex("\\q\\t\\\\")), hex(string.lualex("\\300")))
print(hex(string.lualex("\\x414", 0)), hex(string.lualex("\\x41424", 1)))

-- pack and unpack.
print(hex(string.pack(">H", 1)), hex(string.pack("<H", 1)), hex(string.pack("<i2", 1, 2)))
print(hex(string.pack("@8:32 A @", "abc")), hex(string.pack("@2A@", "abc")), hex(string.pack("@4A@A", "a", "b")))
print(hex(string.pack("bB", -1, true)), hex(string.pack(">i", -2)), hex(string.pack("<I", -5)), hex(string.pack(">I", 1e20)))
print(hex(string.pack("z", "hi")), hex(string.pack("p", "hi")), hex(string.pack(">P", "hi")), hex(string.pack("<a", "hi")))
print(hex(string.pack("<wA", L"hi")), hex(string.pack(">wz", L"hi")), hex(string.pack("<wp", L"hi")))
print(hex(string.pack(">d", 1)), hex(string.pack("<f", 1)), hex(string.pack(" , b", 1)))
print(pcall(string.pack, "q", 1))
print(pcall(string.pack, "B", 1))
print(pcall(string.pack, "@99999999A@", "x"))
print(pcall(string.pack, "i"))
print(string.unpack("abcdef", "A3"))
print(string.unpack("\1", "bb"))
print(string.unpack("abc", "i"))
print(string.unpack("\1\0\2\0", "<HH"))
print(string.unpack("\255\255", "c<h"))
print(string.unpack("\255\255", "cb"))
print(string.unpack("hi\0rest", "zA4"))
print(string.unpack("\3abcXYZ", "pA2", 1))
print(string.unpack("\255abc", "p"))
print(string.unpack("\0\0\0\9ab", ">a"))
print(string.unpack("xyz", "b", 3))
print(string.unpack("xyz", "b", 10))
print(string.unpack("xyz", "A99"))
print(string.unpack("\0\0\0\1\0\0\0\2", ">I2"))
print(pcall(string.unpack, "x", "@"))
print(string.unpack(string.pack(">wz", L"hi"), ">wz"))
print(string.unpack(string.pack("<d f", 1.5, 0.25), "<d f"))
print(string.unpack("a\0b", "wz"))
print(string.unpack(string.pack("<wP", L"\x263Ax"), "<wP") == 7)

-- continue and loop levels.
local out = ""
for i = 1, 5 do if i == 3 then continue end out = out .. i end
print(out)
out = ""
for i = 1, 3 do for j = 1, 3 do if j == 2 then continue 2 end out = out .. i .. j end end
print(out)
out = ""
for i = 1, 3 do for j = 1, 3 do if i == 2 then break 2 end out = out .. i .. j end end
print(out)
local n = 0
repeat n = n + 1 if n < 3 then continue end until true
print(n)
local k, acc = 0, 0
while k < 5 do k = k + 1 if k == 2 then continue end acc = acc + k end
print(acc)
out = ""
for key, v in pairs({1, 2, 3}) do if v == 2 then continue end out = out .. v end
print(out)
print(loadstring("for i = 1, 2 do break 0 end"))
print(loadstring("for i = 1, 2 do break 3 end"))
print(loadstring("continue"))
-- Table constructors with size hints.
local h = {&16}
local h2 = {&0 &100; 1, 2}
print(next(h), h2[1], h2[2], table.getn(h2))
