"""What every restaurant's kitchen shares: the sauce bottles, the chili jar, the jukebox,
the trash bin, the super flame button, the marker over a clicked object, the glow of a
well cooked dish, the chili marker, the cooking effects (bubbles, steam, smoke, the
super flame's fire), the jukebox notes and the yoghurt snowflakes, and the progress bars
of the stoves."""

import math

import style
import svg
from families import figures as F

USES = ("figures",)

COMMON = "restaurants/common/objects/"
FX = "restaurants/"
INK = style.INK


def bottle(name, colour, cap):
    w, h = 28, 52
    out = [svg.ellipse(14, h - 4, 10, 3, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.path("M5 18 Q5 12 10 11 L18 11 Q23 12 23 18 L23 44 Q23 48 19 48 L9 48 Q5 48 5 44 Z",
                    colour, INK, 2.2),
           svg.rect(9, 3, 10, 9, cap, 2, INK, 1.8),
           svg.path("M12 3 L14 -2 L16 3 Z", cap, INK, 1.2),
           svg.rect(7, 24, 14, 12, style.CREAM, 2, INK, 1.4),
           svg.path("M8 16 L8 42", "none", "#ffffff", 2.5, opacity=0.55)]
    return svg.still(COMMON + "souses/" + name, w, h, "".join(out))


def chili_jar(name, big):
    w, h = (40, 56) if not big else (44, 60)
    cx = w / 2
    out = [svg.ellipse(cx, h - 4, w / 2 - 4, 3.5, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.rect(5, 14, w - 10, h - 20, "#eaf7ff", 8, INK, 2.2, opacity=0.85)]
    for i, (dx, dy, a) in enumerate(((-6, 30, 20), (5, 34, -25), (-3, 42, 60), (6, 22, -60), (0, 46, 10))):
        if i >= (5 if big else 4):
            continue
        out.append(svg.group(chili(0, 0, 0.7), transform="translate(%s %s) rotate(%d)" % (cx + dx, dy, a)))
    out.append(svg.rect(3, 7, w - 6, 9, "#b03f28" if not big else "#2b2b30", 3, INK, 2.2))
    if big:
        out.append(svg.path("M%s 32 q-5 -8 0 -14 q5 6 0 14 Z" % cx, "#f2b134", "#e0573c", 1.4))
    out.append(svg.path("M9 20 L9 %d" % (h - 12), "none", "#ffffff", 2.5, opacity=0.7))
    return svg.still(COMMON + "chili_st/" + name, w, h, "".join(out))


def chili(cx, cy, s=1.0):
    return (svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        svg.num(cx - 8 * s), svg.num(cy - 2 * s), svg.num(cx - 2 * s), svg.num(cy + 10 * s),
        svg.num(cx + 10 * s), svg.num(cy + 6 * s), svg.num(cx), svg.num(cy + 3 * s), svg.num(cx - 8 * s),
        svg.num(cy - 2 * s)), "#d9302a", INK, 1.4) +
        svg.path("M%s %s q-2 -4 2 -6" % (svg.num(cx - 8 * s), svg.num(cy - 2 * s)), "none", "#3fae4f", 2.2 * s))


def glow(name, w, h, r):
    out = svg.rect(3, 3, w - 6, h - 6, "none", r, style.MUSTARD_LIGHT, 6, opacity=0.7)
    out += svg.rect(3, 3, w - 6, h - 6, "none", r, "#fff4c0", 2.5)
    return svg.still(name, w, h, out)


