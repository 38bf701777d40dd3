"""The panels around a level and its status bar: the start card with the heroine and her
wink, the result card with her happy and sad poses and the expert rosette, the intro
pictures of the start card, the status bar with its pause button, the two-stage progress
bar, the stars panel and its strip.

The cards' texts and buttons come from the panel scripts (assets/scripts/gv_panel_*.lua),
which place them on the areas drawn here: a title strip, the heroine's frame on the left
and a column for the lines on the right."""

import math

import style
import svg

from families import scenery  # noqa: E402

USES = ("scenery",)

# The cards the panel scripts fly in: their size, the title strip and the heroine's frame.
CARD_W, CARD_H = 520, 380
HEAD_H = 58
FRAME_X, FRAME_Y, FRAME_W, FRAME_H = 16, 66, 190, 298
# The heroine's pictures, placed by the scripts at (12, 118) on the card.
HEROINE_W, HEROINE_H = 200, 246
HEROINE_X, HEROINE_Y = 12, 118
# Her face in her own picture; the wink frames are centred on it.
FACE_X, FACE_Y = 100, 88
WINK = 130
WINK_FRAMES = ("open", "half", "closed", "sparkle")
INTRO = 120
ROSETTE = 96

# The heroine's look, as the waitress in the cafe has it (families/staff.py).
SKIN = "#f6d3b5"
SKIN_SHADE = "#e6b995"
CHEEK = "#ef8f7c"
HAIR = "#b5462a"
HAIR_LIGHT = "#d0643f"
DRESS = style.TOMATO
DRESS_DARK = style.TOMATO_DARK
APRON = style.CREAM
CAP = style.CREAM
SWEAT = "#9fd4ea"

# The status bar (scripts/gv_status_bar.lua places its texts on these areas).
BAR_W, BAR_H = 800, 64
PAUSE = 56
TIMER_X, TIMER_W = 236, 328
PROGRESS_W, PROGRESS_H = 24, 56
PROGRESS_X, PROGRESS_Y = 590, 4
# The window in the bar's picture through which the progress bar shows: the bar's inside.
HOLE = (PROGRESS_X + 2, PROGRESS_Y + 2, PROGRESS_W - 4, PROGRESS_H - 4)
STARS_W, STARS_H = 220, 64
STAR_COUNT = 5
STRIP_W, STRIP_H = 112, 28


def shadow_card(w, h, r=style.CORNER + 4):
    return svg.rect(6, 10, w - 10, h - 12, style.SHADOW, r, opacity=style.SHADOW_OPACITY)


def card(header, header_light, picture_back):
    """A paper card with a coloured title strip and the heroine's frame on the left."""
    w, h = CARD_W, CARD_H
    r = style.CORNER + 4
    body = [shadow_card(w, h)]
    body.append(svg.rect(3, 3, w - 10, h - 12, style.PAPER, r))
    body.append(svg.path("M%d %d h%d a%d %d 0 0 1 %d %d v%d h%d v%d a%d %d 0 0 1 %d %d Z" % (
        3 + r, 3, w - 10 - 2 * r, r, r, r, r, HEAD_H - r, -(w - 10), -(HEAD_H - r), r, r, r, -r), header))
    body.append(svg.rect(3 + 12, 3 + 8, w - 34, 12, header_light, 6))
    body.append(svg.line(3, 3 + HEAD_H, w - 7, 3 + HEAD_H, style.INK, 2.5))
    # The frame the heroine stands in: a piece of the cafe's wall with its window.
    body.append(svg.rect(FRAME_X, FRAME_Y, FRAME_W, FRAME_H, picture_back, 12))
    for x in range(FRAME_X + 12, FRAME_X + FRAME_W, 28):
        body.append(svg.rect(x, FRAME_Y, 14, FRAME_H, style.RESTAURANTS[1].wall_dark, opacity=0.4))
    body.append(svg.rect(FRAME_X + 24, FRAME_Y + 20, FRAME_W - 48, 70, style.SKY, 6, style.CREAM, 5))
    body.append(svg.line(FRAME_X + FRAME_W / 2, FRAME_Y + 20, FRAME_X + FRAME_W / 2, FRAME_Y + 90,
                         style.CREAM, 4))
    body.append(svg.rect(FRAME_X, FRAME_Y, FRAME_W, FRAME_H, "none", 12, style.INK, 2.5))
    # Faint ruled lines under the text column.
    for y in range(112, 300, 32):
        body.append(svg.line(226, y, w - 26, y, style.PAPER_DARK, 1.5, opacity=0.7))
    body.append(svg.rect(3 + style.OUTLINE / 2, 3 + style.OUTLINE / 2, w - 10 - style.OUTLINE,
                         h - 12 - style.OUTLINE, "none", r - style.OUTLINE / 2, style.INK, style.OUTLINE))
    return "".join(body)


