"""Animation frames of the game's people: one parametric figure (a body, a head with a
face and hair, arms and legs, clothes and props), posed frame by frame. The customers,
the waitress and the chef are specs for it; an animation is a list of poses.

Coordinates are pixels with the origin at the figure's hip point, y down. A figure is
drawn part by part, each part with its own ink outline (first the thick ink, then the
fill), in the order the view needs. Drawn for a mask, every part is black except the
clothes that take the seat colour, which are white where lit and grey in the shade: the
game adds the mask, tinted with the colour, over the body, whose tinted clothes are
near-black so that the sum is the colour itself."""

import math

import style
import svg

LINE = 2.2
# The tinted clothes in the body picture: the mask's colour is added on top of this.
TINT_BASE = "#1c1a22"
TINT_BASE_SHADE = "#121016"
MASK_LIT = "#ffffff"
MASK_SHADE = "#b4b4b4"
BLACK = "#000000"

SKIN_SHADE = 0.82


def mix(c1, c2, t):
    """c1 moved towards c2 by t (0..1)."""
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02x%02x%02x" % tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f=SKIN_SHADE):
    return mix(c, "#000000", 1 - f)


def light(c, t=0.25):
    return mix(c, "#ffffff", t)


def n(v):
    return svg.num(float(v))


def pt(p):
    return "%s %s" % (n(p[0]), n(p[1]))


class Spec:
    """What a person looks like. Colours are fills; None leaves a part out."""

    def __init__(self, **kw):
        self.skin = "#f1c27d"
        self.hair = "#5a3a22"
        self.hair_style = "short"
        self.shirt = "tint"          # "tint": the seat colour through the mask
        self.sleeves = "short"       # short, long
        self.trousers = "#3d4a66"
        self.skirt = None            # a skirt or dress colour over the legs
        self.shoes = "#3b2a20"
        self.width = 1.0             # body width factor
        self.belly = 0.0             # 0..1
        self.tie = None
        self.glasses = None          # frame colour
        self.sunglasses = False
        self.hat = None              # (kind, colour)
        self.headphones = None
        self.necklace = None
        self.flower = None
        self.beard = None
        self.moustache = None
        self.apron = None
        self.camera = False
        self.freckles = False
        self.cheeks = "#f08a7a"
        for k, v in kw.items():
            if not hasattr(self, k):
                raise AttributeError(k)
            setattr(self, k, v)


class Pose:
    """One frame: the view, sitting or standing, where the limbs point (degrees from
    straight down, positive towards +x), the face and any props."""

    def __init__(self, **kw):
        self.view = "front"          # front, back, right
        self.sit = False
        self.dx = 0.0                # the whole body shifted
        self.dy = 0.0
        self.lean = 0.0              # torso lean in degrees (towards +x)
        self.head_dx = 0.0
        self.head_dy = 0.0
        self.head_tilt = 0.0
        self.look = 0.0              # eyes and mouth shifted sideways (3/4 faces)
        # arms: (upper, lower) angles; "near" is drawn over the torso in side views
        self.arm_l = (-10, -6)
        self.arm_r = (10, 6)
        self.arms_front = False      # both forearms over the torso (crossed, holding)
        self.legs = ((-3, -3), (3, 3))   # (thigh, shin) left and right, standing
        self.eyes = "open"           # open, closed, happy, angry, heart, down, wide, shut
        self.mouth = "smile"         # smile, grin, frown, flat, open, o, chew, shout, sing
        self.brows = None            # None, angry, worried, up
        self.blush = False
        self.red = 0.0               # 0..1 angry red face
        self.sweat = False
        self.props = []              # callables (hand_l, hand_r, head) -> svg, drawn last
        self.back_props = []         # drawn before the body
        for k, v in kw.items():
            if not hasattr(self, k):
                raise AttributeError(k)
            setattr(self, k, v)


def limb(start, a1, l1, a2, l2):
    r1, r2 = math.radians(a1), math.radians(a2)
    mid = (start[0] + math.sin(r1) * l1, start[1] + math.cos(r1) * l1)
    end = (mid[0] + math.sin(r2) * l2, mid[1] + math.cos(r2) * l2)
    return mid, end


def stroke_part(points, width, fill, mask_fill, mode):
    """A thick rounded stroke along points, inked."""
    d = "M" + " L".join(pt(p) for p in points)
    f = fill if mode == "body" else mask_fill
    ink = style.INK if mode == "body" else BLACK
    return (svg.path(d, "none", ink, width + 2 * LINE) + svg.path(d, "none", f, width))


def shape_part(kind, args, fill, mask_fill, mode, sw=LINE):
    f = fill if mode == "body" else mask_fill
    ink = style.INK if mode == "body" else BLACK
    if kind == "circle":
        cx, cy, r = args
        return svg.circle(cx, cy, r, f, ink, sw)
    if kind == "ellipse":
        cx, cy, rx, ry = args
        return svg.ellipse(cx, cy, rx, ry, f, ink, sw)
    if kind == "path":
        return svg.path(args, f, ink, sw)
    if kind == "poly":
        return svg.poly(args, f, ink, sw)
    if kind == "rect":
        x, y, w, h, r = args
        return svg.rect(x, y, w, h, f, r, ink, sw)
    raise ValueError(kind)


