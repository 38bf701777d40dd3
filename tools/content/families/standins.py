"""Stand-ins: a clearly marked placeholder for every name of the asset lists that no real
family draws yet (their screens come later). Each is a flat neutral tile with the name's
short label and a diagonal "stand-in" stripe, at a plausible size for what it stands for,
tinted by its family (customer kind, seat colour, restaurant palette). Animations get the
frame count the program relies on where it relies on one, and mask animations are white
shapes on transparent, as the additive colour masks need.

A later family that draws some of these names takes them over: the generator gives the
stand-ins only what no other family claims."""

import math
import re

import assetlists
import style
import svg

DEFAULT_SIZE = (96, 96)
DEFAULT_FRAMES = 4
DEFAULT_DELAY = 150

# (pattern, width, height, frames); the first matching pattern wins. Frames only matter
# for animations.
SIZES = [
    (r"^comics/", 800, 600, 1),
    (r"^map/background$", 800, 600, 1),
    (r"^map/dot_", 24, 24, 1),
    (r"^map/expert_", 30, 30, 1),
    (r"^map/locked$", 44, 44, 1),
    (r"^map/cafe_", 150, 110, 1),
    (r"^map/cloud", 200, 100, 1),
    (r"^map/pan_fire$", 64, 64, 6),
    (r"^map/button_mask", 150, 110, 4),
    (r"^ui/buttons/map_start_", 190, 60, 1),
    (r"^ui/buttons/map_back_", 150, 56, 1),
    (r"^ui/buttons/shop_arrow_", 48, 48, 1),
    (r"^ui/buttons/pause_button", 60, 60, 1),
    (r"^ui/buttons/shop_button", 170, 56, 1),
    (r"^ui/buttons/shop_frame", 180, 150, 1),
    (r"^hiscore/highscore_background$", 800, 600, 1),
    (r"^hiscore/p1icon$", 32, 32, 1),
    (r"^medals/", 100, 100, 1),
    (r"^help/", 200, 128, 1),
    (r"^ui/levelintro/vessa_wink$", 130, 130, 4),
    (r"^ui/levelintro/levelintro$", 520, 380, 1),
    (r"^ui/levelintro/intro", 220, 220, 1),
    (r"^ui/levelover/levelover$", 520, 380, 1),
    (r"^ui/levelover/", 220, 240, 1),
    (r"^ui/surfaces/panel_score$", 320, 64, 1),
    (r"^ui/surfaces/panel_stars$", 220, 64, 1),
    (r"^ui/surfaces/shop_confirm_panel$", 420, 260, 1),
    (r"^ui/surfaces/panel_tutorial$", 420, 210, 1),
    (r"^ui/surfaces/tutorial_arrow", 64, 64, 1),
    (r"^ui/surfaces/stars$", 210, 44, 6),
    (r"^ui/surfaces/progress_score", 220, 26, 21),
    (r"^progress/progress_back$", 64, 14, 1),
    (r"^progress/progress_", 64, 14, 11),
    (r"^customers/cloud", 150, 110, 1),
    (r"^customers/mood$", 44, 44, 11),
    (r"^customers/ear_steam$", 44, 44, 6),
    (r"^customers/(noise|hippie_heart|evil_note)$", 44, 44, 1),
    (r"^customers/\d+/legs", 72, 54, 4),
    (r"^customers/\d+/stand_", 100, 150, 4),
    (r"^customers/\d+/sit_", 110, 130, 4),
    (r"^customers/\d+/", 110, 140, 4),
    (r"^vessa/", 96, 156, 6),
    (r"^chef/\d+/item", 44, 44, 2),
    (r"^chef/", 120, 156, 4),
    (r"^restaurants/\d+/interior/(floor|tree_shadows)", 800, 220, 1),
    (r"^restaurants/\d+/interior/wall", 800, 300, 1),
    (r"^restaurants/\d+/interior/background_top", 800, 150, 1),
    (r"^restaurants/\d+/interior/closed_rest$", 800, 600, 1),
    (r"^restaurants/\d+/interior/crowd$", 800, 150, 4),
    (r"^restaurants/\d+/interior/tv$", 220, 160, 1),
    (r"^restaurants/\d+/interior/cooker_hood", 220, 120, 1),
    (r"^restaurants/\d+/interior/(upg_)?counter", 260, 96, 1),
    (r"^restaurants/\d+/interior/center_table", 230, 96, 1),
    (r"^restaurants/\d+/interior/\w+_table_raw$", 190, 86, 1),
    (r"^restaurants/\d+/interior/table_fruits$", 130, 64, 1),
    (r"^restaurants/\d+/interior/(upg_)?upgrade", 170, 130, 1),
    (r"^restaurants/\d+/interior/car", 210, 96, 1),
    (r"^restaurants/\d+/interior/bird$", 44, 32, 4),
    (r"^restaurants/\d+/interior/hat_", 44, 44, 1),
    (r"^restaurants/\d+/chairs/tray_", 64, 32, 1),
    (r"^restaurants/\d+/chairs/chair_nums$", 44, 32, 3),
    (r"^restaurants/\d+/chairs/chair_", 76, 96, 4),
    (r"^restaurants/common/items/(dirty|empty)_plate", 66, 42, 4),
    (r"^restaurants/\d+/items/\w+_anim", 52, 52, 4),
    (r"^restaurants/(\d+|common)/items/", 52, 52, 1),
    (r"^restaurants/\d+/objects/main_(left|right)/item", 52, 52, 1),
    (r"^restaurants/\d+/objects/main_(left|right)/oil$", 64, 40, 1),
    (r"^restaurants/\d+/objects/main_(left|right)/(bakeware|lid)$", 84, 48, 1),
    (r"^restaurants/\d+/objects/main_(left|right)/station", 130, 104, 1),
    (r"^restaurants/\d+/objects/(fruits|souses)/", 60, 60, 1),
    (r"^restaurants/common/objects/souses/", 60, 60, 1),
    (r"^restaurants/common/objects/chili_st/", 70, 90, 1),
    (r"^restaurants/common/objects/jukebox/", 96, 128, 1),
    (r"^restaurants/common/objects/trashbin/", 84, 104, 4),
    (r"^restaurants/\d+/objects/coffee_st/", 96, 116, 4),
    (r"^restaurants/\d+/objects/smoothie_st/", 86, 116, 4),
    (r"^restaurants/\d+/objects/yoghurt_st/", 86, 104, 4),
    (r"^restaurants/\d+/objects/", 110, 100, 1),
    (r"^restaurants/(stove_button|pointer)", 48, 48, 1),
    (r"^restaurants/(plate_effect|plate_chili_effect|stove_button_effect)$", 84, 84, 1),
    (r"^restaurants/(note|snow)$", 28, 28, 1),
    (r"^restaurants/(effect_turbo|cook_effect)$", 84, 84, 6),
    (r"^restaurants/steam", 64, 84, 6),
    (r"^shop/border_(top|bottom)$", 800, 44, 1),
    (r"^shop/border_(left|right)$", 44, 600, 1),
    (r"^shop/.*/icons/", 64, 64, 1),
    (r"^shop/", 160, 120, 1),
]

