"""Food of restaurant 1 and the dishes shared by every restaurant: what the waitress
carries, what an order bubble shows, what lies on the guests' tables and how it is eaten
bite by bite. Restaurant 1 is a cafe: a toasted sandwich and a quiche from the chef,
fries, onion rings and nuggets from the fryer, a burger, sausages and a drumstick from
the grill, ketchup and mustard, donuts, yoghurt, smoothies and cake.

Sizes are those of the hands and bubbles; plates and hand-held snacks are drawn at half
size by the game, so shapes stay bold. Each food is one drawing function that can be
drawn whole, bitten (a share eaten) or burnt."""

import math

import style
import svg
from families import figures as F

USES = ("figures",)

R1 = "restaurants/1/items/"
COMMON = "restaurants/common/items/"
INK = style.INK
LW = 2.2


def bite_clip(cx, cy, eaten, uid, w=40):
    """A clip path that takes a round bite out of the right side."""
    if eaten <= 0:
        return "", None
    r = w * (0.25 + eaten * 0.3)
    bx = cx + w * 0.5 + r * 0.55 - eaten * w * 0.55
    d = ("<clipPath id='%s'><path clip-rule='evenodd' d='M-100 -100 H300 V300 H-100 Z "
         "M%s %s m%s 0 a%s %s 0 1 0 %s 0 a%s %s 0 1 0 %s 0'/></clipPath>" % (
             uid, svg.num(bx), svg.num(cy), svg.num(-r), svg.num(r), svg.num(r), svg.num(2 * r),
             svg.num(r), svg.num(r), svg.num(-2 * r)))
    return d, uid


def crumbs(cx, cy, colour, n=5, spread=16):
    out = []
    for i in range(n):
        a = i * 2.39996
        r = spread * math.sqrt((i + 0.5) / n)
        out.append(svg.circle(cx + math.cos(a) * r, cy + math.sin(a) * r * 0.45, 1.6, colour))
    return "".join(out)


# --- plates -------------------------------------------------------------------------------

PLATE_W, PLATE_H = 68, 40


def plate(cx, cy, dirty=False):
    out = [svg.ellipse(cx + 1, cy + 3.5, 31, 12, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.ellipse(cx, cy, 31, 12, "#ffffff", INK, LW),
           svg.ellipse(cx, cy - 0.5, 21, 7.5, "#eef2f4", "#c9d2d8", 1.5),
           svg.path("M%s %s q10 -6 22 -5" % (svg.num(cx - 24), svg.num(cy - 4)), "none", "#ffffff", 2.2)]
    if dirty:
        out.append(svg.path("M%s %s q6 -5 12 -1 q5 3 10 -2" % (svg.num(cx - 14), svg.num(cy)), "none",
                            "#c0392b", 3, opacity=0.75))
        out.append(crumbs(cx + 4, cy, "#a0643a", 6, 12))
        out.append(svg.path("M%s %s l10 -3" % (svg.num(cx - 6), svg.num(cy + 4)), "none", "#8a8478", 2.2))
    return "".join(out)


def plate_pictures():
    out = []
    for name, dirty in (("empty_plate01", False), ("dirty_plate01", True)):
        body = plate(PLATE_W / 2, PLATE_H / 2, dirty)
        out.append(svg.sheet(COMMON + name, PLATE_W, PLATE_H, [svg.Frame(body)], svg.still_script()))
    return out


# --- the foods ------------------------------------------------------------------------------
# Each takes the centre, a state ("raw", "done", "burnt") and returns svg.

def tone(colour, state):
    if state == "burnt":
        return F.mix(colour, "#2a1d18", 0.78)
    if state == "raw":
        return F.mix(colour, "#f4e6d0", 0.45)
    return colour


def fries(cx, cy, state="done"):
    base = tone("#f2c14e", state)
    tip = tone("#d9962a", state)
    out = []
    cup = "#e0573c" if state != "burnt" else "#6a3a30"
    for i, (dx, h, a) in enumerate(((-9, 20, -14), (-4, 24, -5), (1, 22, 3), (6, 25, 10), (10, 19, 18),
                                    (-1, 18, -2), (4, 17, 8))):
        x, y = cx + dx, cy + 2
        ra = math.radians(a)
        x2, y2 = x + math.sin(ra) * h, y - math.cos(ra) * h
        out.append(svg.line(x, y, x2, y2, INK, 7.5))
        out.append(svg.line(x, y, x2, y2, base, 4.5))
        out.append(svg.circle(x2, y2, 1.6, tip))
    if state != "raw":
        out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
            svg.num(cx - 15), svg.num(cy - 2), svg.num(cx + 15), svg.num(cy - 2), svg.num(cx + 11),
            svg.num(cy + 14), svg.num(cx - 11), svg.num(cy + 14)), cup, INK, LW))
        out.append(svg.rect(cx - 13, cy + 2, 26, 3, "#ffffff", opacity=0.7 if state != "burnt" else 0.2))
    return "".join(out)


