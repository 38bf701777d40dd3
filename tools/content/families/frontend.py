"""The restaurant map and its marks: the town picture with the level board below it, the
five restaurants in their own palettes (normal, chosen and locked looks), the cloud over
the last one, the level marks (open, chosen, expert, locked), the pan of fire on the
current level, and the map's play and back buttons. Texts are the scripts'."""

import math

import style
import svg

USES = ("scenery",)

from families import scenery  # noqa: E402

W, H = 800, 600

# Where the restaurants stand on the map (centres); the map script places its buttons
# on them, 150 x 110 each.
CAFE_W, CAFE_H = 150, 110
CAFES = {1: (125, 265), 2: (285, 130), 3: (430, 290), 4: (590, 135), 5: (690, 300)}

# The level board below the map.
BOARD_X, BOARD_Y, BOARD_W, BOARD_H = 16, 426, 768, 166
MARK = 44
FIRE = 64
FIRE_FRAMES = 6

GRASS = "#9ccf7a"
GRASS_DARK = "#7fb85f"
ROAD = "#e8d3a6"
ROAD_EDGE = "#c9ad77"
WATER = "#8ecae6"
WATER_DARK = "#5fa8c8"
GREY = "#b8b2a8"
GREY_DARK = "#8a8478"


def road(points, width):
    d = "M%s %s" % (svg.num(points[0][0]), svg.num(points[0][1]))
    for i in range(1, len(points) - 1, 2):
        (cx, cy), (x, y) = points[i], points[i + 1]
        d += " Q%s %s %s %s" % (svg.num(cx), svg.num(cy), svg.num(x), svg.num(y))
    return (svg.path(d, "none", style.INK, width + 6) + svg.path(d, "none", ROAD_EDGE, width + 2) +
            svg.path(d, "none", ROAD, width - 4))


def background():
    body = [svg.rect(0, 0, W, H, GRASS)]
    # Meadow patches so the ground has some grain.
    for i in range(28):
        x = (i * 173) % W
        y = (i * 97) % 420
        body.append(svg.ellipse(x, y, 46, 18, GRASS_DARK, opacity=0.45))
    # The river across the top right corner, with a bridge where the road crosses it.
    body.append(svg.path("M520 0 Q470 90 560 150 Q650 210 610 300 Q580 360 640 426 L720 426 "
                         "Q660 360 690 300 Q730 200 640 140 Q560 90 600 0 Z", WATER, style.INK, 3))
    body.append(svg.path("M548 20 Q520 90 590 140", "none", style.WHITE, 3, opacity=0.5))
    # The roads linking the restaurants in their order.
    path = [(CAFES[1][0], CAFES[1][1] + 40), (200, 200), (CAFES[2][0], CAFES[2][1] + 45),
            (360, 210), (CAFES[3][0], CAFES[3][1] + 40), (520, 240), (CAFES[4][0], CAFES[4][1] + 45),
            (650, 230), (CAFES[5][0], CAFES[5][1] + 40)]
    body.append(road(path, 22))
    body.append(svg.rect(585, 200, 70, 30, style.WOOD_LIGHT, 4, style.INK, 2.5))
    # Trees and bushes between the plots.
    for x, y, s in ((40, 150, 0.45), (215, 330, 0.4), (380, 110, 0.35), (500, 400, 0.4),
                    (760, 150, 0.45), (330, 410, 0.35), (60, 410, 0.4)):
        body.append(scenery.tree(x, y, s))
    # Each plot: a paved yard under its restaurant.
    for w, (cx, cy) in CAFES.items():
        body.append(svg.ellipse(cx, cy + 44, 88, 22, style.SHADOW, opacity=0.15))
        body.append(svg.ellipse(cx, cy + 40, 84, 20, style.PAPER_DARK, style.INK, 2.5))
    # The level board: wood with a paper strip where the level marks stand.
    body.append(scenery.board(BOARD_X, BOARD_Y, BOARD_W, BOARD_H, face=style.PAPER, frame=style.WOOD))
    # It lies behind the marks (scripts/map_parts.lua, 462 to 506), clear of the lines below.
    body.append(svg.rect(BOARD_X + 24, BOARD_Y + 32, 560, 52, style.PAPER_DARK, 26, style.INK_SOFT, 2,
                         opacity=0.6))
    # A trail through the marks.
    body.append(svg.path("M66 484 L574 484", "none", style.INK_SOFT, 3, opacity=0.5))
    return svg.still("map/background", W, H, "".join(body))