# Animations the program shows frame by frame itself (counters, meters, bars): no script.
PROGRAM_FRAMES = re.compile(r"^(customers/mood|ui/surfaces/(stars|progress_score.*)|"
                            r"progress/progress_.*|restaurants/\d+/chairs/chair_nums|"
                            r"restaurants/common/objects/trashbin/trashbin)$")
# Animations that play once and stop.
PLAY_ONCE = re.compile(r"(ear_steam|_exit_|/stand_glad|/sit_glad|noise_reaction|vessa_wink|"
                       r"chef/\d+/cough)")
# Frame labels of the counters the program steps through.
FRAME_LABELS = {
    "customers/mood": ["mood %d" % i for i in range(11)],
    "chair_nums": ["x2", "x3", "x4"],
    "ui/surfaces/stars": ["%d" % i for i in range(6)],
}
# The hand point of the eating animation, where the hand item is drawn.
DONUT_ANCHOR = (80, 62)


def size_of(name):
    for pattern, w, h, frames in SIZES:
        if re.search(pattern, name):
            return w, h, frames
    return DEFAULT_SIZE + (DEFAULT_FRAMES,)


def tint_of(name):
    """The tile colour: by customer kind, seat colour or restaurant, else neutral."""
    m = re.match(r"^customers/(\d+)/", name)
    if m:
        return style.CUSTOMER_HUES[(int(m.group(1)) - 1) % len(style.CUSTOMER_HUES)]
    m = re.search(r"/chairs/(?:tray|chair)_([a-z]+)01$", name)
    if m:
        colour = "grey" if m.group(1) == "gray" else m.group(1)
        return style.SEAT_COLOURS.get(colour, style.STANDIN_TILE)
    m = re.match(r"^(?:restaurants|shop|chef)/(\d)/", name)
    if m and int(m.group(1)) in style.RESTAURANTS:
        return style.RESTAURANTS[int(m.group(1))].wall
    return style.STANDIN_TILE


def short_label(name):
    parts = name.split("/")
    label = parts[-1]
    context = ""
    if parts[0] in ("customers", "chef") and len(parts) > 2:
        context = parts[0][:4] + " " + parts[1]
    elif parts[0] in ("restaurants", "shop") and len(parts) > 2:
        context = "%s %s" % (parts[0][:4], parts[1])
        if len(parts) > 3:
            context += " " + parts[-2]
    else:
        context = "/".join(parts[:-1])
    return label, context


def fit(text, w, h, most):
    """A font size at which text fits the width."""
    size = min(most, h * 0.3, (w - 8) / max(1, len(text)) * 1.7)
    return max(5.0, size)


