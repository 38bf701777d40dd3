"""The comics of the story: the two intro pages of the waitress's first day at Vessa's
Cafe (comic_1_1 and comic_1_2), one page of three panels for each move of the waitress
from one restaurant to the next (comic_2_1 after the cafe to comic_5_1 before the studio),
and the two pages after the last level. Every page is the same machine: a paper
page, inked panels each with a cream caption strip on top (the comic scripts put their
texts there, scripts/comic.lua), the heroine as the level panels draw her and the
restaurants in their own palettes."""

import math

import style
import svg

from families import figures, panels, scenery  # noqa: E402

USES = ("figures", "panels", "scenery")

W, H = 800, 600
# The panels of a page, (x, y, w, h); the scripts place each caption on the strip along
# the panel's top edge.
PANELS = ((20, 20, 370, 270), (410, 20, 370, 270), (20, 310, 760, 270))
CAPTION_H = 44
# The corner of the wide panel, in its own coordinates, that the comic script's Continue
# button covers (scripts/comic.lua): the drawings leave it to the ground alone.
BUTTON_CORNER = (530, 200)
NIGHT = "#3b4a6b"
DAY = "#bfe3f0"
DUSK = "#f4b183"
DAWN = "#fbd9a8"
SUN = "#fff1c1"


def page(panel_bodies, name):
    body = [svg.rect(0, 0, W, H, style.PAPER)]
    for x in range(0, W, 40):
        body.append(svg.rect(x, 0, 20, H, style.PAPER_DARK, opacity=0.25))
    defs = ""
    for i, ((x, y, w, h), inner) in enumerate(zip(PANELS, panel_bodies)):
        clip = "panel%d" % i
        defs += '<clipPath id="%s"><rect x="%d" y="%d" width="%d" height="%d" rx="10"/></clipPath>' % (
            clip, x, y, w, h)
        body.append(svg.rect(x + 4, y + 7, w, h, style.SHADOW, 10, opacity=style.SHADOW_OPACITY))
        body.append(svg.group(svg.group(inner, transform="translate(%d %d)" % (x, y)), clip=clip))
        body.append(svg.rect(x, y, w, CAPTION_H, style.CREAM, 10))
        body.append(svg.rect(x, y + CAPTION_H - 10, w, 10, style.CREAM))
        body.append(svg.line(x, y + CAPTION_H, x + w, y + CAPTION_H, style.INK, 2.5))
        body.append(svg.rect(x, y, w, h, "none", 10, style.INK, style.OUTLINE))
    return svg.still(name, W, H, "".join(body), defs)


def sky(w, h, colour):
    return svg.rect(0, 0, w, h, colour)


def shopfront(r, x, y, s=1.0, lit=True):
    """Restaurant r's front, 240 x 200 at scale 1, its emblem in the window."""
    pal = style.RESTAURANTS[r]
    out = [svg.rect(0, 20, 240, 180, pal.wall, 6, style.INK, 3)]
    out.append(scenery.awning(-6, 0, 252, 40, pal.accent, pal.trim, stripes=7))
    out.append(svg.rect(20, 62, 130, 96, "#fbe7a1" if lit else "#7d8aa8", 6, style.INK, 3))
    out.append(svg.group(scenery.emblem(r, 0, 0, 0.32), transform="translate(85 112)"))
    out.append(svg.rect(166, 70, 56, 130, pal.accent_dark, 4, style.INK, 3))
    out.append(svg.circle(212, 138, 4, style.MUSTARD, style.INK, 1.5))
    out.append(svg.rect(14, 158, 142, 10, style.WOOD, 3, style.INK, 2))
    return svg.group("".join(out), transform="translate(%s %s) scale(%s)" % (x, y, s))


def heroine(pose, x, y, s, eyes=("open", "open")):
    return svg.group(panels.heroine(pose, eyes), transform="translate(%s %s) scale(%s)" % (x, y, s))


