"""The ten customer kinds: one figure spec each, every animation the game plays for a
customer (standing in the line, sitting at a table, the reactions) with its colour mask,
the legs of the sitting pose, and the pictures around the customers: the order bubble,
the mood meter, the ear steam, the noise puff and the hearts and notes.

Frames are 100 x 156 with the registration point on the hip (50, 100): the customer
position of the configuration is that point. Standing customers face the player;
sitting ones turn towards their table on the right."""

import math

import assetlists
import style
import svg
from families import figures as F

USES = ("figures",)

W, H = 100, 156
REG = (50, 100)
LEGS_W, LEGS_H = 64, 64
LEGS_REG = (14, 8)

# The kinds, in folder order 01 to 10 (customer kind 0 to 9).
KINDS = [
    # 0 the regular
    F.Spec(skin="#f1c27d", hair="#6b4226", hair_style="short", trousers="#3d5a80",
           shoes="#5a3a22"),
    # 1 the grandmother
    F.Spec(skin="#f6d3b5", hair="#d6d3cf", hair_style="bun", sleeves="long", trousers="#8e7cc3",
           skirt="#8e7cc3", shoes="#6b5242", glasses="#8a5a2a", necklace="#fff4e0", width=1.05,
           belly=0.3),
    # 2 the businessman
    F.Spec(skin="#e0ac69", hair="#2b1d14", hair_style="side", sleeves="long", trousers="#2f3542",
           shoes="#1b1b1b", tie="#f2b134", width=1.05),
    # 3 the noisy teenager
    F.Spec(skin="#c68642", hair="#1b1b1b", hair_style="spiky", trousers="#4a4a52",
           shoes="#f2f2f2", headphones="#e0573c", width=0.95),
    # 4 the student
    F.Spec(skin="#f8d9b9", hair="#a0522d", hair_style="bob", trousers="#6d8f3b",
           skirt="#5f7f33", shoes="#70431f", glasses="#3b2a20", freckles=True, width=0.95),
    # 5 the sportsman
    F.Spec(skin="#8d5524", hair="#1b1b1b", hair_style="buzz", trousers="#8a8a92",
           shoes="#f2f2f2", hat=("cap", "#f6f6f6"), width=1.1),
    # 6 the tourist
    F.Spec(skin="#ffe0bd", hair="#e8c36a", hair_style="short", trousers="#c2a36b",
           shoes="#a0643a", hat=("sunhat", "#f6e3bf"), camera=True, width=1.05, belly=0.6),
    # 7 the flower boy
    F.Spec(skin="#e0ac69", hair="#6b3a1e", hair_style="curly", trousers="#8c6d46",
           shoes="#70431f", beard="#6b3a1e", flower="#f07a5c"),
    # 8 the flower girl
    F.Spec(skin="#f1c27d", hair="#d9a441", hair_style="long", trousers="#b5651d",
           skirt="#b5651d", shoes="#a0643a", flower="#e85d9a", width=0.95),
    # 9 the television star
    F.Spec(skin="#ffdbac", hair="#f2d16b", hair_style="slick", sleeves="long",
           trousers="#f2f2f2", shoes="#c98a17", sunglasses=True),
]

LOOP = 170      # ms per frame of the idle loops
FAST = 110      # ms per frame of the reactions that play once


def stand(**kw):
    p = dict(arm_l=(-8, -4), arm_r=(8, 4), legs=((-2, -2), (2, 2)))
    p.update(kw)
    return F.Pose(**p)


def sit(**kw):
    p = dict(sit=True, look=3.5, head_dx=1.5, arm_l=(20, 70), arm_r=(30, 80))
    p.update(kw)
    return F.Pose(**p)


# Where things are, relative to the hip point of a sitting customer.
TABLE_HAND = (34, -12)
TABLE_HAND_FAR = (22, -14)


def aim(fig, pose, left=None, right=None, bend_l=1, bend_r=1):
    """Sets the arm angles so the hands reach the targets."""
    sl, sr = fig.shoulders(pose)
    if left is not None:
        pose.arm_l = F.reach(sl, left, bend=bend_l, k=fig.k)
    if right is not None:
        pose.arm_r = F.reach(sr, right, bend=bend_r, k=fig.k)
    return pose