def tile(name, w, h, frame_label=None, step=0, steps=1):
    label, context = short_label(name)
    body = [svg.rect(0.5, 0.5, w - 1, h - 1, tint_of(name), min(8, w / 8), style.STANDIN_EDGE,
                     max(1, min(2.5, w / 30)))]
    # The stripe runs from the lower left to the upper right corner.
    band = max(6, min(w, h) * 0.2)
    body.append(svg.poly([(0, h - band), (w - band, 0), (w, 0), (w, band), (band, h), (0, h)],
                         style.STANDIN_STRIPE, opacity=0.85))
    if min(w, h) >= 60:
        angle = -math.degrees(math.atan2(h, w))
        size = max(6, band * 0.5)
        body.append(svg.group(svg.text(0, size * 0.35, "STAND-IN", size, style.STANDIN_TEXT,
                                       opacity=0.75),
                              transform="translate(%s %s) rotate(%s)" % (
                                  svg.num(w / 2), svg.num(h / 2), svg.num(angle))))
    if w >= 28 and h >= 20:
        size = fit(label, w, h, 18)
        body.append(svg.text(w / 2, h * 0.2 + size * 0.35, label, size, style.STANDIN_TEXT,
                             stroke=style.WHITE, sw=size * 0.25))
        if context and h >= 50:
            csize = fit(context, w, h, 12) * 0.85
            body.append(svg.text(w / 2, h * 0.2 + size + csize, context, csize,
                                 style.STANDIN_TEXT, weight="normal", stroke=style.WHITE,
                                 sw=csize * 0.25))
    if frame_label is not None:
        fsize = max(6, min(16, h * 0.22, w / max(3, len(frame_label)) * 1.6))
        body.append(svg.text(w / 2, h - fsize * 0.45, frame_label, fsize, style.INK,
                             stroke=style.WHITE, sw=fsize * 0.3))
    if steps > 1 and w >= 20:
        # A dot that walks along the bottom edge, so playback is visible.
        x = 6 + (w - 12) * step / (steps - 1)
        body.append(svg.circle(x, h - 4, max(2, min(4, h / 20)), style.INK))
    return "".join(body)


def mask_tile(name, w, h):
    """A white shape where the colour shows through; transparent elsewhere."""
    body = svg.rect(w * 0.2, h * 0.38, w * 0.6, h * 0.34, style.WHITE, min(w, h) * 0.08)
    if w >= 40:
        size = max(6, min(11, w / 8))
        body += svg.text(w / 2, h * 0.38 + h * 0.17 + size * 0.35, "mask", size, "#bbbbbb")
    return body


def frame_labels(name, frames):
    for key, labels in FRAME_LABELS.items():
        if name == key or name.endswith("/" + key):
            return labels[:frames]
    return ["%d/%d" % (i + 1, frames) for i in range(frames)]


def fill_frame(name, w, h, i, frames):
    """Bars: frame i shows i / (frames - 1) of the bar filled."""
    body = svg.rect(0.5, 0.5, w - 1, h - 1, style.STANDIN_TILE, h / 3, style.STANDIN_EDGE, 1)
    fill = (w - 4) * i / max(1, frames - 1)
    if fill > 0:
        colour = "#d9453b" if "red" in name else style.MINT
        body += svg.rect(2, 2, fill, h - 4, colour, (h - 4) / 3)
    band = max(4, h * 0.6)
    body += svg.poly([(w * 0.45, h), (w * 0.45 + band, 0), (w * 0.45 + 2 * band, 0),
                      (w * 0.45 + band, h)], style.STANDIN_STRIPE, opacity=0.85)
    return body


def animation(name, w, h, frames):
    if PROGRAM_FRAMES.search(name):
        script = svg.still_script()
    elif PLAY_ONCE.search(name):
        script = svg.once_script(frames, DEFAULT_DELAY)
    else:
        script = svg.looping_script(frames, DEFAULT_DELAY)
    labels = frame_labels(name, frames)
    bar = name.startswith("progress/progress_") or "/progress_score" in name
    is_mask = name.endswith("_mask")
    out = []
    for i in range(frames):
        if is_mask:
            body = mask_tile(name, w, h)
        elif bar:
            body = fill_frame(name, w, h, i, frames)
        else:
            body = tile(name, w, h, labels[i], i, frames)
        anchors = ()
        if "/sit_eat_donut" in name:
            anchors = [("donut", DONUT_ANCHOR[0] * w // 110, DONUT_ANCHOR[1] * h // 130)]
        out.append(svg.Frame(body, anchors=anchors))
    return svg.sheet(name, w, h, out, script)


def texture(name, w, h):
    body = mask_tile(name, w, h) if name.endswith("_mask") else tile(name, w, h)
    return svg.still(name, w, h, body)


def pictures(claimed):
    out = []
    for name, kind in sorted(assetlists.all_assets().items()):
        if name in claimed:
            continue
        w, h, frames = size_of(name)
        out.append(animation(name, w, h, frames) if kind == assetlists.ANIM else texture(name, w, h))
    return out
