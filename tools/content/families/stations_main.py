"""The main cooking stations of restaurants 2 to 5: the stoves of the left and right side
(single, paired and upgraded), their pans, pots and grates with lids, the three foods of
each side raw, cooked and burnt as they lie on the fire and as they are carried and
eaten, and the trays of raw food in front. One parametric family: the kind of stove comes from the restaurant's cooking
(frying pan, grill, boiling pot), the colours from its palette (style.RESTAURANTS).
Restaurant 5 cooks on the cafe's fryers and grills (drawn with room 1) with its own food.
Sizes match restaurant 1's so the o_main_ files place every restaurant alike: the stove
82 x 76, the pan or pot about 60 x 30, the lid 64 x 32, the food 48 x 38, the tray 54 x 40,
all centred on their position."""

import math

import style
import svg
from families import figures as F
from families import food

USES = ("figures", "food")

INK = style.INK
LW = 2.4
STEEL = "#b9c6cf"
STEEL_LIGHT = "#dde5ea"
STEEL_DARK = "#7d8b95"
GOLD = "#e3c46a"
GOLD_LIGHT = "#f8e3a0"
GOLD_DARK = "#c98a17"

# What each restaurant cooks on its two sides; restaurant 5 uses the cafe's stoves.
KINDS = {2: ("pan", "grill"), 3: ("pot", "pan"), 4: ("pot", "pan"), 5: ("fryer", "grill")}
STOVE_RESTAURANTS = (2, 3, 4)

ST_W, ST_H = 82, 76
ITEM_W, ITEM_H = 48, 38
TRAY_W, TRAY_H = 54, 40


def n(v):
    return svg.num(float(v))


def tone(colour, state):
    return food.tone(colour, state)


def shadow_rect(x, y, w, h, r=6, dy=4):
    return svg.rect(x + 2, y + dy, w, h, style.SHADOW, r, opacity=style.SHADOW_OPACITY)


# --- the stoves ------------------------------------------------------------------------------

def stove(w, kind, second, upgraded):
    """The range of restaurant w: a dark hob with a burner ring where the pan or pot stands
    (or a charcoal bed under the grate), on an enamel body in the restaurant's accent with
    knobs on the front; the upgrade is gilded, with hotter rings and a star."""
    pal = style.RESTAURANTS[w]
    body = GOLD if upgraded else pal.accent
    body_light = GOLD_LIGHT if upgraded else F.light(pal.accent, 0.3)
    hob = "#2b2b30"
    rim = GOLD_DARK if upgraded else F.mix(pal.accent_dark, hob, 0.35)
    out = [shadow_rect(5, 12, ST_W - 10, ST_H - 14, 6, 4),
           svg.rect(5, 10, ST_W - 10, ST_H - 14, body, 7, INK, LW),
           svg.rect(9, 13, ST_W - 18, 4, body_light, 2),
           svg.rect(9, 19, ST_W - 18, 36, rim, 5, INK, 1.8),
           svg.rect(12, 22, ST_W - 24, 30, hob, 4)]
    if kind == "grill":
        for i, x in enumerate(range(17, ST_W - 14, 7)):
            for k, y in enumerate((30, 38, 46)):
                c = "#e0573c" if (i + k) % 3 else "#f2b134"
                out.append(svg.circle(x + (k % 2) * 3, y, 3.2, c, opacity=0.9))
    else:
        ring = "#f9a26c" if upgraded else "#e0573c"
        out.append(svg.ellipse(ST_W / 2, 40, 22, 9, "none", ring, 2.6, opacity=0.9))
        out.append(svg.ellipse(ST_W / 2, 40, 12, 4.5, "none", ring, 2.2, opacity=0.75))
        for a in range(0, 360, 60):
            r = math.radians(a)
            out.append(svg.line(ST_W / 2 + math.cos(r) * 14, 40 + math.sin(r) * 5.5, ST_W / 2 + math.cos(r) * 24,
                                40 + math.sin(r) * 10, "#55555c", 2.4))
    # The knobs: the second of a pair has its switch panel on the other side, so the two
    # read apart.
    xs = (18, 31, 44) if not second else (38, 51, 64)
    for i, x in enumerate(xs):
        out.append(svg.circle(x, 63, 4.6, STEEL_LIGHT if upgraded else STEEL, INK, 1.6))
        a = math.radians(-40 + 40 * i)
        out.append(svg.line(x, 63, x + math.sin(a) * 3.6, 63 - math.cos(a) * 3.6, INK, 1.6))
    panel_x = 53 if not second else 11
    out.append(svg.rect(panel_x, 58, 17, 10, hob, 3, INK, 1.6))
    out.append(svg.rect(panel_x + 2, 60, 8, 6, "#7fdc6a" if not upgraded else "#fff4c0", 2))
    if upgraded:
        out.append(svg.rect(9, ST_H - 9, ST_W - 18, 3, "#fff4c0", 1.5))
        out.append(star(13 if not second else ST_W - 13, 14, 5, pal.trim))
    return "".join(out)