def mouth_point(fig, pose):
    hx, hy = fig.head_centre(pose)
    return (hx + pose.look + 2, hy + 10)


# --- props -----------------------------------------------------------------------------

def menu_card(fig, mode, where):
    hl, hr, head = where
    cx = (hl[0] + hr[0]) / 2
    cy = min(hl[1], hr[1]) - 6
    f = "#fff4e0" if mode == "body" else F.BLACK
    ink = style.INK if mode == "body" else F.BLACK
    out = svg.rect(cx - 13, cy - 17, 26, 30, f, 2, ink, 1.8)
    out += svg.rect(cx - 13, cy - 17, 26, 6, style.TOMATO if mode == "body" else F.BLACK, 2)
    if mode == "body":
        for i in range(3):
            out += svg.line(cx - 8, cy - 5 + i * 6, cx + 8, cy - 5 + i * 6, style.INK_SOFT, 1.4)
    # The thumbs over the card.
    skin = fig.s.skin if mode == "body" else F.BLACK
    out += svg.circle(hl[0] + 2, hl[1] - 2, 4, skin, ink, 1.5)
    out += svg.circle(hr[0] - 2, hr[1] - 2, 4, skin, ink, 1.5)
    return out


def fork(fig, mode, where):
    hr = where[1]
    if mode != "body":
        return ""
    return (svg.line(hr[0] - 1, hr[1] + 2, hr[0] - 8, hr[1] - 9, "#8a8478", 2.4) +
            svg.path("M%s %s l-3 -5 M%s %s l0 -6 M%s %s l3 -5" % (
                svg.num(hr[0] - 8), svg.num(hr[1] - 9), svg.num(hr[0] - 8), svg.num(hr[1] - 9),
                svg.num(hr[0] - 8), svg.num(hr[1] - 9)), "none", "#8a8478", 1.6))


def glass(fig, mode, where):
    hr = where[1]
    f = "#f6b6c8" if mode == "body" else F.BLACK
    ink = style.INK if mode == "body" else F.BLACK
    x, y = hr[0] + 3, hr[1] - 4
    out = svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (
        svg.num(x - 7), svg.num(y - 12), svg.num(x + 7), svg.num(y - 12), svg.num(x + 5),
        svg.num(y + 9), svg.num(x - 5), svg.num(y + 9)), f, ink, 1.8)
    if mode == "body":
        out += svg.rect(x - 6, y - 12, 12, 4, "#ffffff", opacity=0.6)
        out += svg.line(x + 2, y - 12, x + 7, y - 22, style.TOMATO, 2.2)
    out += svg.circle(hr[0], hr[1], 4.4, fig.s.skin if mode == "body" else F.BLACK, ink, 1.6)
    return out


def banknote(fig, mode, where):
    hr = where[1]
    if mode != "body":
        return svg.circle(hr[0], hr[1], 4.4, F.BLACK)
    x, y = hr[0] + 4, hr[1] - 10
    out = svg.group(svg.rect(-11, -6, 22, 13, "#8fd18b", 2, style.INK, 1.6) +
                    svg.circle(0, 0.5, 3.4, "#5fa85a") +
                    svg.text(0, 2.6, "$", 6, style.INK),
                    transform="translate(%s %s) rotate(-14)" % (svg.num(x), svg.num(y)))
    out += svg.circle(hr[0], hr[1], 4.4, fig.s.skin, style.INK, 1.6)
    return out


def notes_prop(phase):
    def draw(fig, mode, where):
        if mode != "body":
            return ""
        hx, hy = where[2]
        out = []
        for i, (dx, dy) in enumerate(((26, -18), (34, -34), (20, -40))):
            a = (phase + i) % 3
            x, y = hx + dx + a * 2, hy + dy - a * 3
            out.append(note(x, y, 1.0, style.INK if i != 1 else style.TOMATO_DARK))
        return "".join(out)
    return draw