def jukebox(name, gold):
    w, h = 66, 108
    body = "#e0573c" if not gold else "#c98a17"
    out = [svg.rect(6, 10, w - 10, h - 12, style.SHADOW, 10, opacity=style.SHADOW_OPACITY),
           svg.path("M4 104 L4 36 Q4 4 33 4 Q62 4 62 36 L62 104 Z", body, INK, 2.6),
           svg.path("M12 100 L12 38 Q12 12 33 12 Q54 12 54 38 L54 100 Z", F.light(body, 0.25)),
           svg.path("M16 56 L16 38 Q16 18 33 18 Q50 18 50 38 L50 56 Z", "#2b2440", INK, 2),
           svg.rect(16, 62, 34, 22, style.CREAM, 3, INK, 1.8)]
    for i, c in enumerate(("#9fd4ea", "#f2b134", "#4cbcad", "#f07aa6")):
        out.append(svg.path("M%d 54 Q33 %d %d 54" % (18 + i * 2, 24 + i * 7, 48 - i * 2), "none", c, 2))
    for i in range(4):
        out.append(svg.rect(19 + i * 7.5, 66, 5, 14, "#e2c796", 1.5, INK, 0.8))
    out.append(svg.rect(8, 88, 50, 14, "#3b2a20", 4, INK, 1.6))
    for x in range(13, 56, 8):
        out.append(svg.line(x, 90, x, 100, F.light(body, 0.3), 2))
    if gold:
        out.append(svg.circle(33, 8, 4, "#fff4c0", INK, 1.4))
    return svg.still(COMMON + "jukebox/" + name, w, h, "".join(out))


def trash_frame(level, lid_up=0.0):
    w, h = 60, 86
    cx = w / 2
    out = [svg.ellipse(cx, h - 5, 22, 4.5, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.path("M10 22 L50 22 L46 80 L14 80 Z", "#7d8b95", INK, 2.4),
           svg.path("M14 26 L22 26 L20 76 L17 76 Z", "#b9c6cf", opacity=0.8)]
    for x in (26, 34, 42):
        out.append(svg.line(x, 30, x - 1, 74, "#5f6b73", 2))
    out.append(svg.rect(8, 76, 14, 6, "#3b3b44", 2, INK, 1.4))
    # What pokes out over the rim as it fills.
    bits = [("#f6e3bf", 20, 20), ("#e0573c", 34, 18), ("#ffffff", 27, 14), ("#a0643a", 40, 15)]
    for i in range(min(level, len(bits))):
        c, x, y = bits[i]
        out.append(svg.rect(x - 5, y - 4 - i, 10, 8, c, 2, INK, 1.4))
    lid = svg.path("M6 24 Q6 12 30 12 Q54 12 54 24 Z", "#b9c6cf", INK, 2.4) + svg.rect(24, 7, 12, 6, "#7d8b95",
                                                                                        3, INK, 1.6)
    if lid_up:
        lid = svg.group(lid, transform="rotate(%s 6 24)" % svg.num(-lid_up))
    elif level:
        lid = svg.group(lid, transform="translate(0 %d)" % (-2 * level))
    out.append(lid)
    return "".join(out)


def trashbin():
    """Frames are fill levels, the last one overflowing; thrown at when full, the bin is
    emptied: its animation shows the full bin a moment longer, then the empty one."""
    frames = [svg.Frame(trash_frame(i)) for i in range(5)]
    frames.append(svg.Frame(trash_frame(4, 30)))
    script = "function DoAnim()\n  delay(180);\n  frames{6,6,1};\nend\n"
    return svg.sheet(COMMON + "trashbin/trashbin", 60, 86, frames, script)


def flame_icon(cx, cy, s, fill, inner):
    return (svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        svg.num(cx), svg.num(cy + 11 * s), svg.num(cx - 10 * s), svg.num(cy + 8 * s), svg.num(cx - 6 * s),
        svg.num(cy - 4 * s), svg.num(cx - 2 * s), svg.num(cy - 1 * s), svg.num(cx), svg.num(cy - 13 * s),
        svg.num(cx + 12 * s), svg.num(cy - 2 * s), svg.num(cx), svg.num(cy + 11 * s)), fill, INK, 1.8) +
        svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            svg.num(cx), svg.num(cy + 8 * s), svg.num(cx - 5 * s), svg.num(cy + 5 * s), svg.num(cx - 1 * s),
            svg.num(cy - 3 * s), svg.num(cx + 5 * s), svg.num(cy + 3 * s), svg.num(cx), svg.num(cy + 8 * s)),
            inner))


