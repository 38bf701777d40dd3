"""The people who work in the cafe: Vessa the waitress, standing and walking in four
directions with no, one or two hands full, and tuning the jukebox; and the chef of
restaurant 1 behind the centre table, standing, working (faster after his speed-up),
coughing in smoke, with the markers of his two products.

Vessa's frames have their registration point between her feet, the point the game
places 8 pixels below her cell centre; her hands meet the items the game draws at her
hand offsets (config/c_vessa.xml). The chef's point is the centre of his frame."""

import math

import style
import svg
from families import figures as F
from families import food

USES = ("figures", "food")

PAL = style.RESTAURANTS[1]

VESSA = F.Spec(skin="#f6d3b5", hair="#b5462a", hair_style="ponytail", shirt=style.TOMATO,
               trousers="#4a3040", skirt=style.TOMATO, shoes="#3b2a20", apron=style.CREAM,
               hat=("cap_waitress", style.CREAM), width=0.95)
V_W, V_H = 84, 150
V_REG = (42, 142)          # between the feet
V_HIP = (42, 95)           # where the figure's hip point lies in the frame
FEET = 8                   # her feet below her cell centre (center_pos_off_y)
HAND = (22, -58)           # hand offsets of config/c_vessa.xml from her cell centre

CHEF = F.Spec(skin="#e8b48a", hair="#3b2a20", hair_style="short", shirt="#fbfbf8", sleeves="long",
              trousers="#3b3b44", shoes="#1b1b1b", moustache="#3b2a20", hat=("toque", "#ffffff"),
              width=1.3, belly=1.0, apron="#ffffff", cheeks="#f08a7a")
C_W, C_H = 108, 124
C_REG = (54, 70)
C_HIP = (54, 108)
C_SCALE = 0.92


def hand_target(factor):
    """A hand offset of the configuration, relative to the figure's hip."""
    x = factor * HAND[0]
    y = HAND[1] - FEET            # from the feet
    return (x + V_REG[0] - V_HIP[0], y + V_REG[1] - V_HIP[1])


# Direction factors of config/c_vessa.xml (right hand, left hand) by view.
FACTORS = {"stand": (-1, 1), "up": (1, -1), "down": (-1, 1), "right": (1.2, -0.5)}


def walk_legs(view, i):
    """Legs of walking frame i of six."""
    a = math.sin(i / 6.0 * 2 * math.pi)
    if view == "right":
        return ((-24 * a, -24 * a + max(0, a) * 28), (24 * a, 24 * a + max(0, -a) * 28))
    lift_l = max(0, a) * 22
    lift_r = max(0, -a) * 22
    return ((-3 - lift_l * 0.3, -3 + lift_l), (3 + lift_r * 0.3, 3 - lift_r))


def vessa_pose(fig, view, full, i, walking):
    fr, fl = FACTORS[view if view != "stand" else "stand"]
    fview = {"stand": "front", "down": "front", "up": "back", "right": "right"}[view]
    a = math.sin(i / 6.0 * 2 * math.pi) if walking else 0.0
    p = F.Pose(view=fview, dy=-abs(a) * 2 if walking else (0, -0.6, -1, -0.6)[i % 4],
               eyes="closed" if (not walking and i == 2) else "open", mouth="smile",
               legs=walk_legs(view, i) if walking else ((-2, -2), (2, 2)))
    sl, sr = fig.shoulders(p)
    # Which screen-side shoulder serves which hand: facing the player her right hand is
    # on the left of the picture; seen from behind or in profile, on the right.
    if fview == "front":
        right_sh, left_sh = sl, sr
    else:
        right_sh, left_sh = sr, sl
    arms = {}
    for hand, factor, shoulder, full_hand in (("r", fr, right_sh, full >= 1), ("l", fl, left_sh, full >= 2)):
        if full_hand:
            arms[hand] = F.reach(shoulder, hand_target(factor), bend=1 if factor < 0 else -1)
        else:
            swing = a * 22 * (1 if hand == "r" else -1) if walking else 0
            side = -1 if shoulder[0] < 0 else 1
            if fview == "right":
                arms[hand] = (swing, swing + 8)
            else:
                arms[hand] = (side * 8 + swing * 0.3, side * 4 + swing * 0.3)
    if fview == "front":
        p.arm_l, p.arm_r = arms["r"], arms["l"]
    else:
        p.arm_l, p.arm_r = arms["l"], arms["r"]
    return p


def vessa_anim(name, view, full, walking):
    fig = F.Figure(VESSA)
    count = 6 if walking else 4
    poses = [vessa_pose(fig, view, full, i, walking) for i in range(count)]
    frames = []
    for pose in poses:
        g, _, _ = fig.draw(pose)
        body = svg.ellipse(V_REG[0], V_REG[1], 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY)
        body += svg.group(g, transform="translate(%d %d)" % V_HIP)
        frames.append(svg.Frame(body, regx=V_REG[0], regy=V_REG[1]))
    if walking:
        script = F.timed_script(list(range(1, 7)), 90)
    else:
        script = F.timed_script([1, 2, 3, 4, 1, 2, 1, 2], 180)
    return svg.sheet("vessa/" + name, V_W, V_H, frames, script)