def star(cx, cy, r, fill):
    pts = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        rr = r if k % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return svg.poly(pts, fill, INK, 1.2)


def pan(w):
    ww, h = 62, 30
    pal = style.RESTAURANTS[w]
    out = [svg.line(46, 15, 61, 9, INK, 7), svg.line(46, 15, 61, 9, pal.accent_dark, 4),
           svg.ellipse(26, 16, 24, 11, "#3a3a40", INK, LW),
           svg.ellipse(26, 15, 19, 8, "#55555c"),
           svg.path("M9 13 q6 -6 16 -6", "none", "#7a7a82", 2.2)]
    return ww, h, "".join(out)


def pot(w):
    ww, h = 60, 34
    pal = style.RESTAURANTS[w]
    out = [svg.rect(2, 12, 8, 5, STEEL_DARK, 2, INK, 1.6), svg.rect(ww - 10, 12, 8, 5, STEEL_DARK, 2, INK, 1.6),
           svg.path("M8 10 L52 10 L49 30 Q30 34 11 30 Z", STEEL, INK, LW),
           svg.rect(10, 20, 40, 4, pal.accent, 1.5),
           svg.ellipse(30, 10, 22, 5, "#cfe8f2", INK, 1.8),
           svg.ellipse(30, 10, 16, 3, "#e8f6fb", opacity=0.8)]
    for x in (20, 30, 40):
        out.append(svg.circle(x, 9 + (x % 3), 1.6, "#ffffff", opacity=0.9))
    return ww, h, "".join(out)


def grate(w):
    ww, h = 62, 20
    out = [svg.rect(3, 3, ww - 6, h - 6, "none", 3, INK, 3.5)]
    for x in range(8, ww - 6, 8):
        out.append(svg.line(x, 4, x, h - 4, "#8a8478", 2.2))
    out.append(svg.rect(3, 3, ww - 6, h - 6, "none", 3, "#8a8478", 1.6))
    return ww, h, "".join(out)


BAKEWARE = {"pan": pan, "pot": pot, "grill": grate}


def lid(w, kind):
    ww, h = 64, 32
    pal = style.RESTAURANTS[w]
    if kind == "pan":
        # A glass lid, so the cooking shows through.
        body = (svg.path("M4 28 Q4 8 32 8 Q60 8 60 28 Z", "#dff3ff", INK, 2.2, opacity=0.55) +
                svg.path("M14 22 q4 -9 16 -10", "none", "#ffffff", 3, opacity=0.8) +
                svg.rect(26, 3, 12, 6, pal.accent_dark, 3, INK, 1.6))
    elif kind == "pot":
        body = (svg.path("M6 28 Q8 10 32 10 Q56 10 58 28 Z", STEEL, INK, 2.2) +
                svg.path("M16 22 q4 -8 14 -9", "none", STEEL_LIGHT, 3) +
                svg.ellipse(32, 8, 7, 4, pal.accent, INK, 1.6) +
                svg.rect(4, 26, 56, 4, STEEL_DARK, 2, INK, 1.4))
    else:
        body = (svg.path("M6 28 Q6 4 32 4 Q58 4 58 28 Z", "#4a4a52", INK, 2.2) +
                svg.path("M16 22 q3 -10 14 -12", "none", "#6a6a72", 3) +
                svg.rect(26, 0, 12, 6, pal.accent_dark, 3, INK, 1.6) +
                svg.rect(2, 26, 60, 5, "#2b2b30", 2, INK, 1.6))
    return ww, h, body