class Figure:
    """Draws a Spec in a Pose."""

    # Proportions (pixels at scale 1).
    TORSO = 38
    SHOULDER = 17
    HEAD_R = 21
    UPPER_ARM = 16
    FOREARM = 15
    THIGH = 22
    SHIN = 21

    def __init__(self, spec, scale=1.0):
        self.s = spec
        self.k = scale

    # --- helpers ---------------------------------------------------------------------

    def clothes(self, colour, mode, lit=True):
        """Fill of a piece of clothing in body and mask modes."""
        if colour == "tint":
            if mode == "body":
                return TINT_BASE if lit else TINT_BASE_SHADE
            return MASK_LIT if lit else MASK_SHADE
        if mode == "body":
            return colour if lit else shade(colour, 0.8)
        return BLACK

    def fill(self, colour, mode):
        return colour if mode == "body" else BLACK

    # --- the parts ----------------------------------------------------------------------

    def legs_front(self, pose, mode, walk=None):
        """Standing or walking legs seen from the front or the back."""
        s, k = self.s, self.k
        out = []
        hipw = 8 * s.width * k
        for side, (thigh, shin) in ((-1, pose.legs[0]), (1, pose.legs[1])):
            start = (side * hipw, 2 * k)
            knee, foot = limb(start, thigh, self.THIGH * k, shin, self.SHIN * k)
            tr = self.clothes(s.trousers, mode, lit=side < 0)
            out.append(stroke_part([start, knee, foot], 11 * k, tr, BLACK, mode))
            # Shoes: a rounded toe pointing out.
            toe = 4 * k if pose.view == "front" else -1 * k
            shoe = self.fill(s.shoes, mode)
            out.append(shape_part("ellipse", (foot[0] + side * 1.5 * k, foot[1] + toe * 0.2,
                                              7 * k, 4.2 * k), shoe, BLACK, mode))
        return "".join(out)

    def legs_side(self, pose, mode):
        """Walking legs in profile (facing +x): the far leg first."""
        s, k = self.s, self.k
        out = []
        for i, (thigh, shin) in enumerate(pose.legs):
            start = (0, 2 * k)
            knee, foot = limb(start, thigh, self.THIGH * k, shin, self.SHIN * k)
            tr = self.clothes(s.trousers, mode, lit=i == 1)
            out.append(stroke_part([start, knee, foot], 11 * k, tr, BLACK, mode))
            shoe = self.fill(s.shoes if i == 1 else shade(s.shoes, 0.7), mode)
            out.append(shape_part("path", "M%s L%s Q%s %s Z" % (
                pt((foot[0] - 5 * k, foot[1] - 3 * k)), pt((foot[0] + 9 * k, foot[1] + 1 * k)),
                pt((foot[0] + 9 * k, foot[1] + 5 * k)), pt((foot[0] - 5 * k, foot[1] + 4 * k))),
                shoe, BLACK, mode))
        return "".join(out)

    def skirt_part(self, pose, mode):
        s, k = self.s, self.k
        if not s.skirt:
            return ""
        w = 17 * s.width * k
        flare = 21 * s.width * k
        length = 24 * k if not pose.sit else 14 * k
        f = self.clothes(s.skirt, mode)
        if pose.view == "right":
            d = "M%s L%s L%s L%s Z" % (pt((-11 * k, -4 * k)), pt((11 * k, -4 * k)),
                                       pt((15 * k, length)), pt((-15 * k, length)))
        else:
            d = "M%s L%s L%s Q%s %s L%s Z" % (pt((-w, -4 * k)), pt((w, -4 * k)), pt((flare, length)),
                                           pt((0, length + 4 * k)), pt((-flare, length)),
                                           pt((-flare, length)))
        return shape_part("path", d, f, f, mode)

    def torso(self, pose, mode):
        s, k = self.s, self.k
        top = -self.TORSO * k
        sh = self.SHOULDER * s.width * k
        hip = 14 * s.width * k
        belly = s.belly * 6 * k
        out = []
        shirt = self.clothes(s.shirt, mode)
        shirt_dark = self.clothes(s.shirt, mode, lit=False)
        if pose.view == "right":
            w1, w2 = 11 * s.width * k + belly * 0.3, 12 * s.width * k + belly
            d = "M%s Q%s %s L%s L%s Q%s %s Z" % (
                pt((-w1, top + 4 * k)), pt((0, top - 3 * k)), pt((w1, top + 4 * k)),
                pt((w2, 6 * k)), pt((-w1, 6 * k)), pt((-w1 - 2 * k, top / 2)),
                pt((-w1, top + 4 * k)))
            out.append(shape_part("path", d, shirt, shirt, mode))
        else:
            d = "M%s Q%s %s L%s Q%s %s L%s Q%s %s Z" % (
                pt((-sh, top + 5 * k)), pt((0, top - 2 * k)), pt((sh, top + 5 * k)),
                pt((hip + belly, 4 * k)), pt((hip + belly, 9 * k)), pt((0, 9 * k)),
                pt((-hip - belly, 9 * k)), pt((-hip - belly, 4 * k)), pt((-sh, top + 5 * k)))
            out.append(shape_part("path", d, shirt, shirt, mode))
            # The shaded right side.
            out.append(svg.path("M%s Q%s %s %s L%s L%s Q%s %s %s Z" % (
                pt((sh - 4 * k, top + 4 * k)), pt((sh - 1, top + 4.5 * k)), n(sh - 1.5),
                n(top + 7 * k), pt((hip + belly - 1.5, 4 * k)), pt((hip + belly - 1.5, 7.5 * k)),
                pt((hip + belly - 5 * k, 8 * k)), n(hip + belly - 6 * k), n(6 * k)), shirt_dark,
                opacity=0.85))
        if s.apron and pose.view != "back":
            f = self.fill(s.apron, mode)
            if pose.view == "right":
                d = "M%s L%s L%s L%s Z" % (pt((3 * k, top + 12 * k)), pt((12 * k, top + 12 * k)),
                                           pt((15 * k, 26 * k)), pt((4 * k, 26 * k)))
            else:
                d = "M%s L%s L%s L%s Q%s %s Z" % (
                    pt((-9 * k, top + 12 * k)), pt((9 * k, top + 12 * k)), pt((13 * k, 24 * k)),
                    pt((-13 * k, 24 * k)), pt((-13 * k, 24 * k)), pt((-9 * k, top + 12 * k)))
            out.append(shape_part("path", d, f, f, mode, sw=1.6))
        if s.tie and pose.view == "front":
            f = self.fill(s.tie, mode)
            out.append(shape_part("poly", [(0, top + 3 * k), (3.5 * k, top + 8 * k),
                                           (2.5 * k, top + 26 * k), (0, top + 30 * k),
                                           (-2.5 * k, top + 26 * k), (-3.5 * k, top + 8 * k)],
                                  f, BLACK, mode, sw=1.4))
        if s.necklace and pose.view == "front":
            f = self.fill(s.necklace, mode)
            for i in range(7):
                a = math.radians(-60 + i * 20)
                out.append(shape_part("circle", (math.sin(a) * 9 * k, top + 3 * k + math.cos(a) * 6 * k,
                                                 1.8 * k), f, BLACK, mode, sw=0.8))
        if s.camera and pose.view == "front":
            f = self.fill("#2b2b2b", mode)
            out.append(svg.line(-sh + 3 * k, top + 3 * k, 6 * k, top + 22 * k,
                                self.fill("#6b5242", mode), 2))
            out.append(shape_part("rect", (2 * k, top + 19 * k, 14 * k, 10 * k, 2), f, BLACK, mode,
                                  sw=1.4))
            out.append(svg.circle(9 * k, top + 24 * k, 3 * k, self.fill("#9fd4ea", mode)))
        return "".join(out)

    def arm(self, shoulder, angles, mode, sleeve_lit=True):
        s, k = self.s, self.k
        elbow, hand = limb(shoulder, angles[0], self.UPPER_ARM * k, angles[1], self.FOREARM * k)
        sleeve = self.clothes(s.shirt, mode, lit=sleeve_lit)
        skin = self.fill(s.skin, mode)
        out = []
        if s.sleeves == "long":
            out.append(stroke_part([shoulder, elbow, hand], 9.5 * k, sleeve, sleeve, mode))
        else:
            mid = ((shoulder[0] + elbow[0] * 2) / 3, (shoulder[1] + elbow[1] * 2) / 3)
            out.append(stroke_part([mid, elbow, hand], 7.5 * k, skin, BLACK, mode))
            out.append(stroke_part([shoulder, mid], 10.5 * k, sleeve, sleeve, mode))
        out.append(shape_part("circle", (hand[0], hand[1], 4.6 * k), skin, BLACK, mode, sw=1.8))
        return "".join(out), hand

    def head(self, pose, mode, centre):
        s, k = self.s, self.k
        hx, hy = centre
        r = self.HEAD_R * k
        out = []
        skin = self.fill(s.skin, mode)
        hair = self.fill(s.hair, mode)
        back = pose.view == "back"
        side = pose.view == "right"
        look = pose.look * k + (4 * k if side else 0)
        # Hair behind the head.
        hs = s.hair_style
        if hs in ("long", "ponytail", "bob", "bun", "curly") and not back:
            if hs == "long":
                out.append(shape_part("path", "M%s Q%s %s L%s Q%s %s Z" % (
                    pt((hx - r - 3 * k, hy - 4 * k)), pt((hx - r - 6 * k, hy + 26 * k)),
                    pt((hx - r + 2 * k, hy + 30 * k)), pt((hx + r - 2 * k, hy + 30 * k)),
                    pt((hx + r + 6 * k, hy + 26 * k)), pt((hx + r + 3 * k, hy - 4 * k))),
                    hair, BLACK, mode))
            elif hs == "ponytail":
                px = hx - (r + 2 * k if side else 0)
                out.append(shape_part("path", "M%s Q%s %s %s Q%s %s %s Z" % (
                    pt((px - 2 * k, hy - 10 * k)), pt((px - 16 * k, hy + 2 * k)),
                    n(px - 8 * k), n(hy + 24 * k), pt((px + 2 * k, hy + 8 * k)),
                    n(px + 4 * k), n(hy - 8 * k)), hair, BLACK, mode))
            elif hs == "bob":
                out.append(shape_part("path", "M%s Q%s %s L%s L%s Q%s %s Z" % (
                    pt((hx - r - 3 * k, hy - 6 * k)), pt((hx - r - 4 * k, hy + 12 * k)),
                    pt((hx - r + 3 * k, hy + 14 * k)), pt((hx + r - 3 * k, hy + 14 * k)),
                    pt((hx + r + 4 * k, hy + 12 * k)), pt((hx + r + 3 * k, hy - 6 * k)),
                    pt((hx + r + 3 * k, hy - 6 * k))), hair, BLACK, mode))
            elif hs == "curly":
                for dx, dy, rr in ((-16, -6, 9), (16, -6, 9), (-13, 6, 8), (13, 6, 8)):
                    out.append(shape_part("circle", (hx + dx * k, hy + dy * k, rr * k), hair,
                                          BLACK, mode))
        if back and hs in ("long", "ponytail", "bob", "curly"):
            pass
        # The head itself and the ears.
        if not back:
            ear_x = (-r + 1 * k) if side else r - 1 * k
            for ex in ((-r + 1 * k, r - 1 * k) if not side else (-r * 0.35,)):
                out.append(shape_part("ellipse", (hx + ex, hy + 2 * k, 4.2 * k, 5.5 * k), skin,
                                      BLACK, mode, sw=1.8))
            del ear_x
        out.append(shape_part("circle", (hx, hy, r), skin, BLACK, mode))
        if pose.red > 0 and mode == "body":
            out.append(svg.circle(hx, hy + 2 * k, r - 1.2, "#e0303a", opacity=0.45 * pose.red))
        # Hair on top.
        out.append(self.hair_top(pose, mode, centre, hair))
        if not back:
            out.append(self.face(pose, mode, (hx + look, hy)))
        # Things worn on the head.
        out.append(self.headwear(pose, mode, centre))
        return "".join(out)

    def hair_top(self, pose, mode, centre, hair):
        s, k = self.s, self.k
        hx, hy = centre
        r = self.HEAD_R * k
        hs = s.hair_style
        side = pose.view == "right"
        back = pose.view == "back"
        if hs == "bald":
            return ""
        if back:
            d = "M%s A%s %s 0 1 1 %s Q%s %s %s Z" % (
                pt((hx - r - 1 * k, hy + 6 * k)), n(r + 1 * k), n(r + 1 * k), pt((hx + r + 1 * k, hy + 6 * k)),
                n(hx), n(hy + 12 * k), pt((hx - r - 1 * k, hy + 6 * k)))
            out = shape_part("path", d, hair, BLACK, mode)
            if hs == "ponytail":
                out += shape_part("path", "M%s Q%s %s %s Q%s %s %s Z" % (
                    pt((hx - 4 * k, hy + 2 * k)), pt((hx - 10 * k, hy + 22 * k)), n(hx),
                    n(hy + 34 * k), pt((hx + 10 * k, hy + 22 * k)), n(hx + 4 * k), n(hy + 2 * k)),
                    hair, BLACK, mode)
                out += shape_part("circle", (hx, hy + 2 * k, 3.5 * k), self.fill(style.TOMATO, mode),
                                  BLACK, mode, sw=1.4)
            if hs == "bun":
                out += shape_part("circle", (hx, hy - r + 2 * k, 8 * k), hair, BLACK, mode)
            return out
        if hs == "bun":
            out = shape_part("circle", (hx + (-6 * k if side else 0), hy - r - 2 * k, 8 * k), hair,
                             BLACK, mode)
            out += shape_part("path", "M%s Q%s %s %s Q%s %s %s Z" % (
                pt((hx - r, hy - 1 * k)), pt((hx - r + 1, hy - r - 4 * k)), n(hx),
                n(hy - r - 1 * k), pt((hx + r - 1, hy - r - 4 * k)), n(hx + r), n(hy - 1 * k)),
                hair, BLACK, mode)
            return out
        if hs == "spiky":
            # A crest of short spikes over a close crop.
            out = shape_part("path", "M%s Q%s %s %s Q%s %s %s Q%s %s %s Z" % (
                pt((hx - r, hy - 1 * k)), pt((hx - r, hy - r - 1 * k)), n(hx), n(hy - r),
                pt((hx + r, hy - r - 1 * k)), n(hx + r), n(hy - 1 * k), pt((hx, hy - 9 * k)),
                n(hx - r), n(hy - 1 * k)), hair, BLACK, mode)
            pts = []
            for i in range(9):
                a = math.radians(-160 + i * 17.5)
                rr = r + (8 * k if i % 2 == 0 else 1 * k)
                pts.append((hx + math.cos(a) * rr, hy - 2 * k + math.sin(a) * rr))
            out += shape_part("poly", pts + [(hx + r * 0.6, hy - r * 0.5), (hx - r * 0.6, hy - r * 0.5)],
                              hair, BLACK, mode, sw=1.8)
            if mode == "body":
                for i in range(0, 9, 2):
                    a = math.radians(-160 + i * 17.5)
                    out += svg.circle(hx + math.cos(a) * (r + 6 * k), hy - 2 * k + math.sin(a) * (r + 6 * k),
                                      1.8 * k, "#4cbcad")
            return out
        if hs == "curly":
            out = ""
            for dx, dy, rr in ((-14, -12, 9), (-4, -19, 10), (8, -18, 10), (16, -9, 8),
                               (-18, -2, 7), (18, 0, 7)):
                out += shape_part("circle", (hx + dx * k, hy + dy * k, rr * k), hair, BLACK, mode)
            return out
        if hs == "buzz":
            return shape_part("path", "M%s Q%s %s %s Q%s %s %s Q%s %s %s Z" % (
                pt((hx - r, hy - 2 * k)), pt((hx - r, hy - r - 2 * k)), n(hx), n(hy - r - 1 * k),
                pt((hx + r, hy - r - 2 * k)), n(hx + r), n(hy - 2 * k), pt((hx, hy - 10 * k)),
                n(hx - r), n(hy - 2 * k)), hair, BLACK, mode)
        # short, side, slick, long, ponytail, bob: a cap of hair with a parting.
        part = {"side": -0.45, "slick": 0.0}.get(hs, 0.3)
        fringe = {"bob": 7, "long": 5, "ponytail": 4, "slick": -2, "side": 2}.get(hs, 3) * k
        d = "M%s Q%s %s %s Q%s %s %s Q%s %s %s Q%s %s %s Z" % (
            pt((hx - r - 1.5 * k, hy + 3 * k)), pt((hx - r - 2 * k, hy - r - 6 * k)),
            n(hx + part * r), n(hy - r - 2 * k), pt((hx + r + 2 * k, hy - r - 4 * k)),
            n(hx + r + 1.5 * k), n(hy + 3 * k), pt((hx + r - 3 * k, hy - 8 * k + fringe)),
            n(hx + part * r), n(hy - 9 * k + fringe), pt((hx - r + 3 * k, hy - 8 * k + fringe)),
            n(hx - r - 1.5 * k), n(hy + 3 * k))
        out = shape_part("path", d, hair, BLACK, mode)
        if mode == "body":
            out += svg.path("M%s Q%s %s %s" % (pt((hx - r * 0.5, hy - r + 3 * k)),
                                               pt((hx - r * 0.1, hy - r - 1 * k)),
                                               n(hx + r * 0.3), n(hy - r + 1 * k)),
                            "none", light(s.hair, 0.35), 2.2 * k)
        return out

    def face(self, pose, mode, c):
        if mode != "body":
            return ""
        k = self.k
        cx, cy = c
        ink = style.INK
        out = []
        ex = 7 * k
        ey = cy - 1 * k
        e = pose.eyes
        if self.s.sunglasses:
            for sx in (-1, 1):
                out.append(svg.rect(cx + sx * ex - 5.5 * k, ey - 3.5 * k, 11 * k, 7 * k, "#1b1b24",
                                    2.5 * k, ink, 1.4))
            out.append(svg.line(cx - ex + 5 * k, ey - 1 * k, cx + ex - 5 * k, ey - 1 * k, ink, 1.4))
            out.append(svg.line(cx - ex - 3 * k, ey - 2 * k, cx - ex + 1 * k, ey - 2 * k,
                                "#ffffff", 1.2, opacity=0.7))
        else:
            for sx in (-1, 1):
                x = cx + sx * ex
                if e in ("open", "wide", "angry"):
                    ry = 3.4 * k if e != "wide" else 4.4 * k
                    out.append(svg.ellipse(x, ey, 2.5 * k, ry, ink))
                    out.append(svg.circle(x + 0.8 * k, ey - 1.2 * k, 0.9 * k, "#ffffff"))
                elif e == "down":
                    out.append(svg.path("M%s Q%s %s %s" % (pt((x - 3 * k, ey + 1 * k)),
                                                           pt((x, ey + 3.5 * k)), n(x + 3 * k),
                                                           n(ey + 1 * k)), "none", ink, 1.8))
                elif e in ("closed", "happy"):
                    d = "M%s Q%s %s %s" % (pt((x - 3.2 * k, ey + 0.5 * k)),
                                           pt((x, ey - 3.5 * k if e == "happy" else ey + 2.5 * k)),
                                           n(x + 3.2 * k), n(ey + 0.5 * k))
                    out.append(svg.path(d, "none", ink, 1.9))
                elif e == "shut":
                    out.append(svg.path("M%s L%s L%s" % (pt((x - 3 * k, ey - 2 * k)),
                                                         pt((x + 2.5 * k * sx, ey)),
                                                         pt((x - 3 * k, ey + 2 * k))) if sx < 0 else
                                        "M%s L%s L%s" % (pt((x + 3 * k, ey - 2 * k)),
                                                         pt((x - 2.5 * k, ey)),
                                                         pt((x + 3 * k, ey + 2 * k))),
                                        "none", ink, 1.8))
                elif e == "heart":
                    out.append(heart(x, ey, 3.2 * k, "#e23a55", ink, 1.0))
        if self.s.glasses:
            for sx in (-1, 1):
                out.append(svg.circle(cx + sx * ex, ey, 5 * k, "none", self.s.glasses, 1.6))
            out.append(svg.line(cx - ex + 5 * k, ey, cx + ex - 5 * k, ey, self.s.glasses, 1.6))
        b = pose.brows
        if b:
            for sx in (-1, 1):
                x = cx + sx * ex
                if b == "angry":
                    out.append(svg.line(x - 3.5 * k * sx, ey - 7.5 * k, x + 3 * k * sx, ey - 4.5 * k,
                                        ink, 2.2))
                elif b == "worried":
                    out.append(svg.line(x - 3.5 * k * sx, ey - 5 * k, x + 3 * k * sx, ey - 8 * k,
                                        ink, 1.8))
                elif b == "up":
                    out.append(svg.path("M%s Q%s %s %s" % (pt((x - 3.5 * k, ey - 7 * k)),
                                                           pt((x, ey - 10 * k)), n(x + 3.5 * k),
                                                           n(ey - 7 * k)), "none", ink, 1.6))
        if pose.blush or self.s.cheeks and pose.eyes in ("happy", "heart"):
            for sx in (-1, 1):
                out.append(svg.ellipse(cx + sx * 11 * k, cy + 5 * k, 3.6 * k, 2.2 * k,
                                       self.s.cheeks, opacity=0.7))
        if self.s.freckles:
            for dx, dy in ((-10, 4), (-12, 6), (-8, 6), (10, 4), (12, 6), (8, 6)):
                out.append(svg.circle(cx + dx * k, cy + dy * k, 0.7 * k, "#a0643a"))
        # Nose.
        out.append(svg.path("M%s Q%s %s %s" % (pt((cx - 1 * k, cy + 2 * k)), pt((cx + 2.5 * k, cy + 4 * k)),
                                               n(cx), n(cy + 5 * k)), "none", shade(self.s.skin, 0.6), 1.5))
        if self.s.moustache:
            out.append(svg.path("M%s Q%s %s %s Q%s %s %s Q%s %s %s Z" % (
                pt((cx - 9 * k, cy + 8 * k)), pt((cx - 5 * k, cy + 3 * k)), n(cx), n(cy + 6 * k),
                pt((cx + 5 * k, cy + 3 * k)), n(cx + 9 * k), n(cy + 8 * k), pt((cx, cy + 9 * k)),
                n(cx - 9 * k), n(cy + 8 * k)), self.s.moustache, ink, 1.3))
        my = cy + 10 * k
        m = pose.mouth
        red = "#9c2a2a"
        if m == "smile":
            out.append(svg.path("M%s Q%s %s %s" % (pt((cx - 5 * k, my - 1 * k)), pt((cx, my + 4 * k)),
                                                   n(cx + 5 * k), n(my - 1 * k)), "none", ink, 1.9))
        elif m == "grin":
            out.append(svg.path("M%s Q%s %s %s Z" % (pt((cx - 6.5 * k, my - 2 * k)), pt((cx, my + 8 * k)),
                                                     n(cx + 6.5 * k), n(my - 2 * k)), red, ink, 1.6))
            out.append(svg.path("M%s L%s L%s L%s Z" % (pt((cx - 5 * k, my - 1.5 * k)),
                                                       pt((cx + 5 * k, my - 1.5 * k)),
                                                       pt((cx + 4 * k, my + 0.8 * k)),
                                                       pt((cx - 4 * k, my + 0.8 * k))), "#ffffff"))
        elif m == "frown":
            out.append(svg.path("M%s Q%s %s %s" % (pt((cx - 5 * k, my + 2.5 * k)), pt((cx, my - 2.5 * k)),
                                                   n(cx + 5 * k), n(my + 2.5 * k)), "none", ink, 2.0))
        elif m == "flat":
            out.append(svg.line(cx - 4 * k, my + 1 * k, cx + 4 * k, my, ink, 1.9))
        elif m in ("open", "shout", "sing"):
            rx, ry = {"open": (3.5, 3), "shout": (5.5, 5), "sing": (3.5, 4.5)}[m]
            out.append(svg.ellipse(cx, my + 1 * k, rx * k, ry * k, red, ink, 1.6))
            out.append(svg.ellipse(cx, my + 1 * k + ry * 0.45 * k, rx * 0.6 * k, ry * 0.35 * k, "#e87a7a"))
        elif m == "o":
            out.append(svg.circle(cx, my + 1 * k, 2.4 * k, red, ink, 1.5))
        elif m == "chew":
            out.append(svg.ellipse(cx, my + 0.5 * k, 3.5 * k, 1.8 * k, red, ink, 1.4))
        elif m == "wavy":
            out.append(svg.path("M%s Q%s %s %s Q%s %s %s" % (pt((cx - 6 * k, my + 1 * k)),
                                                             pt((cx - 3 * k, my - 2 * k)), n(cx),
                                                             n(my + 1 * k), pt((cx + 3 * k, my + 4 * k)),
                                                             n(cx + 6 * k), n(my + 1 * k)), "none", ink, 1.8))
        if self.s.beard:
            out.append(svg.path("M%s Q%s %s %s Q%s %s %s" % (
                pt((cx - 14 * k, cy + 2 * k)), pt((cx - 12 * k, cy + 22 * k)), n(cx), n(cy + 22 * k),
                pt((cx + 12 * k, cy + 22 * k)), n(cx + 14 * k), n(cy + 2 * k)), "none",
                self.s.beard, 3.0 * k, opacity=0.9))
        if pose.sweat:
            out.append(svg.path("M%s Q%s %s %s Q%s %s %s Z" % (
                pt((cx + 15 * k, cy - 12 * k)), pt((cx + 12 * k, cy - 5 * k)), n(cx + 15 * k),
                n(cy - 4 * k), pt((cx + 18 * k, cy - 5 * k)), n(cx + 15 * k), n(cy - 12 * k)),
                "#9fd4ea", ink, 1.2))
        return "".join(out)

    def headwear(self, pose, mode, centre):
        s, k = self.s, self.k
        hx, hy = centre
        r = self.HEAD_R * k
        out = []
        back = pose.view == "back"
        if s.headphones and not back:
            f = self.fill(s.headphones, mode)
            out.append(svg.path("M%s A%s %s 0 0 1 %s" % (pt((hx - r - 1 * k, hy - 2 * k)), n(r + 2 * k),
                                                          n(r + 3 * k), pt((hx + r + 1 * k, hy - 2 * k))),
                                "none", self.fill(style.INK, mode), 5 * k))
            out.append(svg.path("M%s A%s %s 0 0 1 %s" % (pt((hx - r - 1 * k, hy - 2 * k)), n(r + 2 * k),
                                                          n(r + 3 * k), pt((hx + r + 1 * k, hy - 2 * k))),
                                "none", f, 2.5 * k))
            for sx in (-1, 1):
                out.append(shape_part("rect", (hx + sx * (r + 1 * k) - 5 * k, hy - 4 * k, 10 * k, 12 * k,
                                               4 * k), f, BLACK, mode))
        if s.flower and not back:
            f = self.fill(s.flower, mode)
            fx, fy = hx + r * 0.7, hy - r * 0.65
            for i in range(5):
                a = math.radians(i * 72)
                out.append(shape_part("circle", (fx + math.cos(a) * 4 * k, fy + math.sin(a) * 4 * k,
                                                 3.2 * k), f, BLACK, mode, sw=1.0))
            out.append(shape_part("circle", (fx, fy, 2.4 * k), self.fill(style.MUSTARD, mode), BLACK,
                                  mode, sw=1.0))
        if s.hat:
            kind, colour = s.hat
            f = self.fill(colour, mode)
            if kind == "cap":
                brim = 1 if pose.view != "back" else -1
                out.append(shape_part("path", "M%s A%s %s 0 0 1 %s Z" % (
                    pt((hx - r - 1 * k, hy - 5 * k)), n(r + 1 * k), n(r), pt((hx + r + 1 * k, hy - 5 * k))),
                    f, BLACK, mode))
                if pose.view != "back":
                    bx = hx + (8 * k if pose.view == "right" else 0)
                    out.append(shape_part("ellipse", (bx + brim * 6 * k, hy - 5 * k, 14 * k, 3.5 * k), f,
                                          BLACK, mode))
            elif kind == "beret":
                out.append(shape_part("ellipse", (hx - 3 * k, hy - r + 1 * k, r + 3 * k, 7 * k), f, BLACK,
                                      mode))
            elif kind == "sunhat":
                out.append(shape_part("ellipse", (hx, hy - r + 6 * k, r + 13 * k, 5 * k), f, BLACK, mode))
                out.append(shape_part("path", "M%s Q%s %s %s Q%s %s %s Z" % (
                    pt((hx - r + 2 * k, hy - r + 6 * k)), pt((hx - r + 3 * k, hy - r - 12 * k)), n(hx),
                    n(hy - r - 12 * k), pt((hx + r - 3 * k, hy - r - 12 * k)), n(hx + r - 2 * k),
                    n(hy - r + 6 * k)), f, BLACK, mode))
                out.append(svg.rect(hx - r + 3 * k, hy - r + 1 * k, 2 * (r - 3 * k), 3.5 * k,
                                    self.fill(style.TOMATO, mode)))
            elif kind == "toque":
                out.append(shape_part("rect", (hx - r + 2 * k, hy - r - 6 * k, 2 * r - 4 * k, 12 * k, 3 * k),
                                      f, BLACK, mode))
                for dx, dy, rr in ((-9, -26, 10), (0, -31, 11), (9, -26, 10)):
                    out.append(shape_part("circle", (hx + dx * k, hy - r + dy * k + 4 * k, rr * k), f,
                                          BLACK, mode))
                out.append(svg.rect(hx - r + 3.5 * k, hy - r - 4.5 * k, 2 * r - 7 * k, 9 * k, f))
            elif kind == "cap_waitress":
                out.append(shape_part("path", "M%s L%s L%s L%s Z" % (
                    pt((hx - 11 * k, hy - r + 1 * k)), pt((hx - 7 * k, hy - r - 7 * k)),
                    pt((hx + 7 * k, hy - r - 7 * k)), pt((hx + 11 * k, hy - r + 1 * k))), f, BLACK, mode,
                    sw=1.6))
                out.append(svg.rect(hx - 7 * k, hy - r - 4 * k, 14 * k, 2.2 * k,
                                    self.fill(style.TOMATO, mode)))
            elif kind == "star_shades":
                pass
        return "".join(out)

    # --- the whole figure -----------------------------------------------------------

    def shoulders(self, pose):
        """Left and right shoulder points of the pose (the arms' roots)."""
        k = self.k
        top = -self.TORSO * k
        sh = self.SHOULDER * self.s.width * k
        lean = math.radians(pose.lean)
        neck = (math.sin(lean) * -top, top * math.cos(lean))
        if pose.view == "right":
            return (neck[0] - 3 * k, top + 7 * k), (neck[0] + 2 * k, top + 7 * k)
        return (neck[0] - sh + 4 * k, neck[1] + 7 * k), (neck[0] + sh - 4 * k, neck[1] + 7 * k)

    def head_centre(self, pose):
        k = self.k
        top = -self.TORSO * k
        lean = math.radians(pose.lean)
        neck = (math.sin(lean) * -top, top * math.cos(lean))
        return (neck[0] + pose.head_dx * k, neck[1] - (self.HEAD_R + 3) * k + pose.head_dy * k)

    def draw(self, pose, mode="body"):
        """The figure at the origin (its hip point), for the body or its mask."""
        k = self.k
        s = self.s
        view = pose.view
        out = []
        lean = math.radians(pose.lean)
        top = -self.TORSO * k
        sh = self.SHOULDER * s.width * k
        # Shoulders and head follow the lean.
        neck = (math.sin(lean) * -top, top * math.cos(lean))
        head_c = self.head_centre(pose)
        sl, sr = self.shoulders(pose)
        del sh
        hands = {}
        for prop in pose.back_props:
            out.append(prop(self, mode, None))
        # Far arm behind the body in profile; in the back view both arms behind nothing.
        if view == "right":
            far, hands["l"] = self.arm(sl, pose.arm_l, mode, sleeve_lit=False)
            out.append(far)
        if not pose.sit:
            if view == "right":
                out.append(self.legs_side(pose, mode))
            else:
                out.append(self.legs_front(pose, mode))
        # Neck.
        skin = self.fill(s.skin, mode)
        out.append(stroke_part([(neck[0], neck[1] + 4 * k), (neck[0] * 0.8 + head_c[0] * 0.2, neck[1] - 6 * k)],
                               9 * k, shade(s.skin, 0.9) if mode == "body" else BLACK, BLACK, mode))
        lean_g = "rotate(%s)" % n(pose.lean) if pose.lean else None
        body = self.torso(pose, mode) + self.skirt_part(pose, mode)
        out.append(svg.group(body, transform=lean_g) if lean_g else body)
        if view != "right":
            front = pose.arms_front
            la, hands["l"] = self.arm(sl, pose.arm_l, mode, sleeve_lit=True)
            ra, hands["r"] = self.arm(sr, pose.arm_r, mode, sleeve_lit=False)
            if not front:
                out.append(la + ra)
        out.append(self.head(pose, mode, head_c))
        if view != "right" and pose.arms_front:
            out.append(la + ra)
        if view == "right":
            near, hands["r"] = self.arm(sr, pose.arm_r, mode, sleeve_lit=True)
            out.append(near)
        for prop in pose.props:
            out.append(prop(self, mode, (hands.get("l"), hands.get("r"), head_c)))
        g = "".join(out)
        if pose.dx or pose.dy:
            g = svg.group(g, transform="translate(%s %s)" % (n(pose.dx), n(pose.dy)))
        return g, hands, head_c

    def seated_legs(self, mode, kick=0.0):
        """The legs of the sitting pose in profile, facing +x: thighs forward from the
        hip, shins down; the table covers the knees."""
        s, k = self.s, self.k
        out = []
        for i, dxs in enumerate((-3, 3)):
            start = (dxs * k, 2 * k)
            knee = (start[0] + 25 * k, start[1] + 2 * k)
            foot = (knee[0] + 3 * k + (kick if i else -kick) * k, knee[1] + 42 * k)
            tr = self.clothes(s.trousers, mode, lit=i == 1)
            out.append(stroke_part([start, knee, foot], 11.5 * k, tr, BLACK, mode))
            shoe = self.fill(s.shoes if i else shade(s.shoes, 0.7), mode)
            out.append(shape_part("path", "M%s L%s Q%s %s Z" % (
                pt((foot[0] - 5 * k, foot[1] - 3 * k)), pt((foot[0] + 10 * k, foot[1] + 1 * k)),
                pt((foot[0] + 10 * k, foot[1] + 5 * k)), pt((foot[0] - 5 * k, foot[1] + 4 * k))),
                shoe, BLACK, mode))
        if s.skirt:
            f = self.clothes(s.skirt, mode)
            out.append(shape_part("path", "M%s L%s L%s L%s Z" % (
                pt((-10 * k, -6 * k)), pt((10 * k, -6 * k)), pt((26 * k, 6 * k)), pt((-8 * k, 10 * k))),
                f, f, mode))
        return "".join(out)


