"""The rooms of restaurants 2 to 5 and their upgraded twins: Quenby's garden restaurant
(a street window with its awning, trees at the door), the trattoria (brick arches, wine
and a checked floor), the Japanese house (shoji walls on a garden view, tatami) and the
TV studio (stage floor, the studio screen, the applause sign). The kitchen pieces every
room has (hoods, counters, centre table, raw tables, fruit table, closed sign) are
restaurant 1's shapes in each restaurant's palette, so the stations of every restaurant
fit them; walls, floors and decor are each restaurant's own. Sizes follow
config/N/interior.xml: textures are drawn centred on their position."""

import contextlib
import math

import style
import svg
from families import figures as F
from families import room1
from families import scenery
from families import seats

USES = ("figures", "room1", "scenery", "food", "seats")

INK = style.INK
LW = 2.4
W, WALL_H = room1.WALL_W, room1.WALL_H
FLOOR_W, FLOOR_H = room1.FLOOR_W, room1.FLOOR_H


def interior(w):
    return "restaurants/%d/interior/" % w


@contextlib.contextmanager
def palette(w):
    """Restaurant 1's kitchen shapes drawn in restaurant w's palette and folder."""
    saved = room1.PAL, room1.INT
    room1.PAL, room1.INT = style.RESTAURANTS[w], interior(w)
    try:
        yield style.RESTAURANTS[w]
    finally:
        room1.PAL, room1.INT = saved


def kitchen(w):
    with palette(w):
        return [room1.hood("cooker_hood_left01"), room1.hood("cooker_hood_right01"), room1.centre_table(),
                room1.centre_cover(False), room1.centre_cover(True), room1.raw_table("right_table_raw"),
                room1.raw_table("left_table_raw"), room1.counter1(False), room1.counter1(True),
                room1.counter2(False), room1.counter2(True), room1.fruit_table(), room1.closed_sign()]


def entrance(w):
    with palette(w):
        return room1.entrance(0, 168)


def kitchen_shade():
    # The kitchen floor behind the counters is a little darker, as in the cafe.
    return svg.rect(0, 0, FLOOR_W, 110, "#000000", opacity=0.12)


def wainscot(pal, y=76, panel=None):
    out = [svg.rect(0, y, W, WALL_H - y, pal.wall_dark)]
    for x in range(0, W, 40):
        out.append(svg.rect(x + 4, y + 6, 32, WALL_H - y - 10, panel or F.mix(pal.wall_dark, pal.wall, 0.35), 3,
                            F.shade(pal.wall_dark, 0.85), 1.2))
    out.append(svg.rect(0, y - 4, W, 7, pal.trim, 0, INK, 1.8))
    return "".join(out)


def still(w, name, width, height, body):
    return svg.still(interior(w) + name, width, height, body)


# --- restaurant 2: Quenby's garden restaurant ---------------------------------------------------

# The window openings of the street wall (texture x ranges; the texture's y is screen y + 2):
# where the hoods and the decor leave the street in view.
R2_OPENINGS = ((6, 58), (244, 466), (722, 794))
R2_TOP, R2_BOTTOM = 4, 68


def r2_background():
    """The street behind the windows: sky, the houses across, the pavement and the road the
    cars drive along (screen y 58 to 72), the wire the birds sit on."""
    w, h = 800, 96
    out = [svg.rect(0, 0, w, h, "#bfe3f0")]
    for x, bw, bh, c in ((0, 120, 40, "#e9c9a0"), (110, 90, 52, "#d9a67a"), (190, 140, 36, "#f0dcc0"),
                         (320, 110, 50, "#cf9f83"), (420, 130, 42, "#e6c39c"), (540, 100, 54, "#d7b08a"),
                         (630, 170, 38, "#efd7b5")):
        out.append(svg.rect(x, 50 - bh, bw, bh + 10, c, 0, INK, 1.6))
        for wx in range(int(x) + 12, int(x + bw) - 16, 28):
            out.append(svg.rect(wx, 50 - bh + 8, 12, 12, "#8fb9cc", 2, INK, 1.2))
    out.append(svg.rect(0, 54, w, 6, "#c9c2b5"))
    out.append(svg.rect(0, 58, w, 14, "#5b5e66"))
    for x in range(10, w, 60):
        out.append(svg.rect(x, 64, 28, 2.5, "#f4f1e6", 1))
    out.append(svg.rect(0, 72, w, 24, "#c9c2b5"))
    # The telephone wire the birds perch on, sagging a little between poles.
    out.append(svg.path("M0 20 Q200 28 400 20 Q600 28 800 20", "none", "#3b3b3b", 1.6))
    for x in (2, 400, 798):
        out.append(svg.rect(x - 3, 14, 6, 40, style.WOOD_DARK, 1))
    return still(2, "background_top01", w, h, "".join(out))