def station_pictures(w):
    out = []
    for side_i, side in enumerate(("main_left", "main_right")):
        kind = KINDS[w][side_i]
        base = "restaurants/%d/objects/%s/" % (w, side)
        for name, second, upgraded in (("station101", False, False), ("station102", False, True),
                                       ("station201", True, False), ("station202", True, True)):
            out.append(svg.still(base + name, ST_W, ST_H, stove(w, kind, second, upgraded)))
        bw, bh, body = BAKEWARE[kind](w)
        out.append(svg.still(base + "bakeware", bw, bh, body))
        lw, lh, body = lid(w, kind)
        out.append(svg.still(base + "lid", lw, lh, body))
    return out


# --- the foods --------------------------------------------------------------------------------
# Each draws one portion around (cx, cy) in the state "raw", "done" or "burnt".

def smoke_wisp(cx, cy):
    return svg.path("M%s %s q-5 -6 0 -11 q5 -5 0 -10" % (n(cx), n(cy)), "none", "#5a5a60", 2.2, opacity=0.7)


def fried_egg(cx, cy, state):
    if state == "raw":
        return (svg.path("M%s %s q14 -14 30 -2 q6 12 -10 14 q-18 4 -20 -12 Z" % (n(cx - 15), n(cy)),
                         "#f7f7f2", INK, 1.8, opacity=0.8) +
                svg.circle(cx + 1, cy - 1, 6, "#f9c23c", INK, 1.6))
    white = tone("#fffdf6", state)
    out = [svg.path("M%s %s q12 -16 30 -4 q8 14 -10 16 q-20 4 -20 -12 Z" % (n(cx - 16), n(cy)), white, INK, LW),
           svg.circle(cx + 1, cy - 1, 6.5, tone("#f2a81d", state), INK, 1.8)]
    if state == "done":
        out.append(svg.circle(cx - 1, cy - 3, 2, "#ffe9a8"))
    return "".join(out)


def pancakes(cx, cy, state):
    c = tone("#e3a957", state) if state != "raw" else "#f5e6c4"
    out = []
    for i in range(3):
        y = cy + 8 - i * 6
        out.append(svg.ellipse(cx, y, 17, 5.5, c, INK, LW))
    if state == "done":
        out.append(svg.rect(cx - 5, cy - 9, 10, 5, "#fff4c0", 1.5, INK, 1.2))
        out.append(svg.path("M%s %s q4 6 8 0" % (n(cx - 10), n(cy - 4)), "none", "#b5651d", 2.2))
    return "".join(out)


def hash_browns(cx, cy, state):
    c = tone("#dba54a", state) if state != "raw" else "#efe0b8"
    out = []
    for dx, dy, a in ((-8, 2, -12), (8, 3, 10), (0, -6, 0)):
        out.append(svg.group(svg.rect(-10, -6, 20, 12, c, 4, INK, LW) +
                             svg.path("M-6 -2 l4 3 M1 -3 l4 4", "none", F.mix(c, INK, 0.3), 1.4),
                             transform="translate(%s %s) rotate(%s)" % (n(cx + dx), n(cy + dy), a)))
    return "".join(out)


def corn(cx, cy, state):
    c = tone("#f2c12e", state) if state != "raw" else "#f6e58a"
    out = [svg.group(svg.rect(-17, -7, 34, 14, c, 7, INK, LW) +
                     "".join(svg.line(x, -5, x, 5, F.mix(c, INK, 0.3), 1.2) for x in range(-11, 14, 5)) +
                     svg.path("M-17 -6 q-6 6 0 12", "none", "#6ab04c", 3),
                     transform="translate(%s %s) rotate(-10)" % (n(cx), n(cy)))]
    if state == "done":
        out.append(svg.path("M%s %s l5 10 M%s %s l5 10" % (n(cx - 6), n(cy - 6), n(cx + 4), n(cy - 7)),
                            "none", "#9a5b1c", 2))
    return "".join(out)


def skewer(cx, cy, state):
    out = [svg.line(cx - 20, cy + 6, cx + 20, cy - 6, INK, 4), svg.line(cx - 20, cy + 6, cx + 20, cy - 6, "#d8b48f", 2)]
    pieces = (("#c0392b", "#e89a94"), ("#6ab04c", "#b8dca0"), ("#8b4a2b", "#e6a3a0"), ("#f2b134", "#f6dc9a"))
    for i, (done, raw) in enumerate(pieces):
        x = cx - 12 + i * 8
        y = cy + 3.6 - i * 2.4
        out.append(svg.rect(x - 4, y - 5, 8, 10, raw if state == "raw" else tone(done, state), 2.5, INK, 1.8))
    return "".join(out)


