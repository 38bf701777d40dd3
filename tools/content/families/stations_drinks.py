"""The drink and snack stations of restaurants 2 to 5, one parametric drawing for all:
the coffee machine (plain and powered up) with its glow, the blenders (single and the
faster pair) with the fruit baskets beside them, the yoghurt machines, and the items they
make: the fruits, smoothies and snack tops the waitress carries. Each restaurant keeps
the shapes of the cafe's machines (room1.py) in its own palette (style.RESTAURANTS) with
its own two fruits and two yoghurt flavours, and a small emblem of its own on the
machines. Sizes follow the hit polygons of config/N/o_coffee_st.xml, o_smoothies_st.xml,
o_yoghurt_st.xml and o_fruits.xml; textures are drawn centred on their position.

Frame order is what the stations play: the coffee machine shows frame 1 (a full cup)
while a cup waits and loops 2 to 5 while filling; the blender's functions Empty, Work01,
Work02, Smoothie01 and Smoothie02, the yoghurt machine's Empty, Work and Ready."""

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
WORLDS = (2, 3, 4, 5)


def n(v):
    return svg.num(v)


# --- fruits: each draws at a centre with a scale, about 24 pixels wide at 1 ---------------

def apple(cx, cy, s=1.0):
    c = "#8cc63f"
    return (svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        n(cx), n(cy - 7 * s), n(cx - 13 * s), n(cy - 12 * s), n(cx - 11 * s), n(cy + 4 * s),
        n(cx - 7 * s), n(cy + 13 * s), n(cx), n(cy + 10 * s), n(cx + 7 * s), n(cy + 13 * s),
        n(cx + 11 * s), n(cy + 4 * s), n(cx + 13 * s), n(cy - 12 * s), n(cx), n(cy - 7 * s)),
        c, INK, LW * max(0.6, s)) +
        svg.path("M%s %s q-4 -2 -5 3" % (n(cx - 5 * s), n(cy - 4 * s)), "none", F.light(c, 0.5), 2 * s) +
        svg.line(cx, cy - 7 * s, cx + 2 * s, cy - 13 * s, "#70431f", 2.2 * max(0.6, s)) +
        svg.path("M%s %s q6 -5 9 0 q-5 3 -9 0 Z" % (n(cx + 2 * s), n(cy - 11 * s)), "#3fae4f", INK, 1))


def orange(cx, cy, s=1.0):
    c = "#f39c2b"
    out = svg.circle(cx, cy, 11 * s, c, INK, LW * max(0.6, s))
    for dx, dy in ((-4, -3), (3, 4), (5, -4), (-3, 5)):
        out += svg.circle(cx + dx * s, cy + dy * s, 0.8 * s + 0.2, F.shade(c, 0.8))
    out += svg.path("M%s %s q-3 2 -3 6" % (n(cx - 4 * s), n(cy - 6 * s)), "none", F.light(c, 0.5), 2 * s)
    out += svg.path("M%s %s q5 -5 9 -1 q-5 3 -9 1 Z" % (n(cx), n(cy - 11 * s)), "#3fae4f", INK, 1)
    return out


def lemon(cx, cy, s=1.0):
    c = "#f7e04b"
    return (svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        n(cx - 14 * s), n(cy), n(cx), n(cy - 13 * s), n(cx + 14 * s), n(cy), n(cx), n(cy + 13 * s),
        n(cx - 14 * s), n(cy)), c, INK, LW * max(0.6, s)) +
        svg.path("M%s %s q4 -5 10 -5" % (n(cx - 7 * s), n(cy - 2 * s)), "none", F.light(c, 0.55), 2 * s) +
        svg.path("M%s %s q5 -6 10 -3 q-5 4 -10 3 Z" % (n(cx + 2 * s), n(cy - 8 * s)), "#3fae4f", INK, 1))


