"""The pictures of the medals, help and hiscore screens: the nine medals (each also faint,
as "_dis", for one not earned yet), the seventeen help pictures of the play, the hiscore
screen's background with its board, and the badge of a row sent by a named player.

The medals are 100 x 100, a round medal on a ribbon; the restaurants' medals carry their
restaurant's emblem in its palette. The help pictures are 200 x 128 cards the help script
writes a line under, three to a row inside the full-screen panel. The hiscore background leaves the board in the middle plain, where
the screen writes its table, and its right side plain for the screen's buttons."""

import math

import style
import svg

from families import scenery

USES = ("scenery",)

MEDAL = 100
HELP_W, HELP_H = 200, 128
# The scenes are drawn for a card this much wider; they are moved in by half the difference.
HELP_SCENE_W = 220
SCREEN_W, SCREEN_H = 800, 600
BADGE = 32
GREY = "#b9b2a6"
GREY_DARK = "#8a8478"
GOLD, GOLD_LIGHT, GOLD_DARK = style.MUSTARD, style.MUSTARD_LIGHT, style.MUSTARD_DARK


# The medals: name, ribbon colour, and what the face shows.
MEDALS = (
    ("gamecomplete", style.TOMATO, "star"),
    ("expertlevels", style.MINT, "hat"),
    ("totalscore", style.MUSTARD_DARK, "coins"),
    ("vessarest", style.RESTAURANTS[1].accent, 1),
    ("quenbyrest", style.RESTAURANTS[2].accent, 2),
    ("taviorest", style.RESTAURANTS[3].accent, 3),
    ("dornekorest", style.RESTAURANTS[4].accent, 4),
    ("vessatv", style.RESTAURANTS[5].trim, 5),
    ("superservice", style.TOMATO_LIGHT, "heart"),
)


def heart(cx, cy, s, fill):
    return svg.path("M%s %s c%s %s %s %s %s %s c%s %s %s %s %s %s Z" % (
        svg.num(cx), svg.num(cy + 14 * s), svg.num(-22 * s), svg.num(-14 * s), svg.num(-18 * s),
        svg.num(-34 * s), svg.num(0), svg.num(-24 * s), svg.num(18 * s), svg.num(-10 * s),
        svg.num(22 * s), svg.num(10 * s), svg.num(0), svg.num(24 * s)), fill, style.INK, 2.5)


def chef_hat(cx, cy, s, fill=style.WHITE):
    out = svg.rect(cx - 14 * s, cy, 28 * s, 12 * s, fill, 3 * s, style.INK, 2.5)
    for dx, r in ((-11, 10), (0, 13), (11, 10)):
        out += svg.circle(cx + dx * s, cy - 6 * s, r * s, fill, style.INK, 2.5)
    out += svg.rect(cx - 12.5 * s, cy - 6 * s, 25 * s, 10 * s, fill)
    return out


def coin(cx, cy, r, fill=GOLD, edge=GOLD_DARK):
    out = svg.circle(cx, cy, r, fill, style.INK, 2.5)
    out += svg.circle(cx, cy, r * 0.68, "none", edge, 2)
    return out


def medal_face(kind, cx, cy, faint):
    if faint:
        return svg.circle(cx, cy, 18, GREY_DARK, opacity=0.5)
    if kind == "star":
        return scenery.star(cx, cy, 20, style.WHITE)
    if kind == "hat":
        return chef_hat(cx, cy + 4, 0.9)
    if kind == "coins":
        return coin(cx - 7, cy + 6, 11, style.CREAM) + coin(cx + 7, cy - 4, 11, style.CREAM)
    if kind == "heart":
        return heart(cx, cy - 4, 0.8, style.TOMATO)
    return svg.group(scenery.emblem(kind, 0, 0, 1.0), "translate(%s %s) scale(0.2)" % (cx, cy))