def steak(cx, cy, state):
    c = tone("#8b4a2b", state) if state != "raw" else "#d9606a"
    out = [svg.path("M%s %s q4 -12 18 -10 q14 2 12 12 q-2 10 -16 9 q-16 0 -14 -11 Z" % (n(cx - 16), n(cy)),
                    c, INK, LW),
           svg.path("M%s %s q8 -4 14 2" % (n(cx - 6), n(cy + 1)), "none", "#fff4e0" if state != "burnt" else "#4a3a33",
                    2.2)]
    if state == "done":
        for dx in (-8, 0, 8):
            out.append(svg.line(cx + dx - 3, cy - 6, cx + dx + 3, cy + 6, "#4a2614", 2))
    return "".join(out)


def spaghetti(cx, cy, state):
    c = tone("#f1d38a", state) if state != "raw" else "#f4e2a6"
    if state == "raw":
        # A bundle of dry strands tied with a band.
        out = [svg.group(svg.rect(-18, -6, 36, 12, "none", 3, INK, LW) +
                         svg.rect(-18, -6, 36, 12, c, 3) +
                         "".join(svg.line(-17, y, 17, y, F.mix(c, INK, 0.3), 1) for y in (-3, 0, 3)) +
                         svg.rect(-4, -7, 8, 14, "#3f6fd1", 1.5, INK, 1.2),
                         transform="translate(%s %s) rotate(-15)" % (n(cx), n(cy)))]
        return "".join(out)
    out = [svg.ellipse(cx, cy + 2, 17, 9, c, INK, LW)]
    for r, dy in ((12, 0), (8, -2), (4, -3)):
        out.append(svg.path("M%s %s a%s %s 0 1 1 %s 0" % (n(cx - r), n(cy + dy), n(r), n(r * 0.55), n(r * 2)),
                            "none", F.mix(c, INK, 0.3), 1.6))
    if state == "done":
        out.append(svg.circle(cx + 6, cy - 3, 3, "#2a9d8f", INK, 1))
    return "".join(out)


def ravioli(cx, cy, state):
    c = tone("#f0cf80", state) if state != "raw" else "#f6e7c0"
    out = []
    for dx, dy in ((-9, 3), (8, 4), (0, -5)):
        out.append(svg.rect(cx + dx - 8, cy + dy - 7, 16, 14, c, 3, INK, LW))
        out.append(svg.rect(cx + dx - 5, cy + dy - 4, 10, 8, "none", 2, F.mix(c, INK, 0.3), 1.2))
    return "".join(out)


def penne(cx, cy, state):
    c = tone("#eec46c", state) if state != "raw" else "#f4e2a6"
    out = []
    for dx, dy, a in ((-9, 2, -30), (7, 4, 25), (0, -5, -5), (10, -5, 60)):
        out.append(svg.group(svg.poly([(-8, -3.5), (6, -3.5), (8, 3.5), (-6, 3.5)], c, INK, 1.8) +
                             svg.line(-4, -2, 4, 2, F.mix(c, INK, 0.3), 1),
                             transform="translate(%s %s) rotate(%s)" % (n(cx + dx), n(cy + dy), a)))
    if state == "done":
        out.append(svg.circle(cx - 3, cy + 6, 2.6, "#c8343b"))
    return "".join(out)


def meatballs(cx, cy, state):
    c = tone("#8e4a30", state) if state != "raw" else "#d98a86"
    out = []
    for dx, dy in ((-9, 4), (8, 4), (0, -5)):
        out.append(svg.circle(cx + dx, cy + dy, 7.5, c, INK, LW))
        out.append(svg.circle(cx + dx - 2.5, cy + dy - 2.5, 2, F.light(c, 0.35)))
    if state == "done":
        out.append(svg.path("M%s %s q4 -3 8 0" % (n(cx - 4), n(cy + 9)), "none", "#c8343b", 2.6))
    return "".join(out)


