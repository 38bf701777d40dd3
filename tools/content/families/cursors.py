"""The four mouse cursors: arrow, open hand (over something to pick up), closed hand
(carrying) and pointing hand (over something to click). 32 x 32, hot spot near (1, 1)
for the arrow and at the finger tip or palm centre for the hands."""

import style
import svg

SIZE = 32
LINE = 2.2
FILL = style.CREAM
CUFF = style.MUSTARD
# The software cursor keeps no alpha: pixels of this colour are see-through, every other
# pixel is opaque. So the cursors are drawn without smoothing over a background of it.
KEY = "#ff00ff"


def keyed(name, body):
    return svg.still(name, SIZE, SIZE, svg.rect(0, 0, SIZE, SIZE, KEY) +
                     '<g shape-rendering="crispEdges">%s</g>' % body)


def outlined(shapes, fill):
    """Draws the shapes once inked and thick, then filled on top, so overlapping parts
    share one outline."""
    ink = []
    body = []
    for kind, args in shapes:
        if kind == "rect":
            x, y, w, h, r = args
            ink.append(svg.rect(x, y, w, h, style.INK, r, style.INK, LINE * 2))
            body.append(svg.rect(x, y, w, h, fill, r))
        elif kind == "poly":
            ink.append(svg.poly(args, style.INK, style.INK, LINE * 2))
            body.append(svg.poly(args, fill))
    return "".join(ink) + "".join(body)


def arrow():
    tip = [(2.4, 2.4), (2.4, 24), (7.8, 19), (11.7, 28), (15.6, 26.3), (11.8, 17.6), (18.6, 17.6)]
    body = outlined([("poly", tip)], FILL)
    # A lit edge along the left side.
    body += svg.line(4, 6, 4, 19, style.WHITE, 1.4, opacity=0.9)
    return keyed("cursor/arrow", body)


def open_hand():
    shapes = [
        ("rect", (8, 13, 17, 15, 6)),          # palm
        ("rect", (8.5, 5, 4, 12, 2)),          # fingers, left to right
        ("rect", (12.8, 3, 4, 13, 2)),
        ("rect", (17.1, 4, 4, 12, 2)),
        ("rect", (21.4, 7, 3.6, 10, 1.8)),
        ("poly", [(9, 17), (3.5, 12.5), (2.6, 15.2), (7.5, 22)]),  # thumb
    ]
    body = outlined(shapes, FILL)
    body += svg.rect(10, 27, 13, 3.5, CUFF, 1.5, style.INK, 1.6)
    return keyed("cursor/open", body)


def grab():
    shapes = [
        ("rect", (7, 11, 19, 16, 6)),          # fist
        ("rect", (8.5, 8, 4.2, 7, 2)),         # folded fingers
        ("rect", (12.9, 7.2, 4.2, 7, 2)),
        ("rect", (17.3, 7.6, 4.2, 7, 2)),
        ("rect", (21.6, 9, 3.8, 6, 1.8)),
        ("poly", [(8, 15), (5, 13.5), (4.5, 17), (8, 21)]),
    ]
    body = outlined(shapes, FILL)
    for x in (12.7, 17.1, 21.5):
        body += svg.line(x, 12.5, x, 14.5, style.INK_SOFT, 1.2)
    body += svg.rect(10, 26, 13, 3.5, CUFF, 1.5, style.INK, 1.6)
    return keyed("cursor/grab", body)


def click():
    shapes = [
        ("rect", (8, 14, 17, 14, 6)),          # palm with folded fingers
        ("rect", (10, 2.4, 4.4, 16.6, 2.2)),   # pointing finger, tip near (12, 2)
        ("rect", (14.2, 11.5, 4.2, 6, 2)),
        ("rect", (18.4, 12, 4.2, 6, 2)),
        ("rect", (22, 13.5, 3.4, 5, 1.7)),
        ("poly", [(9, 18), (4.5, 15.5), (4, 18.5), (8, 23)]),
    ]
    body = outlined(shapes, FILL)
    body += svg.rect(10, 27, 13, 3.5, CUFF, 1.5, style.INK, 1.6)
    return keyed("cursor/click", body)


def pictures():
    return [arrow(), open_hand(), grab(), click()]
