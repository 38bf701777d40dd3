"""The upgrade shop: the borders around the dimmed restaurant, the button frames and roll
arrows, the purchase card, the first- and second-level pictures of the upgrades that
stand in the shop's view of each restaurant (the stations, chef and waitress as the level
draws them, doubled or marked faster where the upgrade says so), the icons of every
upgrade with their greyed twins for disabled buttons, and the interior icons. Restaurant
icons take the restaurant's palette; the common ones the interface colours."""

import os
import re
import xml.etree.ElementTree as ET

import style
import svg

USES = ("figures", "food", "scenery", "seats", "room1", "kitchen", "staff", "stations_main",
        "stations_drinks", "chefs", "rooms")

INK = style.INK
LW = 2.4
CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets", "config")
WORLDS = (1, 2, 3, 4, 5)
FRAME = 96
ICON = 60
ARROW_W, ARROW_H = 36, 72
TOP_H, BOTTOM_H, SIDE_W, SIDE_H = 64, 124, 10, 412
CARD_W, CARD_H = 420, 260
GOLD = "#f2c84b"
GOLD_DARK = "#b8861c"
GREY = "#9a948a"
GREY_DARK = "#6f6a62"
GREY_LIGHT = "#c9c4ba"


def n(v):
    return svg.num(v)


# Pictures of the other families, looked up by name once.
_FOUND = {}


def find(name):
    if not _FOUND:
        import importlib
        for fam in ("room1", "kitchen", "staff", "stations_main", "stations_drinks", "chefs", "rooms"):
            try:
                mod = importlib.import_module("families." + fam)
            except ImportError:
                continue
            for p in mod.pictures():
                _FOUND.setdefault(p.name, p)
        _FOUND.setdefault("", None)
    return _FOUND.get(name)


def body_of(pic):
    """A picture's first frame: (width, height, svg body)."""
    if pic is None:
        return None
    if pic.anim:
        a = pic.anim
        return a.frame_w, a.frame_h, a.cells[0][2].body
    m = re.match(r"\s*<svg[^>]*>(.*)</svg>\s*$", pic.svg, re.S)
    return pic.width, pic.height, m.group(1) if m else ""


def place(pic_name, cx, cy, fallback=None):
    """The named picture's first frame centred on (cx, cy); the fallback drawing otherwise."""
    b = body_of(find(pic_name))
    if b is None:
        return fallback(cx, cy) if fallback else ""
    w, h, body = b
    return '<svg x="%s" y="%s" width="%s" height="%s" viewBox="0 0 %s %s" overflow="visible">%s</svg>' % (
        n(cx - w / 2.0), n(cy - h / 2.0), n(w), n(h), n(w), n(h), body)


def config_pos(w, file, element):
    """pos_x, pos_y of an element of the restaurant's placement file, or None."""
    try:
        root = ET.parse(os.path.join(CONFIG, str(w), file)).getroot()
    except (OSError, ET.ParseError):
        return None
    el = root if root.tag == element else root.find(".//" + element)
    if el is None or "pos_x" not in el.attrib:
        return None
    return float(el.attrib["pos_x"]), float(el.attrib["pos_y"])


def stove_folder(w):
    # The studio cooks on the cafe's stoves.
    return 1 if w == 5 else w


# ---------------------------------------------------------------- interface pieces

