"""The chef of restaurants 2 to 5, dressed for each: an apron and neckerchief in the
garden restaurant, the tall toque and a red scarf in the trattoria, the dark jacket and
cap of the Japanese house, a gold jacket and star shades for the TV studio; standing,
working (faster after his speed-up), coughing in smoke, and the markers of his two
products (the dishes of fare.py). Drawn as restaurant 1's chef is (staff.py), the point at the frame's centre."""

import style
import svg
from families import figures as F
from families import fare
from families import staff

USES = ("figures", "food", "scenery", "staff", "fare", "room1")

BASE = dict(skin="#e8b48a", hair="#3b2a20", hair_style="short", sleeves="long", trousers="#3b3b44",
            shoes="#1b1b1b", moustache="#3b2a20", width=1.3, belly=1.0, cheeks="#f08a7a")

CHEFS = {
    2: dict(shirt="#fbfbf8", apron="#4f9d4a", tie="#f4a259", hat=("toque", "#ffffff")),
    3: dict(shirt="#fbfbf8", apron="#ffffff", tie="#c8343b", hat=("toque", "#ffffff")),
    4: dict(shirt="#33407a", apron="#fbf3e6", hat=("cap", "#fbf3e6")),
    5: dict(shirt="#f2b134", apron="#2b2440", tie="#e85d9a", hat=("star_shades", "#e85d9a")),
}


def marker(draw):
    return (svg.circle(19, 20, 16, style.SHADOW, opacity=style.SHADOW_OPACITY) +
            svg.circle(18, 18, 16, style.CREAM, style.INK, 2.2) + draw)


def product_marker(w, k):
    """The marker of the chef's product k (0 or 1): the dish of fare.py, small."""
    draw = fare.products(w)[k]
    return marker(svg.group(draw(0, 0), transform="translate(18 20) scale(0.55)"))


def chef_pictures(w):
    spec = dict(BASE)
    spec.update(CHEFS[w])
    saved = staff.CHEF
    staff.CHEF = F.Spec(**spec)
    try:
        out = staff.chef_pictures()
    finally:
        staff.CHEF = saved
    renamed = []
    for p in out:
        name = p.name.replace("chef/1/", "chef/%d/" % w)
        if p.name.endswith("item01") or p.name.endswith("item02"):
            k = 0 if p.name.endswith("item01") else 1
            p = svg.sheet(name, 38, 38, [svg.Frame(product_marker(w, k))], svg.still_script())
        else:
            p.name = name
            if p.anim:
                p.anim.name = name
        renamed.append(p)
    return renamed


def pictures():
    out = []
    for w in (2, 3, 4, 5):
        out += chef_pictures(w)
    return out