def medal(name, ribbon, kind, faint):
    cx, cy = MEDAL / 2, 60
    band = GREY if faint else ribbon
    out = []
    # The ribbon: two tails from the top edge to the medal.
    out.append(svg.poly([(30, 0), (48, 0), (56, 44), (38, 44)], band, style.INK, 2.5))
    out.append(svg.poly([(52, 0), (70, 0), (62, 44), (44, 44)], band, style.INK, 2.5))
    out.append(svg.circle(cx + 2, cy + 3, 34, style.SHADOW, opacity=style.SHADOW_OPACITY))
    rim, face = (GREY_DARK, GREY) if faint else (GOLD_DARK, GOLD)
    out.append(svg.circle(cx, cy, 34, rim, style.INK, style.OUTLINE))
    out.append(svg.circle(cx, cy, 27, face, style.INK, 2))
    if not faint:
        out.append(svg.path("M%s %s a27 27 0 0 1 38 -8" % (cx - 22, cy - 12), "none", GOLD_LIGHT, 4))
    pal = style.RESTAURANTS.get(kind) if isinstance(kind, int) else None
    if pal and not faint:
        out.append(svg.circle(cx, cy, 22, pal.wall, style.INK, 1.5))
    out.append(medal_face(kind, cx, cy, faint))
    body = "".join(out)
    if faint:
        body = svg.group(body, opacity=0.55)
    return svg.still("medals/%s%s" % (name, "_dis" if faint else ""), MEDAL, MEDAL, body)