def onion_rings(cx, cy, state="done"):
    c = tone("#e8b04a", state)
    out = []
    for dx, dy, r in ((-8, 3, 9), (7, 4, 9.5), (0, -5, 9)):
        out.append(svg.circle(cx + dx, cy + dy, r, c, INK, LW))
        out.append(svg.circle(cx + dx, cy + dy, r * 0.45, "none", INK, 1.6))
        if state == "raw":
            out.append(svg.circle(cx + dx, cy + dy, r * 0.45, "#f4f0e6"))
        elif state == "done":
            out.append(svg.path("M%s %s a%s %s 0 0 1 %s %s" % (svg.num(cx + dx - r * 0.7), svg.num(cy + dy - 2),
                                                               svg.num(r * 0.7), svg.num(r * 0.7),
                                                               svg.num(r * 0.9), svg.num(-r * 0.5)),
                                "none", "#f8d889", 2))
    return "".join(out)


def nuggets(cx, cy, state="done"):
    c = tone("#d99a3a", state)
    out = []
    for dx, dy, rx, ry, a in ((-9, 3, 9, 7, -10), (8, 4, 9, 7, 15), (0, -5, 9.5, 7, 0)):
        out.append(svg.group(svg.path("M-%s 0 Q-%s -%s 0 -%s Q%s -%s %s 0 Q%s %s 0 %s Q-%s %s -%s 0 Z" % (
            svg.num(rx), svg.num(rx), svg.num(ry), svg.num(ry), svg.num(rx), svg.num(ry), svg.num(rx),
            svg.num(rx * 1.1), svg.num(ry), svg.num(ry), svg.num(rx), svg.num(ry), svg.num(rx)), c, INK, LW),
            transform="translate(%s %s) rotate(%s)" % (svg.num(cx + dx), svg.num(cy + dy), a)))
        if state != "burnt":
            out.append(crumbs(cx + dx, cy + dy, F.light(c, 0.4) if state == "done" else "#ffffff", 4, 5))
    return "".join(out)


def burger(cx, cy, state="done"):
    patty = tone("#7a4a2a", state) if state != "raw" else "#d9727a"
    if state == "raw":
        # A raw patty on paper.
        return (svg.ellipse(cx, cy + 3, 17, 8, "#f4efe4", INK, 1.8) +
                svg.ellipse(cx, cy, 14, 7, patty, INK, LW) +
                crumbs(cx, cy, "#f0b0b4", 6, 9))
    out = [svg.path("M%s %s Q%s %s %s %s Z" % (svg.num(cx - 17), svg.num(cy - 2), svg.num(cx), svg.num(cy - 24),
                                               svg.num(cx + 17), svg.num(cy - 2)),
                    tone("#e8a24a", state), INK, LW)]
    if state == "done":
        for dx, dy in ((-6, -10), (2, -14), (8, -9), (-1, -7)):
            out.append(svg.ellipse(cx + dx, cy + dy, 1.6, 0.9, "#fff4e0"))
        out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
            svg.num(cx - 18), svg.num(cy - 2), svg.num(cx + 18), svg.num(cy - 2), svg.num(cx + 14),
            svg.num(cy + 2), svg.num(cx - 14), svg.num(cy + 3)), "#5fb34a", INK, 1.5))
        out.append(svg.poly([(cx - 14, cy), (cx + 10, cy), (cx + 4, cy + 5)], "#f2c12e", INK, 1.2))
    out.append(svg.rect(cx - 17, cy + 1, 34, 7, patty, 3.5, INK, LW))
    out.append(svg.path("M%s %s L%s %s Q%s %s %s %s Z" % (
        svg.num(cx - 16), svg.num(cy + 8), svg.num(cx + 16), svg.num(cy + 8), svg.num(cx), svg.num(cy + 18),
        svg.num(cx - 16), svg.num(cy + 8)), tone("#e8a24a", state), INK, LW))
    return "".join(out)