def grapes(cx, cy, s=1.0):
    c = "#7b3f8c"
    out = ""
    for dx, dy in ((-6, -6), (0, -6), (6, -6), (-3, 0), (3, 0), (0, 6), (-7, 1), (7, 1)):
        out += svg.circle(cx + dx * s, cy + dy * s, 4.4 * s, c, INK, 1.4 * max(0.6, s))
        out += svg.circle(cx + (dx - 1.4) * s, cy + (dy - 1.4) * s, 1.1 * s, F.light(c, 0.5))
    out += svg.line(cx, cy - 10 * s, cx + 2 * s, cy - 15 * s, "#70431f", 2.2 * max(0.6, s))
    out += svg.path("M%s %s q-7 -5 -10 1 q6 2 10 -1 Z" % (n(cx), n(cy - 12 * s)), "#3fae4f", INK, 1)
    return out


def peach(cx, cy, s=1.0):
    c = "#f9a98b"
    return (svg.circle(cx, cy + 1 * s, 11 * s, c, INK, LW * max(0.6, s)) +
            svg.path("M%s %s q-4 7 1 14" % (n(cx + 1 * s), n(cy - 9 * s)), "none", F.shade(c, 0.8), 1.6 * s) +
            svg.circle(cx + 5 * s, cy + 4 * s, 4 * s, "#f27a6b", opacity=0.55) +
            svg.path("M%s %s q-7 -6 -11 0 q6 3 11 0 Z" % (n(cx), n(cy - 9 * s)), "#3fae4f", INK, 1))


def melon(cx, cy, s=1.0):
    rind, flesh = "#4f9d4a", "#b8e07a"
    return (svg.path("M%s %s A%s %s 0 0 0 %s %s Z" % (n(cx - 14 * s), n(cy - 4 * s), n(14 * s), n(14 * s),
                                                        n(cx + 14 * s), n(cy - 4 * s)), rind, INK, LW * max(0.6, s)) +
            svg.path("M%s %s A%s %s 0 0 0 %s %s Z" % (n(cx - 11 * s), n(cy - 4 * s), n(11 * s), n(11 * s),
                                                        n(cx + 11 * s), n(cy - 4 * s)), flesh) +
            "".join(svg.ellipse(cx + dx * s, cy + 2 * s, 0.9 * s + 0.2, 1.6 * s, "#f4f0d0")
                    for dx in (-5, 0, 5)))


def kiwi(cx, cy, s=1.0):
    out = svg.circle(cx, cy, 11 * s, "#8a6a3c", INK, LW * max(0.6, s))
    out += svg.circle(cx, cy, 8.5 * s, "#79b83a")
    out += svg.circle(cx, cy, 3 * s, "#f4f0d0")
    for i in range(8):
        a = i * math.pi / 4
        out += svg.circle(cx + math.cos(a) * 5 * s, cy + math.sin(a) * 5 * s, 0.8 * s + 0.2, INK)
    return out


def blueberries(cx, cy, s=1.0):
    c = "#4b5fc4"
    out = ""
    for dx, dy in ((-5, 3), (5, 3), (0, -4)):
        out += svg.circle(cx + dx * s, cy + dy * s, 6.5 * s, c, INK, 1.6 * max(0.6, s))
        out += svg.path("M%s %s l1.5 2 l1.5 -2" % (n(cx + (dx - 1.5) * s), n(cy + (dy - 3.5) * s)), "none",
                        F.shade(c, 0.6), 1.2 * s)
        out += svg.circle(cx + (dx - 2.5) * s, cy + (dy + 1) * s, 1.2 * s, F.light(c, 0.5))
    return out


# --- what each restaurant serves ----------------------------------------------------------

class Theme:
    """A restaurant's two fruits with their smoothie colours, its two yoghurt flavours
    (colour and topping) and the emblem on its machines."""

    def __init__(self, fruits, yoghurts, emblem):
        self.fruits = fruits        # ((draw, smoothie colour), (draw, smoothie colour))
        self.yoghurts = yoghurts    # ((colour, topping), (colour, topping))
        self.emblem = emblem


def leaf(cx, cy, c):
    return svg.path("M%s %s q6 -8 12 0 q-6 8 -12 0 Z" % (n(cx - 6), n(cy)), c, INK, 1.2) + \
        svg.line(cx - 5, cy, cx + 5, cy, F.shade(c, 0.7), 1)


def tricolore(cx, cy, c):
    return (svg.rect(cx - 7, cy - 3, 5, 6, "#3f8f4e") + svg.rect(cx - 2, cy - 3, 4, 6, "#fdfbf6") +
            svg.rect(cx + 2, cy - 3, 5, 6, "#c8343b") + svg.rect(cx - 7, cy - 3, 14, 6, "none", 1, INK, 1))