def eye(cx, cy, state, side):
    """One eye: open, half shut, shut (a wink's curve) or happily shut (an upturned arc)."""
    if state == "open":
        return (svg.ellipse(cx, cy, 5.5, 7.5, style.INK) +
                svg.circle(cx + 1.8 * side, cy - 2.6, 1.8, style.WHITE))
    if state == "half":
        return (svg.path("M%s %s Q%s %s %s %s" % (cx - 6, cy, cx, cy - 3, cx + 6, cy), "none", style.INK, 2.4) +
                svg.ellipse(cx, cy + 1.5, 5, 3.5, style.INK))
    if state == "happy":
        return svg.path("M%s %s Q%s %s %s %s" % (cx - 7, cy + 2, cx, cy - 7, cx + 7, cy + 2), "none",
                        style.INK, 3)
    return svg.path("M%s %s Q%s %s %s %s" % (cx - 7, cy - 1, cx, cy + 6, cx + 7, cy - 1), "none", style.INK, 3)


def sparkle(cx, cy, r):
    d = "M%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s L%s %s Z" % (
        cx, cy - r, cx + r * 0.25, cy - r * 0.25, cx + r, cy, cx + r * 0.25, cy + r * 0.25,
        cx, cy + r, cx - r * 0.25, cy + r * 0.25, cx - r, cy, cx - r * 0.25, cy - r * 0.25)
    return svg.path(d, style.MUSTARD_LIGHT, style.INK, 1.2)


def arm(x1, y1, x2, y2, hand=True):
    """A sleeved arm from the shoulder to the hand."""
    out = svg.line(x1, y1, x2, y2, style.INK, 19)
    out += svg.line(x1, y1, x2, y2, SKIN, 14)
    out += svg.line(x1, y1, x1 + (x2 - x1) * 0.35, y1 + (y2 - y1) * 0.35, DRESS, 15)
    if hand:
        out += svg.circle(x2, y2, 10, SKIN, style.INK, 2.4)
    return out


