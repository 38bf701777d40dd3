"""The comics between the restaurants: one page of three panels for each move of the
waitress from one restaurant to the next (comic_2_1 after the cafe to comic_5_1 before the
studio), and the two pages after the last level. Every page is the same machine: a paper
page, inked panels each with a cream caption strip on top (the comic scripts put their
texts there, scripts/comic.lua), the heroine as the level panels draw her and the
restaurants in their own palettes."""

import style
import svg

from families import panels, scenery  # noqa: E402

USES = ("panels", "scenery")

W, H = 800, 600
# The panels of a page, (x, y, w, h); the scripts place each caption on the strip along
# the panel's top edge.
PANELS = ((20, 20, 370, 270), (410, 20, 370, 270), (20, 310, 760, 270))
CAPTION_H = 44
NIGHT = "#3b4a6b"
DAY = "#bfe3f0"
DUSK = "#f4b183"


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
    out += shopfront(new, 120, 60, 0.9)
    out += heroine(pose, 420, 56, 0.86)
    out += suitcase(600, 196, 0.8)
    out += scenery.star(660, 90, 16, style.MUSTARD) + scenery.star(700, 130, 10, style.MUSTARD)
    return out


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
    for r in range(1, 6):
        bow += shopfront(r, 12 + (r - 1) * 150, 110, 0.55)
    bow += heroine("wave", 600, 30, 0.8)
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
    home += shopfront(1, 250, 50, 1.0)
    home += heroine("cheer", 520, 50, 0.88)
    home += svg.circle(120, 120, 34, "#fff1c1", opacity=0.8)
    return page((rest, letter, home), "comics/comic_6_2")


def pictures():
    return [move_page(new) for new in (2, 3, 4, 5)] + [final_first(), final_second()]