def blossom(cx, cy, c):
    out = ""
    for i in range(5):
        a = math.radians(i * 72 - 90)
        out += svg.circle(cx + math.cos(a) * 3.2, cy + math.sin(a) * 3.2, 2.6, "#f7b6cf", INK, 0.8)
    return out + svg.circle(cx, cy, 1.5, "#f2b134")


def star(cx, cy, c):
    pts = []
    for i in range(10):
        r = 5.5 if i % 2 == 0 else 2.4
        a = math.radians(i * 36 - 90)
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return svg.poly(pts, "#f2b134", INK, 1)


THEMES = {
    2: Theme(((apple, "#a9d66b"), (orange, "#f6a23c")), (("#b6e3a0", "#5fb34a"), ("#f2c46a", "#c98a17")), leaf),
    3: Theme(((lemon, "#f7e36b"), (grapes, "#9b5aa8")), (("#fbe9a0", "#f2b134"), ("#a86b4a", "#5a3320")), tricolore),
    4: Theme(((peach, "#f9b79b"), (melon, "#b8e07a")), (("#9cc47a", "#4f7a3a"), ("#f7b6cf", "#e85d9a")), blossom),
    5: Theme(((kiwi, "#8fca4a"), (blueberries, "#6f7fd6")), (("#9fb4ee", "#3f4a9c"), ("#fdf3d6", "#e85d9a")), star),
}


def pal(w):
    return style.RESTAURANTS[w]


def objects(w):
    return "restaurants/%d/objects/" % w


def items(w):
    return "restaurants/%d/items/" % w


def shadow_rect(x, y, w, h, r=6, dy=4):
    return svg.rect(x + 2, y + dy, w, h, style.SHADOW, r, opacity=style.SHADOW_OPACITY)


# --- the coffee machine ---------------------------------------------------------------------

def espresso(w, frame, upgraded):
    """Frame 0: a full cup waiting; 1 to 4: filling."""
    p, theme = pal(w), THEMES[w]
    W, H = 64, 68
    body = p.accent if not upgraded else p.accent_dark
    out = [shadow_rect(6, 8, W - 12, H - 10, 8, 3),
           svg.rect(8, 4, W - 16, H - 12, body, 9, INK, LW),
           svg.rect(12, 8, W - 24, 8, F.light(body, 0.3), 4),
           svg.rect(14, 16, W - 28, 24, "#2b2b30", 4, INK, 2),
           svg.rect(26, 16, 12, 8, STEEL, 2, INK, 1.6),
           svg.rect(10, H - 14, W - 20, 8, STEEL, 3, INK, 1.8),
           svg.line(12, H - 10, W - 12, H - 10, STEEL_DARK, 1.4)]
    out.append(theme.emblem(W - 18, 11, p.trim))
    if upgraded:
        # The powered-up machine: a gauge, a trim band and a steam wand.
        out.append(svg.circle(18, 11, 3.5, p.sign, INK, 1.2))
        out.append(svg.line(18, 11, 20, 9, INK, 1))
        out.append(svg.rect(12, 44, W - 24, 3, p.sign, 1.5))
        out.append(svg.path("M%d 30 L%d 30 L%d 42" % (W - 12, W - 4, W - 5), "none", INK, 4))
        out.append(svg.path("M%d 30 L%d 30 L%d 42" % (W - 12, W - 4, W - 5), "none", STEEL_LIGHT, 2))
    level = 1.0 if frame == 0 else (frame - 1) / 4.0
    cx, cy = W / 2, H - 20
    out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (cx - 9, cy - 10, cx + 9, cy - 10, cx + 7, cy + 3,
                                                           cx - 7, cy + 3), "#ffffff", INK, 1.8))
    out.append(svg.rect(cx - 8, cy - 5, 16, 3, p.accent, opacity=0.8))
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


