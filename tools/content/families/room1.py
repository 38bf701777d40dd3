"""Restaurant 1, the cafe: its room (floor, walls, counters, tables, decor, the closed
sign) and its stations and dispensers (the deep fryers on the left, the grills on the
right, the chef's order boards, the side counter with coffee, donuts, cake, yoghurt and
blenders, the fruit baskets). Every piece is drawn to the size its place in
config/1/interior.xml and the o_ files expects: textures are drawn centred on their
position. The palette is restaurant 1's (style.RESTAURANTS[1])."""

import math

import style
import svg
from families import figures as F
from families import food
from families import scenery

USES = ("figures", "food", "scenery")

PAL = style.RESTAURANTS[1]
INT = "restaurants/1/interior/"
OBJ = "restaurants/1/objects/"
INK = style.INK
LW = 2.4
STEEL = "#b9c6cf"
STEEL_LIGHT = "#dde5ea"
STEEL_DARK = "#7d8b95"


def shadow_rect(x, y, w, h, r=6, dy=4):
    return svg.rect(x + 2, y + dy, w, h, style.SHADOW, r, opacity=style.SHADOW_OPACITY)


# --- floor and walls -----------------------------------------------------------------------

FLOOR_W, FLOOR_H = 800, 500       # placed at (400, 350): screen y 100 to 600
WALL_W, WALL_H = 800, 124         # placed at (400, 60): screen y -2 to 122