def r2_wall(upgraded):
    pal = style.RESTAURANTS[2]
    out = []
    # The plaster with the window openings left empty, so the street shows through.
    d = ["M0 0 H%d V%d H0 Z" % (W, WALL_H)]
    for x0, x1 in R2_OPENINGS:
        d.append("M%d %d H%d V%d H%d Z" % (x0, R2_TOP, x0, R2_BOTTOM, x1))
    out.append('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (" ".join(d), pal.wall))
    if upgraded:
        for x in range(0, W, 28):
            out.append(svg.rect(x, 0, 12, 76, pal.wall_dark, opacity=0.45))
    out.append(wainscot(pal, panel="#d6ecc9" if upgraded else None))
    for x0, x1 in R2_OPENINGS:
        # Frame, a mullion every 60 pixels, the sill.
        out.append(svg.rect(x0, R2_TOP, x1 - x0, R2_BOTTOM - R2_TOP, "none", 3, pal.trim, 5))
        out.append(svg.rect(x0 - 2, R2_TOP - 2, x1 - x0 + 4, R2_BOTTOM - R2_TOP + 4, "none", 4, INK, 1.8))
        for mx in range(x0 + 60, x1 - 20, 60):
            out.append(svg.rect(mx - 2, R2_TOP, 4, R2_BOTTOM - R2_TOP, pal.trim, 0, INK, 1.2))
        out.append(svg.rect(x0 - 6, R2_BOTTOM - 2, x1 - x0 + 12, 7, style.WOOD, 2, INK, 1.8))
        if upgraded:
            # Flower boxes on the sills.
            for fx in range(x0 + 6, x1 - 16, 34):
                out.append(svg.rect(fx, R2_BOTTOM - 10, 22, 8, pal.accent_dark, 2, INK, 1.4))
                for k, c in enumerate(("#e85d9a", "#f2b134", "#ffffff")):
                    out.append(svg.circle(fx + 5 + k * 6, R2_BOTTOM - 12, 3, c, INK, 0.8))
    # The awning over the left window, where two birds like to sit.
    out.append(scenery.awning(0, 0, 66, 10, pal.accent, pal.trim, stripes=4))
    out.append(scenery.awning(714, 0, 86, 10, pal.accent, pal.trim, stripes=5))
    return still(2, "wall02" if upgraded else "wall01", W, WALL_H, "".join(out))


def r2_floor(upgraded):
    pal = style.RESTAURANTS[2]
    if upgraded:
        # Garden flagstones.
        out = [svg.rect(0, 0, FLOOR_W, FLOOR_H, "#cbbf9f")]
        for r in range(FLOOR_H // 46 + 1):
            off = (r % 2) * 34
            for c in range(-1, FLOOR_W // 68 + 1):
                out.append(svg.rect(c * 68 + off + 3, r * 46 + 3, 62, 40, "#ddd2b4", 8, "#a99c7b", 1.6))
        body = "".join(out)
    else:
        body = scenery.floor_tiles(0, FLOOR_W, FLOOR_H, pal.floor, pal.floor_dark, size=40)
        body += "".join(svg.line(0, y, FLOOR_W, y, "#a08d62", 1, opacity=0.5) for y in range(0, FLOOR_H, 40))
    body += entrance(2) + kitchen_shade()
    return still(2, "floor02" if upgraded else "floor01", FLOOR_W, FLOOR_H, body)


def r2_trees():
    """A potted olive tree at the door (placed at 205, 548), clear of the nearest chair."""
    w, h = 72, 112
    out = [svg.rect(20, h - 30, 32, 26, style.RESTAURANTS[2].accent_dark, 5, INK, 2.2),
           scenery.tree(36, h - 28, 0.42, leaf="#7fae5a", leaf_dark="#557d3c")]
    return still(2, "upgrade01", w, h, "".join(out))


def r2_tree_shadows():
    w, h = 72, 112
    out = [svg.ellipse(38, h - 5, 32, 7, style.SHADOW, opacity=0.22),
           svg.ellipse(40, h - 18, 34, 10, "#2f4a2a", opacity=0.12)]
    return still(2, "tree_shadows", w, h, "".join(out))


def r2_lamp(upgraded):
    """A wall lamp beside the window (interior02 at 290, 40)."""
    w, h = 58, 58
    pal = style.RESTAURANTS[2]
    out = [svg.rect(25, 6, 8, 20, style.WOOD_DARK, 2, INK, 1.6),
           svg.path("M12 26 L46 26 L38 46 L20 46 Z", pal.sign if upgraded else pal.accent, INK, LW),
           svg.circle(29, 50, 5, "#fff4b0", INK, 1.4)]
    if upgraded:
        for a in (-40, 0, 40):
            r = math.radians(a + 90)
            out.append(svg.line(29 + math.cos(r) * 8, 50 + math.sin(r) * 4, 29 + math.cos(r) * 14,
                                50 + math.sin(r) * 7, "#f2b134", 2))
    return still(2, "upg_upgrade02" if upgraded else "upgrade02", w, h, "".join(out))


def r2_sign(upgraded):
    """The restaurant's hanging sign (interior03 at 520, 42); the name badge is written on
    it once it is upgraded, so the upgraded face is left plain for the text."""
    w, h = 104, 62
    pal = style.RESTAURANTS[2]
    out = [svg.line(24, 0, 30, 14, INK, 2.5), svg.line(80, 0, 74, 14, INK, 2.5),
           svg.rect(8, 16, w - 14, h - 20, style.SHADOW, 12, opacity=0.25),
           svg.rect(6, 12, w - 14, h - 20, pal.trim if upgraded else pal.accent, 12, INK, LW),
           svg.rect(12, 18, w - 26, h - 32, "none", 8, pal.accent if upgraded else pal.trim, 2.5)]
    if not upgraded:
        for dx in (-22, 0, 22):
            out.append(scenery.tree(w / 2 - 3 + dx, 48, 0.16, leaf="#a6d98a", leaf_dark="#7fae5a"))
    else:
        for x in (16, w - 22):
            out.append(svg.circle(x, 26, 3, "#e85d9a", INK, 1))
    return still(2, "upg_upgrade03" if upgraded else "upgrade03", w, h, "".join(out))


def r2_bird():
    """The bird's animations, registration point at its feet on the perch."""
    fw, fh = 30, 26
    body_c, wing_c, belly = "#7a5a44", "#5a3f2e", "#e9cfa8"

    def bird(facing, head, wing):
        # facing 1 looks right; head 0 up, 1 down (pecking); wing 0 folded, 1 up, 2 down.
        g = []
        sx = facing
        def X(x):
            return 15 + sx * (x - 15)
        g.append(svg.ellipse(15, 24, 8, 2, style.SHADOW, opacity=0.2 if wing == 0 else 0))
        g.append(svg.path("M%s 17 L%s 14 L%s 19 Z" % (svg.num(X(6)), svg.num(X(1)), svg.num(X(4))), wing_c, INK, 1.2))
        g.append(svg.ellipse(14, 17, 8, 6, body_c, INK, 1.5))
        g.append(svg.ellipse(X(16), 19, 5, 3, belly))
        hx, hy = (X(21), 11) if head == 0 else (X(23), 17)
        g.append(svg.circle(hx, hy, 4.5, body_c, INK, 1.5))
        g.append(svg.circle(hx + sx * 1.5, hy - 1, 1.1, INK))
        g.append(svg.path("M%s %s L%s %s L%s %s Z" % (svg.num(hx + sx * 4), svg.num(hy - 1),
                                                      svg.num(hx + sx * 8), svg.num(hy + 0.5 + head),
                                                      svg.num(hx + sx * 4), svg.num(hy + 1.5)),
                          "#f2b134", INK, 1))
        if wing == 0:
            g.append(svg.ellipse(X(12), 16, 5, 3.5, wing_c, INK, 1.2))
            g.append(svg.line(X(12), 22, X(12), 25, INK, 1.2))
            g.append(svg.line(X(16), 22, X(16), 25, INK, 1.2))
        elif wing == 1:
            g.append(svg.path("M%s 15 L%s 2 L%s 6 Z" % (svg.num(X(12)), svg.num(X(6)), svg.num(X(18))), wing_c, INK, 1.2))
        else:
            g.append(svg.path("M%s 17 L%s 26 L%s 21 Z" % (svg.num(X(12)), svg.num(X(6)), svg.num(X(19))), wing_c, INK, 1.2))
        return svg.Frame("".join(g), regx=15, regy=25)

    frames, script = [], []
    index = {}
    for facing, side in ((-1, "Left"), (1, "Right")):
        for vert, head in (("Up", 0), ("Down", 1)):
            start = len(frames) + 1
            frames += [bird(facing, 0, 0), bird(facing, head, 0), bird(facing, 1, 0), bird(facing, 0, 0)]
            index["Peck" + vert + side] = (start, [start, start + 1, start + 2, start + 1, start + 3], 160)
            start = len(frames) + 1
            frames += [bird(facing, 0, 1), bird(facing, 0, 2)]
            index["Move" + vert + side] = (start, [start, start + 1], 90)
    for name, (_, seq, delay) in sorted(index.items()):
        script.append("function %s()\n  delay(%d);\n  frames{%s};\nend\n" % (name, delay, ",".join(map(str, seq))))
    script.append("function DoAnim()\n  delay(160);\n  frames{1};\nend\n")
    return svg.sheet(interior(2) + "bird", fw, fh, frames, "".join(script))


CAR_W, CAR_H = 184, 150
CAR_TOP = 104           # the car's roof in the texture; the texture's centre is at screen y -5


def car_shape(paint, glass, trim, wheels=True):
    y = CAR_TOP
    out = [svg.path("M14 %d L30 %d Q40 %d 56 %d L126 %d Q140 %d 150 %d L170 %d Q176 %d 176 %d L176 %d L10 %d Z" % (
        y + 18, y + 18, y + 2, y, y, y + 2, y + 18, y + 20, y + 22, y + 30, y + 36, y + 36), paint, INK, LW),
        svg.path("M50 %d Q56 %d 64 %d L88 %d L88 %d Z" % (y + 17, y + 6, y + 5, y + 5, y + 17), glass, INK, 1.4),
        svg.path("M94 %d L122 %d Q132 %d 140 %d Z" % (y + 17, y + 5, y + 6, y + 17), glass, INK, 1.4)]
    if trim:
        out.append(svg.rect(20, y + 24, 150, 3, trim, 1))
    if wheels:
        for x in (44, 142):
            out.append(svg.circle(x, y + 36, 10, "#2b2b2b", INK, 2))
            out.append(svg.circle(x, y + 36, 4, "#b9c6cf"))
    return "".join(out)


def r2_car():
    body = car_shape("#3a3f46", "#a9d6e5", "#dde5ea")
    body += svg.rect(168, CAR_TOP + 22, 8, 6, "#fff4b0", 2, INK, 1)
    return still(2, "car", CAR_W, CAR_H, body)


def r2_car_mask():
    # The painted panels only, inside their outlines: the game adds the car's tint over
    # them, and black (the windows, the trim) adds nothing.
    body = car_shape("#a8a8a8", "#000000", "#000000", wheels=False).replace('stroke="%s"' % INK, 'stroke="#000000"')
    return still(2, "car_mask", CAR_W, CAR_H, body)


def restaurant2():
    return [r2_background(), r2_wall(False), r2_wall(True), r2_floor(False), r2_floor(True), r2_trees(),
            r2_tree_shadows(), r2_lamp(False), r2_lamp(True), r2_sign(False), r2_sign(True), r2_bird(),
            r2_car(), r2_car_mask()]


# --- restaurant 3: the trattoria ---------------------------------------------------------------

def r3_wall(upgraded):
    pal = style.RESTAURANTS[3]
    out = [svg.rect(0, 0, W, WALL_H, pal.wall)]
    # Bare bricks showing through the plaster.
    for bx, by in ((14, 10), (90, 40), (250, 16), (480, 8), (600, 44), (730, 14)):
        for r in range(3):
            for c in range(3 - r % 2):
                out.append(svg.rect(bx + c * 18 + (r % 2) * 9, by + r * 9, 16, 7, "#c77b5a", 1, "#9b573d", 0.8,
                                    opacity=0.8))
    if upgraded:
        # A vine along the top.
        out.append(svg.path("M0 8 Q100 20 200 8 T400 8 T600 8 T800 8", "none", "#3f8f4e", 3))
        for x in range(20, W, 40):
            out.append(svg.ellipse(x, 12 + 4 * math.sin(x), 6, 3.5, "#4fae5e", INK, 0.8))
            if x % 80 == 20:
                out.append(svg.circle(x + 8, 18, 3.5, "#7d3a6a", INK, 0.8))
    out.append(wainscot(pal, panel="#e7d3b8" if not upgraded else "#f1e3cf"))
    # The brick arch of the pass behind the chef.
    out.append(svg.path("M330 124 L330 40 Q400 0 470 40 L470 124 Z", "#b2643f", INK, 2.6))
    for a in range(0, 181, 20):
        r = math.radians(180 + a)
        out.append(svg.line(400 + math.cos(r) * 62, 52 + math.sin(r) * 42, 400 + math.cos(r) * 72,
                            52 + math.sin(r) * 50, "#8a4a2e", 2))
    out.append(svg.path("M342 124 L342 46 Q400 14 458 46 L458 124 Z", "#4a2b20"))
    # Bottles on the shelf in the pass.
    out.append(svg.rect(346, 62, 108, 5, "#2c1f18"))
    for i, c in enumerate(("#3f8f4e", "#7d1f2a", "#3f8f4e", "#c8a040")):
        x = 358 + i * 26
        out.append(svg.rect(x - 5, 40, 10, 22, c, 3, INK, 1.4))
        out.append(svg.rect(x - 2, 33, 4, 8, c, 1, INK, 1))
    # The flag stripes over the arch.
    for i, c in enumerate(("#3f8f4e", "#fdfbf6", "#c8343b")):
        out.append(svg.rect(372 + i * 19, 8, 19, 8, c, 0, INK, 1))
    return still(3, "wall02" if upgraded else "wall01", W, WALL_H, "".join(out))


def r3_floor(upgraded):
    pal = style.RESTAURANTS[3]
    if upgraded:
        out = [svg.rect(0, 0, FLOOR_W, FLOOR_H, "#efe6da")]
        for r in range(FLOOR_H // 50 + 1):
            for c in range(FLOOR_W // 50 + 1):
                x, y = c * 50, r * 50
                out.append(svg.rect(x + 1, y + 1, 48, 48, "#f7f0e6" if (r + c) % 2 else "#e4d7c5", 2))
                if (r * 7 + c * 3) % 5 == 0:
                    out.append(svg.path("M%d %d q12 8 8 20 q-2 10 10 18" % (x + 8, y + 6), "none", "#cfc0ab", 1.4))
        body = "".join(out)
    else:
        body = scenery.floor_tiles(0, FLOOR_W, FLOOR_H, "#f2e4cf", pal.floor, size=40)
    body += entrance(3) + kitchen_shade()
    return still(3, "floor02" if upgraded else "floor01", FLOOR_W, FLOOR_H, body)


def r3_barrel():
    """A wine barrel with a basil pot at the door (placed at 205, 550)."""
    w, h = 72, 110
    out = [svg.ellipse(36, h - 6, 30, 6, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.path("M12 44 Q6 74 12 104 L60 104 Q66 74 60 44 Z", style.WOOD, INK, LW)]
    for y in (54, 92):
        out.append(svg.path("M10 %d Q36 %d 62 %d" % (y, y + 6, y), "none", "#5a5a5a", 4))
    for x in (26, 36, 46):
        out.append(svg.line(x, 48, x, 100, style.WOOD_DARK, 1.4, opacity=0.6))
    out.append(svg.ellipse(36, 44, 24, 6, style.WOOD_LIGHT, INK, 2))
    out.append(scenery.plant(36, 44, 0.38, pot="#c8343b", leaf="#4fae5e", leaf_dark="#3f8f4e"))
    return still(3, "upgrade01", w, h, "".join(out))


def r3_painting(upgraded):
    """A small picture of the bay (interior02 at 290, 42)."""
    w, h = 62, 54
    frame = "#c8a040" if upgraded else style.WOOD
    out = [svg.rect(4, 6, w - 6, h - 8, style.SHADOW, 4, opacity=0.25),
           svg.rect(2, 2, w - 6, h - 8, frame, 4, INK, LW),
           svg.rect(8, 8, w - 18, h - 20, "#9fd4ea", 2),
           svg.path("M8 30 Q20 20 30 28 T52 26 L52 38 L8 38 Z", "#3f8f4e"),
           svg.rect(8, 38, w - 18, 4, "#3f6fd1"),
           svg.circle(44, 16, 4, "#f2b134")]
    if upgraded:
        for x, y in ((2, 2), (w - 4, 2), (2, h - 6), (w - 4, h - 6)):
            out.append(svg.circle(x, y, 3.5, "#f2d38f", INK, 1))
    return still(3, "upg_upgrade02" if upgraded else "upgrade02", w, h, "".join(out))


def r3_board(upgraded):
    """The menu board (interior03 at 520, 42): chalk, or a lit sign once upgraded."""
    w, h = 104, 66
    if upgraded:
        out = [svg.rect(4, 6, w - 8, h - 10, style.SHADOW, 12, opacity=style.SHADOW_OPACITY),
               svg.rect(2, 2, w - 8, h - 10, "#2b2420", 12, INK, LW),
               svg.rect(8, 8, w - 20, h - 22, "none", 8, "#3f8f4e", 3),
               svg.text(w / 2 - 2, 38, "PASTA", 18, "#fdfbf6", stroke="#c8343b", sw=3)]
    else:
        out = [scenery.board(2, 2, w - 8, h - 8, frame_w=9), svg.text(w / 2 - 2, 24, "OGGI", 12, "#fff4e0")]
        out.append(scenery.pizza(34, 44, 0.14))
        for i in range(2):
            out.append(svg.line(50, 38 + i * 9, w - 22, 38 + i * 9, "#fff4e0", 1.6, opacity=0.5))
    return still(3, "upg_upgrade03" if upgraded else "upgrade03", w, h, "".join(out))


def restaurant3():
    return [r3_wall(False), r3_wall(True), r3_floor(False), r3_floor(True), r3_barrel(), r3_painting(False),
            r3_painting(True), r3_board(False), r3_board(True)]


# --- restaurant 4: the Japanese house ----------------------------------------------------------

def r4_background():
    """The garden seen above and through the shoji: sky, a far mountain, a blossoming tree."""
    w, h = 800, 96
    out = [svg.rect(0, 0, w, h, "#d8ecf2"),
           svg.path("M120 70 L260 12 L300 30 L420 70 Z", "#a9b8cf", INK, 1.6),
           svg.path("M240 20 L260 12 L282 22 L270 26 L258 20 Z", "#ffffff"),
           svg.rect(0, 66, w, 30, "#9cc58a")]
    # A blossoming cherry where the open panels show it.
    out.append(svg.rect(456, 36, 10, 34, style.WOOD_DARK, 3, INK, 1.4))
    for cx, cy in ((432, 30), (462, 20), (488, 32), (470, 40)):
        out.append(svg.circle(cx, cy, 18, "#f4b8c8", INK, 1.4))
        out.append(svg.circle(cx - 5, cy - 4, 2.5, "#ffffff", opacity=0.8))
    return still(4, "background_top01", w, h, "".join(out))


def r4_wall(upgraded):
    pal = style.RESTAURANTS[4]
    post = "#a3332f" if upgraded else "#6b4a2e"
    out = []
    # Shoji panels; the open ones in the middle show the garden.
    for x in range(0, W, 100):
        open_panel = x in (300, 400)
        if not open_panel:
            out.append(svg.rect(x, 0, 100, 76, "#fbf5e8"))
            for gx in range(x + 20, x + 100, 20):
                out.append(svg.line(gx, 0, gx, 76, "#c9b28e", 1.6))
            for gy in (18, 38, 58):
                out.append(svg.line(x, gy, x + 100, gy, "#c9b28e", 1.6))
        out.append(svg.rect(x, 0, 6, 76, post, 0, INK, 1.2))
    out.append(svg.rect(0, 0, W, 6, post, 0, INK, 1.4))
    out.append(wainscot(pal, panel="#e9d3b0" if not upgraded else "#d9b98f"))
    if upgraded:
        # Two paper lanterns hang in the open panels, clear of the hoods.
        for x in (328, 472):
            out.append(scenery.lantern(x, 12, 0.24, colour="#e88ea3"))
    return still(4, "wall02" if upgraded else "wall01", W, WALL_H, "".join(out))


def r4_floor(upgraded):
    if upgraded:
        body = room1.planks(FLOOR_W, FLOOR_H, "#8c5a3a", "#5e3a22")
    else:
        out = [svg.rect(0, 0, FLOOR_W, FLOOR_H, "#cdbb82")]
        for r in range(FLOOR_H // 90 + 1):
            for c in range(FLOOR_W // 180 + 2):
                horizontal = (r + c) % 2 == 0
                x = c * 180 - (r % 2) * 90
                y = r * 90
                out.append(svg.rect(x + 2, y + 2, 176, 86, "#d8c78f", 3, "#4a3b2a", 2.2))
                for k in range(1, 8 if horizontal else 4):
                    if horizontal:
                        out.append(svg.line(x + 4, y + k * 11, x + 176, y + k * 11, "#c2af76", 1))
                    else:
                        out.append(svg.line(x + k * 44, y + 4, x + k * 44, y + 86, "#c2af76", 1))
        body = "".join(out)
    body += entrance(4) + kitchen_shade()
    return still(4, "floor02" if upgraded else "floor01", FLOOR_W, FLOOR_H, body)


def r4_bonsai():
    w, h = 72, 100
    out = [svg.ellipse(36, h - 6, 30, 6, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.rect(8, h - 28, 56, 20, "#33407a", 4, INK, LW),
           svg.path("M36 %d Q30 60 42 48 Q50 40 38 30" % (h - 28), "none", "#6b4a2e", 7)]
    for cx, cy, r in ((22, 44, 14), (48, 34, 16), (34, 24, 13), (56, 52, 10)):
        out.append(svg.ellipse(cx, cy, r, r * 0.6, "#4f7d4a", INK, 1.8))
    return still(4, "upgrade01", w, h, "".join(out))


def r4_lantern(upgraded):
    w, h = 58, 62
    return still(4, "upg_upgrade02" if upgraded else "upgrade02", w, h,
                 scenery.lantern(29, 18, 0.5, colour="#e8674a" if upgraded else "#d9453b"))


def r4_scroll(upgraded):
    """A hanging scroll (interior03 at 520, 42)."""
    w, h = 60, 74
    out = [svg.rect(6, 2, 48, 6, style.WOOD_DARK, 3, INK, 1.6),
           svg.rect(10, 8, 40, 58, "#fbf3e6" if not upgraded else "#f4e4e6", 2, INK, 2),
           svg.rect(6, 64, 48, 6, style.WOOD_DARK, 3, INK, 1.6)]
    if upgraded:
        out.append(svg.circle(30, 26, 12, "#c8343b"))
        out.append(svg.path("M16 52 Q30 40 44 52", "none", "#33407a", 3))
    else:
        for y in (18, 30, 42, 54):
            out.append(svg.path("M24 %d q6 -3 12 0" % y, "none", INK, 2.2))
    return still(4, "upg_upgrade03" if upgraded else "upgrade03", w, h, "".join(out))


def restaurant4():
    return [r4_background(), r4_wall(False), r4_wall(True), r4_floor(False), r4_floor(True), r4_bonsai(),
            r4_lantern(False), r4_lantern(True), r4_scroll(False), r4_scroll(True)]


# --- restaurant 5: the TV studio --------------------------------------------------------------

def r5_wall(upgraded):
    pal = style.RESTAURANTS[5]
    out = [svg.rect(0, 0, W, WALL_H, pal.wall)]
    # The audience balcony along the top, which the studio's audience sits on.
    out.append(svg.rect(0, 0, W, 44, "#2a1f42"))
    for x in range(0, W, 46):
        out.append(svg.rect(x + 4, 30, 38, 12, "#5a4a7d", 3, INK, 1))
    out.append(svg.rect(0, 42, W, 5, pal.accent, 0, INK, 1.4))
    if upgraded:
        for x in range(16, W, 32):
            out.append(svg.circle(x, 45, 2.4, "#fff4b0", INK, 0.6))
    for x in range(60, W, 160):
        out.append(svg.path("M%d 48 L%d 74 L%d 74 Z" % (x, x - 20, x + 20), "#fff4e0", opacity=0.08))
    out.append(wainscot(pal, panel="#4b3c6e" if not upgraded else "#5e2f6e"))
    return still(5, "wall02" if upgraded else "wall01", W, WALL_H, "".join(out))


def r5_floor(upgraded):
    pal = style.RESTAURANTS[5]
    if upgraded:
        body = scenery.floor_tiles(0, FLOOR_W, FLOOR_H, "#2f2650", "#6a5890", size=50)
    else:
        body = room1.planks(FLOOR_W, FLOOR_H, pal.floor, pal.floor_dark)
    # Spotlight pools on the stage.
    for cx, cy in ((320, 260), (560, 300), (420, 420)):
        body += svg.ellipse(cx, cy, 120, 50, "#fff4e0", opacity=0.08)
    body += entrance(5) + kitchen_shade()
    return still(5, "floor02" if upgraded else "floor01", FLOOR_W, FLOOR_H, body)


def r5_tv():
    """The studio screen over the chef's pass (placed at 400, 40)."""
    w, h = 130, 76
    out = [svg.rect(6, 6, w - 8, h - 8, style.SHADOW, 8, opacity=0.3),
           svg.rect(2, 2, w - 8, h - 8, "#1b1b22", 8, INK, LW),
           svg.rect(10, 9, w - 24, h - 24, "#3f6fd1", 4),
           svg.text(w / 2 - 2, 32, "VESSA TV", 13, "#fff4e0", stroke=INK, sw=2.5),
           scenery.star(w / 2 - 2, 50, 9, style.MUSTARD)]
    out.append(svg.circle(w - 14, 12, 3, "#e0573c"))
    return still(5, "tv", w, h, "".join(out))


def r5_applause(upgraded):
    """The applause sign (interior01 at 520, 40); its lit face carries the show's name."""
    w, h = 110, 40
    out = [svg.rect(4, 6, w - 6, h - 8, style.SHADOW, 10, opacity=0.3),
           svg.rect(2, 2, w - 6, h - 8, "#1b1b22", 10, INK, LW),
           svg.rect(8, 8, w - 18, h - 20, "#e0573c", 6)]
    for x in range(12, w - 8, 10):
        out.append(svg.circle(x, 5, 1.6, "#fff4b0"))
    return still(5, "upgrade01", w, h, "".join(out))


def r5_light(upgraded):
    """A stage light on the wall (interior02 at 290, 40)."""
    w, h = 58, 58
    out = [svg.rect(26, 2, 6, 14, "#2b2b2b", 2, INK, 1.4),
           svg.path("M14 16 L44 16 L40 42 L18 42 Z", "#2b2b2b" if not upgraded else style.MUSTARD, INK, LW),
           svg.ellipse(29, 42, 11, 4, "#fff4b0", INK, 1.4)]
    if upgraded:
        out.append(svg.path("M18 46 L8 58 L50 58 L40 46 Z", "#fff4b0", opacity=0.5))
    return still(5, "upg_upgrade02" if upgraded else "upgrade02", w, h, "".join(out))


def r5_camera(upgraded):
    """A studio camera on its tripod by the door (interior03 at 205, 552)."""
    w, h = 72, 108
    body = style.MUSTARD if upgraded else "#5a5a66"
    out = [svg.ellipse(34, h - 6, 28, 6, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.line(34, 58, 12, h - 8, INK, 4), svg.line(34, 58, 56, h - 8, INK, 4), svg.line(34, 58, 34, h - 6, INK, 4),
           svg.rect(8, 24, 44, 34, body, 6, INK, LW),
           svg.rect(50, 30, 16, 20, "#2b2b2b", 4, INK, 2),
           svg.circle(58, 40, 6, "#8ecae6", INK, 1.4),
           svg.circle(15, 30, 3, "#e0573c")]
    return still(5, "upg_upgrade03" if upgraded else "upgrade03", w, h, "".join(out))


HUMAN_W, HUMAN_H = 44, 52
AUDIENCE = (
    # skin, hair, hair style, shirt
    ("#f6d3b5", "#5a3a22", "short", "#3f6fd1"),
    ("#e8b48a", "#b5462a", "long", "#e85d9a"),
    ("#c98e62", "#2b2b2b", "bun", "#3fae4f"),
    ("#8d5a3b", "#1b1b1b", "short", "#f2b134"),
)


def human(kind, arms, mouth, hop):
    """One audience member seen from the front over the balcony rail: arms 0 down, 1 up,
    2 clapping together."""
    skin, hair, style_, shirt = AUDIENCE[kind]
    dy = -3 if hop else 0
    out = [svg.path("M6 52 Q8 %d 22 %d Q36 %d 38 52 Z" % (30 + dy, 28 + dy, 30 + dy), shirt, INK, 1.8)]
    cx, cy = 22, 18 + dy
    if style_ == "long":
        out.append(svg.rect(cx - 12, cy - 6, 24, 22, hair, 8, INK, 1.4))
    out.append(svg.circle(cx, cy, 10, skin, INK, 1.8))
    if style_ == "bun":
        out.append(svg.circle(cx, cy - 12, 5, hair, INK, 1.4))
    out.append(svg.path("M%d %d Q%d %d %d %d Z" % (cx - 10, cy - 2, cx, cy - 16, cx + 10, cy - 2), hair, INK, 1.4))
    out.append(svg.circle(cx - 3.5, cy + 1, 1.2, INK))
    out.append(svg.circle(cx + 3.5, cy + 1, 1.2, INK))
    if mouth:
        out.append(svg.ellipse(cx, cy + 5.5, 3, 2.5, "#7d1f2a"))
    else:
        out.append(svg.path("M%d %d q3 2 6 0" % (cx - 3, cy + 5), "none", INK, 1.2))
    if arms == 1:
        for sx in (-1, 1):
            out.append(svg.line(cx + sx * 12, 40 + dy, cx + sx * 18, 8 + dy, skin, 5))
            out.append(svg.circle(cx + sx * 18, 7 + dy, 3.5, skin, INK, 1))
    elif arms == 2:
        for sx in (-1, 1):
            out.append(svg.line(cx + sx * 12, 40 + dy, cx + sx * 3, 30 + dy, skin, 5))
        out.append(svg.circle(cx, 30 + dy, 4, skin, INK, 1))
    return svg.Frame("".join(out))


def r5_crowd():
    """Every member's stand, pre-applause and applause, named Human0<type>..., type 1 to 4."""
    frames, script = [], []
    for k in range(len(AUDIENCE)):
        t = k + 1
        base = len(frames) + 1
        frames += [human(k, 0, False, False), human(k, 0, False, True), human(k, 1, True, False),
                   human(k, 2, True, True), human(k, 1, True, True)]
        script.append("function Human0%dStand()\n  delay(400);\n  while true do\n    frames{%d,%d,%d,%d};\n  end\nend\n" % (
            t, base, base, base, base + 1))
        script.append("function Human0%dPreApplause()\n  delay(120);\n  frames{%d,%d};\nend\n" % (t, base + 1, base + 2))
        seq = ",".join(str(base + 3 + (i % 2)) for i in range(8))
        script.append("function Human0%dApplause()\n  delay(110);\n  frames{%s};\nend\n" % (t, seq))
    script.append("function DoAnim()\n  delay(400);\n  frames{1};\nend\n")
    return svg.sheet(interior(5) + "crowd", HUMAN_W, HUMAN_H, frames, "".join(script))


def r5_hat(k):
    w, h = 42, 30
    colour = ("#e0573c", "#3fae4f")[k - 1]
    out = [svg.ellipse(21, 22, 19, 5, colour, INK, 2),
           svg.path("M10 22 Q10 5 21 5 Q32 5 32 22 Z", colour, INK, 2),
           svg.rect(10, 16, 22, 5, style.MUSTARD if k == 1 else style.CREAM, 1)]
    return still(5, "hat_%d" % k, w, h, "".join(out))


def restaurant5():
    return [r5_wall(False), r5_wall(True), r5_floor(False), r5_floor(True), r5_tv(), r5_applause(False),
            r5_light(False), r5_light(True), r5_camera(False), r5_camera(True), r5_crowd(), r5_hat(1), r5_hat(2)]


# The wood of each dining room's chairs and tables.
CHAIR_WOOD = {2: ("#c4834f", "#8a5a32"), 3: ("#70431f", "#4a2b14"), 4: ("#3b2a2a", "#1f1616"),
              5: ("#b9c6cf", "#7d8b95")}


def chairs(w):
    """The cafe's chairs, tables and badges in the wood of restaurant w."""
    saved = style.WOOD, style.WOOD_DARK
    style.WOOD, style.WOOD_DARK = CHAIR_WOOD[w]
    try:
        out = seats.pictures()
    finally:
        style.WOOD, style.WOOD_DARK = saved
    for p in out:
        p.name = p.name.replace("restaurants/1/chairs/", "restaurants/%d/chairs/" % w)
        if p.anim:
            p.anim.name = p.name
    return out


def pictures():
    out = restaurant2() + restaurant3() + restaurant4() + restaurant5()
    for w in (2, 3, 4, 5):
        out += chairs(w)
    for w in (2, 3, 4, 5):
        out += kitchen(w)
    return out
