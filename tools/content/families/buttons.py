"""Interface buttons in their three looks: up, rollover (the pointer is over it) and down
(pressed: no shadow, sunk by the shadow's depth). Labels are not drawn: the window
scripts put the string-table text on top."""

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


def pictures():
    out = []
    for state, suffix in (("up", "buttonup"), ("over", "buttonrollover"), ("down", "buttondown")):
        out.append(push_button("ui/buttons/" + suffix, 220, 60, state))
    for state in ("up", "over", "down"):
        out.append(push_button("ui/buttons/long_button_" + state, 320, 60, state))
    out.append(check("ui/buttons/checkup", "up", False))
    out.append(check("ui/buttons/checkover", "over", False))
    out.append(check("ui/buttons/checkdown", "up", True))
    out.append(check("ui/buttons/checkdownover", "over", True))
    out.append(choose_name("ui/buttons/choosenameover", "over"))
    out.append(choose_name("ui/buttons/choosenamedown", "down"))
    for state in ("up", "over", "down"):
        out.append(arrow_left("ui/buttons/arrowleft_" + state, state))
    return out