def shrimp(cx, cy, state, coat=None):
    c = tone("#f08a5d", state) if state != "raw" else "#e8c4c0"
    if coat and state != "raw":
        c = tone(coat, state)
    out = []
    for dx, dy, s in ((-7, 2, 1), (8, 0, -1)):
        x, y = cx + dx, cy + dy
        out.append(svg.path("M%s %s a9 9 0 1 %d %s %s l-3 4 a5 5 0 1 %d %s %s Z" % (
            n(x - 8 * s), n(y), 1 if s > 0 else 0, n(16 * s), n(0), 0 if s > 0 else 1, n(-10 * s), n(0)),
            c, INK, 1.8))
        out.append(svg.poly([(x + 8 * s, y), (x + 13 * s, y - 3), (x + 12 * s, y + 4)], tone("#e0573c", state),
                            INK, 1.2))
    return "".join(out)


def mushrooms(cx, cy, state):
    cap = tone("#a0643a", state) if state != "raw" else "#d8c2a8"
    stem = tone("#f1e4c8", state)
    out = []
    for dx, dy in ((-8, 3), (8, 2), (0, -4)):
        x, y = cx + dx, cy + dy
        out.append(svg.rect(x - 3, y, 6, 8, stem, 2, INK, 1.6))
        out.append(svg.path("M%s %s q9 -12 18 0 Z" % (n(x - 9), n(y + 1)), cap, INK, 1.8))
    return "".join(out)


def rice(cx, cy, state):
    c = tone("#fbf8ef", state) if state != "raw" else "#efe9d8"
    out = [svg.path("M%s %s q17 -22 34 0 Z" % (n(cx - 17), n(cy + 8)), c, INK, LW)]
    for i, (dx, dy) in enumerate(((-8, 2), (-2, -4), (5, -1), (9, 4), (0, 4), (-5, -8), (4, -8))):
        out.append(svg.ellipse(cx + dx, cy + dy, 2.2, 1.2, F.mix(c, INK, 0.18)))
    if state == "done":
        out.append(svg.rect(cx - 4, cy - 1, 8, 5, "#2f4a3e", 1))
    return "".join(out)


def edamame(cx, cy, state):
    c = tone("#7cbf4a", state) if state != "raw" else "#a9d57e"
    out = []
    for dx, dy, a in ((-8, 4, -20), (7, 5, 15), (0, -4, -5), (10, -5, 40)):
        pod = (svg.rect(-10, -4, 20, 8, c, 4, INK, 1.8) +
               "".join(svg.circle(x, 0, 2.4, F.light(c, 0.3)) for x in (-5, 0, 5)))
        out.append(svg.group(pod, transform="translate(%s %s) rotate(%s)" % (n(cx + dx), n(cy + dy), a)))
    if state == "done":
        out += [svg.circle(cx + dx, cy + dy, 0.9, "#ffffff") for dx, dy in ((-4, -1), (3, 2), (6, -4))]
    return "".join(out)


def dumplings(cx, cy, state):
    c = tone("#f3ead6", state) if state != "raw" else "#f7f2e6"
    out = []
    for dx, dy in ((-9, 4), (9, 4), (0, -4)):
        x, y = cx + dx, cy + dy
        out.append(svg.path("M%s %s q10 -16 20 0 Z" % (n(x - 10), n(y + 5)), c, INK, LW))
        out.append(svg.path("M%s %s l3 -3 l3 3 l3 -3 l3 3" % (n(x - 6), n(y - 1)), "none", F.mix(c, INK, 0.3), 1.2))
    return "".join(out)


def tempura(cx, cy, state):
    return shrimp(cx, cy, state, coat="#f2c14e")


def tamagoyaki(cx, cy, state):
    c = tone("#f7cf3c", state) if state != "raw" else "#f9dc7a"
    if state == "raw":
        return (svg.ellipse(cx, cy + 2, 16, 8, c, INK, LW, opacity=0.9) +
                svg.circle(cx - 4, cy + 1, 4, "#f2a81d", opacity=0.7))
    out = []
    for dx in (-11, 0, 11):
        out.append(svg.rect(cx + dx - 5.5, cy - 7, 11, 16, c, 2.5, INK, 1.8))
        out.append(svg.path("M%s %s q3 4 0 8" % (n(cx + dx - 1), n(cy - 4)), "none", F.mix(c, INK, 0.3), 1.2))
    return "".join(out)