def frame(name, state, decoration):
    fill = {"": style.PAPER, "_a": style.CREAM, "_p": style.PAPER_DARK, "_dis": GREY_LIGHT}[state]
    rim = (GOLD if decoration else style.MINT) if state != "_dis" else GREY
    rim_dark = (GOLD_DARK if decoration else style.MINT_DARK) if state != "_dis" else GREY_DARK
    sunk = 3 if state == "_p" else 0
    body = svg.rect(4 + 1.5, 7, FRAME - 8, FRAME - 9, style.SHADOW, 16, opacity=style.SHADOW_OPACITY) if not sunk else ""
    body += svg.rect(3, 3 + sunk, FRAME - 8, FRAME - 9, rim, 16, INK, style.OUTLINE)
    body += svg.rect(10, 10 + sunk, FRAME - 22, FRAME - 23, fill, 10, rim_dark, 2)
    if state == "_a":
        body += svg.rect(7, 7, FRAME - 16, FRAME - 17, "none", 13, style.CREAM, 2, opacity=0.9)
    # The price strip along the bottom.
    body += svg.rect(14, FRAME - 32 + sunk, FRAME - 30, 20, rim_dark, 8, opacity=0.85)
    if decoration and state != "_dis":
        for x in (14, FRAME - 18):
            body += svg.circle(x, 14 + sunk, 3.2, style.CREAM, INK, 1.2)
    return svg.still(name, FRAME, FRAME, body)


def arrow(name, left, state):
    fill = {"": style.TOMATO, "_a": style.TOMATO_LIGHT, "_p": style.TOMATO_DARK, "_dis": GREY}[state]
    light = {"": style.TOMATO_LIGHT, "_a": "#f79a80", "_p": style.TOMATO, "_dis": GREY_LIGHT}[state]
    w, h = ARROW_W, ARROW_H
    if left:
        pts = [(w - 4, 4), (w - 4, h - 6), (4, h / 2.0 - 1)]
    else:
        pts = [(4, 4), (4, h - 6), (w - 4, h / 2.0 - 1)]
    shadow = [(x + 1.5, y + 3) for x, y in pts]
    body = svg.poly(shadow, style.SHADOW, opacity=style.SHADOW_OPACITY) if state != "_p" else ""
    body += svg.poly(pts, fill, INK, style.OUTLINE)
    cx = sum(p[0] for p in pts) / 3.0
    body += svg.poly([((x + cx) / 2.0, (y + h / 2.0) / 2.0 - 4) for x, y in pts], light, opacity=0.8)
    return svg.still(name, w, h, body)


def borders():
    out = []
    stripe = "".join(svg.rect(x, 0, 20, TOP_H, style.TOMATO_DARK, opacity=0.25) for x in range(0, 800, 40))
    top = svg.rect(0, 0, 800, TOP_H, style.TOMATO) + stripe
    top += svg.rect(0, TOP_H - 10, 800, 10, style.TOMATO_DARK)
    top += svg.rect(0, TOP_H - 3, 800, 3, INK)
    top += svg.rect(194, 4, 412, TOP_H - 16, style.INK, 10, opacity=0.55)
    out.append(svg.still("shop/border_top", 800, TOP_H, top))
    bottom = svg.rect(0, 0, 800, BOTTOM_H, style.WOOD)
    for y in range(10, BOTTOM_H, 22):
        bottom += svg.rect(0, y, 800, 2, style.WOOD_DARK, opacity=0.6)
    bottom += svg.rect(0, 0, 800, 8, style.WOOD_LIGHT) + svg.rect(0, 0, 800, 3, INK)
    bottom += svg.rect(0, 8, 800, 3, style.WOOD_DARK)
    out.append(svg.still("shop/border_bottom", 800, BOTTOM_H, bottom))
    for side in ("left", "right"):
        body = svg.rect(0, 0, SIDE_W, SIDE_H, style.WOOD)
        edge = SIDE_W - 3 if side == "left" else 0
        body += svg.rect(edge, 0, 3, SIDE_H, INK)
        out.append(svg.still("shop/border_" + side, SIDE_W, SIDE_H, body))
    out.append(svg.still("shop/common/stub", 4, 4, ""))
    return out


def card():
    body = svg.flat_box(4, 4, CARD_W - 10, CARD_H - 12, style.PAPER, style.CREAM, style.PAPER_DARK, r=18, shadow=6)
    body += svg.rect(7, 7, CARD_W - 16, 44, style.MINT, 15)
    body += svg.rect(7, 36, CARD_W - 16, 15, style.MINT)
    body += svg.rect(7, 49, CARD_W - 16, 3, INK)
    return svg.still("ui/surfaces/shop_confirm_panel", CARD_W, CARD_H, body)


