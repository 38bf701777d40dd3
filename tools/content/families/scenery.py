"""Pieces of cafe scenery shared by the menu backdrop and the loading screens: awnings,
boards, windows, plants and each restaurant's emblem."""

import math

import style
import svg

LINE = style.OUTLINE


def awning(x, y, w, h, colour, trim, stripes=10, scallop=None):
    """A striped shop awning with a scalloped lower edge."""
    out = [svg.rect(x, y + 4, w, h, style.SHADOW, opacity=style.SHADOW_OPACITY)]
    sw = w / stripes
    for i in range(stripes):
        out.append(svg.rect(x + i * sw, y, sw + 0.5, h, colour if i % 2 == 0 else trim))
    scallop = scallop or sw / 2
    d = ["M%s %s" % (svg.num(x), svg.num(y + h))]
    for i in range(stripes * 2):
        cx = x + (i + 0.5) * scallop
        d.append("Q%s %s %s %s" % (svg.num(cx), svg.num(y + h + scallop * 1.1),
                                   svg.num(x + (i + 1) * scallop), svg.num(y + h)))
    for i in range(stripes * 2):
        fill = colour if (i // 2) % 2 == 0 else trim
        cx = x + (i + 0.5) * scallop
        out.append(svg.path("M%s %s Q%s %s %s %s Z" % (
            svg.num(x + i * scallop), svg.num(y + h - 0.5), svg.num(cx),
            svg.num(y + h + scallop * 1.1), svg.num(x + (i + 1) * scallop), svg.num(y + h - 0.5)),
            fill))
    out.append(svg.path(" ".join(d), "none", style.INK, LINE))
    out.append(svg.line(x, y + 1, x + w, y + 1, style.INK, LINE))
    return "".join(out)


def board(x, y, w, h, face=style.CHALK, frame=style.WOOD, frame_w=14):
    """A framed board: the chalk menu board or a sign."""
    out = [svg.rect(x + 3, y + 6, w, h, style.SHADOW, 10, opacity=style.SHADOW_OPACITY),
           svg.rect(x, y, w, h, frame, 10, style.INK, LINE),
           svg.rect(x + 4, y + 4, w - 8, frame_w * 0.4, style.WOOD_LIGHT, 6),
           svg.rect(x + frame_w, y + frame_w, w - 2 * frame_w, h - 2 * frame_w, face, 4,
                    style.INK, LINE)]
    return "".join(out)


def chalk_smudges(x, y, w, h):
    """A few faint chalk strokes so the board does not read as an empty hole."""
    out = []
    strokes = [(0.08, 0.1, 0.3), (0.62, 0.07, 0.28), (0.1, 0.92, 0.22), (0.7, 0.9, 0.2)]
    for fx, fy, fw in strokes:
        out.append(svg.line(x + fx * w, y + fy * h, x + (fx + fw) * w, y + fy * h + 2,
                            style.WHITE, 3, opacity=0.12))
    return "".join(out)


def window(x, y, w, h, sky=style.SKY, frame=style.CREAM, panes=2):
    out = [svg.rect(x, y, w, h, frame, 8, style.INK, LINE),
           svg.rect(x + 10, y + 10, w - 20, h - 20, sky, 3, style.INK, 2)]
    # Two light streaks across the glass.
    out.append(svg.poly([(x + 18, y + h - 14), (x + 40, y + 14), (x + 56, y + 14),
                         (x + 34, y + h - 14)], style.WHITE, opacity=0.3))
    for i in range(1, panes):
        px = x + 10 + (w - 20) * i / panes
        out.append(svg.rect(px - 3, y + 10, 6, h - 20, frame, 0, style.INK, 1.5))
    out.append(svg.rect(x - 6, y + h - 6, w + 12, 12, style.WOOD, 4, style.INK, 2.5))
    return "".join(out)


def plant(cx, base, scale=1.0, pot=style.TOMATO, leaf=style.MINT, leaf_dark=style.MINT_DARK):
    out = []
    s = scale
    for ang, length in ((-60, 46), (-25, 58), (10, 62), (40, 52), (75, 40), (-90, 36)):
        a = math.radians(ang - 90)
        tx, ty = cx + math.cos(a) * length * s, base - 30 * s + math.sin(a) * length * s
        mx, my = (cx + tx) / 2, (base - 30 * s + ty) / 2
        nx, ny = -math.sin(a) * 12 * s, math.cos(a) * 12 * s
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            svg.num(cx), svg.num(base - 30 * s), svg.num(mx + nx), svg.num(my + ny),
            svg.num(tx), svg.num(ty), svg.num(mx - nx), svg.num(my - ny), svg.num(cx),
            svg.num(base - 30 * s))
        out.append(svg.path(d, leaf if ang % 2 == 0 else leaf_dark, style.INK, 2))
    out.append(svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
        svg.num(cx - 24 * s), svg.num(base - 36 * s), svg.num(cx + 24 * s), svg.num(base - 36 * s),
        svg.num(cx + 18 * s), svg.num(base), svg.num(cx - 18 * s), svg.num(base)),
        pot, style.INK, LINE))
    out.append(svg.rect(cx - 27 * s, base - 42 * s, 54 * s, 10 * s, pot, 3, style.INK, 2.5))
    return "".join(out)