def suitcase(x, y, s=1.0, colour=style.TOMATO):
    out = svg.rect(18, 0, 28, 14, "none", 5, style.INK, 4)
    out += svg.rect(0, 10, 64, 46, colour, 7, style.INK, 3)
    out += svg.rect(0, 28, 64, 6, style.INK, opacity=0.3)
    out += svg.circle(16, 44, 5, style.MINT) + svg.circle(46, 22, 4, style.MUSTARD)
    return svg.group(out, transform="translate(%s %s) scale(%s)" % (x, y, s))


def ground(w, y, colour="#8fc46f"):
    return svg.rect(0, y, w, 400, colour) + svg.line(0, y, w, y, style.INK, 2.5)


def goodbye(r):
    """The old restaurant at closing time; she waves it goodbye."""
    w, h = PANELS[0][2], PANELS[0][3]
    out = sky(w, h, DUSK) + svg.circle(300, 90, 26, "#fff1c1", opacity=0.8)
    out += ground(w, 230, "#c9a36a")
    out += shopfront(r, 24, 70, 0.8, lit=False)
    out += heroine("wave", 212, 60, 0.8)
    return out


def journey(old, new):
    """The road from the old restaurant's sign to the new one's, her case on the way."""
    w, h = PANELS[1][2], PANELS[1][3]
    out = sky(w, h, DAY)
    out += svg.circle(60, 78, 18, "#ffffff", opacity=0.9) + svg.circle(82, 72, 22, "#ffffff", opacity=0.9)
    out += ground(w, 170)
    out += svg.path("M-10 260 C90 200 160 250 230 200 S330 160 380 175", "none", "#e9d3a4", 28)
    out += svg.path("M-10 260 C90 200 160 250 230 200 S330 160 380 175", "none", style.INK, 2,
                    opacity=0.4)
    out += svg.group(scenery.emblem(old, 0, 0, 0.3), transform="translate(56 120)")
    out += svg.group(scenery.emblem(new, 0, 0, 0.36), transform="translate(312 112)")
    out += svg.path("M120 100 q70 -40 140 0", "none", style.TOMATO, 4)
    out += svg.poly([(262, 88), (276, 104), (256, 110)], style.TOMATO)
    out += suitcase(150, 180, 0.9)
    return out


def hello(new, pose="cheer"):
    """The new restaurant, open and lit; she has arrived."""
    w, h = PANELS[2][2], PANELS[2][3]
    pal = style.RESTAURANTS[new]
    out = sky(w, h, DAY if new != 5 else NIGHT)
    out += ground(w, 236, pal.floor)
    out += suitcase(40, 196, 0.8)
    out += shopfront(new, 110, 60, 0.9)
    out += heroine(pose, 350, 56, 0.86)
    out += scenery.star(660, 90, 16, style.MUSTARD) + scenery.star(700, 130, 10, style.MUSTARD)
    return out


def guest(spec, x, y, s=0.9, **pose):
    """A guest as the play field draws them, hip at (x, y), in street clothes."""
    p = dict(arm_l=(-8, -4), arm_r=(8, 4), legs=((-2, -2), (2, 2)))
    p.update(pose)
    body, _, _ = figures.Figure(spec, s).draw(figures.Pose(**p))
    return svg.group(body, transform="translate(%s %s)" % (x, y))


# The cafe's first guests, dressed for the street (no seat colour yet).
FIRST_GUESTS = (
    figures.Spec(skin="#f1c27d", hair="#6b4226", shirt=style.MINT, trousers="#3d5a80",
                 shoes="#5a3a22"),
    figures.Spec(skin="#f6d3b5", hair="#d6d3cf", hair_style="bun", shirt="#8e7cc3",
                 sleeves="long", trousers="#8e7cc3", skirt="#8e7cc3", shoes="#6b5242",
                 glasses="#8a5a2a", width=1.05, belly=0.3),
    figures.Spec(skin="#e0ac69", hair="#2b1d14", hair_style="side", shirt="#f6f6f6",
                 sleeves="long", trousers="#2f3542", shoes="#1b1b1b", tie=style.MUSTARD),
)


