local t = {&4 &8; 1, 2, x = L"w\x263A"}
return t[1] + t[2], t.x