def coffee_pictures(w):
    out = []
    for name, up in (("coffee_st01", False), ("coffee_st02", True)):
        frames = [svg.Frame(espresso(w, i, up)) for i in range(5)]
        out.append(svg.sheet(objects(w) + "coffee_st/" + name, 64, 68, frames,
                             "function DoAnim()\n  delay(220);\n  while true do\n    frames{2,3,4,5};\n"
                             "  end\nend\n"))
    glow = svg.rect(4, 4, 66, 70, "none", 14, F.light(pal(w).sign, 0.3), 7, opacity=0.75)
    glow += svg.rect(4, 4, 66, 70, "none", 14, "#fff4c0", 3)
    out.append(svg.still(objects(w) + "coffee_st/coffee_glow", 74, 78, glow))
    return out


# --- the blenders -----------------------------------------------------------------------------

def blender(w, colour, level, spin, paired, phase=0):
    p = pal(w)
    W, H = 52, 70
    base = p.accent_dark
    out = [svg.ellipse(26, H - 5, 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.rect(9, H - 24, W - 18, 20, base, 5, INK, 2.2),
           svg.rect(11, H - 22, W - 22, 5, F.light(base, 0.3), 2),
           svg.circle(26, H - 12, 4, p.sign if spin else STEEL, INK, 1.4)]
    if paired:
        # The faster pair: a second speed light on the base.
        out.append(svg.circle(36, H - 12, 2.4, p.sign if spin else STEEL_DARK, INK, 1))
        out.append(svg.circle(16, H - 12, 2.4, p.sign if spin else STEEL_DARK, INK, 1))
    out.append(svg.path("M12 8 L40 8 L36 46 L16 46 Z", "#eaf7ff", INK, 2.2, opacity=0.7))
    if level > 0:
        top = 46 - 36 * level
        out.append(svg.path("M%s %s L%s %s L36 46 L16 46 Z" % (n(12 + (top - 8) * 0.105), n(top),
                                                              n(40 - (top - 8) * 0.105), n(top)),
                            colour, opacity=0.95))
        if spin:
            out.append(svg.path("M18 %s q8 %d 16 0" % (n(top + 8), -6 if phase == 0 else 6), "none", "#ffffff",
                                2, opacity=0.6))
            out.append(svg.circle(22 + phase * 8, top + 16, 2, F.light(colour, 0.5), opacity=0.8))
    out.append(svg.path("M12 8 L40 8 L36 46 L16 46 Z", "none", INK, 2.2))
    out.append(svg.rect(10, 3, 32, 7, base, 3, INK, 1.8))
    out.append(svg.path("M17 14 L19 40", "none", "#ffffff", 2.5, opacity=0.8))
    return "".join(out)


def smoothie_pictures(w):
    theme = THEMES[w]
    one, two = theme.fruits[0][1], theme.fruits[1][1]
    script = ("function Empty()\n  delay(150);\n  frames{1};\nend\n"
              "function Work01()\n  delay(120);\n  while true do\n    frames{2,3};\n  end\nend\n"
              "function Work02()\n  delay(120);\n  while true do\n    frames{4,5};\n  end\nend\n"
              "function Smoothie01()\n  delay(150);\n  frames{6};\nend\n"
              "function Smoothie02()\n  delay(150);\n  frames{7};\nend\n"
              "function DoAnim()\n  Empty();\nend\n")
    out = []
    for name, paired in (("smoothie_st101", False), ("smoothie_st201", True), ("smoothie_st202", True)):
        frames = [blender(w, one, 0, False, paired), blender(w, one, 0.5, True, paired, 0),
                  blender(w, one, 0.6, True, paired, 1), blender(w, two, 0.5, True, paired, 0),
                  blender(w, two, 0.6, True, paired, 1), blender(w, one, 0.85, False, paired),
                  blender(w, two, 0.85, False, paired)]
        out.append(svg.sheet(objects(w) + "smoothie_st/" + name, 52, 70, [svg.Frame(f) for f in frames], script))
    return out


def fruit_basket(w, name, draw, s):
    p = pal(w)
    W, H = 46, 38
    wood, wood_light = F.mix(style.WOOD, p.accent_dark, 0.25), F.mix(style.WOOD_LIGHT, p.accent, 0.2)
    out = [svg.ellipse(23, H - 5, 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.path("M5 18 L41 18 L36 34 L10 34 Z", wood_light, INK, 2.2)]
    for dx, dy in ((-9, 14), (9, 14), (0, 10)):
        out.append(svg.group(draw(0, 0, s), transform="translate(%d %d)" % (23 + dx, dy)))
    out.append(svg.path("M5 18 L41 18 L39 24 L7 24 Z", wood, INK, 1.8))
    for x in range(11, 38, 6):
        out.append(svg.line(x, 25, x + 1, 33, F.shade(wood, 0.7), 1.4))
    out.append(svg.rect(18, 26, 10, 5, p.trim, 1.5, INK, 1))
    return svg.still(objects(w) + "fruits/" + name, W, H, "".join(out))


# --- the yoghurt machines -------------------------------------------------------------------

def yoghurt_machine(w, colour, topping, state):
    """state 0 empty, 1 and 2 working, 3 a cup ready."""
    p, theme = pal(w), THEMES[w]
    W, H = 58, 64
    shell = F.mix("#fbf6ec", p.wall, 0.25)
    out = [shadow_rect(6, 6, W - 12, H - 8, 8, 3),
           svg.rect(8, 4, W - 16, H - 10, shell, 9, INK, LW),
           svg.rect(12, 8, W - 24, 12, colour, 5, INK, 1.8),
           theme.emblem(W - 19, 14, p.trim),
           svg.rect(10, H - 16, W - 20, 8, STEEL, 3, INK, 1.8),
           svg.rect(24, 20, 10, 8, STEEL, 2, INK, 1.6),
           svg.rect(12, H - 20, W - 24, 3, p.accent, 1.5)]
    lever = 1 if state in (1, 2) else 0
    out.append(svg.line(34, 24, 44, 20 + lever * 10, INK, 4))
    out.append(svg.line(34, 24, 44, 20 + lever * 10, p.accent, 2))
    if state in (1, 2):
        out.append(svg.path("M27 28 q-3 %d 2 %d" % (6 + state * 2, 12 + state * 2), "none", F.light(colour, 0.5), 5))
    if state == 3:
        out.append(svg.group(food.yoghurt(0, 0, colour, topping), transform="translate(29 40) scale(0.5)"))
    elif state:
        out.append(svg.path("M21 38 L37 38 L35 48 L23 48 Z", "#ffffff", INK, 1.6))
    return "".join(out)


def yoghurt_pictures(w):
    script = ("function Empty()\n  delay(150);\n  frames{1};\nend\n"
              "function Work()\n  delay(160);\n  while true do\n    frames{2,3};\n  end\nend\n"
              "function Ready()\n  delay(150);\n  frames{4};\nend\n"
              "function DoAnim()\n  Empty();\nend\n")
    out = []
    for name, (colour, topping) in zip(("yoghurt01", "yoghurt02"), THEMES[w].yoghurts):
        frames = [svg.Frame(yoghurt_machine(w, colour, topping, s)) for s in range(4)]
        out.append(svg.sheet(objects(w) + "yoghurt_st/" + name, 58, 64, frames, script))
    return out


# --- the items --------------------------------------------------------------------------------

def item_pictures(w):
    theme = THEMES[w]
    (f1, c1), (f2, c2) = theme.fruits
    out = [svg.still(items(w) + "fruit01", 36, 36, f1(18, 18, 1.0)),
           svg.still(items(w) + "fruit02", 40, 36, f2(20, 18, 1.0)),
           svg.still(items(w) + "smoothie01", 40, 60, food.smoothie(20, 36, c1, f1)),
           svg.still(items(w) + "smoothie02", 40, 60, food.smoothie(20, 36, c2, f2))]
    for name, (colour, topping) in zip(("snack_top01", "snack_top02"), theme.yoghurts):
        out.append(svg.still(items(w) + name, 40, 48, food.yoghurt(20, 28, colour, topping)))
    return out


def world_pictures(w):
    (f1, _), (f2, _) = THEMES[w].fruits
    return (coffee_pictures(w) + smoothie_pictures(w) + yoghurt_pictures(w) +
            [fruit_basket(w, "fruit01", f1, 0.6), fruit_basket(w, "fruit02", f2, 0.6)] + item_pictures(w))


def pictures():
    out = []
    for w in WORLDS:
        out += world_pictures(w)
    return out