def sausages(cx, cy, state="done"):
    c = tone("#b5523a", state) if state != "raw" else "#e89a94"
    out = []
    for dy, a in ((-4, -8), (5, 6)):
        out.append(svg.group(svg.rect(-17, -5, 34, 10, c, 5, INK, LW) +
                             ("" if state == "raw" else
                              svg.path("M-9 -3 l3 6 M-1 -3 l3 6 M7 -3 l3 6", "none",
                                       F.shade(c, 0.6), 1.6)) +
                             svg.rect(-13, -3.5, 22, 2.2, F.light(c, 0.35), 1),
                             transform="translate(%s %s) rotate(%s)" % (svg.num(cx), svg.num(cy + dy), a)))
    return "".join(out)


def drumstick(cx, cy, state="done"):
    meat = tone("#c9793a", state) if state != "raw" else "#f0c2b4"
    out = [svg.line(cx + 6, cy + 4, cx + 17, cy + 11, INK, 7), svg.line(cx + 6, cy + 4, cx + 17, cy + 11,
                                                                       "#fff4e0", 4),
           svg.circle(cx + 18, cy + 10, 3.6, "#fff4e0", INK, 1.6), svg.circle(cx + 15.5, cy + 13, 3.2, "#fff4e0",
                                                                                INK, 1.6)]
    out.append(svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        svg.num(cx - 16), svg.num(cy - 2), svg.num(cx - 14), svg.num(cy - 16), svg.num(cx), svg.num(cy - 12),
        svg.num(cx + 12), svg.num(cy - 8), svg.num(cx + 8), svg.num(cy + 6), svg.num(cx - 4),
        svg.num(cy + 10), svg.num(cx - 16), svg.num(cy - 2)), meat, INK, LW))
    if state == "done":
        out.append(svg.path("M%s %s q6 -6 14 -3" % (svg.num(cx - 10), svg.num(cy - 6)), "none",
                            F.light(meat, 0.35), 2.4))
    return "".join(out)


def sandwich(cx, cy, state="done", board=True):
    out = []
    if board:
        out.append(svg.ellipse(cx + 1, cy + 10, 27, 8, style.SHADOW, opacity=style.SHADOW_OPACITY))
        out.append(svg.rect(cx - 26, cy + 2, 52, 12, style.WOOD_LIGHT, 6, INK, LW))
        out.append(svg.rect(cx - 22, cy + 4, 36, 3, "#d89a66", 1.5))
    # Two toasted triangles with filling.
    for dx, flip in ((-9, 1), (9, -1)):
        x = cx + dx
        pts = [(x - 13 * flip, cy + 6), (x + 11 * flip, cy + 6), (x - 11 * flip, cy - 18)]
        out.append(svg.poly(pts, "#e6b060", INK, LW))
        out.append(svg.line(x - 12 * flip, cy + 1, x + 8 * flip, cy + 1, "#5fb34a", 3.2))
        out.append(svg.line(x - 12 * flip, cy + 3.5, x + 6 * flip, cy + 3.5, "#e0573c", 2.4))
        out.append(svg.poly([(x - 9 * flip, cy + 3), (x + 5 * flip, cy + 3), (x - 9 * flip, cy - 13)], "#f6e3bf"))
    out.append(svg.line(cx + 2, cy - 20, cx + 2, cy - 2, "#8a8478", 1.6))
    out.append(svg.circle(cx + 2, cy - 21, 2.6, style.TOMATO, INK, 1))
    return "".join(out)