def salmon(cx, cy, state):
    c = tone("#f28a62", state) if state != "raw" else "#f6a78a"
    out = [svg.path("M%s %s q16 -12 32 -2 q-2 12 -16 12 q-14 0 -16 -10 Z" % (n(cx - 16), n(cy)), c, INK, LW)]
    for dx in (-8, -2, 4, 10):
        out.append(svg.path("M%s %s q3 4 0 9" % (n(cx + dx), n(cy - 5)), "none", "#fff4e0" if state != "burnt" else
                            "#4a3a33", 1.4))
    return "".join(out)


def wings(cx, cy, state):
    c = tone("#d2762f", state) if state != "raw" else "#f0c8b8"
    out = []
    for dx, dy, a in ((-8, 3, -20), (8, 3, 20)):
        out.append(svg.group(svg.path("M-10 4 q-2 -12 8 -12 q8 0 10 6 q2 8 -6 10 Z", c, INK, LW) +
                             svg.path("M-5 -4 q5 -2 9 2", "none", F.light(c, 0.35), 1.8),
                             transform="translate(%s %s) rotate(%s)" % (n(cx + dx), n(cy + dy), a)))
    return "".join(out)


def fish_sticks(cx, cy, state):
    c = tone("#e4a345", state) if state != "raw" else "#f2e2c4"
    out = []
    for i, dy in enumerate((-6, 1, 8)):
        out.append(svg.rect(cx - 15 + i * 2, cy + dy - 3.5, 28, 7, c, 2, INK, 1.8))
    return "".join(out)


def churros(cx, cy, state):
    c = tone("#c98a3a", state) if state != "raw" else "#f1dcb0"
    out = []
    for dy, a in ((-4, -12), (5, 8)):
        out.append(svg.group(svg.rect(-17, -3.5, 34, 7, c, 3.5, INK, LW) +
                             "".join(svg.line(x, -2, x, 2, F.mix(c, INK, 0.35), 1) for x in range(-13, 15, 4)),
                             transform="translate(%s %s) rotate(%s)" % (n(cx), n(cy + dy), a)))
    if state == "done":
        out.append(food.crumbs(cx, cy, "#fff4e0", 6, 12))
    return "".join(out)


def hot_dog(cx, cy, state):
    c = tone("#c0523a", state) if state != "raw" else "#e8a49a"
    out = [svg.group(svg.rect(-18, -5, 36, 10, c, 5, INK, LW) +
                     svg.rect(-13, -3.5, 24, 2.4, F.light(c, 0.35), 1),
                     transform="translate(%s %s) rotate(-6)" % (n(cx), n(cy)))]
    if state == "done":
        out.append(svg.path("M%s %s q4 -4 8 0 q4 4 8 0 q4 -4 8 0" % (n(cx - 12), n(cy)), "none", "#f2c12e", 2.2))
    return "".join(out)


def ribs(cx, cy, state):
    c = tone("#9a4a2a", state) if state != "raw" else "#e08a84"
    out = [svg.rect(cx - 18, cy - 8, 36, 16, c, 6, INK, LW)]
    for dx in (-10, -3, 4, 11):
        out.append(svg.line(cx + dx, cy - 10, cx + dx, cy + 10, INK, 4.2))
        out.append(svg.line(cx + dx, cy - 10, cx + dx, cy + 10, "#fff4e0", 2.2))
    if state == "done":
        out.append(svg.path("M%s %s q16 -6 32 0" % (n(cx - 16), n(cy - 2)), "none", "#6b2a14", 2.4, opacity=0.8))
    return "".join(out)


def lamb_chop(cx, cy, state):
    c = tone("#a85a3a", state) if state != "raw" else "#e4948c"
    out = [svg.line(cx + 4, cy - 2, cx + 18, cy - 12, INK, 6.5), svg.line(cx + 4, cy - 2, cx + 18, cy - 12, "#fff4e0", 3.5),
           svg.path("M%s %s q2 -12 14 -10 q10 4 6 12 q-6 8 -16 6 Z" % (n(cx - 14), n(cy + 2)), c, INK, LW),
           svg.path("M%s %s q6 -4 12 0" % (n(cx - 9), n(cy + 2)), "none", "#fff4e0" if state != "burnt" else "#4a3a33",
                    2)]
    return "".join(out)


FOODS = {
    2: ((fried_egg, pancakes, hash_browns), (corn, skewer, steak)),
    3: ((spaghetti, ravioli, penne), (meatballs, shrimp, mushrooms)),
    4: ((rice, edamame, dumplings), (tempura, tamagoyaki, salmon)),
    5: ((wings, fish_sticks, churros), (hot_dog, ribs, lamb_chop)),
}