def stove_button(name, state):
    w = h = 44
    c = w / 2
    if state == "dis":
        ring, face, fl, fi = "#8a8478", "#cfc8bc", "#9a948a", "#bdb6aa"
    else:
        ring, face, fl, fi = style.TOMATO_DARK, style.TOMATO, style.MUSTARD, "#fff4c0"
    out = [svg.circle(c + 1, c + 2.5, 18, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.circle(c, c, 18, ring, INK, 2.4),
           svg.circle(c, c - 1.5, 14.5, face),
           svg.path("M%s %s a12 12 0 0 1 18 -4" % (c - 10, c - 6), "none", "#ffffff", 2.5, opacity=0.5),
           flame_icon(c, c, 0.85, fl, fi)]
    if state == "a":
        out.insert(0, svg.circle(c, c, 21, "#fff4c0", opacity=0.8))
        out.append(svg.circle(c, c, 19.5, "none", "#fff4c0", 2.5))
    return svg.still(FX + name, w, h, "".join(out))


def button_effect():
    w = h = 68
    c = w / 2
    out = svg.circle(c, c, 28, "none", style.MUSTARD_LIGHT, 7, opacity=0.7)
    out += svg.circle(c, c, 24, "none", "#fff4c0", 3, opacity=0.9)
    return svg.still(FX + "stove_button_effect", w, h, out)


def pointer():
    w, h = 28, 34
    out = [svg.path("M5 4 L23 4 L23 16 L28 16 L14 31 L0 16 L5 16 Z", style.SHADOW, opacity=0.25),
           svg.path("M5 2 L23 2 L23 14 L27 14 L14 29 L1 14 L5 14 Z", style.MUSTARD, INK, 2.4),
           svg.path("M8 5 L13 5 L13 15", "none", style.MUSTARD_LIGHT, 3)]
    return svg.still(FX + "pointer", w, h, "".join(out))


def plate_effect():
    w, h = 80, 52
    out = [svg.ellipse(40, 28, 36, 16, "none", "#fff4c0", 5, opacity=0.55),
           svg.ellipse(40, 28, 36, 16, "none", style.MUSTARD_LIGHT, 2, opacity=0.9)]
    for x, y, r in ((8, 16, 5), (70, 14, 6), (62, 44, 4), (16, 42, 4), (40, 6, 5)):
        out.append(sparkle(x, y, r))
    return svg.still(FX + "plate_effect", w, h, "".join(out))


def sparkle(x, y, r):
    return svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        svg.num(x), svg.num(y - r), svg.num(x + r * 0.2), svg.num(y - r * 0.2), svg.num(x + r), svg.num(y),
        svg.num(x + r * 0.2), svg.num(y + r * 0.2), svg.num(x), svg.num(y + r), svg.num(x - r * 0.2),
        svg.num(y + r * 0.2), svg.num(x - r), svg.num(y), svg.num(x - r * 0.2), svg.num(y - r * 0.2), svg.num(x),
        svg.num(y - r)), "#fff4c0", style.MUSTARD_DARK, 1.2)


def chili_marker():
    w = h = 26
    out = svg.circle(13, 13, 11, style.CREAM, INK, 1.8) + chili(12, 10, 0.95)
    return svg.still(FX + "plate_chili_effect", w, h, out)


def music_note():
    w, h = 26, 28
    out = (svg.ellipse(9, 21, 6, 4.5, style.TOMATO, INK, 1.6) + svg.ellipse(20, 18, 6, 4.5, style.TOMATO, INK, 1.6) +
           svg.path("M14 21 L14 4 L25 2 L25 18", "none", INK, 2.4))
    return svg.still(FX + "note", w, h, out)


def snowflake():
    w = h = 26
    c = 13
    out = []
    for i in range(6):
        a = math.radians(i * 60)
        x, y = c + math.cos(a) * 10, c + math.sin(a) * 10
        out.append(svg.line(c, c, x, y, "#5f9fc4", 4.5))
        out.append(svg.line(c, c, x, y, "#ffffff", 2.2))
    out.append(svg.circle(c, c, 3, "#ffffff", "#5f9fc4", 1.4))
    return svg.still(FX + "snow", w, h, "".join(out))