def help_wanted(x, y):
    """The card in the cafe's window that starts the story."""
    out = svg.rect(0, 0, 74, 50, style.CREAM, 4, style.INK, 2.5)
    out += svg.line(14, 0, 37, -16, style.INK, 2) + svg.line(60, 0, 37, -16, style.INK, 2)
    out += svg.circle(37, -16, 3, style.MUSTARD, style.INK, 1.5)
    out += svg.circle(37, 22, 13, style.TOMATO, style.INK, 2)
    out += svg.rect(35, 13, 4, 11, style.CREAM, 2) + svg.circle(37, 29, 2.4, style.CREAM)
    return svg.group(out, transform="translate(%s %s)" % (x, y))


def apron(x, y, s=1.0):
    """A fresh apron on its hook."""
    out = svg.circle(30, 0, 5, style.WOOD, style.INK, 2)
    out += svg.path("M30 0 L12 22 M30 0 L48 22", "none", style.INK, 2)
    out += svg.path("M10 22 L50 22 L56 96 L4 96 Z", style.CREAM, style.INK, 2.5)
    out += svg.rect(18, 50, 24, 18, "none", 4, style.TOMATO_LIGHT, 2.4)
    out += svg.line(10, 30, -6, 44, style.CREAM, 5) + svg.line(50, 30, 66, 44, style.CREAM, 5)
    return svg.group(out, transform="translate(%s %s) scale(%s)" % (x, y, s))


def wall_clock(cx, cy, r, hour, minute):
    out = svg.circle(cx, cy, r, style.CREAM, style.INK, 3)
    for i in range(12):
        a = math.radians(i * 30)
        out += svg.circle(cx + math.sin(a) * r * 0.78, cy - math.cos(a) * r * 0.78, 1.6, style.INK)
    ah = math.radians((hour % 12 + minute / 60.0) * 30)
    am = math.radians(minute * 6)
    out += svg.line(cx, cy, cx + math.sin(ah) * r * 0.5, cy - math.cos(ah) * r * 0.5, style.INK, 3.5)
    out += svg.line(cx, cy, cx + math.sin(am) * r * 0.72, cy - math.cos(am) * r * 0.72, style.INK, 2.5)
    return out + svg.circle(cx, cy, 3, style.TOMATO)


def cafe_inside(w, h, floor_y):
    pal = style.RESTAURANTS[1]
    out = svg.rect(0, 0, w, h, pal.wall)
    out += svg.rect(0, floor_y - 70, w, 70, pal.wall_dark)
    out += scenery.floor_tiles(floor_y, w, h - floor_y, pal.floor, pal.floor_dark, 46)
    return out + svg.line(0, floor_y, w, floor_y, style.INK, 2.5)


def counter(x, y, w, h=70):
    out = svg.rect(x, y, w, 14, style.WOOD_LIGHT, 4, style.INK, 2.5)
    out += svg.rect(x + 8, y + 14, w - 16, h - 14, style.WOOD, 2, style.INK, 2.5)
    return out + svg.line(x + 8, y + 22, x + w - 8, y + 22, style.WOOD_DARK, 3)


def table(cx, top, w):
    """A cafe table seen from the front, its cloth in the cafe's red."""
    out = svg.rect(cx - 6, top + 12, 12, 70, style.WOOD_DARK, 2, style.INK, 2)
    out += svg.rect(cx - w / 2, top, w, 16, style.TOMATO, 5, style.INK, 2.5)
    out += svg.rect(cx - w / 2 + 6, top + 16, w - 12, 14, style.TOMATO_DARK, 2, style.INK, 2)
    return out