def note(x, y, s, colour):
    return (svg.ellipse(x, y, 3.6 * s, 2.7 * s, colour) +
            svg.line(x + 3.2 * s, y - 0.5, x + 3.2 * s, y - 12 * s, colour, 1.6 * s) +
            svg.path("M%s %s q%s %s %s %s" % (svg.num(x + 3.2 * s), svg.num(y - 12 * s),
                                               svg.num(4 * s), svg.num(2 * s), svg.num(5 * s),
                                               svg.num(7 * s)), "none", colour, 1.6 * s))


def flame_prop(phase):
    def draw(fig, mode, where):
        if mode != "body":
            return ""
        hx, hy = where[2]
        x, y = hx + 12, hy + 10
        L = 10 + phase * 5
        out = svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            svg.num(x), svg.num(y - 3), svg.num(x + L * 0.6), svg.num(y - 9), svg.num(x + L),
            svg.num(y - 2), svg.num(x + L * 0.6), svg.num(y + 6), svg.num(x), svg.num(y + 3)),
            "#f2b134", "#e0573c", 1.6)
        out += svg.path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            svg.num(x + 1), svg.num(y - 1.5), svg.num(x + L * 0.45), svg.num(y - 4),
            svg.num(x + L * 0.7), svg.num(y - 0.5), svg.num(x + L * 0.45), svg.num(y + 3),
            svg.num(x + 1), svg.num(y + 1.5)), "#fff4c0")
        return out
    return draw


def wave_lines(fig, mode, where):
    if mode != "body":
        return ""
    hr = where[1]
    return (svg.path("M%s %s q4 -4 0 -8" % (svg.num(hr[0] + 8), svg.num(hr[1] + 2)), "none",
                     style.INK, 1.6) +
            svg.path("M%s %s q5 -5 0 -11" % (svg.num(hr[0] + 12), svg.num(hr[1] + 3)), "none",
                     style.INK, 1.6))


# --- the animations ----------------------------------------------------------------------

def stand_happy(fig):
    out = []
    for i, dy in enumerate((0, -1, -1.5, -1)):
        out.append(stand(dy=dy, eyes="closed" if i == 2 else "open", mouth="smile"))
    return out, F.timed_script([1, 2, 3, 4, 1, 2, 1, 2], LOOP)


def stand_angry(fig):
    out = []
    for i in range(4):
        p = stand(eyes="angry", brows="angry", mouth="frown", arms_front=True,
                  legs=((-2, -2), (2 + (8 if i % 2 else 0), 2 - (6 if i % 2 else 0))))
        aim(fig, p, left=(10, -20), right=(-10, -17), bend_l=-1, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4], LOOP)


def stand_very_angry(fig):
    out = []
    for i in range(4):
        p = stand(eyes="angry", brows="angry", mouth="shout", red=0.85,
                  dx=(-1.5, 1.5, -1.5, 1.5)[i], dy=(0, -2, 0, -2)[i])
        aim(fig, p, left=(-24, -56 + (i % 2) * 4), right=(24, -60 + ((i + 1) % 2) * 4),
            bend_l=-1, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4], 120)


def stand_hand(fig, up):
    targets = [(24, -2), (30, -34), (26, -70)]
    if not up:
        targets = list(reversed(targets))
    out = []
    for i, t in enumerate(targets):
        p = stand(eyes="open", mouth="grin" if (up and i == 2) or (not up and i == 0) else "smile",
                  brows="up" if t[1] < -50 else None)
        aim(fig, p, right=t, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 3], 90, loop=False)


def stand_glad(fig):
    out = []
    for dy in (0, -5, -11, -7, -2, 0):
        p = stand(dy=dy, eyes="happy", mouth="grin",
                  legs=((-6, 4), (6, -4)) if dy < -3 else ((-2, -2), (2, 2)))
        aim(fig, p, left=(-26, -70), right=(26, -70), bend_l=-1, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4, 5, 6], FAST, loop=False)


def stand_exit_angry(fig):
    out = []
    for i in range(6):
        p = stand(eyes="angry", brows="angry", mouth="frown" if i < 3 else "shout", red=0.4 + i * 0.08,
                  dy=(0, -2, 0, -2, 0, -1)[i],
                  legs=(((-2, -2), (10, -8)) if i % 2 else ((-10, 6), (2, 2))))
        if i >= 3:
            aim(fig, p, left=(-22, -12), right=(24, -64 + (i % 2) * 6), bend_l=-1, bend_r=1)
        else:
            aim(fig, p, left=(-22, -6), right=(22, -6), bend_l=-1, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4, 5, 6, 5, 6], FAST, loop=False)


