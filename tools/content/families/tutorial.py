"""The tutorial's hint box and its arrow. The box is the backdrop of the hint window's child
"hint": a note card with a light bulb on its left, the text and the skip button laid over
it by the script (scripts/gv_panel_tutorial.lua). The arrow points down with its tip at
the point the hint window places on its target (32, 75); the window turns it for the
other directions."""

import style
import svg

BOX_W, BOX_H = 420, 210
# The text area the script lays over the card, right of the bulb.
TEXT_X, TEXT_Y, TEXT_W, TEXT_H = 96, 22, 302, 128

ARROW_W, ARROW_H = 64, 80
ARROW_TIP = (32, 75)

CARD = style.CREAM
CARD_EDGE = style.PAPER_DARK
TAB = style.MINT
TAB_LIGHT = style.MINT_LIGHT
BULB = style.MUSTARD
BULB_LIGHT = style.MUSTARD_LIGHT
ARROW = style.TOMATO
ARROW_LIGHT = style.TOMATO_LIGHT


def bulb(cx, cy):
    """A lit light bulb with its rays, the sign of a hint."""
    out = []
    for i in range(8):
        a = i * 45
        out.append(svg.group(svg.line(0, -30, 0, -37, BULB, 4), "translate(%d %d) rotate(%d)" % (cx, cy, a)))
    out.append(svg.circle(cx, cy - 4, 22, BULB, style.INK, 3))
    out.append(svg.ellipse(cx - 7, cy - 12, 6, 8, BULB_LIGHT))
    out.append(svg.rect(cx - 10, cy + 15, 20, 14, style.INK_SOFT, 4, style.INK, 2.5))
    out.append(svg.line(cx - 9, cy + 21, cx + 9, cy + 21, style.PAPER_DARK, 2))
    out.append(svg.path("M%d %d q5 -10 10 0 q5 -10 10 0" % (cx - 10, cy + 6), "none", style.INK, 2.2))
    return "".join(out)


def hint_box():
    w, h = BOX_W, BOX_H
    body = [svg.rect(7, 10, w - 12, h - 13, style.SHADOW, style.CORNER + 6, opacity=style.SHADOW_OPACITY)]
    body.append(svg.rect(3, 3, w - 12, h - 13, CARD, style.CORNER + 6))
    # The mint strip down the left edge holds the bulb.
    body.append(svg.path("M%d 3 h60 v%d h-60 a%d %d 0 0 1 -%d -%d v-%d a%d %d 0 0 1 %d -%d Z" % (
        3 + style.CORNER + 6, h - 13, style.CORNER + 6, style.CORNER + 6, style.CORNER + 6,
        style.CORNER + 6, h - 13 - 2 * (style.CORNER + 6), style.CORNER + 6, style.CORNER + 6,
        style.CORNER + 6, style.CORNER + 6), TAB))
    body.append(svg.rect(12, 12, 14, h - 31, TAB_LIGHT, 7))
    body.append(bulb(52, 84))
    body.append(svg.line(3 + style.CORNER + 66, 3, 3 + style.CORNER + 66, h - 10, style.INK, 2.5))
    # The ruled lines of a note card under the text.
    for y in range(TEXT_Y + 18, TEXT_Y + TEXT_H + 1, 20):
        body.append(svg.line(TEXT_X, y, TEXT_X + TEXT_W, y, CARD_EDGE, 1.6, opacity=0.8))
    body.append(svg.rect(3 + style.OUTLINE / 2, 3 + style.OUTLINE / 2, w - 12 - style.OUTLINE,
                         h - 13 - style.OUTLINE, "none", style.CORNER + 6 - style.OUTLINE / 2, style.INK,
                         style.OUTLINE))
    return svg.still("ui/surfaces/panel_tutorial", w, h, "".join(body))


def arrow():
    tx, ty = ARROW_TIP
    head_y = 40
    points = [(tx - 12, 5), (tx + 12, 5), (tx + 12, head_y), (tx + 27, head_y), (tx, ty),
              (tx - 27, head_y), (tx - 12, head_y)]
    body = [svg.poly([(x + 2, y + 3) for x, y in points], style.SHADOW, opacity=style.SHADOW_OPACITY)]
    body.append(svg.poly(points, ARROW))
    body.append(svg.poly([(tx - 7, 9), (tx - 1, 9), (tx - 1, head_y + 6), (tx - 16, head_y + 4)], ARROW_LIGHT))
    body.append(svg.poly(points, "none", style.INK, style.OUTLINE))
    return svg.still("ui/surfaces/tutorial_arrow1", ARROW_W, ARROW_H, "".join(body))


def pictures():
    return [hint_box(), arrow()]