def building(w, look):
    """A small restaurant in its palette: walls, awning, door, window and sign."""
    pal = style.RESTAURANTS[w]
    wall, wall_dark, accent, trim, sign = pal.wall, pal.wall_dark, pal.accent, pal.trim, pal.sign
    if look == "dis":
        wall, wall_dark, accent, trim, sign = GREY, GREY_DARK, GREY_DARK, "#d8d2c8", "#d8d2c8"
    out = []
    if look == "a":
        # Chosen: a warm glow around the house.
        out.append(svg.rect(3, 3, CAFE_W - 6, CAFE_H - 6, style.MUSTARD_LIGHT, 24, style.MUSTARD, 4,
                            opacity=0.85))
    x, y, bw, bh = 22, 34, CAFE_W - 44, CAFE_H - 46
    out.append(svg.rect(x + 3, y + 6, bw, bh, style.SHADOW, 6, opacity=style.SHADOW_OPACITY))
    out.append(svg.rect(x, y, bw, bh, wall, 6, style.INK, style.OUTLINE))
    out.append(svg.rect(x + 3, y + bh - 14, bw - 6, 11, wall_dark, 3))
    # Roof and awning.
    if w == 4:
        out.append(svg.path("M%g %g L%g %g L%g %g L%g %g Z" % (x - 12, y + 4, x + 14, y - 20, x + bw - 14,
                                                               y - 20, x + bw + 12, y + 4), accent,
                            style.INK, style.OUTLINE))
    else:
        out.append(svg.rect(x - 8, y - 16, bw + 16, 20, accent, 5, style.INK, style.OUTLINE))
    out.append(scenery.awning(x + 4, y + 6, bw - 8, 12, accent, trim, stripes=6))
    # Door and window.
    out.append(svg.rect(x + 14, y + 28, 22, bh - 30, style.WOOD, 3, style.INK, 2.5))
    out.append(svg.rect(x + 46, y + 28, bw - 60, 22, style.SKY if look != "dis" else "#c8c8c8", 3,
                        style.INK, 2.5))
    # The sign over the roof with the restaurant's mark.
    out.append(svg.rect(CAFE_W / 2 - 24, 4, 48, 22, sign, 6, style.INK, 2.5))
    cx, cy = CAFE_W / 2, 15
    mark = ""
    if w == 1:
        mark = svg.rect(cx - 7, cy - 6, 14, 12, trim, 3, style.INK, 1.5)
    elif w == 2:
        mark = svg.circle(cx, cy, 7, accent, style.INK, 1.5)
    elif w == 3:
        mark = svg.poly([(cx - 8, cy - 6), (cx + 8, cy - 6), (cx, cy + 7)], "#e8b05a", style.INK, 1.5)
    elif w == 4:
        mark = svg.circle(cx, cy, 7, trim, style.INK, 1.5)
    else:
        mark = scenery.star(cx, cy, 8, style.MUSTARD if look != "dis" else GREY)
    out.append(mark)
    if look == "dis":
        # Locked: a padlock on the door.
        out.append(padlock(x + 25, y + bh - 16, 0.6))
    suffix = {"": "", "a": "_a", "dis": "_dis"}[look]
    return svg.still("map/cafe_%s%s" % (MAP_NAMES[w], suffix), CAFE_W, CAFE_H, "".join(out))


MAP_NAMES = {1: "vessa", 2: "quenby", 3: "italian", 4: "japan", 5: "vessa_tv"}


def padlock(cx, cy, s=1.0):
    out = [svg.path("M%g %g v%g a%g %g 0 0 1 %g 0 v%g" % (cx - 9 * s, cy - 2 * s, -8 * s, 9 * s, 9 * s,
                                                        18 * s, 8 * s), "none", style.INK, 4 * s),
           svg.rect(cx - 13 * s, cy - 2 * s, 26 * s, 20 * s, style.MUSTARD, 4 * s, style.INK, 2.5),
           svg.circle(cx, cy + 7 * s, 3 * s, style.INK)]
    return "".join(out)


def cloud():
    w, h = 200, 130
    out = []
    for cx, cy, r in ((60, 80, 42), (100, 60, 50), (145, 78, 40), (100, 92, 40), (40, 96, 26),
                      (166, 98, 26)):
        out.append(svg.circle(cx + 3, cy + 5, r, style.SHADOW, opacity=0.12))
    for cx, cy, r in ((60, 80, 42), (100, 60, 50), (145, 78, 40), (100, 92, 40), (40, 96, 26),
                      (166, 98, 26)):
        out.append(svg.circle(cx, cy, r, style.WHITE, "#c9d6df", 3))
    for cx, cy, r in ((60, 80, 39), (100, 60, 47), (145, 78, 37), (100, 92, 37), (40, 96, 23),
                      (166, 98, 23)):
        out.append(svg.circle(cx, cy, r, style.WHITE))
    return svg.still("map/cloud01", w, h, "".join(out))