def vessa_tune():
    fig = F.Figure(VESSA)
    frames = []
    for i in range(4):
        p = F.Pose(view="back", dy=(0, -1, 0, -1)[i])
        sl, sr = fig.shoulders(p)
        p.arm_l = F.reach(sl, (-10, -44 + (i % 2) * 5), bend=-1)
        p.arm_r = F.reach(sr, (12, -40 - (i % 2) * 5), bend=1)
        g, _, head = fig.draw(p)
        body = svg.ellipse(V_REG[0], V_REG[1], 18, 4, style.SHADOW, opacity=style.SHADOW_OPACITY)
        body += svg.group(g, transform="translate(%d %d)" % V_HIP)
        if i % 2:
            body += svg.group(F.heart(0, 0, 3, style.TOMATO, style.INK, 1),
                              transform="translate(%d %d)" % (V_HIP[0] + 24, V_HIP[1] - 70))
        frames.append(svg.Frame(body, regx=V_REG[0], regy=V_REG[1]))
    return svg.sheet("vessa/tune", V_W, V_H, frames, F.timed_script([1, 2, 3, 4], 150))


def vessa_pictures():
    out = []
    for view, base, walking in (("stand", "stand", False), ("up", "run_u", True), ("down", "run_d", True),
                                ("right", "run_r", True)):
        for full in (0, 1, 2):
            out.append(vessa_anim(base + ("" if full == 0 else str(full)), view, full, walking))
    out.append(vessa_tune())
    return out


# --- the chef --------------------------------------------------------------------------

def chef_frame(fig, pose, extra=""):
    g, _, head = fig.draw(pose)
    return svg.Frame(svg.group(g, transform="translate(%d %d)" % C_HIP) + extra, regx=C_REG[0], regy=C_REG[1])


def table_hands(fig, p, lx, rx, y=0):
    sl, sr = fig.shoulders(p)
    p.arm_l = F.reach(sl, (lx, y), bend=-1, k=C_SCALE)
    p.arm_r = F.reach(sr, (rx, y), bend=1, k=C_SCALE)
    return p


def chef_pictures():
    fig = F.Figure(CHEF, C_SCALE)
    out = []
    stand = [table_hands(fig, F.Pose(eyes="closed" if i == 2 else "open", mouth="smile",
                                     dy=(0, -0.6, -1, -0.6)[i]), -24, 24, -4) for i in range(4)]
    out.append(svg.sheet("chef/1/stand", C_W, C_H, [chef_frame(fig, p) for p in stand],
                         F.timed_script([1, 2, 3, 4, 1, 2], 200)))
    for name, delay, lines in (("work", 140, False), ("work1", 85, True)):
        frames = []
        for i in range(4):
            p = F.Pose(eyes="down" if i % 2 else "open", mouth="grin" if i == 1 else "smile", head_dy=2,
                       dy=(0, 1, 0, 1)[i])
            lift = (0, -14, 0, -14)[i]
            lift2 = (-14, 0, -14, 0)[i]
            table_hands(fig, p, -18, 18, 0)
            sl, sr = fig.shoulders(p)
            p.arm_l = F.reach(sl, (-18, lift), bend=-1, k=C_SCALE)
            p.arm_r = F.reach(sr, (18, lift2), bend=1, k=C_SCALE)
            extra = ""
            if lines:
                for dx in (-36, 36):
                    extra += svg.path("M%d %d q4 -6 0 -12" % (C_HIP[0] + dx, C_HIP[1] - 24), "none", style.INK,
                                      1.8, opacity=0.7)
            frames.append(chef_frame(fig, p, extra))
        out.append(svg.sheet("chef/1/" + name, C_W, C_H, frames, F.timed_script([1, 2, 3, 4], delay)))
    frames = []
    for i in range(4):
        p = F.Pose(eyes="shut", mouth="o" if i % 2 else "open", brows="worried", lean=(6, 10, 6, 12)[i],
                   red=0.2)
        hx, hy = fig.head_centre(p)
        sl, sr = fig.shoulders(p)
        p.arm_r = F.reach(sr, (hx + 6, hy + 14), bend=1, k=C_SCALE)
        p.arm_l = F.reach(sl, (-24, -4), bend=-1, k=C_SCALE)
        smoke = "".join(svg.circle(C_HIP[0] + dx, C_HIP[1] + dy - i * 3, r, "#6a6a72", opacity=0.5)
                        for dx, dy, r in ((-30, -70, 7), (32, -80, 9), (-20, -96, 6), (26, -100, 5)))
        frames.append(chef_frame(fig, p, smoke))
    out.append(svg.sheet("chef/1/cough", C_W, C_H, frames, F.timed_script([1, 2, 3, 4], 160)))
    for name, draw in (("item01", food.sandwich), ("item02", food.quiche)):
        body = (svg.circle(19, 20, 16, style.SHADOW, opacity=style.SHADOW_OPACITY) +
                svg.circle(18, 18, 16, style.CREAM, style.INK, 2.2) +
                svg.group(draw(0, 0, "done", board=False), transform="translate(18 22) scale(0.55)"))
        out.append(svg.sheet("chef/1/" + name, 38, 38, [svg.Frame(body)], svg.still_script()))
    return out


def pictures():
    return vessa_pictures() + chef_pictures()