# The help pictures: a card with a scene drawn by one function each.
def card(body):
    out = svg.rect(4, 6, HELP_W - 6, HELP_H - 8, style.SHADOW, 16, opacity=style.SHADOW_OPACITY)
    out += svg.rect(2, 2, HELP_W - 6, HELP_H - 8, style.CREAM, 16, style.INK, style.OUTLINE)
    # The floor the scene stands on.
    out += svg.rect(10, 108, HELP_W - 22, 10, style.PAPER, 5)
    return out + svg.group(body, transform="translate(%d 0)" % ((HELP_W - HELP_SCENE_W) // 2))


def guest(cx, base, shirt, s=1.0, mood="happy"):
    """A guest from the waist up, standing behind the floor line at base."""
    out = svg.rect(cx - 18 * s, base - 40 * s, 36 * s, 40 * s, shirt, 12 * s, style.INK, 2.5)
    out += svg.circle(cx, base - 56 * s, 16 * s, "#f1c27d", style.INK, 2.5)
    out += svg.circle(cx - 5 * s, base - 58 * s, 1.8 * s, style.INK)
    out += svg.circle(cx + 5 * s, base - 58 * s, 1.8 * s, style.INK)
    if mood == "happy":
        out += svg.path("M%s %s q%s %s %s 0" % (svg.num(cx - 6 * s), svg.num(base - 51 * s), svg.num(6 * s),
                                                 svg.num(6 * s), svg.num(12 * s)), "none", style.INK, 2)
    else:
        out += svg.path("M%s %s q%s %s %s 0" % (svg.num(cx - 6 * s), svg.num(base - 47 * s), svg.num(6 * s),
                                                 svg.num(-6 * s), svg.num(12 * s)), "none", style.INK, 2)
    return out


def table(cx, top, w=70):
    out = svg.rect(cx - w / 2, top, w, 12, style.WOOD_LIGHT, 4, style.INK, 2.5)
    out += svg.rect(cx - 5, top + 12, 10, 26, style.WOOD, 0, style.INK, 2)
    return out


def chair(cx, top, colour):
    out = svg.rect(cx - 14, top, 28, 34, colour, 6, style.INK, 2.5)
    out += svg.rect(cx - 16, top + 30, 32, 10, colour, 3, style.INK, 2.5)
    return out


def plate(cx, cy, rx=34, food=None):
    out = svg.ellipse(cx, cy, rx, rx * 0.36, style.WHITE, style.INK, 2.5)
    out += svg.ellipse(cx, cy, rx * 0.7, rx * 0.24, "none", style.PAPER_DARK, 1.5)
    if food:
        out += food
    return out


def pointer(x, y, s=1.0):
    pts = [(0, 0), (0, 28), (7, 21), (12, 32), (17, 30), (12, 19), (22, 19)]
    return svg.poly([(x + px * s, y + py * s) for px, py in pts], style.WHITE, style.INK, 2.5)


def arrow(x1, y1, x2, y2, colour=style.TOMATO):
    a = math.atan2(y2 - y1, x2 - x1)
    head = [(x2, y2), (x2 - 12 * math.cos(a - 0.5), y2 - 12 * math.sin(a - 0.5)),
            (x2 - 12 * math.cos(a + 0.5), y2 - 12 * math.sin(a + 0.5))]
    return svg.line(x1, y1, x2, y2, colour, 5) + svg.poly(head, colour, style.INK, 1.5)


def bubble(x, y, w, h, body):
    out = svg.rect(x, y, w, h, style.WHITE, 10, style.INK, 2.5)
    out += svg.poly([(x + 14, y + h - 1), (x + 8, y + h + 12), (x + 26, y + h - 1)], style.WHITE, style.INK, 2.5)
    out += svg.rect(x + 10, y + h - 4, 18, 5, style.WHITE)
    return out + body


def dish(cx, cy, colour=style.TOMATO):
    return svg.ellipse(cx, cy - 4, 18, 9, colour, style.INK, 2) + svg.circle(cx - 6, cy - 8, 4, style.MINT)


def coins(cx, cy):
    return coin(cx - 12, cy + 4, 12) + coin(cx + 10, cy - 2, 12) + coin(cx, cy - 14, 12)


def bin_(cx, base):
    out = svg.poly([(cx - 26, base - 70), (cx + 26, base - 70), (cx + 20, base), (cx - 20, base)], style.MINT,
                   style.INK, 2.5)
    out += svg.rect(cx - 30, base - 80, 60, 12, style.MINT_DARK, 4, style.INK, 2.5)
    for dx in (-10, 0, 10):
        out += svg.line(cx + dx, base - 60, cx + dx * 0.8, base - 8, style.MINT_DARK, 3)
    return out


def jukebox(cx, base, s=1.0):
    out = svg.path("M%s %s v%s a%s %s 0 0 1 %s 0 v%s Z" % (
        svg.num(cx - 30 * s), svg.num(base), svg.num(-60 * s), svg.num(30 * s), svg.num(30 * s),
        svg.num(60 * s), svg.num(60 * s)), style.TOMATO, style.INK, 2.5)
    out += svg.path("M%s %s v%s a%s %s 0 0 1 %s 0 v%s Z" % (
        svg.num(cx - 20 * s), svg.num(base - 30 * s), svg.num(-30 * s), svg.num(20 * s), svg.num(20 * s),
        svg.num(40 * s), svg.num(30 * s)), style.MUSTARD_LIGHT, style.INK, 2)
    out += svg.rect(cx - 20 * s, base - 24 * s, 40 * s, 14 * s, style.INK, 3)
    return out


def note(x, y, colour=style.MINT_DARK):
    return svg.circle(x, y, 5, colour) + svg.line(x + 4.5, y, x + 4.5, y - 18, colour, 2.5)


def chili_pot(cx, base):
    out = svg.rect(cx - 34, base - 40, 68, 40, style.TOMATO_DARK, 10, style.INK, 2.5)
    out += svg.ellipse(cx, base - 40, 34, 8, "#c0392b", style.INK, 2.5)
    for dx in (-14, 4, 18):
        out += svg.path("M%s %s q6 -14 14 -4" % (cx + dx - 6, base - 44), "none", style.TOMATO, 6)
    return out


def cake(cx, base):
    out = svg.poly([(cx - 30, base), (cx + 30, base), (cx + 30, base - 30), (cx - 30, base - 44)],
                   style.PAPER, style.INK, 2.5)
    out += svg.poly([(cx - 30, base - 44), (cx + 30, base - 30), (cx + 30, base - 38), (cx - 30, base - 52)],
                    style.TOMATO_LIGHT, style.INK, 2)
    out += svg.circle(cx - 4, base - 52, 6, style.TOMATO, style.INK, 1.5)
    return out


def side_bowl(cx, base, colour=style.MINT):
    out = svg.path("M%s %s a30 20 0 0 0 60 0 Z" % (cx - 30, base - 20), style.CREAM, style.INK, 2.5)
    out += svg.ellipse(cx, base - 21, 26, 6, colour)
    return out


def flag(x, base):
    out = svg.line(x, base, x, base - 80, style.INK, 4)
    out += svg.poly([(x, base - 80), (x + 44, base - 68), (x, base - 56)], style.TOMATO, style.INK, 2)
    return out


def exclaim(x, y):
    return svg.circle(x, y, 13, style.TOMATO, style.INK, 2) + svg.text(x, y + 6, "!", 18, style.WHITE)


HELP = {
    "click": lambda: guest(60, 108, style.SEAT_COLOURS["blue"]) + table(160, 70) + pointer(70, 30) +
    arrow(90, 60, 140, 60),
    "happy": lambda: guest(70, 108, style.SEAT_COLOURS["green"]) +
    bubble(100, 18, 90, 50, svg.rect(114, 28, 62, 8, style.PAPER_DARK, 3) + svg.rect(114, 44, 44, 8,
                                                                                       style.PAPER_DARK, 3)),
    "food": lambda: chef_hat(60, 40, 1.1) + plate(150, 90, food=dish(150, 90)) + arrow(84, 70, 112, 82),
    "ingredients": lambda: side_bowl(70, 104) + side_bowl(150, 104, style.MUSTARD) + pointer(150, 40),
    "ingredients_on_plate": lambda: side_bowl(56, 104, style.MINT) + arrow(90, 84, 128, 84) +
    plate(164, 92, food=dish(164, 92) + svg.ellipse(176, 84, 8, 4, style.MINT)),
    "cash": lambda: coins(80, 70) + svg.rect(120, 46, 70, 40, "#7cc47f", 6, style.INK, 2.5) +
    svg.circle(155, 66, 10, "#5aa55d", style.INK, 1.5),
    "cofee": lambda: scenery.cup(110, 66, 0.9, band=style.MINT),
    "chili": lambda: chili_pot(110, 100),
    "desert": lambda: cake(110, 100),
    "color_match": lambda: chair(70, 60, style.SEAT_COLOURS["purple"]) +
    guest(150, 108, style.SEAT_COLOURS["purple"]) + svg.path("M96 52 l8 8 l16 -18", "none", style.MINT_DARK, 6),
    "color_place": lambda: "".join(chair(50 + 60 * i, 56, style.SEAT_COLOURS["yellow"]) for i in range(3)) +
    scenery.star(110, 30, 14, style.MUSTARD),
    "very_hungry": lambda: guest(90, 108, style.SEAT_COLOURS["red"], mood="cross") + exclaim(130, 36) +
    plate(160, 96, 24),
    "happy_money": lambda: guest(70, 108, style.SEAT_COLOURS["turquoise"]) + coins(160, 70) +
    heart(110, 40, 0.5, style.TOMATO_LIGHT),
    "trash": lambda: bin_(110, 104) + plate(160, 40, 20, dish(160, 40, style.WOOD)) + arrow(150, 52, 130, 70),
    "jukebox": lambda: jukebox(110, 104) + note(150, 40) + note(166, 56, style.TOMATO) + note(64, 50),
    "upgrade_jukebox": lambda: jukebox(90, 104) + arrow(160, 100, 160, 28, style.MINT_DARK) +
    scenery.star(160, 22, 10, style.MUSTARD),
    "goal": lambda: flag(80, 104) + scenery.star(150, 60, 22, style.MUSTARD),
}


def help_picture(name):
    return svg.still("help/" + name, HELP_W, HELP_H, card(HELP[name]()))


def hiscore_background():
    w, h = SCREEN_W, SCREEN_H
    body = [svg.rect(0, 0, w, h, style.PAPER)]
    for x in range(0, w, 40):
        body.append(svg.rect(x, 0, 20, h, style.PAPER_DARK, opacity=0.35))
    # The board the table is written on, and the plain strip on the right for the buttons.
    body.append(svg.rect(50, 142, 700, 382, style.SHADOW, 22, opacity=style.SHADOW_OPACITY))
    body.append(svg.rect(46, 136, 700, 382, style.CREAM, 22, style.INK, style.OUTLINE))
    body.append(svg.rect(58, 148, 676, 358, "none", 14, style.PAPER_DARK, 2.5))
    # A gold coin with a star on each side of the title.
    for side in (-1, 1):
        cx = 400 + side * 250
        body.append(coin(cx, 48, 22))
        body.append(scenery.star(cx, 48, 12, style.WHITE))
    body.append(svg.rect(0, h - 36, w, 36, style.WOOD, 0))
    body.append(svg.line(0, h - 36, w, h - 36, style.INK, 3))
    return svg.still("hiscore/highscore_background", w, h, "".join(body))


def badge():
    """A row sent by a named player: a small chef's hat on a mint disc."""
    s = BADGE
    body = svg.circle(s / 2, s / 2, s / 2 - 2, style.MINT, style.INK, 2)
    body += svg.group(chef_hat(0, 0, 0.42), "translate(%s %s)" % (s / 2, s / 2 + 3))
    return svg.still("hiscore/p1icon", s, s, body)


def pictures():
    out = []
    for name, ribbon, kind in MEDALS:
        out.append(medal(name, ribbon, kind, False))
        out.append(medal(name, ribbon, kind, True))
    out.extend(help_picture(n) for n in sorted(HELP))
    out.append(hiscore_background())
    out.append(badge())
    return out