def bubbles(i):
    out = []
    for j in range(6):
        ph = (i + j * 2) % 6
        x = 8 + j * 8
        y = 20 - ph * 2.5
        r = 2 + (ph % 3)
        out.append(svg.circle(x, y, r, "#fff4c0", "#c98a17", 1.2, opacity=max(0.2, 1 - ph / 6.0)))
    return "".join(out)


def puffs(i, colour, edge):
    out = []
    for j in range(3):
        ph = ((i + j * 2) % 6) / 6.0
        x = 24 + math.sin((ph + j) * 3.0) * 6 + (j - 1) * 8
        y = 52 - ph * 44
        r = 6 + ph * 8
        out.append(svg.circle(x, y, r, colour, edge, 1.4, opacity=0.85 * (1 - ph * 0.8)))
    return "".join(out)


def fire(i):
    out = []
    for j in range(6):
        x = 6 + j * 12
        hgt = 14 + ((i + j) % 3) * 5
        out.append(svg.path("M%s 32 Q%s %s %s %s Q%s %s %s 32 Z" % (
            x - 6, x - 5, 32 - hgt * 0.6, x, 32 - hgt, x + 5, 32 - hgt * 0.6, x + 6), "#f2b134", "#e0573c", 1.4))
        out.append(svg.path("M%s 32 Q%s %s %s %s Q%s %s %s 32 Z" % (
            x - 3, x - 2, 32 - hgt * 0.4, x, 32 - hgt * 0.6, x + 2, 32 - hgt * 0.4, x + 3), "#fff4c0"))
    return "".join(out)


def loop(name, w, h, draw, count=6, delay=110):
    frames = [svg.Frame(draw(i)) for i in range(count)]
    return svg.sheet(name, w, h, frames, svg.looping_script(count, delay))


def progress():
    """The stove's bar: its back, and the green and red fills in frames 0 to 11."""
    w, h = 56, 14
    back = svg.rect(1, 1, w - 2, h - 2, "#3b2a20", 6, INK, 1.8) + svg.rect(3, 3, w - 6, h - 6, "#5a463a", 4)
    out = [svg.still("progress/progress_back", w, h, back)]
    for name, c, cl in (("progress_green", "#3fae4f", "#7fdc6a"), ("progress_red", "#d9453b", "#f07a5c")):
        frames = []
        for i in range(12):
            fw = (w - 6) * i / 11.0
            body = ""
            if fw > 0:
                body = svg.rect(3, 3, fw, h - 6, c, 4) + svg.rect(4, 4, max(0, fw - 2), 2.5, cl, 1.2)
            frames.append(svg.Frame(body))
        out.append(svg.sheet("progress/" + name, w, h, frames, svg.still_script()))
    return out


def pictures():
    out = [bottle("souse01", "#d9302a", "#fff4e0"), bottle("souse02", "#f2c12e", "#e0573c"),
           chili_jar("chili_st", False), chili_jar("chili_st02", True),
           glow(COMMON + "chili_st/chili_glow", 52, 66, 12),
           jukebox("jukebox", False), jukebox("jukebox02", True),
           glow(COMMON + "jukebox/jukebox_glow", 78, 118, 22),
           trashbin(),
           stove_button("stove_button", "on"), stove_button("stove_button_a", "a"),
           stove_button("stove_button_dis", "dis"), button_effect(), pointer(), plate_effect(),
           chili_marker(), music_note(), snowflake(),
           loop(FX + "cook_effect", 56, 28, bubbles),
           loop(FX + "steam", 50, 64, lambda i: puffs(i, "#ffffff", "#c9d2d8")),
           loop(FX + "steam_bad", 50, 64, lambda i: puffs(i, "#4a4a52", "#2b2b30")),
           loop(FX + "effect_turbo", 76, 36, fire, delay=80)]
    return out + progress()