def quiche(cx, cy, state="done", board=True):
    out = []
    if board:
        out.append(svg.ellipse(cx + 1, cy + 6, 27, 10, style.SHADOW, opacity=style.SHADOW_OPACITY))
        out.append(svg.ellipse(cx, cy + 4, 27, 10, "#ffffff", INK, LW))
    out.append(svg.path("M%s %s L%s %s L%s %s Z" % (svg.num(cx - 20), svg.num(cy + 4), svg.num(cx + 18),
                                                    svg.num(cy + 6), svg.num(cx + 6), svg.num(cy - 14)),
                        "#f2cf5b", INK, LW))
    out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (svg.num(cx - 20), svg.num(cy + 4), svg.num(cx + 18),
                                                           svg.num(cy + 6), svg.num(cx + 18), svg.num(cy + 11),
                                                           svg.num(cx - 20), svg.num(cy + 9)),
                        "#d99a3a", INK, LW))
    for dx, dy, c in ((-6, 0, "#5fb34a"), (2, -4, "#e0573c"), (6, 1, "#5fb34a")):
        out.append(svg.circle(cx + dx, cy + dy, 2.2, c))
    return "".join(out)


def ketchup_blob(cx, cy, colour):
    return (svg.path("M%s %s q4 -7 9 -2 q4 4 8 -2 q3 5 -2 8 q-6 3 -11 1 q-6 -1 -4 -5 Z" % (
        svg.num(cx - 10), svg.num(cy + 1)), colour, INK, 1.8) +
        svg.path("M%s %s q3 -3 6 -1" % (svg.num(cx - 5), svg.num(cy - 1)), "none", "#ffffff", 1.6,
                 opacity=0.6))


def donut(cx, cy, scale=1.0):
    s = scale
    out = [svg.circle(cx, cy, 17 * s, "#d99a3a", INK, LW),
           svg.path("M%s %s a%s %s 0 1 1 %s 0 q-4 5 -8 1 q-5 -4 -10 2 q-5 4 -9 -1 Z" % (
               svg.num(cx - 15.5 * s), svg.num(cy - 1 * s), svg.num(15.5 * s), svg.num(15.5 * s),
               svg.num(31 * s)), "#f07aa6", INK, 1.8),
           svg.circle(cx, cy, 5.5 * s, "#d8c8b0", INK, 1.8)]
    for i, c in enumerate(("#fff4e0", "#4cbcad", "#f2b134", "#fff4e0", "#9fd4ea", "#f2b134")):
        a = math.radians(200 + i * 28)
        x, y = cx + math.cos(a) * 11 * s, cy + math.sin(a) * 10 * s
        out.append(svg.line(x - 1.5, y - 1, x + 1.5, y + 1, c, 2))
    return "".join(out)


def yoghurt(cx, cy, colour, berry):
    out = [svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
        svg.num(cx - 15), svg.num(cy - 8), svg.num(cx + 15), svg.num(cy - 8), svg.num(cx + 11), svg.num(cy + 16),
        svg.num(cx - 11), svg.num(cy + 16)), "#ffffff", INK, LW),
        svg.rect(cx - 13, cy + 2, 26, 6, colour, opacity=0.9),
        svg.ellipse(cx, cy - 8, 15, 4.5, F.light(colour, 0.55), INK, LW),
        svg.path("M%s %s q5 -10 10 0" % (svg.num(cx - 6), svg.num(cy - 9)), F.light(colour, 0.7), INK, 1.6)]
    out.append(svg.circle(cx + 3, cy - 14, 4, berry, INK, 1.5))
    out.append(svg.line(cx - 10, cy - 22, cx - 4, cy - 8, "#8a8478", 2.4))
    return "".join(out)


def smoothie(cx, cy, colour, fruit):
    out = [svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
        svg.num(cx - 13), svg.num(cy - 18), svg.num(cx + 13), svg.num(cy - 18), svg.num(cx + 9), svg.num(cy + 20),
        svg.num(cx - 9), svg.num(cy + 20)), colour, INK, LW),
        svg.rect(cx - 10, cy - 14, 4, 28, "#ffffff", 2, opacity=0.45),
        svg.ellipse(cx, cy - 18, 13, 3.5, F.light(colour, 0.4), INK, 1.6),
        svg.line(cx + 3, cy - 18, cx + 10, cy - 32, INK, 4.5), svg.line(cx + 3, cy - 18, cx + 10, cy - 32,
                                                                       style.CREAM, 2.5)]
    out.append(fruit(cx - 9, cy - 19, 0.55))
    return "".join(out)