# ---------------------------------------------------------------- icon pictograms

def tile(pal_fill, pal_dark):
    return (svg.rect(4 + 1, 6, ICON - 8, ICON - 8, style.SHADOW, 12, opacity=style.SHADOW_OPACITY) +
            svg.rect(3, 3, ICON - 8, ICON - 8, pal_fill, 12, INK, 2.2) +
            svg.rect(6, 6, ICON - 14, (ICON - 14) * 0.4, "#ffffff", 9, opacity=0.18) +
            svg.rect(6, ICON - 14, ICON - 14, 3, pal_dark, 2, opacity=0.6))


def badge_plus(x=46, y=14):
    return svg.circle(x, y, 8, GOLD, INK, 1.8) + svg.path("M%s %sh8M%s %sv8" % (n(x - 4), n(y), n(x), n(y - 4)),
                                                       "none", INK, 2.2)


def badge_star(x=46, y=14):
    pts = []
    import math
    for i in range(10):
        r = 8.5 if i % 2 == 0 else 3.8
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((x + r * math.cos(a), y + r * math.sin(a)))
    return svg.poly(pts, GOLD, INK, 1.6)


def speed_lines(x, y):
    return "".join(svg.line(x - 14, y + dy, x - 4, y + dy, style.CREAM, 2.2) for dy in (-6, 0, 6))


def shoe():
    return (svg.path("M14 36 L14 24 L24 24 L30 32 L44 34 Q48 36 46 40 L14 40 Z", style.TOMATO, INK, LW) +
            svg.rect(14, 38, 33, 4, INK, 2) + speed_lines(16, 30))


def chef_hat():
    return (svg.circle(22, 24, 8, style.WHITE, INK, LW) + svg.circle(38, 24, 8, style.WHITE, INK, LW) +
            svg.circle(30, 19, 9, style.WHITE, INK, LW) + svg.rect(21, 27, 18, 14, style.WHITE, 2, INK, LW))


def cup(colour):
    return (svg.path("M17 24 h22 v10 q0 9 -11 9 q-11 0 -11 -9 z", colour, INK, LW) +
            svg.path("M39 27 q7 0 7 5 q0 5 -7 5", "none", INK, LW) +
            svg.path("M24 20 q-3 -4 0 -8 M31 20 q-3 -4 0 -8", "none", style.CREAM, 2))


def blender(colour):
    return (svg.path("M20 14 h18 l-3 20 h-12 z", "#dff3f7", INK, LW) + svg.rect(20, 26, 18, 7, colour, 1) +
            svg.rect(18, 34, 22, 9, style.INK_SOFT, 3, INK, LW))


def plates():
    return (svg.ellipse(23, 32, 11, 6, style.WHITE, INK, LW) + svg.ellipse(37, 32, 11, 6, style.WHITE, INK, LW) +
            svg.circle(23, 30, 4, style.MUSTARD) + svg.circle(37, 30, 4, style.TOMATO_LIGHT))


def pan(colour):
    return (svg.ellipse(25, 32, 12, 7, "#5c5c5c", INK, LW) + svg.rect(36, 29, 14, 4, style.WOOD, 2, INK, 1.6) +
            svg.ellipse(25, 31, 7, 3.5, colour))


def grill():
    body = svg.rect(13, 24, 30, 16, "#4a4a4a", 3, INK, LW)
    for x in (18, 24, 30, 36):
        body += svg.line(x, 26, x, 38, "#9a9a9a", 1.6)
    return body + svg.rect(18, 28, 18, 7, "#b5562c", 3)


def counters(colour):
    return (svg.rect(11, 26, 34, 14, colour, 2, INK, LW) + svg.rect(9, 22, 38, 6, style.CREAM, 2, INK, LW) +
            svg.line(28, 28, 28, 40, INK, 1.6))


