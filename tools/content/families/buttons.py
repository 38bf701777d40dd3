"""Interface buttons in their three looks: up, rollover (the pointer is over it) and down
(pressed: no shadow, sunk by the shadow's depth), the check boxes, the player list rows
and the volume slider's rail and thumb. Labels are not drawn: the window scripts put the
string-table text on top."""

import style
import svg

SHADOW = 4


class Look:
    def __init__(self, fill, light, dark):
        self.fill = fill
        self.light = light
        self.dark = dark


PRIMARY = {
    "up": Look(style.TOMATO, style.TOMATO_LIGHT, style.TOMATO_DARK),
    "over": Look(style.TOMATO_LIGHT, "#f79a80", style.TOMATO),
    "down": Look(style.TOMATO_DARK, style.TOMATO, None),
}
ROUND = {
    "up": Look(style.MINT, style.MINT_LIGHT, style.MINT_DARK),
    "over": Look(style.MINT_LIGHT, "#7fd3c7", style.MINT),
    "down": Look(style.MINT_DARK, style.MINT, None),
}

# The status bar's upgrade button of the endless games: mustard like the shop's prices,
# grey while no upgrade can be had.
SHOP = {
    "up": Look(style.MUSTARD, style.MUSTARD_LIGHT, style.MUSTARD_DARK),
    "over": Look(style.MUSTARD_LIGHT, "#fbdc93", style.MUSTARD),
    "down": Look(style.MUSTARD_DARK, style.MUSTARD, None),
    "dis": Look("#c9c4ba", "#dedad2", "#9a948a"),
}


def plate(w, h, state, looks, r=style.CORNER):
    """A button body filling w x h, leaving room for its shadow below."""
    look = looks[state]
    sunk = SHADOW if state == "down" else 0
    shadow = 0 if state == "down" else SHADOW
    body = svg.flat_box(2, 2 + sunk, w - 4, h - 4 - SHADOW, look.fill, look.light, look.dark,
                        r=r, shadow=shadow)
    if state == "over":
        # A thin bright rim says the pointer is on it.
        body += svg.rect(6, 6 + sunk, w - 12, h - 12 - SHADOW, "none", r - 4, style.CREAM, 1.5,
                         opacity=0.8)
    return body


def push_button(name, w, h, state):
    return svg.still(name, w, h, plate(w, h, state, PRIMARY))


def shop_button(name, state):
    """The upgrade button: the plate with an upward arrow in a coin at its left end; the
    label lies centred on top."""
    w, h = 170, 56
    body = plate(w, h, state, SHOP)
    sunk = SHADOW if state == "down" else 0
    cx, cy, r = 26, 2 + (h - 4 - SHADOW) / 2 + sunk, 15
    disabled = state == "dis"
    coin = "#9a948a" if disabled else style.MINT
    body += svg.circle(cx, cy, r, coin, style.INK, 2.5)
    body += svg.circle(cx, cy, r - 5, "none", style.CREAM, 1.5, opacity=0.5)
    head = [(cx, cy - 10), (cx + 8, cy - 1), (cx + 3.5, cy - 1), (cx + 3.5, cy + 9),
            (cx - 3.5, cy + 9), (cx - 3.5, cy - 1), (cx - 8, cy - 1)]
    body += svg.poly(head, "#dedad2" if disabled else style.CREAM, style.INK, 1.5)
    return svg.still(name, w, h, body)


def check(name, state, ticked):
    size = 44
    over = state == "over"
    fill = style.CREAM if not over else "#fffaf0"
    body = svg.rect(2 + 1.5, 2 + 4, size - 4, size - 4 - 2, style.SHADOW, 9,
                    opacity=style.SHADOW_OPACITY)
    body += svg.rect(2, 2, size - 6, size - 6, fill, 9, style.INK, style.OUTLINE)
    if over:
        body += svg.rect(6, 6, size - 14, size - 14, "none", 6, style.MUSTARD, 3)
    if ticked:
        body += svg.path("M10 21 L17.5 29 L32 10", "none", style.MINT_DARK, 7)
        body += svg.path("M10 21 L17.5 29 L32 10", "none", style.MINT_LIGHT, 3.2)
    return svg.still(name, size, size, body)


def choose_name(name, state):
    """A row of the player list: hovered rows glow, the chosen row is filled."""
    w, h = 340, 44
    if state == "over":
        body = svg.rect(2, 2, w - 4, h - 4, style.MUSTARD_LIGHT, 12, opacity=0.55)
        body += svg.rect(3, 3, w - 6, h - 6, "none", 11, style.MUSTARD_DARK, 2, opacity=0.7)
    else:
        body = svg.rect(2, 2, w - 4, h - 4, style.MUSTARD, 12, style.INK, 2.5)
        body += svg.rect(5, 5, w - 10, (h - 10) * 0.4, style.MUSTARD_LIGHT, 8)
    return svg.still(name, w, h, body)