def strawberry(cx, cy, s=1.0):
    return (svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        svg.num(cx - 11 * s), svg.num(cy - 6 * s), svg.num(cx - 9 * s), svg.num(cy + 12 * s), svg.num(cx),
        svg.num(cy + 14 * s), svg.num(cx + 9 * s), svg.num(cy + 12 * s), svg.num(cx + 11 * s), svg.num(cy - 6 * s)),
        "#e0303a", INK, LW * max(0.6, s)) +
        "".join(svg.circle(cx + dx * s, cy + dy * s, 0.9 * s + 0.3, "#fff4c0")
                for dx, dy in ((-5, 0), (0, 3), (5, 0), (-3, 7), (3, 7), (0, -3))) +
        svg.path("M%s %s l4 -5 l3 4 l3 -5 l3 5 l4 -4 l-2 6 Z" % (svg.num(cx - 9 * s), svg.num(cy - 5 * s)),
                 "#3fae4f", INK, 1.2))


def banana(cx, cy, s=1.0):
    return (svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        svg.num(cx - 14 * s), svg.num(cy - 6 * s), svg.num(cx - 4 * s), svg.num(cy + 14 * s), svg.num(cx + 14 * s),
        svg.num(cy - 2 * s), svg.num(cx - 2 * s), svg.num(cy + 6 * s), svg.num(cx - 14 * s), svg.num(cy - 6 * s)),
        "#f6d34a", INK, LW * max(0.6, s)) +
        svg.line(cx - 14 * s, cy - 6 * s, cx - 16 * s, cy - 9 * s, "#70431f", 2.4 * max(0.6, s)))


def cake(cx, cy):
    out = [svg.ellipse(cx + 1, cy + 12, 24, 7, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.ellipse(cx, cy + 10, 24, 7, "#ffffff", INK, LW)]
    out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
        svg.num(cx - 18), svg.num(cy + 8), svg.num(cx + 16), svg.num(cy + 10), svg.num(cx + 16), svg.num(cy - 6),
        svg.num(cx - 18), svg.num(cy - 12)), "#f6e3bf", INK, LW))
    out.append(svg.path("M%s %s L%s %s" % (svg.num(cx - 17), svg.num(cy - 2), svg.num(cx + 15),
                                           svg.num(cy + 2)), "none", "#e85d9a", 3))
    out.append(svg.path("M%s %s L%s %s L%s %s Z" % (svg.num(cx - 18), svg.num(cy - 12), svg.num(cx + 16),
                                                    svg.num(cy - 6), svg.num(cx - 4), svg.num(cy - 16)),
                        "#f7b6cf", INK, LW))
    out.append(strawberry(cx - 6, cy - 19, 0.45))
    return "".join(out)


def coffee_cup(cx, cy):
    out = [svg.ellipse(cx, cy + 12, 20, 6, "#ffffff", INK, LW),
           svg.path("M%s %s a7 7 0 1 1 0 12" % (svg.num(cx + 12), svg.num(cy - 4)), "none", INK, 6),
           svg.path("M%s %s a7 7 0 1 1 0 12" % (svg.num(cx + 12), svg.num(cy - 4)), "none", "#ffffff", 2.5),
           svg.path("M%s %s L%s %s Q%s %s %s %s Z" % (svg.num(cx - 14), svg.num(cy - 8), svg.num(cx + 14),
                                                      svg.num(cy - 8), svg.num(cx + 12), svg.num(cy + 12),
                                                      svg.num(cx - 14), svg.num(cy - 8)), "#ffffff", INK, LW),
           svg.rect(cx - 13, cy - 2, 26, 4, style.TOMATO),
           svg.ellipse(cx, cy - 8, 14, 4, "#6b3a1e", INK, 1.8),
           svg.ellipse(cx - 3, cy - 9, 5, 1.5, "#a0643a")]
    for dx in (-5, 3):
        out.append(svg.path("M%s %s q-4 -5 0 -9 q4 -4 0 -9" % (svg.num(cx + dx), svg.num(cy - 13)), "none",
                            "#ffffff", 2.4, opacity=0.8))
    return "".join(out)