def jukebox():
    return (svg.path("M18 44 V24 Q18 12 30 12 Q42 12 42 24 V44 Z", "#b5462a", INK, LW) +
            svg.path("M23 40 V25 Q23 17 30 17 Q37 17 37 25 V40 Z", GOLD, INK, 1.4) +
            svg.circle(30, 30, 4, style.INK_SOFT))


def chili_pod(big):
    s = 1.2 if big else 1.0
    return svg.group(svg.path("M18 18 Q34 18 40 34 Q42 44 34 40 Q26 30 18 24 Z", style.TOMATO, INK, LW) +
                     svg.path("M16 20 Q14 14 20 12", "none", style.MINT_DARK, 3), "translate(%s %s) scale(%s)" % (
                         n(30 - 30 * s), n(28 - 28 * s), n(s)))


def flame():
    return (svg.path("M30 12 Q42 24 40 34 Q38 44 30 44 Q22 44 20 34 Q19 26 26 20 Q27 28 31 28 Q28 20 30 12 Z",
                     style.TOMATO, INK, LW) +
            svg.path("M30 26 Q36 32 35 37 Q34 41 30 41 Q26 41 25 37 Q25 33 30 26 Z", GOLD))


def checker(a, b):
    body = ""
    for i in range(4):
        for j in range(3):
            body += svg.rect(12 + i * 9, 20 + j * 7, 9, 7, a if (i + j) % 2 == 0 else b)
    return body + svg.rect(12, 20, 36, 21, "none", 1, INK, LW)


def wallpaper(a, b):
    body = svg.rect(12, 13, 36, 30, a, 2)
    for x in (16, 25, 34, 43):
        body += svg.rect(x - 2, 13, 4, 30, b, 0)
    return body + svg.rect(12, 13, 36, 30, "none", 2, INK, LW)


def chair(colour):
    return (svg.rect(19, 12, 20, 16, colour, 3, INK, LW) + svg.rect(16, 27, 26, 6, colour, 2, INK, LW) +
            svg.line(19, 33, 19, 44, INK, 3) + svg.line(39, 33, 39, 44, INK, 3))


def plant():
    return (svg.path("M22 44 h16 l-2 -10 h-12 z", style.WOOD, INK, LW) +
            svg.ellipse(24, 24, 7, 10, style.MINT, INK, 1.8) + svg.ellipse(36, 24, 7, 10, style.MINT_LIGHT, INK, 1.8) +
            svg.ellipse(30, 18, 6, 10, style.MINT_DARK, INK, 1.8))


def clock():
    return (svg.circle(30, 28, 14, style.CREAM, INK, LW) + svg.line(30, 28, 30, 19, INK, 2.4) +
            svg.line(30, 28, 37, 31, INK, 2.4))


def board(colour):
    return (svg.rect(14, 14, 32, 24, style.CHALK, 3, INK, LW) + svg.line(19, 21, 38, 21, colour, 2) +
            svg.line(19, 27, 34, 27, style.CREAM, 2) + svg.line(19, 33, 36, 33, style.CREAM, 2) +
            svg.line(22, 38, 20, 45, INK, 2.4) + svg.line(38, 38, 40, 45, INK, 2.4))


def lantern(colour):
    return (svg.line(30, 8, 30, 14, INK, 2) + svg.ellipse(30, 29, 11, 15, colour, INK, LW) +
            svg.rect(24, 13, 12, 4, INK, 1) + svg.rect(24, 41, 12, 4, INK, 1) +
            svg.line(22, 29, 38, 29, INK, 1.2, opacity=0.5))


def tree(colour):
    return (svg.rect(27, 30, 6, 12, style.WOOD_DARK, 1, INK, 1.6) + svg.path("M20 44 h20 l-2 -6 h-16 z", style.WOOD, INK, 1.8) +
            svg.circle(30, 22, 12, colour, INK, LW))


def sign(colour, text_colour):
    return (svg.rect(11, 18, 38, 20, colour, 4, INK, LW) + svg.line(20, 18, 24, 10, INK, 1.8) +
            svg.line(40, 18, 36, 10, INK, 1.8) + svg.line(17, 28, 43, 28, text_colour, 3))