def mark(name, kind, on):
    """A level mark: a plate (open), a plate with a star (expert), a padlock (locked)."""
    c = MARK / 2
    out = [svg.circle(c + 1.5, c + 3, c - 3, style.SHADOW, opacity=style.SHADOW_OPACITY)]
    if kind == "locked":
        out.append(svg.circle(c, c, c - 3, GREY, style.INK, style.OUTLINE))
        out.append(padlock(c, c - 2, 0.75))
        return svg.still(name, MARK, MARK, "".join(out))
    rim = style.MUSTARD if on else style.CREAM
    out.append(svg.circle(c, c, c - 3, rim, style.INK, style.OUTLINE))
    out.append(svg.circle(c, c, c - 11, style.WHITE if not on else style.CREAM, style.INK_SOFT, 2))
    if on:
        out.append(svg.circle(c, c, c - 5, "none", style.TOMATO, 3))
    if kind == "expert":
        out.append(scenery.star(c + 12, c - 12, 9, style.MUSTARD if not on else style.TOMATO))
    return svg.still(name, MARK, MARK, "".join(out))


def fire_frame(i):
    c = FIRE / 2
    out = [svg.ellipse(c, 52, 24, 7, style.INK),
           svg.rect(c + 18, 49, 14, 5, style.INK, 2)]
    flick = [math.sin((i + k) * 1.9) for k in range(3)]
    for k, (dx, hgt, col) in enumerate(((-9, 26, style.TOMATO), (0, 34, style.TOMATO_LIGHT),
                                        (9, 24, style.TOMATO))):
        top = 48 - hgt - 4 * flick[k]
        x = c + dx + 2 * flick[(k + 1) % 3]
        out.append(svg.path("M%g 48 Q%g %g %g %g Q%g %g %g 48 Z" % (
            x - 9, x - 11, top + 12, x, top, x + 11, top + 12, x + 9), col, style.INK, 2))
        out.append(svg.path("M%g 47 Q%g %g %g %g Q%g %g %g 47 Z" % (
            x - 4, x - 5, top + 18, x, top + 10, x + 5, top + 18, x + 4), style.MUSTARD_LIGHT))
    return svg.Frame("".join(out))


def pan_fire():
    frames = [fire_frame(i) for i in range(FIRE_FRAMES)]
    return svg.sheet("map/pan_fire", FIRE, FIRE, frames, svg.looping_script(FIRE_FRAMES, 90))


def start_button(name, state):
    w, h = 170, 64
    fill = {"up": style.MINT, "over": style.MINT_LIGHT, "down": style.MINT_DARK}[state]
    light = {"up": style.MINT_LIGHT, "over": "#7fd3c7", "down": style.MINT}[state]
    sunk = 4 if state == "down" else 0
    body = svg.flat_box(2, 2 + sunk, w - 4, h - 8, fill, light, style.MINT_DARK if state != "down" else None,
                        shadow=0 if state == "down" else 4)
    return svg.still(name, w, h, body)


def back_button(name, state):
    size = 60
    fill = {"up": style.TOMATO, "over": style.TOMATO_LIGHT, "down": style.TOMATO_DARK}[state]
    sunk = 4 if state == "down" else 0
    c = size / 2
    body = ""
    if state != "down":
        body += svg.circle(c + 1.5, c + 2, c - 5, style.SHADOW, opacity=style.SHADOW_OPACITY)
    body += svg.circle(c, c - 2 + sunk, c - 5, fill, style.INK, style.OUTLINE)
    y = c - 2 + sunk
    head = [(c - 13, y), (c + 1, y - 13), (c + 1, y - 6), (c + 13, y - 6), (c + 13, y + 6),
            (c + 1, y + 6), (c + 1, y + 13)]
    body += svg.poly(head, style.CREAM, style.INK, 2.5)
    return svg.still(name, size, size, body)


def button_mask(name, frames):
    """Click masks of the restaurant buttons: the house's outline, white on clear, one frame
    per look."""
    cells = []
    for i in range(frames):
        body = svg.rect(20, 16, CAFE_W - 40, CAFE_H - 26, style.WHITE, 8)
        body += svg.rect(CAFE_W / 2 - 26, 2, 52, 26, style.WHITE, 6)
        cells.append(svg.Frame(body))
    return svg.sheet(name, CAFE_W, CAFE_H, cells, svg.still_script())


def pictures():
    out = [background(), cloud(), pan_fire()]
    out += [button_mask("map/button_mask", 4), button_mask("map/button_mask1", 4),
            button_mask("map/button_mask2", 4)]
    for w in range(1, 6):
        for look in ("", "a", "dis"):
            out.append(building(w, look))
    out.append(mark("map/dot_off", "open", False))
    out.append(mark("map/dot_on", "open", True))
    out.append(mark("map/expert_off", "expert", False))
    out.append(mark("map/expert_on", "expert", True))
    out.append(mark("map/locked", "locked", False))
    for state, suffix in (("up", "up"), ("over", "rollover"), ("down", "down")):
        out.append(start_button("ui/buttons/map_start_button" + suffix, state))
        out.append(back_button("ui/buttons/map_back_button" + suffix, state))
    return out