# The foods by item, with their picture size; the plate layer offsets of the item
# graphic put the left product left, the right product right and the sauce on top.
FOODS = {
    "ml_item01": (fries, 40, 40), "ml_item02": (onion_rings, 40, 36), "ml_item03": (nuggets, 40, 34),
    "mr_item01": (burger, 40, 44), "mr_item02": (sausages, 42, 32), "mr_item03": (drumstick, 44, 36),
}


def food_pictures():
    out = []
    for base, (draw, w, h) in FOODS.items():
        side = base[:2]
        num = base[-2:]
        cx, cy = w / 2, h / 2
        out.append(svg.still(R1 + base, w, h, draw(cx, cy, "done")))
        out.append(svg.still(R1 + "%s_item_raw%s" % (side, num), w, h, draw(cx, cy, "raw")))
        out.append(svg.still(R1 + "%s_item_bad%s" % (side, num), w, h, draw(cx, cy, "burnt") +
                             smoke(cx, cy - h / 2 + 6)))
        out.append(eaten(R1 + "%s_item_anim%s" % (side, num), w, h, lambda cx, cy, d=draw: d(cx, cy, "done")))
    # The chef's products come on their own board or plate.
    for name, draw in (("mc_item01", sandwich), ("mc_item02", quiche)):
        out.append(svg.still(R1 + name, 60, 48, draw(30, 26)))
        out.append(eaten(R1 + name.replace("item", "item_anim"), 60, 48, lambda cx, cy, d=draw: d(cx, cy + 2)))
    return out


def smoke(cx, cy):
    return "".join(svg.circle(cx + dx, cy + dy, r, "#5a5a5a", opacity=0.55)
                   for dx, dy, r in ((-6, 0, 5), (2, -5, 6), (8, 1, 4)))


def eaten(name, w, h, draw, frames=3):
    """Bite frames: whole, then ever more eaten from the right."""
    cells = []
    for i in range(frames):
        share = i / float(frames)
        uid = "b%d" % i
        clip, cid = bite_clip(w / 2, h / 2, share, uid, w)
        body = draw(w / 2, h / 2)
        if cid:
            body = "<defs>%s</defs>%s" % (clip, svg.group(body, clip=cid))
            body += crumbs(w / 2 + 10 - share * 10, h / 2 + 8, "#c4834f", 4, 6)
        cells.append(svg.Frame(body))
    return svg.sheet(name, w, h, cells, svg.still_script())


def snack_pictures():
    out = [svg.still(R1 + "snack_bottom01", 44, 44, donut(22, 22)),
           svg.still(R1 + "snack_top01", 40, 48, yoghurt(20, 28, "#f07aa6", "#e0303a")),
           svg.still(R1 + "snack_top02", 40, 48, yoghurt(20, 28, "#8e7cc3", "#3f4a9c")),
           svg.still(R1 + "smoothie01", 40, 60, smoothie(20, 36, "#f28aa8", strawberry)),
           svg.still(R1 + "smoothie02", 40, 60, smoothie(20, 36, "#f6d34a", banana)),
           svg.still(R1 + "dessert01", 54, 48, cake(27, 26)),
           svg.still(R1 + "fruit01", 36, 36, strawberry(18, 17)),
           svg.still(R1 + "fruit02", 40, 36, banana(20, 18)),
           svg.still(COMMON + "coffee01", 44, 48, coffee_cup(20, 28))]
    # The sauces are a layer of the plates, which draw animations: one frame each.
    for name, colour in (("souse01", "#d9302a"), ("souse02", "#f2c12e")):
        out.append(svg.sheet(COMMON + name, 30, 22, [svg.Frame(ketchup_blob(15, 11, colour))],
                             svg.still_script()))
    return out


def pictures():
    return plate_pictures() + food_pictures() + snack_pictures()