def bonsai():
    return (svg.path("M20 44 h20 l-3 -6 h-14 z", "#33407a", INK, 1.8) +
            svg.path("M30 38 Q28 30 34 24", "none", style.WOOD_DARK, 3) +
            svg.ellipse(24, 22, 9, 5, style.MINT, INK, 1.6) + svg.ellipse(37, 20, 8, 5, style.MINT_DARK, INK, 1.6))


def screen(colour):
    body = ""
    for i in range(3):
        body += svg.rect(13 + i * 12, 14, 11, 28, style.CREAM, 1, INK, 1.8)
        body += svg.circle(18.5 + i * 12, 24, 3, colour)
    return body


def lights(colour):
    body = svg.path("M10 18 Q30 30 50 18", "none", INK, 1.6)
    for i, x in enumerate((16, 24, 32, 40)):
        body += svg.circle(x, 22 + (2 if i in (1, 2) else 0), 3.5, colour if i % 2 else GOLD, INK, 1.2)
    return body + svg.rect(14, 32, 32, 10, style.WOOD, 2, INK, 1.8)


def gnome():
    return (svg.poly([(30, 10), (22, 28), (38, 28)], style.TOMATO, INK, LW) + svg.circle(30, 30, 6, "#f6d3b5", INK, 1.6) +
            svg.path("M24 33 Q30 44 36 33 Z", style.WHITE, INK, 1.6) + svg.rect(22, 40, 16, 5, style.MINT, 2, INK, 1.6))


def spotlight():
    return (svg.poly([(26, 22), (34, 22), (46, 44), (14, 44)], GOLD, None, None, opacity=0.5) +
            svg.rect(22, 12, 16, 12, "#3a3a3a", 3, INK, LW))


def applause(colour):
    return svg.rect(9, 18, 42, 20, "#3a3a3a", 4, INK, LW) + svg.rect(13, 22, 34, 12, colour, 2)


# Per restaurant, the three decorations' pictograms in the order of upgrades 11, 19, 20.
DECOR = {
    1: (lambda p: plant(), lambda p: clock(), lambda p: board(p.sign)),
    2: (lambda p: tree(p.accent), lambda p: lantern(p.sign), lambda p: sign(p.accent, p.trim)),
    3: (lambda p: lantern(p.accent), lambda p: board(p.trim), lambda p: screen(p.accent)),
    4: (lambda p: bonsai(), lambda p: lantern(p.trim), lambda p: screen(p.trim)),
    5: (lambda p: sign(p.accent, p.trim), lambda p: spotlight(), lambda p: applause(p.trim)),
}
# The 2-5 decorations in the restaurant view follow the room family; the icon is ours.
DECOR[2] = (lambda p: tree(p.accent), lambda p: lantern(p.sign), lambda p: sign(p.accent, p.trim))
DECOR[4] = (lambda p: plant(), lambda p: lights(p.trim), lambda p: gnome())


GREY_FILTER = ('<filter id="grey"><feColorMatrix type="saturate" values="0"/>'
               '<feComponentTransfer><feFuncA type="linear" slope="0.75"/></feComponentTransfer></filter>')


def icon_pair(name, disabled_name, body):
    """The icon and its greyed twin for a disabled button."""
    return [svg.still(name, ICON, ICON, body),
            svg.still(disabled_name, ICON, ICON, '<g filter="url(#grey)">%s</g>' % body, GREY_FILTER)]