def heroine(pose, eyes=("open", "open")):
    """Vessa from the waist up in her 200 x 246 picture. pose: "wave" (the start card),
    "cheer" (a won level) or "sigh" (a lost one)."""
    cx = FACE_X
    body = []
    # Hair behind her: her ponytail and the locks to her shoulders.
    body.append(svg.path("M%d 48 C%d 34 %d 96 %d 140 C%d 110 %d 80 %d 62 Z" % (
        cx - 22, cx - 76, cx - 84, cx - 66, cx - 66, cx - 58, cx - 34), HAIR, style.INK, 2.4))
    body.append(svg.path("M%d 56 C%d 52 %d 84 %d 110" % (cx - 40, cx - 64, cx - 70, cx - 66), "none",
                         HAIR_LIGHT, 3))
    body.append(svg.path("M%d 80 C%d 150 %d 150 %d 168 L%d 168 C%d 150 %d 150 %d 80 Z" % (
        cx - 50, cx - 60, cx - 50, cx - 40, cx + 40, cx + 50, cx + 60, cx + 50), HAIR, style.INK, 2.4))
    if pose == "cheer":
        body.append(arm(cx - 48, 168, cx - 82, 96))
        body.append(arm(cx + 48, 168, cx + 82, 96))
    # Her dress, its collar and her apron.
    bottom = HEROINE_H - 1.5
    body.append(svg.path("M%d %s L%d 176 C%d 150 %d 144 %d 142 C%d 144 %d 150 %d 176 L%d %s Z" % (
        cx - 62, bottom, cx - 54, cx - 48, cx - 24, cx, cx + 24, cx + 48, cx + 54, cx + 62, bottom),
        DRESS, style.INK, 2.6))
    body.append(svg.path("M%d %d L%d 176 C%d 156 %d 152 %d 150" % (cx - 58, HEROINE_H, cx - 52, cx - 48, cx - 32,
                                                                 cx - 20), "none", DRESS_DARK, 3))
    body.append(svg.rect(cx - 11, 118, 22, 28, SKIN_SHADE, 6, style.INK, 2))
    body.append(svg.path("M%d 142 L%d 160 L%d 146 L%d 160 L%d 142 Z" % (cx - 22, cx - 8, cx, cx + 8, cx + 22),
                         style.WHITE, style.INK, 2))
    body.append(svg.path("M%d 178 L%d 178 L%d %s L%d %s Z" % (cx - 32, cx + 32, cx + 38, bottom, cx - 38, bottom),
                         APRON, style.INK, 2.4))
    body.append(svg.line(cx - 32, 178, cx - 40, 152, APRON, 6))
    body.append(svg.line(cx + 32, 178, cx + 40, 152, APRON, 6))
    body.append(svg.rect(cx - 16, 200, 32, 22, "none", 5, style.TOMATO_LIGHT, 2.4))
    # Her head.
    body.append(svg.circle(cx - 42, FACE_Y + 4, 8, SKIN, style.INK, 2.2))
    body.append(svg.circle(cx + 42, FACE_Y + 4, 8, SKIN, style.INK, 2.2))
    body.append(svg.circle(cx, FACE_Y, 42, SKIN, style.INK, 2.6))
    # Her fringe and the waitress's cap on top.
    body.append(svg.path("M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z" % (
        cx - 42, FACE_Y - 2, cx - 44, FACE_Y - 44, cx + 10, FACE_Y - 56, cx + 42, FACE_Y - 8,
        cx + 30, FACE_Y - 22, cx + 8, FACE_Y - 30, cx - 6, FACE_Y - 26,
        cx - 14, FACE_Y - 14, cx - 30, FACE_Y - 10, cx - 42, FACE_Y - 2), HAIR, style.INK, 2.4))
    body.append(svg.path("M%d %d Q%d %d %d %d" % (cx - 20, FACE_Y - 36, cx, FACE_Y - 44, cx + 22, FACE_Y - 32),
                         "none", HAIR_LIGHT, 3))
    body.append(svg.path("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (
        cx - 30, FACE_Y - 30, cx, FACE_Y - 52, cx + 30, FACE_Y - 30, cx + 26, FACE_Y - 40,
        cx, FACE_Y - 60, cx - 26, FACE_Y - 40), CAP, style.INK, 2.2))
    for i in range(-2, 3):
        body.append(svg.circle(cx + i * 11, FACE_Y - 50 + abs(i) * 4, 3, CAP, style.INK, 1.2))
    # Her face.
    body.append(svg.ellipse(cx - 25, FACE_Y + 16, 8, 5, CHEEK, opacity=0.55))
    body.append(svg.ellipse(cx + 25, FACE_Y + 16, 8, 5, CHEEK, opacity=0.55))
    brow = 18 if pose != "sigh" else 14
    if pose == "sigh":
        body.append(svg.line(cx - 24, FACE_Y - brow + 1, cx - 12, FACE_Y - brow - 3, style.INK, 2.4))
        body.append(svg.line(cx + 24, FACE_Y - brow + 1, cx + 12, FACE_Y - brow - 3, style.INK, 2.4))
    else:
        body.append(svg.path("M%d %d Q%d %d %d %d" % (cx - 24, FACE_Y - brow, cx - 18, FACE_Y - brow - 5,
                                                      cx - 11, FACE_Y - brow), "none", style.INK, 2.4))
        body.append(svg.path("M%d %d Q%d %d %d %d" % (cx + 11, FACE_Y - brow, cx + 18, FACE_Y - brow - 5,
                                                      cx + 24, FACE_Y - brow), "none", style.INK, 2.4))
    body.append(eye(cx - 17, FACE_Y, eyes[0], 1))
    body.append(eye(cx + 17, FACE_Y, eyes[1], 1))
    if pose == "cheer":
        body.append(svg.path("M%d %d Q%d %d %d %d Z" % (cx - 14, FACE_Y + 18, cx, FACE_Y + 40, cx + 14, FACE_Y + 18),
                             "#8a2a22", style.INK, 2.2))
        body.append(svg.ellipse(cx, FACE_Y + 27, 6, 3.5, "#ef8f7c"))
    elif pose == "sigh":
        body.append(svg.path("M%d %d Q%d %d %d %d" % (cx - 10, FACE_Y + 26, cx, FACE_Y + 19, cx + 10, FACE_Y + 26),
                             "none", style.INK, 2.6))
        body.append(svg.path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (
            cx + 32, FACE_Y - 34, cx + 26, FACE_Y - 22, cx + 32, FACE_Y - 18, cx + 38, FACE_Y - 22, cx + 32,
            FACE_Y - 34), SWEAT, style.INK, 1.6))
    else:
        body.append(svg.path("M%d %d Q%d %d %d %d" % (cx - 12, FACE_Y + 20, cx, FACE_Y + 30, cx + 12, FACE_Y + 20),
                             "none", style.INK, 2.6))
    # Her arms in front: a wave, or a hand on her cheek.
    if pose == "wave":
        body.append(arm(cx + 48, 170, cx + 74, 118))
        body.append(svg.path("M%d 108 l-4 -14 M%d 106 l0 -16 M%d 108 l5 -13" % (cx + 70, cx + 75, cx + 80),
                             "none", style.INK, 2))
    elif pose == "sigh":
        body.append(arm(cx + 50, 176, cx + 36, FACE_Y + 30))
    return "".join(body)


