local s = 0
for i = 1, 10 do
  if i == 3 then continue end
  s = s + (i ^ 1) & 0xff | 1 << 2 >> 1
end
while true do while true do break 2 end end
repeat continue until true
return s