def reach(shoulder, target, l1=Figure.UPPER_ARM, l2=Figure.FOREARM, bend=1, k=1.0):
    """Arm angles (upper, lower) that put the hand on target; bend 1 puts the elbow out
    towards +x, -1 towards -x. A target out of reach gets the arm stretched towards it."""
    l1, l2 = l1 * k, l2 * k
    dx, dy = target[0] - shoulder[0], target[1] - shoulder[1]
    d = max(1e-3, min(math.hypot(dx, dy), l1 + l2 - 1e-3))
    base = math.atan2(dx, dy)
    cos_a = max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)))
    a = math.acos(cos_a)
    upper = base + bend * a
    ex, ey = shoulder[0] + math.sin(upper) * l1, shoulder[1] + math.cos(upper) * l1
    lower = math.atan2(target[0] - ex, target[1] - ey)
    return (math.degrees(upper), math.degrees(lower))


def heart(cx, cy, r, fill, ink=None, sw=1.2):
    d = "M%s C%s %s %s C%s %s %s Z" % (
        pt((cx, cy + r * 1.1)), pt((cx - r * 2.2, cy - r * 0.4)), pt((cx - r * 0.9, cy - r * 1.9)),
        pt((cx, cy - r * 0.6)), pt((cx + r * 0.9, cy - r * 1.9)), pt((cx + r * 2.2, cy - r * 0.4)),
        pt((cx, cy + r * 1.1)))
    return svg.path(d, fill, ink, sw if ink else None)