def heroine_picture(name, pose, eyes):
    return svg.still(name, HEROINE_W, HEROINE_H, heroine(pose, eyes))


def start_card_body(wink_state):
    """The start card with the heroine waving; her right eye as wink_state shows it."""
    right = {"open": "open", "half": "half", "closed": "closed", "sparkle": "closed"}[wink_state]
    body = card(style.MINT, style.MINT_LIGHT, style.RESTAURANTS[1].wall)
    body += svg.group(heroine("wave", ("open", right)), transform="translate(%d %d)" % (HEROINE_X, HEROINE_Y))
    if wink_state == "sparkle":
        body += sparkle(HEROINE_X + FACE_X + 38, HEROINE_Y + FACE_Y - 14, 9)
    return body


def start_card():
    return svg.still("ui/levelintro/levelintro", CARD_W, CARD_H, start_card_body("open"))


def wink():
    """The face region of the start card, frame by frame: the first frame is the card itself,
    so the wink sits over the card without a seam."""
    left = HEROINE_X + FACE_X - WINK // 2
    top = HEROINE_Y + FACE_Y - WINK // 2
    frames = [svg.Frame(svg.group(start_card_body(state), transform="translate(%d %d)" % (-left, -top)))
              for state in WINK_FRAMES]
    script = ("function DoAnim()\n  delay(70);\n  frames{1};\n  pause(300);\n  while true do\n"
              "    frames{2,3,4,4,3,2,1};\n    pause(random(2600, 4200));\n  end\nend\n")
    return svg.sheet("ui/levelintro/vessa_wink", WINK, WINK, frames, script)


def result_card():
    return svg.still("ui/levelover/levelover", CARD_W, CARD_H,
                     card(style.MUSTARD_DARK, style.MUSTARD, style.RESTAURANTS[1].wall))


