"""The seats of the dining rooms in their seven colours: a cafe chair seen from the side
(frame 0 pushed in under its guest, frame 1 pulled out and turned a little), the small
round table beside it (the "tray", dressed in the seat colour) and the badge that counts
same-coloured guests in a row. One parametric drawing per piece; the colour is the only
thing that changes."""

import assetlists
import style
import svg
from families import figures as F

USES = ("figures",)

CHAIR_W, CHAIR_H = 62, 80
TABLE_W, TABLE_H = 80, 66
NUMS_W, NUMS_H = 40, 26

# Seat colours, grey first, and their names in the chair and tray pictures.
COLOURS = [(c, style.SEAT_COLOURS[c]) for c in assetlists.CHAIR_COLOURS]


def chair(colour, turned):
    """Centred on the frame; the seat at the guest's hip height, the back on the left."""
    wood, wood_dark = style.WOOD, style.WOOD_DARK
    cushion, cushion_dark = colour, F.shade(colour, 0.75)
    cx, cy = CHAIR_W / 2, CHAIR_H / 2
    out = [svg.ellipse(cx + 2, cy + 38, 24, 4, style.SHADOW, opacity=style.SHADOW_OPACITY)]
    body = []
    # Back legs first, then the back rest, the seat and the front legs.
    body.append(svg.line(cx - 20, cy - 8, cx - 22, cy + 36, style.INK, 6.5))
    body.append(svg.line(cx - 20, cy - 8, cx - 22, cy + 36, wood_dark, 3.5))
    body.append(svg.line(cx + 14, cy - 8, cx + 15, cy + 34, style.INK, 6.5))
    body.append(svg.line(cx + 14, cy - 8, cx + 15, cy + 34, wood_dark, 3.5))
    # The back rest: two posts and a cushioned panel.
    body.append(svg.line(cx - 21, cy - 10, cx - 25, cy - 38, style.INK, 7))
    body.append(svg.line(cx - 21, cy - 10, cx - 25, cy - 38, wood, 4))
    body.append(svg.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        svg.num(cx - 30), svg.num(cy - 36), svg.num(cx - 27), svg.num(cy - 40), svg.num(cx - 22),
        svg.num(cy - 39), svg.num(cx - 18), svg.num(cy - 14), svg.num(cx - 22), svg.num(cy - 12),
        svg.num(cx - 26), svg.num(cy - 14)), cushion, style.INK, 2.2))
    body.append(svg.line(cx - 25, cy - 33, cx - 22, cy - 17, F.light(colour, 0.35), 2.2))
    # Seat.
    body.append(svg.rect(cx - 26, cy - 14, 46, 10, cushion, 5, style.INK, 2.2))
    body.append(svg.rect(cx - 23, cy - 12.5, 40, 3.5, F.light(colour, 0.3), 2))
    body.append(svg.rect(cx - 25, cy - 5, 44, 5, wood, 2, style.INK, 2))
    body.append(svg.rect(cx - 24, cy - 2, 42, 1.8, cushion_dark, 1, opacity=0.0))
    # Front legs and a stretcher.
    for x0, x1 in ((cx - 17, cx - 19), (cx + 17, cx + 19)):
        body.append(svg.line(x0, cy - 1, x1, cy + 37, style.INK, 6.5))
        body.append(svg.line(x0, cy - 1, x1, cy + 37, wood, 3.5))
    body.append(svg.line(cx - 18, cy + 22, cx + 18, cy + 22, style.INK, 4.5))
    body.append(svg.line(cx - 18, cy + 22, cx + 18, cy + 22, wood, 2))
    g = "".join(body)
    if turned:
        g = svg.group(g, transform="rotate(-4 %s %s)" % (svg.num(cx), svg.num(cy + 30)))
    out.append(g)
    return "".join(out)


def chair_sheet(name, colour):
    frames = [svg.Frame(chair(colour, False)), svg.Frame(chair(colour, True))]
    return svg.sheet("restaurants/1/chairs/chair_%s01" % name, CHAIR_W, CHAIR_H, frames,
                     svg.still_script())


def table(colour):
    """A round cafe table from the side with a cloth of the seat colour."""
    cx = TABLE_W / 2
    top = 12
    out = [svg.ellipse(cx + 2, TABLE_H - 5, 26, 4.5, style.SHADOW, opacity=style.SHADOW_OPACITY)]
    # Pedestal and foot.
    out.append(svg.rect(cx - 4, top + 10, 8, TABLE_H - top - 18, style.INK_SOFT, 2, style.INK, 2))
    out.append(svg.path("M%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        svg.num(cx - 20), svg.num(TABLE_H - 6), svg.num(cx - 18), svg.num(TABLE_H - 13), svg.num(cx),
        svg.num(TABLE_H - 13), svg.num(cx), svg.num(TABLE_H - 13), svg.num(cx + 18),
        svg.num(TABLE_H - 13), svg.num(cx + 20), svg.num(TABLE_H - 6)), style.INK_SOFT, style.INK, 2))
    # The cloth: hangs below the top with a scalloped hem.
    hem = top + 22
    d = ["M%s %s" % (svg.num(cx - 33), svg.num(top + 2))]
    d.append("L%s %s" % (svg.num(cx - 34), svg.num(hem)))
    for i in range(6):
        x0 = cx - 34 + i * 68 / 6.0
        d.append("Q%s %s %s %s" % (svg.num(x0 + 68 / 12.0), svg.num(hem + 6), svg.num(x0 + 68 / 6.0),
                                   svg.num(hem)))
    d.append("L%s %s Z" % (svg.num(cx + 33), svg.num(top + 2)))
    out.append(svg.path(" ".join(d), colour, style.INK, 2.2))
    out.append(svg.path("M%s %s L%s %s" % (svg.num(cx + 18), svg.num(top + 6), svg.num(cx + 20),
                                           svg.num(hem + 2)), "none", F.shade(colour, 0.75), 5,
                        opacity=0.6))
    # The top: a wooden disc seen from a little above, the cloth over it.
    out.append(svg.ellipse(cx, top + 2, 35, 9, colour, style.INK, 2.4))
    out.append(svg.ellipse(cx - 2, top + 0.5, 29, 5.5, F.light(colour, 0.3)))
    out.append(svg.ellipse(cx, top + 2, 22, 5, style.CREAM, opacity=0.55))
    return out


def tray(name, colour):
    return svg.still("restaurants/1/chairs/tray_%s01" % name, TABLE_W, TABLE_H, "".join(table(colour)))


def nums():
    frames = []
    for count in (2, 3, 4):
        body = svg.rect(3, 4, NUMS_W - 6, NUMS_H - 6, style.SHADOW, 9, opacity=style.SHADOW_OPACITY)
        body += svg.rect(2, 2, NUMS_W - 6, NUMS_H - 6, style.MUSTARD, 9, style.INK, 2.2)
        body += svg.rect(5, 4.5, NUMS_W - 12, 6, style.MUSTARD_LIGHT, 4)
        body += svg.text((NUMS_W - 2) / 2, 17.5, "x%d" % count, 13, style.WHITE, stroke=style.INK,
                         sw=3)
        frames.append(svg.Frame(body))
    return svg.sheet("restaurants/1/chairs/chair_nums", NUMS_W, NUMS_H, frames, svg.still_script())


def pictures():
    out = []
    for name, colour in COLOURS:
        out.append(tray(name, colour))
    for name, colour in COLOURS:
        out.append(chair_sheet("gray" if name == "grey" else name, colour))
    out.append(nums())
    return out