def calendar(x, y, done):
    """Ten days on a card, the first `done` of them crossed off."""
    out = svg.rect(x, y, 250, 120, style.CREAM, 8, style.INK, 3)
    out += svg.rect(x, y, 250, 26, style.TOMATO, 8, style.INK, 3)
    out += svg.rect(x + 2, y + 16, 246, 10, style.TOMATO)
    for ring in (60, 190):
        out += svg.rect(x + ring - 4, y - 10, 8, 22, style.INK_SOFT, 4, style.INK, 1.5)
    for i in range(10):
        cx = x + 28 + (i % 5) * 48
        cy = y + 52 + (i // 5) * 40
        out += svg.rect(cx - 16, cy - 14, 32, 28, style.PAPER, 5, style.INK, 2)
        if i < done:
            out += svg.path("M%d %d l8 9 l14 -18" % (cx - 10, cy), "none", style.MINT_DARK, 4)
    return out


def tray(x, y, s=1.0):
    """Her tray with the first order: a cup and a slice of cake."""
    out = svg.ellipse(0, 0, 64, 12, "#c9ced6", style.INK, 2.5)
    out += svg.group(scenery.cup(0, 0, 0.55), transform="translate(-22 -18)")
    out += svg.path("M8 -6 L48 -6 L48 -24 Z", style.MUSTARD_LIGHT, style.INK, 2)
    out += svg.path("M8 -6 L48 -24 L48 -30 L8 -12 Z", "#f3e0f0", style.INK, 2)
    out += svg.circle(44, -32, 4, style.TOMATO, style.INK, 1.5)
    return svg.group(out, transform="translate(%s %s) scale(%s)" % (x, y, s))


def bunting(x, y, w, flags):
    """A line of little flags in the five restaurants' colours, sagging a little."""
    step = w / float(flags)
    sag = 14
    out = svg.path("M%s %s Q%s %s %s %s" % (x, y, x + w / 2.0, y + 2 * sag, x + w, y), "none", style.INK, 2)
    for i in range(flags):
        t = (i + 0.5) / flags
        fx = x + w * t
        fy = y + 2 * sag * 2 * t * (1 - t)
        colour = style.RESTAURANTS[1 + i % 5].accent
        out += svg.poly([(fx - step * 0.32, fy), (fx + step * 0.32, fy), (fx, fy + 18)], colour, style.INK, 1.5)
    return out


def intro_first():
    """Her first day: the card in the window, the apron that fits, the door opened."""
    w, h = PANELS[0][2], PANELS[0][3]
    street = sky(w, h, DAWN) + svg.circle(320, 92, 28, SUN, opacity=0.9)
    street += ground(w, 230, "#c9a36a")
    street += shopfront(1, 24, 70, 0.8, lit=False)
    street += help_wanted(46, 122)
    street += heroine("wave", 212, 60, 0.8)
    w2, h2 = PANELS[1][2], PANELS[1][3]
    inside = cafe_inside(w2, h2, 232)
    inside += wall_clock(74, 104, 30, 8, 0)
    inside += apron(116, 70, 0.6)
    inside += counter(0, 204, 130)
    inside += scenery.cup(64, 196, 0.5, band=style.MINT)
    inside += heroine("cheer", 168, 52, 0.8)
    inside += panels.sparkle(350, 70, 12) + panels.sparkle(30, 170, 9)
    w3, h3 = PANELS[2][2], PANELS[2][3]
    opening = sky(w3, h3, DAY) + svg.circle(690, 96, 30, SUN, opacity=0.9)
    opening += svg.circle(120, 84, 20, style.WHITE, opacity=0.9) + svg.circle(146, 78, 25, style.WHITE,
                                                                              opacity=0.9)
    opening += ground(w3, 236, style.RESTAURANTS[1].floor)
    opening += shopfront(1, 110, 52, 0.92)
    opening += svg.rect(136, 88, 92, 30, style.MINT, 6, style.INK, 2.5)
    opening += svg.circle(166, 103, 6, style.CREAM) + svg.circle(198, 103, 6, style.CREAM)
    opening += heroine("wave", 350, 56, 0.86)
    opening += scenery.plant(60, 236, 0.7)
    return page((street, inside, opening), "comics/comic_1_1")


def intro_second():
    """The first guests, the first order served, and the ten days ahead."""
    w, h = PANELS[0][2], PANELS[0][3]
    arrive = sky(w, h, DAY) + ground(w, 226, style.RESTAURANTS[1].floor)
    arrive += shopfront(1, 190, 60, 0.72)
    for i, (spec, x) in enumerate(zip(FIRST_GUESTS, (54, 104, 154))):
        arrive += guest(spec, x, 172 + (i % 2) * 6, 0.85, view="front", mouth="grin" if i == 1 else "smile")
    arrive += scenery.star(26, 78, 8, style.MUSTARD)
    w2, h2 = PANELS[1][2], PANELS[1][3]
    serve = cafe_inside(w2, h2, 236)
    serve += scenery.window(30, 64, 110, 90)
    serve += table(104, 196, 150)
    serve += scenery.cup(70, 190, 0.5)
    serve += heroine("wave", 160, 52, 0.8)
    serve += tray(300, 134, 0.7)
    w3, h3 = PANELS[2][2], PANELS[2][3]
    ahead = sky(w3, h3, DUSK) + svg.circle(120, 120, 34, SUN, opacity=0.8)
    ahead += ground(w3, 236, "#c9a36a")
    ahead += calendar(80, 96, 1)
    ahead += heroine("cheer", 350, 50, 0.86)
    ahead += scenery.star(660, 90, 16, style.MUSTARD) + scenery.star(700, 130, 10, style.MUSTARD)
    ahead += scenery.plant(36, 236, 0.6)
    return page((arrive, serve, ahead), "comics/comic_1_2")


def move_page(new):
    return page((goodbye(new - 1), journey(new - 1, new), hello(new)), "comics/comic_%d_1" % new)


def final_first():
    """After the last level: the studio's applause, all five signs, her bow."""
    w, h = PANELS[0][2], PANELS[0][3]
    studio = sky(w, h, NIGHT) + ground(w, 220, style.RESTAURANTS[5].floor)
    studio += svg.group(scenery.television(0, 0, 0.9), transform="translate(110 130)")
    studio += heroine("cheer", 200, 56, 0.8)
    for i in range(5):
        studio += scenery.star(30 + i * 70, 60 + (i % 2) * 20, 9, style.MUSTARD)
    w2, h2 = PANELS[1][2], PANELS[1][3]
    signs = sky(w2, h2, DAY) + ground(w2, 200)
    for r in range(1, 6):
        signs += svg.group(scenery.emblem(r, 0, 0, 0.22), transform="translate(%d 130)" % (38 + (r - 1) * 74))
    signs += svg.path("M20 190 H350", "none", style.TOMATO, 4)
    bow = sky(PANELS[2][2], PANELS[2][3], DUSK) + ground(PANELS[2][2], 236, "#c9a36a")
    bow += svg.circle(650, 112, 30, SUN, opacity=0.85)
    bow += bunting(0, 64, PANELS[2][2], 22)
    for r in range(1, 6):
        bow += shopfront(r, 6 + (r - 1) * 104, 136, 0.5)
    bow += heroine("wave", 214, 64, 0.7)
    return page((studio, signs, bow), "comics/comic_6_1")


def final_second():
    """The last page: her own little cafe, and every friend she made on the way."""
    w, h = PANELS[0][2], PANELS[0][3]
    rest = sky(w, h, DAY) + ground(w, 230)
    rest += scenery.plant(60, 230, 0.8) + scenery.cup(300, 190, 0.7, band=style.MINT)
    rest += heroine("wave", 110, 60, 0.8, ("open", "closed"))
    w2, h2 = PANELS[1][2], PANELS[1][3]
    letter = sky(w2, h2, "#f7e7c6")
    letter += svg.rect(70, 70, 230, 170, style.CREAM, 8, style.INK, 3)
    letter += svg.path("M70 70 L185 160 L300 70", "none", style.INK, 3)
    letter += scenery.star(185, 200, 18, style.TOMATO)
    home = sky(PANELS[2][2], PANELS[2][3], DUSK) + ground(PANELS[2][2], 236, style.RESTAURANTS[1].floor)
    home += svg.circle(640, 110, 34, SUN, opacity=0.8)
    home += heroine("cheer", 40, 50, 0.88)
    home += shopfront(1, 260, 50, 1.0)
    return page((rest, letter, home), "comics/comic_6_2")


def pictures():
    return ([intro_first(), intro_second()] + [move_page(new) for new in (2, 3, 4, 5)] +
            [final_first(), final_second()])