def cup(cx, cy, s=1.0, body=style.CREAM, band=style.TOMATO, steam=True):
    out = []
    if steam:
        for dx in (-12, 0, 12):
            x = cx + dx * s
            out.append(svg.path("M%s %s q%s %s 0 %s q%s %s 0 %s" % (
                svg.num(x), svg.num(cy - 30 * s), svg.num(-8 * s), svg.num(-9 * s),
                svg.num(-18 * s), svg.num(8 * s), svg.num(-9 * s), svg.num(-18 * s)),
                "none", style.WHITE, 4 * s, opacity=0.75))
    out.append(svg.ellipse(cx, cy + 30 * s, 44 * s, 9 * s, style.PAPER_DARK, style.INK, 2.5))
    out.append(svg.path("M%s %s a%s %s 0 1 1 0 %s" % (
        svg.num(cx + 24 * s), svg.num(cy - 8 * s), svg.num(14 * s), svg.num(14 * s),
        svg.num(28 * s)), "none", style.INK, 11 * s))
    out.append(svg.path("M%s %s a%s %s 0 1 1 0 %s" % (
        svg.num(cx + 24 * s), svg.num(cy - 8 * s), svg.num(14 * s), svg.num(14 * s),
        svg.num(28 * s)), "none", body, 5 * s))
    out.append(svg.path("M%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z" % (
        svg.num(cx - 30 * s), svg.num(cy - 20 * s), svg.num(cx + 30 * s), svg.num(cy - 20 * s),
        svg.num(cx + 30 * s), svg.num(cy + 28 * s), svg.num(cx + 6 * s), svg.num(cy + 28 * s),
        svg.num(cx - 6 * s), svg.num(cy + 28 * s), svg.num(cx - 30 * s), svg.num(cy + 28 * s),
        svg.num(cx - 30 * s), svg.num(cy - 20 * s)), body, style.INK, LINE))
    out.append(svg.rect(cx - 28.5 * s, cy - 6 * s, 57 * s, 10 * s, band))
    out.append(svg.ellipse(cx, cy - 20 * s, 30 * s, 6 * s, style.WOOD_DARK, style.INK, 2.5))
    return "".join(out)


def tree(cx, base, s=1.0, leaf="#4f9d4a", leaf_dark="#36733a"):
    out = [svg.rect(cx - 9 * s, base - 70 * s, 18 * s, 70 * s, style.WOOD, 4, style.INK, LINE)]
    for dx, dy, r, c in ((-34, -96, 34, leaf_dark), (30, -100, 36, leaf_dark),
                         (0, -126, 44, leaf), (-16, -86, 30, leaf), (20, -84, 28, leaf)):
        out.append(svg.circle(cx + dx * s, base + dy * s, r * s, c, style.INK, LINE))
    for dx, dy in ((-10, -130), (18, -110), (-30, -100)):
        out.append(svg.circle(cx + dx * s, base + dy * s, 6 * s, "#f4a259", style.INK, 1.5))
    return "".join(out)


