"""The loading screens: the card behind the start-up progress bar, the screen shown while
the menu loads again, and one screen per restaurant in its palette with its emblem.
Texts (the restaurant's name, "Loading") come from the string table."""

import style
import svg

USES = ("scenery",)

from families import scenery  # noqa: E402

W, H = 800, 600
# Where the loading scripts put the progress bar: centred low on the screen.
BAR_Y = 530
# The top of the "Loading" line the script writes above the bar.
TEXT_Y = 440


# The start card: the "Loading" text goes on its upper half, the bar centred on the lower.
CARD_W, CARD_H = 440, 150
CARD_BAR_Y = 100


def start_card():
    w, h = CARD_W, CARD_H
    body = svg.rect(5, 9, w - 10, h - 12, style.SHADOW, 22, opacity=0.3)
    body += svg.rect(3, 3, w - 10, h - 12, style.PAPER, 22, style.INK, style.OUTLINE)
    body += svg.rect(14, 14, w - 32, h - 34, "none", 14, style.PAPER_DARK, 2.5)
    body += scenery.cup(48, 54, 0.36, band=style.TOMATO, steam=False)
    body += scenery.cup(w - 54, 54, 0.36, band=style.MINT, steam=False)
    return svg.still("ui/loading/start_card", w, h, body)


def text_strip():
    """A dark strip for the cream "Loading" line (scripts/loader.lua, 440 to 490) and the
    progress bar to stand out on, whatever the floor's colour; it starts below the sill."""
    top = TEXT_Y + 6
    return svg.rect(220, top, 360, BAR_Y + 30 - top, style.INK, 18, opacity=0.55)


def storefront(w):
    pal = style.RESTAURANTS[w]
    body = [svg.rect(0, 0, W, H, pal.wall)]
    for x in range(0, W, 48):
        body.append(svg.rect(x, 0, 24, 450, pal.wall_dark, opacity=0.35))
    body.append(scenery.floor_tiles(450, W, 150, pal.floor, pal.floor_dark))
    body.append(scenery.awning(0, 0, W, 64, pal.accent, pal.trim, stripes=14))
    # The shop window framing the emblem, and the empty sign above it (scripts/loader.lua
    # writes the name there).
    body.append(scenery.board(200, 82, 400, 64, face=pal.sign, frame=style.WOOD))
    body.append(svg.rect(160, 164, 480, 268, style.CREAM, 14, style.INK, style.OUTLINE))
    body.append(svg.rect(176, 180, 448, 236, "#bfe3f0" if w != 5 else "#1f1833", 8,
                         style.INK, 2.5))
    body.append(scenery.emblem(w, 400, 300, 1.0))
    body.append(svg.rect(150, 424, 500, 16, style.WOOD, 5, style.INK, 2.5))
    body.append(scenery.plant(90, 450, 0.9, pot=pal.accent))
    body.append(scenery.plant(710, 450, 0.9, pot=pal.accent))
    body.append(text_strip())
    return svg.still("ui/loading/restaurant%d" % w, W, H, "".join(body))


def menu_screen():
    """Shown while the menu's pictures load again after a level."""
    body = [svg.rect(0, 0, W, H, style.PAPER)]
    for x in range(0, W, 40):
        body.append(svg.rect(x, 0, 20, H, "#f1d9ae"))
    body.append(scenery.awning(0, 0, W, 70, style.TOMATO, style.CREAM, stripes=16))
    body.append(scenery.cup(400, 300, 2.0, band=style.TOMATO))
    body.append(text_strip())
    return svg.still("ui/loading/menu", W, H, "".join(body))


def pictures():
    return [start_card(), menu_screen()] + [storefront(w) for w in sorted(style.RESTAURANTS)]