def restaurant_icons(w):
    p = style.RESTAURANTS[w]
    base = "shop/%d/icons/" % w
    t = lambda: tile(p.wall, p.wall_dark)
    out = []
    out += icon_pair(base + "quenby/upg02", base + "quenby/upg02_d", t() + chef_hat() + badge_star())
    out += icon_pair(base + "coffee_st/upg01", base + "coffee_st/upg01_d", t() + cup(p.accent))
    out += icon_pair(base + "coffee_st/upg02", base + "coffee_st/upg02_d", t() + cup(p.accent) + badge_star())
    out += icon_pair(base + "smoothie_st/upg02", base + "smoothie_st/upg02_d", t() + blender(p.accent) + badge_plus())
    out += icon_pair(base + "main_center/upg02", base + "main_center/upg02_d", t() + plates() + badge_plus())
    out += icon_pair(base + "main_left/upg02", base + "main_left/upg02_d", t() + pan(p.sign) + badge_plus())
    out += icon_pair(base + "main_left/upg03", base + "main_left/upg03_d", t() + pan(p.sign) + badge_star())
    out += icon_pair(base + "main_right/upg02", base + "main_right/upg02_d", t() + grill() + badge_plus())
    out += icon_pair(base + "main_right/upg03", base + "main_right/upg03_d", t() + grill() + badge_star())
    out += icon_pair(base + "counters/upg02", base + "counters/upg02_d", t() + counters(p.accent))
    d = DECOR[w]
    out += icon_pair(base + "interior/upg01", base + "interior/upg01_d", t() + d[0](p))
    out += icon_pair(base + "interior/upgrade02", base + "interior/upgrade02_d", t() + d[1](p))
    out += icon_pair(base + "interior/upgrade03", base + "interior/upgrade03_d", t() + d[2](p))
    out += icon_pair(base + "interior/floor", base + "interior/floor_d", t() + checker(p.floor, p.floor_dark))
    out += icon_pair(base + "interior/wall", base + "interior/wall_d", t() + wallpaper(p.wall, p.wall_dark))
    out += icon_pair(base + "interior/chair", base + "interior/chair_d", t() + chair(p.accent))
    return out


def common_icons():
    base = "shop/common/icons/"
    t = lambda: tile(style.MUSTARD_LIGHT, style.MUSTARD_DARK)
    out = []
    out += icon_pair(base + "vessa/upg02", base + "vessa/upg02_d", t() + shoe())
    out += icon_pair(base + "chili_st/upg01", base + "chili_st/upg01_d", t() + chili_pod(False))
    out += icon_pair(base + "chili_st/upg02", base + "chili_st/upg02_d", t() + chili_pod(True) + badge_star())
    out += icon_pair(base + "jukebox/upg01", base + "jukebox/upg01_d", t() + jukebox())
    out += icon_pair(base + "jukebox/upg02", base + "jukebox/upg02_d", t() + jukebox() + badge_star())
    pic = icon_pair(base + "super_flame/stove_button", base + "super_flame/stove_button_dis", t() + flame())
    return out + pic


# ---------------------------------------------------------------- shop view objects

def faster(cx, cy):
    """The mark of a sped-up station: a gold star with speed lines."""
    return badge_star(cx, cy) + "".join(svg.line(cx - 20, cy + dy, cx - 11, cy + dy, GOLD, 2.4) for dy in (-4, 1, 6))


def box_fallback(colour):
    return lambda cx, cy: svg.flat_box(cx - 30, cy - 30, 60, 56, colour, style.CREAM, None, r=8)


def station_pair(w, side):
    """The centre of the side's pair of stations and the offsets of its single and its two."""
    file = "o_main_%s.xml" % side
    one = config_pos(w, file, "station101") or (148.0 if side == "left" else 628.0, 108.0)
    a = config_pos(w, file, "station201") or (one[0] - 36, one[1])
    b = config_pos(w, file, "station202") or (one[0] + 36, one[1])
    centre = ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0)
    return centre, one, a, b