def portion(draw, state):
    """A food as it lies on the fire: a little smaller, smoking when burnt."""
    body = svg.group(draw(0, 0, state), transform="translate(24 21) scale(0.85)")
    if state == "burnt":
        body += smoke_wisp(16, 12) + smoke_wisp(32, 10)
    return body


def tray(w, draw):
    """Raw food waiting in front of the stove, in the restaurant's own dish: a garden crate,
    a ceramic bowl, a lacquer box or a studio tray."""
    pal = style.RESTAURANTS[w]
    if w == 2:
        out = [svg.rect(4, 16, TRAY_W - 8, TRAY_H - 20, style.WOOD, 3, INK, 2.2),
               svg.line(8, 24, TRAY_W - 8, 24, style.WOOD_DARK, 1.6),
               svg.rect(7, 14, TRAY_W - 14, 6, style.WOOD_LIGHT, 2, INK, 1.6)]
    elif w == 3:
        out = [svg.path("M5 16 L49 16 Q46 36 27 37 Q8 36 5 16 Z", pal.trim, INK, 2.2),
               svg.path("M9 22 L45 22", "none", pal.accent, 2.4),
               svg.ellipse(27, 16, 22, 4, F.light(pal.trim, 0.5), INK, 1.6)]
    elif w == 4:
        out = [svg.rect(4, 16, TRAY_W - 8, TRAY_H - 20, pal.accent, 3, INK, 2.2),
               svg.rect(7, 14, TRAY_W - 14, 6, pal.accent_dark, 2, INK, 1.6),
               svg.rect(8, 26, TRAY_W - 16, 2, pal.trim, 1)]
    else:
        out = [svg.rect(4, 16, TRAY_W - 8, TRAY_H - 20, STEEL_DARK, 5, INK, 2.2),
               svg.rect(7, 14, TRAY_W - 14, 8, STEEL_LIGHT, 3, INK, 1.6),
               svg.rect(8, 28, TRAY_W - 16, 3, pal.trim, 1.5)]
    for dx in (-11, 11):
        out.append(svg.group(draw(0, 0, "raw"), transform="translate(%d 16) scale(0.55)" % (TRAY_W / 2 + dx)))
    out.append(svg.group(draw(0, 0, "raw"), transform="translate(%d 13) scale(0.6)" % (TRAY_W / 2)))
    return "".join(out)


def food_pictures(w):
    out = []
    for side_i, side in enumerate(("main_left", "main_right")):
        base = "restaurants/%d/objects/%s/" % (w, side)
        for i, draw in enumerate(FOODS[w][side_i], 1):
            for prefix, state in (("item", "done"), ("item_raw", "raw"), ("item_bad", "burnt")):
                out.append(svg.still(base + "%s0%d" % (prefix, i), ITEM_W, ITEM_H, portion(draw, state)))
            out.append(svg.still(base + "item_unready0%d" % i, TRAY_W, TRAY_H, tray(w, draw)))
    return out


def dish_pictures(w):
    """The same foods as the waitress carries them and the guests eat them: cooked (with
    the bite frames), raw and burnt, under the names the item graphic asks for."""
    out = []
    items = "restaurants/%d/items/" % w
    iw, ih = 42, 38
    cx, cy = iw / 2, ih / 2
    for side_i, side in enumerate(("ml", "mr")):
        for i, draw in enumerate(FOODS[w][side_i], 1):
            out.append(svg.still(items + "%s_item0%d" % (side, i), iw, ih, draw(cx, cy, "done")))
            out.append(svg.still(items + "%s_item_raw0%d" % (side, i), iw, ih, draw(cx, cy, "raw")))
            out.append(svg.still(items + "%s_item_bad0%d" % (side, i), iw, ih,
                                 draw(cx, cy, "burnt") + food.smoke(cx, cy - ih / 2 + 6)))
            out.append(food.eaten(items + "%s_item_anim0%d" % (side, i), iw, ih,
                                  lambda x, y, d=draw: d(x, y, "done")))
    return out


def pictures():
    out = []
    for w in STOVE_RESTAURANTS:
        out += station_pictures(w)
    for w in sorted(FOODS):
        out += food_pictures(w) + dish_pictures(w)
    return out
