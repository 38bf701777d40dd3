"""Backgrounds and panels of the interface: the main menu backdrop, dialog panels, the
full-screen dialog, the text field, the black fade tile and the progress bar."""

import style
import svg

USES = ("scenery",)

from families import scenery  # noqa: E402

SCREEN_W, SCREEN_H = 800, 600

# The chalk board of the main menu, where the menu's buttons stand.
BOARD_X, BOARD_Y, BOARD_W, BOARD_H = 240, 178, 320, 392

# The progress bar: frames from empty to full.
TIMER_W, TIMER_H, TIMER_FRAMES = 320, 36, 41


def dialog(name, w, h, header, header_light):
    """A paper panel with a coloured title strip; the title text comes from the script."""
    head_h = 58
    body = svg.rect(6, 10, w - 10, h - 12, style.SHADOW, style.CORNER + 4,
                    opacity=style.SHADOW_OPACITY)
    body += svg.rect(3, 3, w - 10, h - 12, style.PAPER, style.CORNER + 4)
    body += svg.path("M%d %d h%d a%d %d 0 0 1 %d %d v%d h%d v%d a%d %d 0 0 1 %d %d Z" % (
        3 + 18, 3, w - 10 - 36, 18, 18, 18, 18, head_h - 18, -(w - 10), -(head_h - 18), 18, 18,
        18, -18), header)
    body += svg.rect(3 + 10, 3 + 8, w - 30, 14, header_light, 7)
    body += svg.line(3, 3 + head_h, w - 7, 3 + head_h, style.INK, 2.5)
    body += svg.rect(3 + 12, 3 + head_h + 12, w - 34, h - head_h - 40, "none", 10, style.PAPER_DARK,
                     2.5)
    body += svg.rect(3 + style.OUTLINE / 2, 3 + style.OUTLINE / 2, w - 10 - style.OUTLINE,
                     h - 12 - style.OUTLINE, "none", style.CORNER + 4 - style.OUTLINE / 2,
                     style.INK, style.OUTLINE)
    return svg.still(name, w, h, body)


def fullscreen_dialog():
    """The backdrop of the full-screen front-end dialogs: awning stripes around a card."""
    body = [svg.rect(0, 0, SCREEN_W, SCREEN_H, style.TOMATO_DARK)]
    for i in range(0, SCREEN_W + SCREEN_H, 80):
        body.append(svg.poly([(i, 0), (i + 40, 0), (i + 40 - SCREEN_H, SCREEN_H),
                              (i - SCREEN_H, SCREEN_H)], style.TOMATO, opacity=0.8))
    x, y, w, h = 50, 40, 700, 520
    body.append(svg.rect(x + 5, y + 9, w, h, style.SHADOW, 26, opacity=0.3))
    body.append(svg.rect(x, y, w, h, style.PAPER, 26, style.INK, style.OUTLINE + 1))
    body.append(svg.rect(x + 16, y + 16, w - 32, h - 32, "none", 16, style.PAPER_DARK, 3))
    return svg.still("ui/surfaces/fullscreendialog", SCREEN_W, SCREEN_H, "".join(body))


def text_field():
    w, h = 320, 46
    body = svg.rect(2, 4, w - 4, h - 4, style.SHADOW, 10, opacity=style.SHADOW_OPACITY)
    body += svg.rect(2, 2, w - 4, h - 6, style.WHITE, 10, style.INK, 2.5)
    body += svg.rect(6, 6, w - 12, 5, style.PAPER_DARK, 2.5, opacity=0.6)
    return svg.still("ui/surfaces/textfield", w, h, body)


def black():
    # 2 x 2: the fades scale it over the whole screen.
    return svg.still("ui/surfaces/black", 2, 2, svg.rect(0, 0, 2, 2, style.BLACK))


def main_menu():
    w, h = SCREEN_W, SCREEN_H
    body = [svg.rect(0, 0, w, h, style.PAPER)]
    # Wainscot below, wall stripes above.
    for x in range(0, w, 40):
        body.append(svg.rect(x, 0, 20, 470, "#f1d9ae"))
    body.append(svg.rect(0, 440, w, 160, style.WOOD))
    for x in range(0, w, 50):
        body.append(svg.line(x, 444, x, 600, style.WOOD_DARK, 2, opacity=0.6))
    body.append(svg.line(0, 440, w, 440, style.INK, style.OUTLINE))
    body.append(svg.rect(0, 430, w, 12, style.WOOD_LIGHT, 0, style.INK, 2.5))
    # Windows to both sides with plants on their sills.
    body.append(scenery.window(38, 196, 164, 200))
    body.append(scenery.plant(120, 398, 0.8))
    body.append(scenery.window(598, 196, 164, 200))
    body.append(scenery.cup(680, 372, 0.7, band=style.MINT))
    # Counter in front.
    body.append(svg.rect(0, 560, w, 40, style.WOOD_DARK, 0, style.INK, style.OUTLINE))
    body.append(svg.rect(0, 552, w, 14, style.WOOD_LIGHT, 0, style.INK, 2.5))
    # The awning and the shop sign with the game's name.
    body.append(scenery.awning(0, 0, w, 70, style.TOMATO, style.CREAM, stripes=16))
    sx, sy, sw, sh = 210, 84, 380, 84
    body.append(scenery.board(sx, sy, sw, sh, face=style.MUSTARD, frame=style.WOOD))
    body.append(svg.line(sx + 40, 70, sx + 40, sy, style.INK, 3))
    body.append(svg.line(sx + sw - 40, 70, sx + sw - 40, sy, style.INK, 3))
    body.append(svg.text(400, sy + 58, "Gastrova", 46, style.CREAM, stroke=style.INK, sw=5))
    # The menu board that the buttons stand on.
    body.append(scenery.board(BOARD_X, BOARD_Y, BOARD_W, BOARD_H))
    body.append(scenery.chalk_smudges(BOARD_X + 14, BOARD_Y + 14, BOARD_W - 28, BOARD_H - 28))
    return svg.still("ui/surfaces/mainmenu", w, h, "".join(body))


def timer_frame(i):
    fill = (TIMER_W - 12) * i / (TIMER_FRAMES - 1)
    body = svg.rect(2, 4, TIMER_W - 4, TIMER_H - 6, style.SHADOW, 14, opacity=style.SHADOW_OPACITY)
    body += svg.rect(2, 2, TIMER_W - 4, TIMER_H - 6, style.INK, 14)
    body += svg.rect(6, 6, TIMER_W - 12, TIMER_H - 14, style.PAPER_DARK, 10)
    if fill > 0:
        body += svg.rect(6, 6, max(fill, 16), TIMER_H - 14, style.MINT, 10)
        body += svg.rect(10, 8, max(fill - 8, 8), 6, style.MINT_LIGHT, 3)
    return svg.Frame(body)


def timer():
    frames = [timer_frame(i) for i in range(TIMER_FRAMES)]
    return svg.sheet("ui/surfaces/timer", TIMER_W, TIMER_H, frames, svg.still_script())


def pictures():
    return [
        main_menu(),
        dialog("ui/surfaces/panel", 420, 330, style.MINT, style.MINT_LIGHT),
        dialog("ui/surfaces/largedialog", 540, 380, style.TOMATO, style.TOMATO_LIGHT),
        fullscreen_dialog(),
        text_field(),
        black(),
        timer(),
    ]