def main_objects(w, side):
    folder = stove_folder(w)
    name = "restaurants/%d/objects/main_%s/" % (folder, side)
    p = style.RESTAURANTS[w]
    centre, one, a, b = station_pair(w, side)
    W, H = 180, 110
    ox, oy = W / 2.0 - centre[0], H / 2.0 - centre[1]
    fb = box_fallback(p.accent)
    single = place(name + "station101", one[0] + ox, one[1] + oy, fb)
    pair = place(name + "station201", a[0] + ox, a[1] + oy, fb) + place(name + "station202", b[0] + ox, b[1] + oy, fb)
    fast = pair + faster(a[0] + ox + 22, a[1] + oy - 34) + faster(b[0] + ox + 22, b[1] + oy - 34)
    base = "shop/%d/objects/main_%s/" % (w, side)
    return [svg.still(base + "upg01", W, H, single), svg.still(base + "upg02", W, H, pair),
            svg.still(base + "upg03", W, H, fast)]


def coffee_objects(w):
    p = style.RESTAURANTS[w]
    W, H = 90, 110
    fb = box_fallback(p.accent)
    plain = place("restaurants/%d/objects/coffee_st/coffee_st01" % w, W / 2.0, H / 2.0, fb)
    powered = place("restaurants/%d/objects/coffee_st/coffee_st02" % w, W / 2.0, H / 2.0, fb) + faster(W - 20, 18)
    base = "shop/%d/objects/coffee_st/" % w
    return [svg.still(base + "upg02", W, H, plain), svg.still(base + "upg03", W, H, powered)]


def smoothie_objects(w):
    p = style.RESTAURANTS[w]
    one = config_pos(w, "o_smoothies_st.xml", "smoothie101") or (756.0, 490.0)
    a = config_pos(w, "o_smoothies_st.xml", "smoothie201") or (one[0], one[1])
    b = config_pos(w, "o_smoothies_st.xml", "smoothie202") or (one[0], one[1] + 44)
    centre = ((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0)
    W, H = 90, 160
    ox, oy = W / 2.0 - centre[0], H / 2.0 - centre[1]
    fb = box_fallback(p.accent)
    name = "restaurants/%d/objects/smoothie_st/" % w
    single = place(name + "smoothie_st101", one[0] + ox, one[1] + oy, fb)
    pair = place(name + "smoothie_st201", a[0] + ox, a[1] + oy, fb) + place(name + "smoothie_st202", b[0] + ox,
                                                                          b[1] + oy, fb)
    base = "shop/%d/objects/smoothie_st/" % w
    return [svg.still(base + "upg01", W, H, single), svg.still(base + "upg02", W, H, pair)]


def chef_objects(w):
    p = style.RESTAURANTS[w]
    W, H = 120, 150
    fb = box_fallback(p.trim)
    stand = place("chef/%d/stand" % w, W / 2.0, H / 2.0, fb)
    base = "shop/%d/objects/quenby/" % w
    return [svg.still(base + "upg01", W, H, stand), svg.still(base + "upg02", W, H, stand + faster(W - 26, 24))]


def vessa_objects():
    W, H = 100, 160
    fb = box_fallback(style.TOMATO)
    stand = place("vessa/stand", W / 2.0, H / 2.0, fb)
    shoes = "".join(svg.line(18, H - 30 + dy, 34, H - 30 + dy, GOLD, 2.6) for dy in (-6, 0, 6))
    base = "shop/common/objects/vessa/"
    return [svg.still(base + "upg01", W, H, stand), svg.still(base + "upg02", W, H, stand + shoes + faster(W - 18, 20))]


def pictures():
    out = borders()
    out.append(card())
    for state in ("", "_a", "_p", "_dis"):
        out.append(frame("ui/buttons/shop_frame" + state, state, False))
        if state != "_dis":
            out.append(frame("ui/buttons/shop_frame_dec" + state, state, True))
        out.append(arrow("ui/buttons/shop_arrow_l" + state, True, state))
        out.append(arrow("ui/buttons/shop_arrow_r" + state, False, state))
    out += common_icons()
    out += vessa_objects()
    for w in WORLDS:
        out += restaurant_icons(w)
        out += main_objects(w, "left")
        out += main_objects(w, "right")
        out += coffee_objects(w)
        out += smoothie_objects(w)
        out += chef_objects(w)
    return out