def pizza(cx, cy, s=1.0):
    r = 58 * s
    out = [svg.circle(cx, cy + 4, r, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.circle(cx, cy, r, "#e8b05a", style.INK, LINE),
           svg.circle(cx, cy, r - 9 * s, "#d9453b"),
           ]
    for dx, dy in ((-20, -18), (22, -10), (-6, 20), (26, 24), (-30, 14), (4, -34)):
        out.append(svg.circle(cx + dx * s, cy + dy * s, 8 * s, "#fbe7b5", style.INK, 1.5))
    for dx, dy in ((8, 4), (-18, 30), (34, -26)):
        out.append(svg.ellipse(cx + dx * s, cy + dy * s, 7 * s, 4 * s, "#3f8f4e"))
    for a in range(0, 360, 60):
        ra = math.radians(a)
        out.append(svg.line(cx, cy, cx + math.cos(ra) * (r - 9 * s), cy + math.sin(ra) * (r - 9 * s),
                            style.INK, 1.5, opacity=0.5))
    return "".join(out)


def sushi(cx, cy, s=1.0):
    out = [svg.rect(cx - 90 * s, cy + 18 * s, 180 * s, 26 * s, style.WOOD, 6, style.INK, LINE)]
    for i, dx in enumerate((-56, 0, 56)):
        x = cx + dx * s
        out.append(svg.circle(x, cy, 24 * s, "#2b2b2b", style.INK, LINE))
        out.append(svg.circle(x, cy, 17 * s, "#fdfbf6"))
        out.append(svg.circle(x, cy, 8 * s, ("#e8674a", "#f2b134", "#3f8f4e")[i]))
    return "".join(out)


def lantern(cx, top, s=1.0, colour="#d9453b"):
    out = [svg.line(cx, top - 30 * s, cx, top, style.INK, 2.5),
           svg.rect(cx - 14 * s, top, 28 * s, 8 * s, "#2b2b2b", 2, style.INK, 2),
           svg.ellipse(cx, top + 40 * s, 30 * s, 34 * s, colour, style.INK, LINE),
           svg.rect(cx - 14 * s, top + 72 * s, 28 * s, 8 * s, "#2b2b2b", 2, style.INK, 2)]
    for dy in (-16, 0, 16):
        out.append(svg.path("M%s %s Q%s %s %s %s" % (
            svg.num(cx - 29 * s), svg.num(top + 40 * s + dy * s), svg.num(cx),
            svg.num(top + 48 * s + dy * s), svg.num(cx + 29 * s), svg.num(top + 40 * s + dy * s)),
            "none", style.INK, 1.5, opacity=0.5))
    return "".join(out)


def television(cx, cy, s=1.0, screen="#8ecae6", frame="#2b2b2b"):
    w, h = 170 * s, 120 * s
    out = [svg.line(cx - 30 * s, cy - h / 2, cx - 60 * s, cy - h / 2 - 40 * s, style.INK, 4),
           svg.line(cx + 30 * s, cy - h / 2, cx + 60 * s, cy - h / 2 - 40 * s, style.INK, 4),
           svg.rect(cx - w / 2 + 4, cy - h / 2 + 6, w, h, style.SHADOW, 16, opacity=0.25),
           svg.rect(cx - w / 2, cy - h / 2, w, h, frame, 16, style.INK, LINE),
           svg.rect(cx - w / 2 + 14 * s, cy - h / 2 + 14 * s, w - 52 * s, h - 28 * s, screen, 10,
                    style.INK, 2)]
    out.append(star(cx - 12 * s, cy, 26 * s, style.MUSTARD))
    for i in range(2):
        out.append(svg.circle(cx + w / 2 - 20 * s, cy - 20 * s + i * 34 * s, 8 * s, style.MUSTARD,
                              style.INK, 2))
    return "".join(out)


def star(cx, cy, r, fill):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return svg.poly(pts, fill, style.INK, 2.5)


def floor_tiles(y, w, h, a, b, size=50):
    out = [svg.rect(0, y, w, h, a)]
    rows = int(h // size) + 1
    for r in range(rows):
        for c in range(int(w // size) + 1):
            if (r + c) % 2:
                out.append(svg.rect(c * size, y + r * size, size, size, b))
    out.append(svg.line(0, y, w, y, style.INK, LINE))
    return "".join(out)


def emblem(w, cx, cy, s=1.0):
    """The picture that stands for restaurant w on its loading screen."""
    pal = style.RESTAURANTS[w]
    if w == 1:
        return cup(cx, cy, 1.5 * s, band=pal.accent)
    if w == 2:
        return tree(cx, cy + 80 * s, 1.2 * s, pal.accent, pal.accent_dark)
    if w == 3:
        return pizza(cx, cy, 1.2 * s)
    if w == 4:
        return sushi(cx, cy, 1.1 * s) + lantern(cx - 110 * s, cy - 90 * s, 0.8 * s, pal.trim) + \
            lantern(cx + 110 * s, cy - 90 * s, 0.8 * s, pal.trim)
    return television(cx, cy, 1.1 * s, frame="#2b2b2b")