def planks(w, h, light, dark):
    out = [svg.rect(0, 0, w, h, light)]
    ph = 24
    for r in range(int(h // ph) + 1):
        y = r * ph
        if r % 2:
            out.append(svg.rect(0, y, w, ph, F.mix(light, dark, 0.35)))
        off = (r * 137) % 160
        for x in range(-off, w, 160):
            out.append(svg.line(x, y + 2, x, y + ph - 2, dark, 1.6, opacity=0.6))
        out.append(svg.line(0, y, w, y, dark, 1.4, opacity=0.7))
        for x in range(-off + 60, w, 160):
            out.append(svg.ellipse(x + 30, y + ph / 2, 9, 2.2, dark, opacity=0.18))
    return "".join(out)


def entrance(x, y):
    """The runner of the line by the door (bottom left of the room), roped off from the
    tables by two brass posts."""
    out = [svg.rect(x + 6, y + 6, 168, 300, "#7d3a2a", 14, INK, 2.5, opacity=0.95),
           svg.rect(x + 16, y + 16, 148, 280, "none", 8, PAL.sign, 3, opacity=0.8)]
    for i in range(6):
        out.append(svg.line(x + 26, y + 40 + i * 44, x + 154, y + 40 + i * 44, "#8e4634", 8, opacity=0.8))
    px = x + 184
    top, bottom = y + 30, y + 290
    out.append(svg.path("M%s %s Q%s %s %s %s" % (px, top, px + 10, (top + bottom) / 2, px, bottom), "none",
                        INK, 7))
    out.append(svg.path("M%s %s Q%s %s %s %s" % (px, top, px + 10, (top + bottom) / 2, px, bottom), "none",
                        "#c0392b", 4))
    for py in (top, bottom):
        out.append(svg.ellipse(px, py + 6, 9, 3.5, style.SHADOW, opacity=style.SHADOW_OPACITY))
        out.append(svg.rect(px - 3, py - 22, 6, 28, style.MUSTARD, 2, INK, 1.8))
        out.append(svg.circle(px, py - 24, 5, style.MUSTARD_LIGHT, INK, 1.8))
        out.append(svg.ellipse(px, py + 5, 7, 2.5, style.MUSTARD_DARK, INK, 1.4))
    return "".join(out)


def floor(upgraded):
    if upgraded:
        body = [svg.rect(0, 0, FLOOR_W, FLOOR_H, style.CREAM)]
        s = 40
        for r in range(FLOOR_H // s + 1):
            for c in range(FLOOR_W // s + 1):
                if (r + c) % 2:
                    body.append(svg.rect(c * s, r * s, s, s, "#c8543e"))
        body.append(svg.rect(0, 0, FLOOR_W, FLOOR_H, "#fff4e0", opacity=0.12))
        body = "".join(body)
    else:
        body = planks(FLOOR_W, FLOOR_H, PAL.floor, PAL.floor_dark)
    body += entrance(0, 168)
    # The kitchen floor behind the counters is a little darker.
    body += svg.rect(0, 0, FLOOR_W, 110, "#000000", opacity=0.12)
    return svg.still(INT + ("floor02" if upgraded else "floor01"), FLOOR_W, FLOOR_H, body)


def wall(upgraded):
    out = [svg.rect(0, 0, WALL_W, WALL_H, PAL.wall)]
    if upgraded:
        for x in range(0, WALL_W, 32):
            out.append(svg.rect(x, 0, 16, WALL_H, PAL.wall_dark, opacity=0.55))
        for x in range(8, WALL_W, 64):
            for y in (18, 50):
                out.append(svg.circle(x + 16, y, 3, PAL.accent, opacity=0.5))
    else:
        for y in range(10, 80, 22):
            out.append(svg.line(0, y, WALL_W, y, PAL.wall_dark, 1.2, opacity=0.5))
    # Wainscot and trim.
    out.append(svg.rect(0, 76, WALL_W, 48, PAL.wall_dark))
    for x in range(0, WALL_W, 40):
        out.append(svg.rect(x + 4, 82, 32, 38, F.mix(PAL.wall_dark, PAL.wall, 0.35), 3, F.shade(PAL.wall_dark, 0.85),
                            1.2))
    out.append(svg.rect(0, 72, WALL_W, 7, PAL.trim, 0, INK, 1.8))
    # The pass into the back kitchen behind the chef.
    out.append(svg.path("M330 124 L330 34 Q400 2 470 34 L470 124 Z", "#5a3a2a", INK, 2.6))
    out.append(svg.path("M342 124 L342 40 Q400 14 458 40 L458 124 Z", "#3e2a20"))
    out.append(svg.rect(346, 60, 108, 6, "#2c1f18", opacity=0.8))
    for i, c in enumerate(("#b9c6cf", "#e0573c", "#f2b134")):
        out.append(svg.circle(366 + i * 34, 54, 8, c, INK, 1.6))
    return svg.still(INT + ("wall02" if upgraded else "wall01"), WALL_W, WALL_H, "".join(out))


def hood(name):
    w, h = 184, 70
    out = [svg.rect(70, 0, 44, 18, STEEL_DARK, 3, INK, 2.2),
           svg.path("M20 62 L48 14 L136 14 L164 62 Z", STEEL, INK, LW),
           svg.path("M48 14 L136 14 L128 26 L56 26 Z", STEEL_LIGHT),
           svg.rect(14, 58, 156, 10, STEEL_DARK, 4, INK, 2.2)]
    for i in range(5):
        out.append(svg.line(66 + i * 13, 34, 62 + i * 15, 52, STEEL_DARK, 3))
    out.append(svg.rect(18, 60, 148, 3, STEEL_LIGHT, 1.5))
    return svg.still(INT + name, w, h, "".join(out))


def counter_piece(x, w, h, top, front, front_dark, trim, marble=True):
    """One length of counter: its top seen from above and its front face."""
    depth = 55
    out = [shadow_rect(x, 2, w, h - 4, 8, 5),
           svg.rect(x, 0, w, depth + 6, top, 8, INK, LW)]
    if marble:
        for i in range(int(w // 50)):
            x0 = x + 14 + i * 50
            out.append(svg.path("M%s 12 q10 10 6 22 q-3 9 8 16" % svg.num(x0), "none", "#d8d2c8", 1.6, opacity=0.8))
    out.append(svg.rect(x + 4, 3, w - 8, 6, F.light(top, 0.5), 3))
    out.append(svg.rect(x, depth, w, h - depth, front, 4, INK, LW))
    for px in range(int(x) + 8, int(x + w) - 30, 44):
        out.append(svg.rect(px, depth + 7, 36, h - depth - 13, front_dark, 3, F.shade(front_dark, 0.8), 1.4))
    out.append(svg.rect(x, depth - 2, w, 6, trim, 2, INK, 1.8))
    return "".join(out)


def counter1(upgraded):
    w, h = 680, 84
    if upgraded:
        look = ("#e7ebef", PAL.accent, PAL.accent_dark, "#dde5ea")
    else:
        look = ("#fbf6ec", style.WOOD, style.WOOD_DARK, PAL.trim)
    body = counter_piece(2, 238, h, *look) + counter_piece(440, 238, h, *look)
    return svg.still(INT + ("upg_counter1" if upgraded else "counter1"), w, h, body)


def counter2(upgraded):
    w, h = 92, 300
    top, side, side_dark, trim = (("#e7ebef", PAL.accent, PAL.accent_dark, "#dde5ea") if upgraded else
                                  ("#fbf6ec", style.WOOD, style.WOOD_DARK, PAL.trim))
    out = [svg.rect(-2, 6, w, h - 4, style.SHADOW, 8, opacity=style.SHADOW_OPACITY),
           svg.rect(2, 2, 22, h - 4, side, 6, INK, LW)]
    for y in range(14, h - 30, 46):
        out.append(svg.rect(6, y, 14, 38, side_dark, 3))
    out.append(svg.rect(12, 2, w - 14, h - 12, top, 8, INK, LW))
    out.append(svg.rect(16, 6, 6, h - 20, F.light(top, 0.5), 3))
    for y in range(30, h - 20, 44):
        out.append(svg.line(22, y, w - 8, y, "#e2d6c2", 1.4))
    out.append(svg.rect(8, h - 16, w - 10, 12, trim, 3, INK, 1.8))
    return svg.still(INT + ("upg_counter2" if upgraded else "counter2"), w, h, "".join(out))


def centre_table():
    w, h = 212, 72
    out = [shadow_rect(4, 6, w - 8, h - 8, 8, 5),
           svg.rect(4, 2, w - 8, 40, "#f6e3bf", 8, INK, LW),
           svg.rect(8, 5, w - 16, 6, "#fff4e0", 3),
           svg.rect(4, 36, w - 8, h - 40, PAL.accent, 5, INK, LW)]
    for x in range(14, w - 30, 40):
        out.append(svg.rect(x, 44, 30, h - 54, PAL.accent_dark, 3))
    out.append(svg.rect(4, 34, w - 8, 6, PAL.trim, 2, INK, 1.8))
    return svg.still(INT + "center_table01", w, h, "".join(out))


def centre_cover(two):
    w = 112 if two else 66
    h = 32
    out = []
    for i in range(2 if two else 1):
        x = 4 + i * 52
        out.append(svg.rect(x + 2, 4, 54, 24, style.SHADOW, 8, opacity=0.18))
        out.append(svg.rect(x, 2, 54, 24, style.WOOD_LIGHT, 8, INK, 2.2))
        out.append(svg.rect(x + 4, 5, 46, 4, "#d89a66", 2))
        out.append(svg.circle(x + 47, 14, 2.4, style.WOOD_DARK))
    return svg.still(INT + ("center_table_w2" if two else "center_table_w1"), w, h, "".join(out))


def raw_table(name):
    w, h = 172, 48
    out = [shadow_rect(4, 6, w - 8, h - 8, 6, 4),
           svg.rect(4, 2, w - 8, 22, STEEL_LIGHT, 5, INK, LW),
           svg.rect(4, 20, w - 8, h - 24, STEEL, 4, INK, LW)]
    for x in (12, w - 20):
        out.append(svg.circle(x + 4, 34, 2.2, STEEL_DARK))
    out.append(svg.rect(10, 28, w - 20, 4, STEEL_DARK, 2, opacity=0.6))
    return svg.still(INT + name, w, h, "".join(out))


def fruit_table():
    w, h = 92, 62
    out = [shadow_rect(6, 10, w - 12, h - 14, 6, 4),
           svg.rect(8, 6, w - 12, 22, style.WOOD_LIGHT, 5, INK, LW),
           svg.rect(8, 24, w - 12, h - 30, style.WOOD, 4, INK, LW)]
    for x in range(14, w - 10, 16):
        out.append(svg.line(x, 28, x, h - 8, style.WOOD_DARK, 2))
    out.append(svg.text(w / 2 + 2, 49, "FRUIT", 10, style.CREAM, stroke=INK, sw=2.5))
    return svg.still(INT + "table_fruits", w, h, "".join(out))


def clock(upgraded):
    w, h = 58, 58
    c = 29
    out = [svg.circle(c + 1.5, c + 3, 24, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.circle(c, c, 24, PAL.sign if upgraded else PAL.accent, INK, LW),
           svg.circle(c, c, 18, style.CREAM, INK, 1.8)]
    for i in range(12):
        a = math.radians(i * 30)
        out.append(svg.line(c + math.sin(a) * 14, c - math.cos(a) * 14, c + math.sin(a) * 16.5,
                            c - math.cos(a) * 16.5, INK, 1.6 if i % 3 else 2.6))
    out.append(svg.line(c, c, c + 7, c - 7, INK, 2.6))
    out.append(svg.line(c, c, c - 2, c - 13, INK, 2))
    out.append(svg.circle(c, c, 2.2, PAL.accent_dark))
    if upgraded:
        for a in range(0, 360, 45):
            r = math.radians(a)
            out.append(svg.circle(c + math.cos(r) * 24, c + math.sin(r) * 24, 3, style.CREAM, INK, 1.2))
    return svg.still(INT + ("upg_upgrade02" if upgraded else "upgrade02"), w, h, "".join(out))


def menu_board(upgraded):
    w, h = 104, 66
    if upgraded:
        out = [svg.rect(4, 6, w - 8, h - 10, style.SHADOW, 12, opacity=style.SHADOW_OPACITY),
               svg.rect(2, 2, w - 8, h - 10, "#2b2440", 12, INK, LW),
               svg.rect(8, 8, w - 20, h - 22, "none", 8, "#f07aa6", 3),
               svg.text(w / 2 - 2, h / 2 + 4, "CAFE", 20, "#fff4e0", stroke="#e85d9a", sw=3)]
    else:
        out = [scenery.board(2, 2, w - 8, h - 8, frame_w=9),
               svg.text(w / 2 - 2, 24, "MENU", 12, "#fff4e0", opacity=0.9)]
        for i in range(3):
            out.append(svg.line(16, 34 + i * 8, w - 30, 34 + i * 8, "#fff4e0", 1.6, opacity=0.5))
            out.append(svg.circle(w - 24, 34 + i * 8, 2, PAL.sign, opacity=0.8))
    return svg.still(INT + ("upg_upgrade03" if upgraded else "upgrade03"), w, h, "".join(out))


def plant():
    return svg.still(INT + "upgrade01", 74, 104, scenery.plant(37, 100, 0.9, pot=PAL.accent))


def closed_sign():
    w, h = 264, 112
    out = [svg.line(60, 0, 80, 26, INK, 3), svg.line(204, 0, 184, 26, INK, 3),
           svg.rect(14, 30, w - 24, h - 36, style.SHADOW, 14, opacity=0.3),
           svg.rect(10, 24, w - 24, h - 36, style.CREAM, 14, INK, 3),
           svg.rect(18, 32, w - 40, h - 52, "none", 10, PAL.accent, 3)]
    for x in (80, 184):
        out.append(svg.circle(x, 26, 4, style.MUSTARD, INK, 1.8))
    return svg.still(INT + "closed_rest", w, h, "".join(out))


def interior_pictures():
    out = [floor(False), floor(True), wall(False), wall(True), hood("cooker_hood_left01"),
           hood("cooker_hood_right01"), centre_table(), centre_cover(False), centre_cover(True),
           raw_table("right_table_raw"), raw_table("left_table_raw"), counter1(False), counter2(False),
           counter1(True), counter2(True), fruit_table(), plant(), clock(False), clock(True),
           menu_board(False), menu_board(True), closed_sign()]
    return out


# --- cooking stations ------------------------------------------------------------------------

ST_W, ST_H = 82, 76


def fryer(upgraded):
    out = [shadow_rect(8, 14, ST_W - 16, ST_H - 18, 6, 4),
           svg.rect(8, 22, ST_W - 16, ST_H - 26, STEEL if not upgraded else "#e3c46a", 6, INK, LW),
           svg.rect(12, 26, ST_W - 24, 6, STEEL_LIGHT if not upgraded else "#f8e3a0", 3),
           svg.rect(6, 12, ST_W - 12, 18, STEEL_DARK if not upgraded else "#c98a17", 5, INK, LW),
           svg.ellipse(ST_W / 2, 20, 28, 6, "#3e3026", INK, 2),
           svg.ellipse(ST_W / 2, 20, 24, 4, "#e8b04a", opacity=0.5)]
    for i, c in enumerate(("#e0573c", "#f2b134")):
        out.append(svg.circle(24 + i * 14, 54, 5, c, INK, 1.6))
    out.append(svg.rect(46, 48, 20, 12, "#2b2b2b", 3, INK, 1.6))
    out.append(svg.rect(48, 50, 10, 8, "#7fdc6a", 2))
    if upgraded:
        out.append(svg.rect(10, 64, ST_W - 20, 4, "#fff4c0", 2))
    return "".join(out)


def grill(upgraded):
    out = [shadow_rect(6, 14, ST_W - 12, ST_H - 18, 6, 4),
           svg.rect(6, 26, ST_W - 12, ST_H - 30, "#4a4a52" if not upgraded else "#6b3a2a", 6, INK, LW),
           svg.rect(10, 30, ST_W - 20, 5, "#6a6a72" if not upgraded else "#8e4634", 3),
           svg.rect(4, 14, ST_W - 8, 16, "#2b2b30", 5, INK, LW)]
    for x in range(12, ST_W - 10, 9):
        out.append(svg.line(x, 17, x + 3, 27, "#e0573c", 2.4, opacity=0.85))
    for i in range(3):
        out.append(svg.circle(22 + i * 19, 54, 5.5, STEEL, INK, 1.6))
        out.append(svg.line(22 + i * 19, 54, 22 + i * 19 + 3, 51, INK, 1.6))
    if upgraded:
        out.append(svg.rect(8, 64, ST_W - 16, 4, "#f2b134", 2))
    return "".join(out)


def station(side, name, upgraded):
    draw = fryer if side == "main_left" else grill
    return svg.still(OBJ + side + "/" + name, ST_W, ST_H, draw(upgraded))


def basket():
    w, h = 58, 30
    out = [svg.path("M6 8 L52 8 L46 26 L12 26 Z", "none", INK, 4),
           svg.path("M6 8 L52 8 L46 26 L12 26 Z", "none", STEEL_LIGHT, 2)]
    for x in range(12, 50, 7):
        out.append(svg.line(x, 9, x - 1, 25, STEEL_DARK, 1.3))
    out.append(svg.line(52, 9, 58, 2, INK, 4))
    out.append(svg.line(52, 9, 58, 2, style.WOOD, 2.4))
    return svg.still(OBJ + "main_left/bakeware", w, h, "".join(out))


def grate():
    w, h = 62, 20
    out = [svg.rect(3, 3, w - 6, h - 6, "none", 3, INK, 3.5)]
    for x in range(8, w - 6, 8):
        out.append(svg.line(x, 4, x, h - 4, "#8a8478", 2.2))
    out.append(svg.rect(3, 3, w - 6, h - 6, "none", 3, "#8a8478", 1.6))
    return svg.still(OBJ + "main_right/bakeware", w, h, "".join(out))


def lid(side):
    w, h = 64, 32
    if side == "main_left":
        body = (svg.path("M4 28 Q4 6 32 6 Q60 6 60 28 Z", "#dff3ff", INK, 2.2, opacity=0.55) +
                svg.path("M14 22 q4 -10 16 -11", "none", "#ffffff", 3, opacity=0.8) +
                svg.rect(26, 1, 12, 6, style.INK_SOFT, 3, INK, 1.6))
    else:
        body = (svg.path("M6 28 Q6 4 32 4 Q58 4 58 28 Z", STEEL, INK, 2.2) +
                svg.path("M16 22 q3 -10 14 -12", "none", STEEL_LIGHT, 3) +
                svg.rect(26, 0, 12, 6, "#2b2b2b", 3, INK, 1.6) +
                svg.rect(2, 26, 60, 5, STEEL_DARK, 2, INK, 1.6))
    return svg.still(OBJ + side + "/lid", w, h, body)


def oil():
    w, h = 60, 18
    body = (svg.ellipse(30, 9, 27, 6.5, "#f2b134", INK, 1.8, opacity=0.9) +
            svg.ellipse(24, 7, 9, 2, "#fff4c0", opacity=0.8) +
            "".join(svg.circle(14 + i * 9, 9 + (i % 2), 1.8, "#fff4c0") for i in range(5)))
    return svg.still(OBJ + "main_left/oil", w, h, body)


RAW_DRAWS = {"main_left": (food.fries, food.onion_rings, food.nuggets),
             "main_right": (food.burger, food.sausages, food.drumstick)}


def in_pan(draw, state):
    """An item as it lies in the basket or on the grill: a little smaller."""
    return svg.group(draw(0, 0, state), transform="translate(24 19) scale(0.82)")


def raw_tray(draw):
    w, h = 54, 40
    out = [svg.rect(4, 16, w - 8, h - 20, STEEL_DARK, 5, INK, 2.2),
           svg.rect(7, 14, w - 14, 8, STEEL_LIGHT, 3, INK, 1.6)]
    for dx in (-11, 11):
        out.append(svg.group(draw(0, 0, "raw"), transform="translate(%d 16) scale(0.55)" % (w / 2 + dx)))
    out.append(svg.group(draw(0, 0, "raw"), transform="translate(%d 13) scale(0.6)" % (w / 2)))
    return w, h, "".join(out)


def side_items(side):
    out = []
    for i, draw in enumerate(RAW_DRAWS[side], 1):
        for prefix, state in (("item", "done"), ("item_raw", "raw"), ("item_bad", "burnt")):
            out.append(svg.still(OBJ + "%s/%s0%d" % (side, prefix, i), 48, 38, in_pan(draw, state)))
        w, h, body = raw_tray(draw)
        out.append(svg.still(OBJ + "%s/item_unready0%d" % (side, i), w, h, body))
    return out


def order_board(name, draw):
    w, h = 50, 54
    out = [svg.ellipse(25, h - 6, 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.line(14, h - 8, 20, 22, INK, 4), svg.line(36, h - 8, 30, 22, INK, 4),
           svg.line(14, h - 8, 20, 22, style.WOOD, 2), svg.line(36, h - 8, 30, 22, style.WOOD, 2),
           svg.rect(5, 3, 40, 32, style.CREAM, 6, INK, 2.2),
           svg.rect(5, 3, 40, 8, PAL.accent, 5),
           svg.rect(5, 3, 40, 32, "none", 6, INK, 2.2),
           svg.group(draw(0, 0, "done", board=False), transform="translate(25 26) scale(0.52)")]
    return svg.still(OBJ + "main_center/" + name, w, h, "".join(out))


def donut_case():
    w, h = 66, 50
    out = [shadow_rect(4, 10, w - 8, h - 12, 6, 3),
           svg.rect(4, 30, w - 8, h - 34, style.WOOD, 4, INK, 2.2),
           svg.rect(6, 8, w - 12, 26, "#eaf7ff", 8, INK, 2.2, opacity=0.65)]
    for dx, dy in ((-15, 26), (0, 24), (15, 26)):
        out.append(svg.group(food.donut(0, 0, 0.5), transform="translate(%d %d)" % (w / 2 + dx, dy)))
    out.append(svg.path("M12 12 q6 -3 14 -2", "none", "#ffffff", 2.5, opacity=0.9))
    return svg.still(OBJ + "snack_bottom/station01", w, h, "".join(out))


def cake_stand():
    w, h = 60, 62
    out = [svg.ellipse(30, h - 5, 20, 4, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.rect(26, 40, 8, 16, STEEL, 2, INK, 1.8),
           svg.ellipse(30, h - 6, 14, 3.5, STEEL, INK, 1.8),
           svg.ellipse(30, 40, 26, 5, "#ffffff", INK, 2.2),
           svg.group(food.cake(0, 0), transform="translate(30 28) scale(0.72)"),
           svg.path("M6 40 Q6 6 30 6 Q54 6 54 40 Z", "#eaf7ff", INK, 2.2, opacity=0.45),
           svg.circle(30, 5, 3.5, STEEL, INK, 1.4),
           svg.path("M14 30 q2 -14 12 -18", "none", "#ffffff", 2.5, opacity=0.9)]
    return svg.still(OBJ + "dessert_st/dessert_st", w, h, "".join(out))


def fruit_basket(name, draw, s=0.7):
    w, h = 46, 38
    out = [svg.ellipse(23, h - 5, 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.path("M5 18 L41 18 L36 34 L10 34 Z", style.WOOD_LIGHT, INK, 2.2)]
    for dx, dy in ((-9, 14), (9, 14), (0, 10)):
        out.append(svg.group(draw(0, 0, s), transform="translate(%d %d)" % (23 + dx, dy)))
    out.append(svg.path("M5 18 L41 18 L39 24 L7 24 Z", style.WOOD, INK, 1.8))
    for x in range(11, 38, 6):
        out.append(svg.line(x, 25, x + 1, 33, style.WOOD_DARK, 1.4))
    return svg.still(OBJ + "fruits/" + name, w, h, "".join(out))


# --- the side counter's machines -----------------------------------------------------------

def espresso(frame, upgraded):
    """Frame 0: a full cup waiting; 1 to 4: filling."""
    w, h = 64, 68
    body = "#e0573c" if not upgraded else "#3b3b44"
    out = [shadow_rect(6, 8, w - 12, h - 10, 8, 3),
           svg.rect(8, 4, w - 16, h - 12, body, 9, INK, LW),
           svg.rect(12, 8, w - 24, 8, F.light(body, 0.3), 4),
           svg.rect(14, 16, w - 28, 24, "#2b2b30", 4, INK, 2),
           svg.rect(26, 16, 12, 8, STEEL, 2, INK, 1.6),
           svg.rect(10, h - 14, w - 20, 8, STEEL, 3, INK, 1.8)]
    if upgraded:
        out.append(svg.circle(w - 16, 10, 3.5, "#f2b134", INK, 1.2))
        out.append(svg.rect(12, 44, w - 24, 3, "#f2b134", 1.5))
    level = 1.0 if frame == 0 else (frame - 1) / 4.0
    cx, cy = w / 2, h - 20
    out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (cx - 9, cy - 10, cx + 9, cy - 10, cx + 7, cy + 3,
                                                           cx - 7, cy + 3), "#ffffff", INK, 1.8))
    if level > 0:
        top = cy + 2 - 11 * level
        out.append(svg.rect(cx - 7.5, top, 15, cy + 2 - top, "#6b3a1e"))
    if frame:
        out.append(svg.line(cx, 24, cx, cy - 10 + (1 - level) * 6, "#6b3a1e", 2.2))
        out.append(svg.path("M%s %s q-3 -4 0 -8" % (cx + 12, 20 + frame % 2 * 2), "none", "#ffffff", 2,
                            opacity=0.8))
    else:
        for dx in (-4, 3):
            out.append(svg.path("M%s %s q-3 -4 0 -8 q3 -4 0 -8" % (cx + dx, cy - 12), "none", "#ffffff", 2,
                                opacity=0.85))
    return "".join(out)


def coffee_pictures():
    out = []
    for name, up in (("coffee_st01", False), ("coffee_st02", True)):
        frames = [svg.Frame(espresso(i, up)) for i in range(5)]
        out.append(svg.sheet(OBJ + "coffee_st/" + name, 64, 68, frames,
                             "function DoAnim()\n  delay(220);\n  while true do\n    frames{2,3,4,5};\n"
                             "  end\nend\n"))
    glow = svg.rect(4, 4, 66, 70, "none", 14, style.MUSTARD_LIGHT, 7, opacity=0.75)
    glow += svg.rect(4, 4, 66, 70, "none", 14, "#fff4c0", 3)
    out.append(svg.still(OBJ + "coffee_st/coffee_glow", 74, 78, glow))
    return out


def blender(colour, level, spin):
    w, h = 52, 70
    out = [svg.ellipse(26, h - 5, 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.rect(9, h - 24, w - 18, 20, "#3b3b44", 5, INK, 2.2),
           svg.circle(26, h - 13, 4, "#e0573c" if spin else STEEL, INK, 1.4),
           svg.path("M12 8 L40 8 L36 46 L16 46 Z", "#eaf7ff", INK, 2.2, opacity=0.7)]
    if level > 0:
        top = 46 - 36 * level
        out.append(svg.path("M%s %s L%s %s L36 46 L16 46 Z" % (12 + (top - 8) * 0.105, top, 40 - (top - 8) * 0.105,
                                                              top), colour, opacity=0.95))
        if spin:
            out.append(svg.path("M18 %s q8 -6 16 0" % (top + 8), "none", "#ffffff", 2, opacity=0.6))
    out.append(svg.path("M12 8 L40 8 L36 46 L16 46 Z", "none", INK, 2.2))
    out.append(svg.rect(10, 3, 32, 7, "#3b3b44", 3, INK, 1.8))
    out.append(svg.path("M17 14 L19 40", "none", "#ffffff", 2.5, opacity=0.8))
    return "".join(out)


def smoothie_pictures():
    pink, yellow = "#f28aa8", "#f6d34a"
    frames = [blender(pink, 0, False), blender(pink, 0.5, True), blender(pink, 0.6, True),
              blender(yellow, 0.5, True), blender(yellow, 0.6, True), blender(pink, 0.85, False),
              blender(yellow, 0.85, False)]
    script = ("function Empty()\n  delay(150);\n  frames{1};\nend\n"
              "function Work01()\n  delay(120);\n  while true do\n    frames{2,3};\n  end\nend\n"
              "function Work02()\n  delay(120);\n  while true do\n    frames{4,5};\n  end\nend\n"
              "function Smoothie01()\n  delay(150);\n  frames{6};\nend\n"
              "function Smoothie02()\n  delay(150);\n  frames{7};\nend\n"
              "function DoAnim()\n  Empty();\nend\n")
    return [svg.sheet(OBJ + "smoothie_st/" + name, 52, 70, [svg.Frame(f) for f in frames], script)
            for name in ("smoothie_st101", "smoothie_st201", "smoothie_st202")]


def yoghurt_machine(colour, berry, state):
    """state 0 empty, 1 and 2 working, 3 a cup ready."""
    w, h = 58, 64
    out = [shadow_rect(6, 6, w - 12, h - 8, 8, 3),
           svg.rect(8, 4, w - 16, h - 10, "#fbf6ec", 9, INK, LW),
           svg.rect(12, 8, w - 24, 12, colour, 5, INK, 1.8),
           svg.rect(10, h - 16, w - 20, 8, STEEL, 3, INK, 1.8),
           svg.rect(24, 20, 10, 8, STEEL, 2, INK, 1.6)]
    lever = 1 if state in (1, 2) else 0
    out.append(svg.line(34, 24, 44, 20 + lever * 10, INK, 4))
    out.append(svg.line(34, 24, 44, 20 + lever * 10, "#e0573c", 2))
    if state in (1, 2):
        out.append(svg.path("M27 28 q-3 %d 2 %d" % (6 + state * 2, 12 + state * 2), "none", F.light(colour, 0.5), 5))
    if state == 3:
        out.append(svg.group(food.yoghurt(0, 0, colour, berry), transform="translate(29 40) scale(0.5)"))
    elif state:
        out.append(svg.path("M21 38 L37 38 L35 48 L23 48 Z", "#ffffff", INK, 1.6))
    return "".join(out)


def yoghurt_pictures():
    out = []
    script = ("function Empty()\n  delay(150);\n  frames{1};\nend\n"
              "function Work()\n  delay(160);\n  while true do\n    frames{2,3};\n  end\nend\n"
              "function Ready()\n  delay(150);\n  frames{4};\nend\n"
              "function DoAnim()\n  Empty();\nend\n")
    for name, colour, berry in (("yoghurt01", "#f07aa6", "#e0303a"), ("yoghurt02", "#8e7cc3", "#3f4a9c")):
        frames = [svg.Frame(yoghurt_machine(colour, berry, s)) for s in range(4)]
        out.append(svg.sheet(OBJ + "yoghurt_st/" + name, 58, 64, frames, script))
    return out


def object_pictures():
    out = []
    for side in ("main_left", "main_right"):
        for name, up in (("station101", False), ("station201", False), ("station102", True),
                         ("station202", True)):
            out.append(station(side, name, up))
        out.append(lid(side))
        out += side_items(side)
    out += [basket(), grate(), oil(),
            order_board("station01", food.sandwich), order_board("station02", food.quiche),
            donut_case(), cake_stand(),
            fruit_basket("fruit01", food.strawberry, 0.62), fruit_basket("fruit02", food.banana, 0.55)]
    out += coffee_pictures() + smoothie_pictures() + yoghurt_pictures()
    return out


def pictures():
    return interior_pictures() + object_pictures()