def resting(fig, p, drum=0):
    return aim(fig, p, left=TABLE_HAND_FAR, right=(TABLE_HAND[0] + drum, TABLE_HAND[1] - abs(drum)))


def sit_happy(fig):
    out = []
    for i, dy in enumerate((0, -0.8, -1.2, -0.8)):
        out.append(resting(fig, sit(dy=dy, eyes="closed" if i == 2 else "open", mouth="smile")))
    return out, F.timed_script([1, 2, 3, 4, 1, 2, 1, 2], LOOP)


def sit_angry(fig):
    out = []
    for i in range(4):
        out.append(resting(fig, sit(eyes="angry", brows="angry", mouth="frown"),
                           drum=(0, 2, 0, 2)[i]))
    return out, F.timed_script([1, 2, 3, 4], 140)


def sit_very_angry(fig):
    out = []
    for i in range(4):
        p = sit(eyes="angry", brows="angry", mouth="shout", red=0.85, dx=(-1.5, 1.5, -1.5, 1.5)[i])
        aim(fig, p, left=TABLE_HAND_FAR, right=(28, -52 + (i % 2) * 12))
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4], 110)


def sit_glad(fig):
    out = []
    for i, dy in enumerate((0, -3, -6, -4, -1, 0)):
        p = sit(dy=dy, eyes="happy", mouth="grin")
        lift = -60 if 1 <= i <= 4 else -30
        aim(fig, p, left=(-16, lift), right=(28, lift), bend_l=-1, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4, 5, 6], FAST, loop=False)


def sit_read_menu(fig):
    out = []
    for i in range(4):
        p = sit(eyes="down", mouth=("flat", "flat", "o", "smile")[i], head_dy=2, look=5,
                props=[menu_card])
        aim(fig, p, left=(8, -22 - (i == 2) * 2), right=(30, -24), bend_l=-1, bend_r=1)
        out.append(p)
    return out, F.timed_script([1, 2, 1, 2, 3, 4], 260)


def eating(fig, red=0.0, sweat=False, wide=False, flame=False, tool=fork):
    """The fork goes from the plate to the mouth and back."""
    out = []
    steps = (0.0, 0.45, 1.0, 1.0, 0.45, 0.0)
    for i, t in enumerate(steps):
        p = sit(eyes="wide" if wide else ("happy" if t == 1.0 and not red else "open"),
                mouth="chew" if t >= 0.45 and i in (2, 3) else ("open" if t == 1.0 else "smile"),
                red=red, sweat=sweat)
        if red:
            p.mouth = "open" if i % 2 else "o"
            p.brows = "worried"
        m = mouth_point(fig, p)
        hand = (TABLE_HAND[0] * (1 - t) + (m[0] + 6) * t, TABLE_HAND[1] * (1 - t) + (m[1] + 6) * t)
        aim(fig, p, left=TABLE_HAND_FAR, right=hand)
        props = [tool] if tool else []
        if flame and i in (2, 3, 4):
            props.append(flame_prop(i - 2))
        p.props = props
        out.append(p)
    return out


def sit_eat_from_plate(fig):
    return eating(fig), F.timed_script([1, 2, 3, 4, 5, 6], 140)


def sit_eat_from_plate_chili(fig):
    return eating(fig, red=0.55, sweat=True), F.timed_script([1, 2, 3, 4, 5, 6], 100)


def sit_eat_from_plate_chili2(fig):
    return eating(fig, red=1.0, sweat=True, wide=True, flame=True), F.timed_script(
        [1, 2, 3, 4, 5, 6], 85)


def sit_eat_donut(fig):
    return eating(fig, tool=None), F.timed_script([1, 2, 3, 4, 5, 6], 150)


def sit_drink(fig):
    return eating(fig, tool=glass), F.timed_script([1, 2, 3, 4, 5, 6], 150)