def arrow_left(name, state):
    size = 60
    look = ROUND[state]
    sunk = SHADOW if state == "down" else 0
    c = size / 2
    r = c - 5
    body = ""
    if state != "down":
        body += svg.circle(c + 1.5, c + SHADOW - 2, r, style.SHADOW, opacity=style.SHADOW_OPACITY)
    body += svg.circle(c, c - 2 + sunk, r, look.fill, style.INK, style.OUTLINE)
    body += svg.path("M%g %g a%g %g 0 0 1 %g 0" % (c - r + 5, c - 4 + sunk, r - 5, r - 5,
                                                   2 * (r - 5)), "none", look.light, 5,
                     opacity=0.9)
    y = c - 2 + sunk
    head = [(c - 13, y), (c + 1, y - 13), (c + 1, y - 6), (c + 13, y - 6), (c + 13, y + 6),
            (c + 1, y + 6), (c + 1, y + 13)]
    body += svg.poly(head, style.CREAM, style.INK, 2.5)
    return svg.still(name, size, size, body)


RAIL = 18          # thickness of the slider rail
RAIL_CAP = 10      # length of each rounded end
THUMB = 34


def rail(name, part):
    """A piece of the slider rail, drawn upright: the slider lays it on its side for a
    horizontal slider, the top end becoming the left one."""
    w = RAIL
    h = RAIL_CAP if part != "mid" else 4
    r = RAIL / 2
    groove = style.INK
    fill = style.PAPER_DARK
    if part == "top":
        outer = svg.path("M0 %g A%g %g 0 0 1 %g %g L%g %g L0 %g Z" % (r, r, r, w, r, w, h, h), groove)
        inner = svg.path("M4 %g A%g %g 0 0 1 %g %g L%g %g L4 %g Z" % (r, r - 4, r - 4, w - 4, r, w - 4, h, h), fill)
    elif part == "bottom":
        outer = svg.path("M0 0 L%g 0 L%g %g A%g %g 0 0 1 0 %g Z" % (w, w, h - r, r, r, h - r), groove)
        inner = svg.path("M4 0 L%g 0 L%g %g A%g %g 0 0 1 4 %g Z" % (w - 4, w - 4, h - r, r - 4, r - 4, h - r), fill)
    else:
        outer = svg.rect(0, 0, w, h, groove)
        inner = svg.rect(4, 0, w - 8, h, fill)
    # The lit edge sits on the left, which is the top once the slider lies down.
    shade = svg.rect(4, 0, 3, h, style.SHADOW, opacity=0.18) if part == "mid" else ""
    return svg.still(name, w, h, outer + inner + shade)


def thumb(name, over):
    look = ROUND["over" if over else "up"]
    c = THUMB / 2
    body = svg.circle(c + 1, c + 2, c - 3, style.SHADOW, opacity=style.SHADOW_OPACITY)
    body += svg.circle(c, c, c - 3, look.fill, style.INK, style.OUTLINE)
    body += svg.circle(c - 3, c - 4, c - 11, look.light)
    body += svg.circle(c, c, 4, style.CREAM, style.INK, 1.5)
    return svg.still(name, THUMB, THUMB, body)


def pictures():
    out = []
    for state, suffix in (("up", "buttonup"), ("over", "buttonrollover"), ("down", "buttondown")):
        out.append(push_button("ui/buttons/" + suffix, 220, 60, state))
    for state in ("up", "over", "down"):
        out.append(push_button("ui/buttons/long_button_" + state, 320, 60, state))
    for state, suffix in (("up", ""), ("over", "_a"), ("down", "_p"), ("dis", "_dis")):
        out.append(shop_button("ui/buttons/shop_button" + suffix, state))
    out.append(check("ui/buttons/checkup", "up", False))
    out.append(check("ui/buttons/checkover", "over", False))
    out.append(check("ui/buttons/checkdown", "up", True))
    out.append(check("ui/buttons/checkdownover", "over", True))
    out.append(choose_name("ui/buttons/choosenameover", "over"))
    out.append(choose_name("ui/buttons/choosenamedown", "down"))
    for state in ("up", "over", "down"):
        out.append(arrow_left("ui/buttons/arrowleft_" + state, state))
    for part in ("top", "mid", "bottom"):
        out.append(rail("ui/slider/rail_" + part, part))
    out.append(thumb("ui/slider/thumb", False))
    out.append(thumb("ui/slider/thumb_over", True))
    return out
