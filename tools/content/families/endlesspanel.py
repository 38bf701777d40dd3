"""The endless game's upgrade offer: the card the offer panel flies in, with its title strip,
the three places where the offer's buttons stand and the box the description is written in.

The panel script (assets/scripts/gve_panel_upgrade.lua) places its texts and its "later"
button on the areas drawn here; the panel itself adds the offer buttons in a row at x = 95,
205 and 315, 60 pixels above the card's middle, each a shop frame about 100 pixels wide."""

import style
import svg

from families import panels

USES = ("panels",)

CARD_W, CARD_H = panels.CARD_W, panels.CARD_H
HEAD_H = panels.HEAD_H
# The offer row: where the panel puts the buttons, and the frames' size.
SLOT_XS = (95, 205, 315)
SLOT = 100
SLOT_Y = (CARD_H - SLOT) // 2 - 60
# The description box and the strip the "later" button stands on.
DESC_X, DESC_Y, DESC_W, DESC_H = 36, 206, CARD_W - 82, 78
LATER_Y = 300


def slot(x, y):
    """A soft hollow in the card where one offer button sits."""
    body = svg.rect(x - 4, y - 2, SLOT + 8, SLOT + 8, style.PAPER_DARK, 16, opacity=0.8)
    body += svg.rect(x - 4, y - 2, SLOT + 8, SLOT + 8, "none", 16, style.INK, 1.5, opacity=0.35)
    return body


def sparkles():
    out = ""
    for x, y, r in ((48, 120, 7), (470, 104, 8), (462, 172, 5), (58, 168, 5)):
        out += svg.path("M%g %g l%g %g l%g %g l%g %g Z M%g %g l%g %g l%g %g l%g %g Z" % (
            x - r, y, r, -r / 3, r / 3, -r, r / 3, r, x + r, y, -r, r / 3, -r / 3, r, -r / 3, -r),
            style.MUSTARD, style.INK, 1.2)
    return out


def upgrade_card():
    w, h = CARD_W, CARD_H
    r = style.CORNER + 4
    body = [panels.shadow_card(w, h)]
    body.append(svg.rect(3, 3, w - 10, h - 12, style.PAPER, r))
    body.append(svg.path("M%d %d h%d a%d %d 0 0 1 %d %d v%d h%d v%d a%d %d 0 0 1 %d %d Z" % (
        3 + r, 3, w - 10 - 2 * r, r, r, r, r, HEAD_H - r, -(w - 10), -(HEAD_H - r), r, r, r, -r), style.MINT))
    body.append(svg.rect(3 + 12, 3 + 8, w - 34, 12, style.MINT_LIGHT, 6))
    body.append(svg.line(3, 3 + HEAD_H, w - 7, 3 + HEAD_H, style.INK, 2.5))
    for x in SLOT_XS:
        body.append(slot(x, SLOT_Y))
    body.append(sparkles())
    body.append(svg.rect(DESC_X, DESC_Y, DESC_W, DESC_H, style.CREAM, 12, style.PAPER_DARK, 2))
    for y in range(DESC_Y + 26, DESC_Y + DESC_H - 8, 26):
        body.append(svg.line(DESC_X + 14, y, DESC_X + DESC_W - 14, y, style.PAPER_DARK, 1.2, opacity=0.8))
    body.append(svg.rect(3 + style.OUTLINE / 2, 3 + style.OUTLINE / 2, w - 10 - style.OUTLINE,
                         h - 12 - style.OUTLINE, "none", r - style.OUTLINE / 2, style.INK, style.OUTLINE))
    return svg.still("ui/endless/upgrade_card", w, h, "".join(body))


def pictures():
    return [upgrade_card()]