def sit_ready_to_pay(fig):
    out = []
    for i in range(4):
        p = sit(eyes="open", mouth="smile" if i % 2 == 0 else "open", brows="up",
                props=[banknote])
        aim(fig, p, left=TABLE_HAND_FAR, right=(30 + (i % 2) * 4, -70 + (i % 2) * 3))
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4], 200)


def sit_exit_happy(fig):
    out = []
    for i in range(6):
        p = sit(eyes="happy", mouth="grin", dy=-min(i, 3) * 2.0, props=[wave_lines] if i % 2 else [])
        aim(fig, p, left=TABLE_HAND_FAR, right=(24 + (i % 2) * 8, -70))
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4, 5, 6], 120, loop=False)


def sit_exit_angry(fig):
    out = []
    for i in range(6):
        up = i in (1, 3)
        p = sit(eyes="angry", brows="angry", mouth="shout" if up else "frown", red=0.7,
                dy=-2 if up else 0)
        aim(fig, p, left=(16, -50 if up else -12), right=(30, -54 if up else -10))
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4, 5, 6], 110, loop=False)


def noise_reaction(fig):
    out = []
    for i in range(6):
        p = sit(eyes="shut" if i % 2 else "angry", brows="angry", mouth="wavy" if i % 2 else "frown",
                dx=(-1, 1, -1, 1, -1, 0)[i])
        hx, hy = fig.head_centre(p)
        r = F.Figure.HEAD_R
        if 1 <= i <= 4:
            aim(fig, p, left=(hx - r + 1, hy + 2), right=(hx + r - 1, hy + 2), bend_l=-1, bend_r=1)
        else:
            resting(fig, p)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4, 5, 6, 3, 4, 5, 6], 110, loop=False)


def flirt(fig):
    out = []
    for i in range(4):
        p = sit(eyes="heart", mouth="smile", blush=True, head_tilt=8, head_dx=3 + (i % 2),
                dy=(0, -1, -1.5, -1)[i])
        hx, hy = fig.head_centre(p)
        aim(fig, p, left=(hx - 12, hy + 12), right=TABLE_HAND, bend_l=-1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4], 180)


def noise_body(fig):
    out = []
    for i in range(4):
        p = sit(eyes="closed", mouth="sing" if i % 2 == 0 else "shout", dx=(-2, 0, 2, 0)[i],
                head_dx=(0, 2, 4, 2)[i], props=[notes_prop(i)])
        aim(fig, p, left=(6, -26 + (i % 2) * 4), right=(34, -40 - (i % 2) * 8), bend_l=-1)
        out.append(p)
    return out, F.timed_script([1, 2, 3, 4], 140)


ANIMS = {
    "stand_happy": stand_happy,
    "stand_angry": stand_angry,
    "stand_very_angry": stand_very_angry,
    "stand_hand_up": lambda f: stand_hand(f, True),
    "stand_hand_down": lambda f: stand_hand(f, False),
    "stand_glad": stand_glad,
    "stand_exit_angry": stand_exit_angry,
    "sit_happy": sit_happy,
    "sit_angry": sit_angry,
    "sit_very_angry": sit_very_angry,
    "sit_glad": sit_glad,
    "sit_read_menu": sit_read_menu,
    "sit_eat_from_plate": sit_eat_from_plate,
    "sit_eat_from_plate_chili": sit_eat_from_plate_chili,
    "sit_eat_from_plate_chili2": sit_eat_from_plate_chili2,
    "sit_eat_donut": sit_eat_donut,
    "sit_drink": sit_drink,
    "sit_ready_to_pay": sit_ready_to_pay,
    "sit_exit_happy": sit_exit_happy,
    "sit_exit_angry": sit_exit_angry,
    "noise_reaction": noise_reaction,
    "flirt": flirt,
    "noise": noise_body,
}


def donut_anchors(i, pose, hands, head):
    hx, hy = hands["r"]
    return [("donut", int(round(hx + 4)), int(round(hy - 6)))]