def rosette():
    c = ROSETTE / 2
    body = svg.poly([(c - 22, c + 8), (c - 34, ROSETTE - 4), (c - 20, ROSETTE - 14), (c - 10, ROSETTE - 2),
                     (c - 2, c + 10)], style.TOMATO, style.INK, 2.2)
    body += svg.poly([(c + 22, c + 8), (c + 34, ROSETTE - 4), (c + 20, ROSETTE - 14), (c + 10, ROSETTE - 2),
                      (c + 2, c + 10)], style.TOMATO_DARK, style.INK, 2.2)
    points = []
    for i in range(24):
        r = 34 if i % 2 == 0 else 29
        a = math.pi * 2 * i / 24
        points.append((c + r * math.cos(a), c - 8 + r * math.sin(a)))
    body += svg.poly(points, style.MUSTARD, style.INK, 2.4)
    body += svg.circle(c, c - 8, 22, style.MUSTARD_LIGHT, style.INK, 2)
    body += scenery.star(c, c - 8, 14, style.TOMATO)
    return svg.still("ui/levelover/expert", ROSETTE, ROSETTE, body)


def intro_frame(body):
    out = svg.rect(3, 5, INTRO - 6, INTRO - 6, style.SHADOW, 14, opacity=style.SHADOW_OPACITY)
    out += svg.rect(2, 2, INTRO - 6, INTRO - 6, style.CREAM, 14, style.INK, style.OUTLINE)
    out += body
    out += svg.rect(INTRO - 50, 6, 42, 20, style.TOMATO, 10, style.INK, 2)
    out += svg.text(INTRO - 29, 21, "NEW", 13, style.CREAM)
    return out


def intro_guest():
    """A new kind of guest is coming."""
    body = svg.circle(58, 62, 26, "#f2a7a7", style.INK, 2.4)
    body += svg.path("M32 58 C34 28 82 28 84 58 C76 44 42 44 32 58 Z", style.INK)
    body += svg.circle(49, 62, 3.5, style.INK) + svg.circle(67, 62, 3.5, style.INK)
    body += svg.path("M50 74 Q58 80 66 74", "none", style.INK, 2.2)
    body += svg.path("M22 112 C24 92 92 92 94 112 Z", style.SKY, style.INK, 2.4)
    return svg.still("ui/levelintro/intro1", INTRO, INTRO, intro_frame(body))


def intro_dish():
    """A new dish is on the menu."""
    body = svg.ellipse(58, 82, 40, 14, style.WHITE, style.INK, 2.4)
    body += svg.ellipse(58, 80, 28, 9, style.PAPER_DARK)
    body += svg.path("M38 78 C40 56 76 56 78 78 Z", style.TOMATO, style.INK, 2.2)
    body += svg.circle(50, 66, 4, style.MINT) + svg.circle(64, 64, 4, style.MINT)
    body += svg.path("M48 44 q-6 -8 0 -16 M60 42 q-6 -8 0 -16 M72 44 q-6 -8 0 -16", "none", style.INK_SOFT, 2)
    body += sparkle(96, 52, 8) + sparkle(22, 40, 6)
    return svg.still("ui/levelintro/intro2", INTRO, INTRO, intro_frame(body))


def status_bar():
    """A wooden counter strip: the pause button's seat, the score, the recess of the clock,
    the target, and a window cut through where the progress bar shows: the status bar draws
    its bar behind its pictures."""
    w, h = BAR_W, BAR_H
    hx, hy, hw, hh = HOLE
    defs = ('<clipPath id="slot"><path clip-rule="evenodd" d="M0 0 H%d V%d H0 Z '
            'M%d %d h%d v%d h%d Z"/></clipPath>' % (w, h, hx, hy, hw, hh, -hw))
    body = [svg.rect(0, 0, w, h, style.WOOD)]
    for x in range(0, w, 64):
        body.append(svg.line(x + 20, 8, x + 20, h, style.WOOD_DARK, 1.5, opacity=0.5))
    body.append(svg.rect(0, 0, w, 6, style.WOOD_LIGHT))
    body.append(svg.line(0, 1.5, w, 1.5, style.INK, 3))
    # The score's plate and the target's plate.
    body.append(svg.rect(68, 6, 160, 54, style.WOOD_DARK, 10, style.INK, 2))
    body.append(svg.rect(618, 6, 176, 54, style.WOOD_DARK, 10, style.INK, 2))
    # The clock's recess, and the frame around the progress bar's window.
    body.append(svg.rect(TIMER_X, 4, TIMER_W, 56, style.INK, 12, opacity=0.45))
    body.append(svg.rect(hx - 4, hy - 4, hw + 8, hh + 8, style.INK, 6, opacity=0.45))
    # The pause button's seat.
    body.append(svg.circle(8 + PAUSE / 2, 4 + PAUSE / 2, PAUSE / 2 + 2, style.INK, opacity=0.35))
    out = svg.group("".join(body), clip="slot")
    out += svg.rect(hx - 1, hy - 1, hw + 2, hh + 2, "none", 0, style.INK, 2)
    return svg.still("ui/surfaces/panel_score", w, h, out, defs)