def frame_svg(figure, pose, mode, reg, w, h):
    """The body drawn with its hip point at reg inside a w x h frame."""
    g, hands, head = figure.draw(pose, mode)
    return svg.group(g, transform="translate(%s %s)" % (n(reg[0]), n(reg[1]))), hands, head


def animation(name, figure, poses, reg, w, h, script, mode="body", anchors=None, ground=None):
    """An animation sheet of the poses; anchors(i, hands, head) gives a frame's anchor
    points relative to the registration point; ground, a point relative to it, puts a
    shadow on the floor there (body only)."""
    frames = []
    for i, pose in enumerate(poses):
        body, hands, head = frame_svg(figure, pose, mode, reg, w, h)
        if ground and mode == "body":
            body = svg.ellipse(reg[0] + ground[0], reg[1] + ground[1], 21 * figure.k, 4.5 * figure.k,
                               style.SHADOW, opacity=style.SHADOW_OPACITY) + body
        a = anchors(i, pose, hands, head) if anchors else ()
        frames.append(svg.Frame(body, regx=reg[0], regy=reg[1], anchors=a))
    return svg.sheet(name, w, h, frames, script)


def timed_script(frames_list, delay, loop=True, hold_last=False):
    """A DoAnim over the given frame numbers (1-based); loop repeats, otherwise it plays
    once (and stops on the last frame)."""
    fl = ",".join(str(i) for i in frames_list)
    if loop:
        return "function DoAnim()\n  delay(%d);\n  while true do\n    frames{%s};\n  end\nend\n" % (
            delay, fl)
    return "function DoAnim()\n  delay(%d);\n  frames{%s};\nend\n" % (delay, fl)