def kind_pictures(k):
    spec = KINDS[k - 1]
    fig = F.Figure(spec)
    folder = assetlists.customer_folder(k)
    names = ["stand_happy"] + list(assetlists.CUSTOMER_ANIMS)
    if k == 4:
        names.append("noise")
    if k in (8, 9):
        names += ["flirt", "noise"]
    out = []
    for name in names:
        poses, script = ANIMS[name](fig)
        anchors = donut_anchors if name == "sit_eat_donut" else None
        ground = (0, 48) if name.startswith("stand_") else None
        out.append(F.animation(folder + name, fig, poses, REG, W, H, script, "body", anchors, ground))
        out.append(F.animation(folder + name + "_mask", fig, poses, REG, W, H, script, "mask",
                               anchors))
    for mode, suffix in (("body", ""), ("mask", "_mask")):
        body = svg.group(fig.seated_legs(mode), transform="translate(%d %d)" % LEGS_REG)
        frame = svg.Frame(body, regx=LEGS_REG[0], regy=LEGS_REG[1])
        out.append(svg.sheet(folder + "legs" + suffix, LEGS_W, LEGS_H, [frame], svg.still_script()))
    return out


# --- around the customers ------------------------------------------------------------------

CLOUD_W, CLOUD_H = 120, 80
# Bubble lobes: (x, y, r) around the middle of the picture; the tail points left, to the
# head of the customer it belongs to (the bubble floats over the guest's table).
LOBES = [(-26, -4, 19), (-10, -17, 21), (12, -18, 21), (30, -6, 19), (26, 11, 17),
         (5, 14, 19), (-17, 12, 17), (2, -2, 27)]
TAIL = [(-44, 6, 6), (-53, 10, 3.8)]


def cloud_shape(cx, cy, fill, ink, sw, grow=0.0):
    out = []
    for x, y, r in LOBES:
        out.append(svg.circle(cx + x, cy + y, r + grow + sw / 2, ink))
    for x, y, r in TAIL:
        out.append(svg.circle(cx + x, cy + y, r + grow + sw / 2, ink))
    for x, y, r in LOBES:
        out.append(svg.circle(cx + x, cy + y, r + grow - sw / 2, fill))
    for x, y, r in TAIL:
        out.append(svg.circle(cx + x, cy + y, r + grow - sw / 2, fill))
    return "".join(out)


def cloud():
    cx, cy = CLOUD_W / 2, CLOUD_H / 2
    body = cloud_shape(cx + 1.5, cy + 3, style.SHADOW, style.SHADOW, 0)
    body = svg.group(body, opacity=0.18)
    body += cloud_shape(cx, cy, style.WHITE, style.INK, 2.6)
    # A pale inner ring so the bubble reads as soft.
    body += svg.path("M%s %s q10 -10 24 -8" % (svg.num(cx - 26), svg.num(cy - 16)), "none",
                     "#eaf4ff", 4)
    return svg.still("customers/cloud", CLOUD_W, CLOUD_H, body)


def cloud_highlight():
    cx, cy = CLOUD_W / 2, CLOUD_H / 2
    ring = cloud_shape(cx, cy, "none", style.MUSTARD, 0, grow=2.5)
    body = ""
    for x, y, r in LOBES + TAIL:
        body += svg.circle(cx + x, cy + y, r + 2.5, "none", style.MUSTARD, 4.5)
    for x, y, r in LOBES:
        body += svg.circle(cx + x, cy + y, r - 2, "#fff7c9")
    del ring
    return svg.still("customers/cloud_a", CLOUD_W, CLOUD_H, body)


MOOD = 40


def mood_colour(m):
    stops = [(0, "#d9453b"), (3, "#f07a3c"), (5, "#f2b134"), (7, "#b9cf3a"), (10, "#3fae4f")]
    for (a, ca), (b, cb) in zip(stops, stops[1:]):
        if a <= m <= b:
            return F.mix(ca, cb, (m - a) / (b - a))
    return stops[-1][1]