def pause_button(name, state):
    s = PAUSE
    fill = {"up": style.MUSTARD, "over": style.MUSTARD_LIGHT, "down": style.MUSTARD_DARK}[state]
    dy = 2 if state == "down" else 0
    body = svg.circle(s / 2 + 1, s / 2 + 3, s / 2 - 3, style.SHADOW, opacity=style.SHADOW_OPACITY)
    body += svg.circle(s / 2, s / 2 + dy, s / 2 - 3, fill, style.INK, style.OUTLINE)
    body += svg.rect(s / 2 - 10, s / 2 - 11 + dy, 7, 22, style.CREAM, 2, style.INK, 2)
    body += svg.rect(s / 2 + 3, s / 2 - 11 + dy, 7, 22, style.CREAM, 2, style.INK, 2)
    return svg.still(name, s, s, body)


def progress(name, fill, light):
    """One still frame: the program shows its bottom rows."""
    w, h = PROGRESS_W, PROGRESS_H
    body = svg.rect(0, 0, w, h, fill, 6)
    body += svg.rect(3, 0, 6, h, light, 3, opacity=0.8)
    body += svg.rect(0, 0, w, h, "none", 6, style.INK, 2)
    return svg.sheet(name, w, h, [svg.Frame(body, 0, 0)], svg.still_script())


def progress_back():
    w, h = PROGRESS_W, PROGRESS_H
    body = svg.rect(0, 0, w, h, style.CHALK, 6)
    for i in range(1, 4):
        body += svg.line(3, h * i / 4, w - 3, h * i / 4, style.CHALK_LIGHT, 2)
    body += svg.rect(0, 0, w, h, "none", 6, style.INK, 2)
    return svg.sheet("ui/surfaces/progress_score_back", w, h, [svg.Frame(body, 0, 0)], svg.still_script())


def stars_panel():
    w, h = STARS_W, STARS_H
    body = svg.rect(4, 0, w - 8, h - 6, style.SHADOW, 12, opacity=style.SHADOW_OPACITY)
    body += svg.rect(2, -12, w - 4, h + 6, style.WOOD, 12, style.INK, style.OUTLINE)
    body += svg.rect(94, 14, STRIP_W + 10, STRIP_H + 8, style.INK, 8, opacity=0.45)
    return svg.still("ui/surfaces/panel_stars", w, h, body)


def stars():
    """Frame n shows n of the five stars lit: the guests an endless game may still lose."""
    frames = []
    for n in range(STAR_COUNT + 1):
        body = ""
        for i in range(STAR_COUNT):
            lit = i < n
            body += scenery.star(12 + i * 22, STRIP_H / 2, 10, style.MUSTARD if lit else style.INK_SOFT)
        frames.append(svg.Frame(body, 0, 0))
    return svg.sheet("ui/surfaces/stars", STRIP_W, STRIP_H, frames, svg.still_script())


def pictures():
    return [
        start_card(),
        wink(),
        intro_guest(),
        intro_dish(),
        result_card(),
        heroine_picture("ui/levelover/vessa_win", "cheer", ("happy", "happy")),
        heroine_picture("ui/levelover/vessa_lose", "sigh", ("half", "half")),
        rosette(),
        status_bar(),
        pause_button("ui/buttons/pause_buttonup", "up"),
        pause_button("ui/buttons/pause_buttonrollover", "over"),
        pause_button("ui/buttons/pause_buttondown", "down"),
        progress("ui/surfaces/progress_score", style.MINT, style.MINT_LIGHT),
        progress("ui/surfaces/progress_score_expert", style.MUSTARD, style.MUSTARD_LIGHT),
        progress_back(),
        stars_panel(),
        stars(),
    ]