def mood_frame(m):
    c = MOOD / 2
    r = 15
    out = [svg.circle(c + 0.8, c + 1.8, r + 3, style.SHADOW, opacity=style.SHADOW_OPACITY),
           svg.circle(c, c, r + 3, style.CREAM, style.INK, 2.2)]
    # The ring of ten segments, lit up to the mood.
    for i in range(10):
        a0 = math.radians(-90 + i * 36 + 3)
        a1 = math.radians(-90 + (i + 1) * 36 - 3)
        on = i < m
        rr = r + 1.2
        out.append(svg.path("M%s %s A%s %s 0 0 1 %s %s" % (
            svg.num(c + math.cos(a0) * rr), svg.num(c + math.sin(a0) * rr), svg.num(rr), svg.num(rr),
            svg.num(c + math.cos(a1) * rr), svg.num(c + math.sin(a1) * rr)), "none",
            mood_colour(m) if on else "#d8cdb8", 3.2, cap="butt"))
    face = mood_colour(m)
    out.append(svg.circle(c, c, r - 3.5, face, style.INK, 1.8))
    ex = 3.6
    if m >= 7:
        for sx in (-1, 1):
            out.append(svg.path("M%s %s q2 -3 4 0" % (svg.num(c + sx * ex - 2), svg.num(c - 1)), "none",
                                style.INK, 1.6))
        out.append(svg.path("M%s %s q4.5 5 9 0" % (svg.num(c - 4.5), svg.num(c + 2.5)), "none",
                            style.INK, 1.8))
    elif m >= 4:
        for sx in (-1, 1):
            out.append(svg.circle(c + sx * ex, c - 1.5, 1.4, style.INK))
        out.append(svg.line(c - 3.5, c + 4, c + 3.5, c + 4, style.INK, 1.8))
    else:
        for sx in (-1, 1):
            out.append(svg.line(c + sx * ex - 2 * sx, c - 4.5, c + sx * ex + 2 * sx, c - 2.5, style.INK,
                                1.6))
            out.append(svg.circle(c + sx * ex, c - 0.5, 1.3, style.INK))
        out.append(svg.path("M%s %s q4 -4 8 0" % (svg.num(c - 4), svg.num(c + 5.5)), "none",
                            style.INK, 1.8))
    return "".join(out)


def mood():
    frames = [svg.Frame(mood_frame(m)) for m in range(11)]
    return svg.sheet("customers/mood", MOOD, MOOD, frames, svg.still_script())


def ear_steam():
    """Puffs blown out sideways from the ear (the left steam is this one mirrored)."""
    frames = []
    for i in range(6):
        t = i / 5.0
        out = []
        for j, (dx, dy, r) in enumerate(((3, 0, 5), (13, -6, 7.5), (25, -11, 9))):
            grow = min(1.0, t * 1.7 - j * 0.3)
            if grow <= 0:
                continue
            fade = 1.0 if t < 0.7 else max(0.0, 1 - (t - 0.7) / 0.3)
            out.append(svg.circle(8 + dx + t * 5, 26 + dy - t * 6, r * grow, "#ffffff", "#8a8478", 1.8,
                                  opacity=0.95 * fade))
        frames.append(svg.Frame("".join(out), regx=6, regy=26))
    return svg.sheet("customers/ear_steam", 48, 44, frames, F.timed_script([1, 2, 3, 4, 5, 6], 70,
                                                                            loop=False))


def noise_puff():
    body = []
    c = 22
    pts = []
    for i in range(14):
        a = math.radians(i * 360 / 14)
        r = 19 if i % 2 == 0 else 12
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
    body.append(svg.poly(pts, "#f6e06a", style.INK, 2))
    body.append(note(c - 2, c + 4, 1.15, style.INK))
    return svg.still("customers/noise", 44, 44, "".join(body))


def hippie_heart():
    body = F.heart(16, 17, 7.5, "#e85d9a", style.INK, 2)
    body += svg.ellipse(11.5, 11.5, 2.6, 1.8, "#ffffff", opacity=0.7)
    return svg.still("customers/hippie_heart", 32, 32, body)


def evil_note():
    body = note(13, 22, 1.6, "#4a2f5c")
    body += svg.path("M6 8 l4 3 M22 6 l-3 4", "none", "#4a2f5c", 1.8)
    return svg.still("customers/evil_note", 32, 32, body)


def pictures():
    out = []
    for k in range(1, 11):
        out += kind_pictures(k)
    out += [cloud(), cloud_highlight(), mood(), ear_steam(), noise_puff(), hippie_heart(),
            evil_note()]
    return out
