"""What restaurants 2 to 5 serve from their counters, and where it waits: the chef's two
products (on the plate, and eaten bite by bite), the snack of the side counter and its
case, the dessert and its stand, and the chef's order boards on the centre table. Each
restaurant has its own fare: a salad and a vegetable soup in the garden restaurant,
pizza and lasagne in the trattoria, sushi and ramen in the Japanese house, a burger and
a star cookie in the studio; muffins, biscotti, rice crackers or popcorn; a fruit tart,
tiramisu, mochi or a cupcake. The boards, case and stand are restaurant 1's shapes in
each restaurant's palette. Sizes as restaurant 1's (room1.py, food.py)."""

import style
import svg
from families import figures as F
from families import food
from families import room1
from families import scenery

USES = ("figures", "food", "room1", "scenery")

INK = style.INK
LW = 2.4


def items(w):
    return "restaurants/%d/items/" % w


def objects(w):
    return "restaurants/%d/objects/" % w


# --- the chef's products: drawn centred on (cx, cy) about 52 x 40 ------------------------------

def bowl(cx, cy, fill, rim="#ffffff"):
    return (svg.ellipse(cx + 1, cy + 12, 24, 6, style.SHADOW, opacity=style.SHADOW_OPACITY) +
            svg.path("M%s %s Q%s %s %s %s Z" % (svg.num(cx - 22), svg.num(cy), svg.num(cx), svg.num(cy + 26),
                                               svg.num(cx + 22), svg.num(cy)), rim, INK, LW) +
            svg.ellipse(cx, cy, 22, 6, fill, INK, LW))


def salad(cx, cy):
    out = [bowl(cx, cy + 2, "#7fc86a")]
    for dx, dy, c in ((-12, -2, "#4fae5e"), (-2, -6, "#a6d98a"), (10, -3, "#4fae5e"), (4, 0, "#a6d98a")):
        out.append(svg.ellipse(cx + dx, cy + dy, 8, 4, c, INK, 1.2))
    for dx, dy in ((-6, 0), (8, -6)):
        out.append(svg.circle(cx + dx, cy + dy, 3.5, "#e0573c", INK, 1))
    return "".join(out)


def soup(cx, cy):
    out = [bowl(cx, cy + 2, "#f2a04a")]
    for dx, dy, c in ((-8, 1, "#4fae5e"), (4, 0, "#e0573c"), (10, 3, "#f6d34a")):
        out.append(svg.circle(cx + dx, cy + dy, 2.5, c))
    out.append(svg.path("M%s %s q3 -5 0 -10" % (svg.num(cx - 4), svg.num(cy - 6)), "none", "#ffffff", 1.6, opacity=0.7))
    return "".join(out)


def pizza(cx, cy):
    return svg.group(scenery.pizza(0, 0, 1.0), transform="translate(%s %s) scale(0.36)" % (svg.num(cx), svg.num(cy)))


def lasagne(cx, cy):
    out = [svg.rect(cx - 22, cy - 4, 44, 18, "#b03f28", 4, INK, LW)]
    for i, c in enumerate(("#f2cf5b", "#d9453b", "#f2cf5b")):
        out.append(svg.rect(cx - 20, cy - 12 + i * 5, 40, 5, c, 1))
    out.append(svg.rect(cx - 20, cy - 14, 40, 4, "#e8b05a", 2, INK, 1.2))
    out.append(svg.circle(cx + 8, cy - 15, 2.5, "#3f8f4e"))
    return "".join(out)


def sushi(cx, cy):
    return svg.group(scenery.sushi(0, 0, 1.0), transform="translate(%s %s) scale(0.26)" % (svg.num(cx), svg.num(cy)))


def ramen(cx, cy):
    out = [bowl(cx, cy + 2, "#e9b877", rim="#c8343b")]
    out.append(svg.path("M%s %s q6 -4 12 0 q6 4 12 0" % (svg.num(cx - 14), svg.num(cy + 2)), "none", "#f6e3bf", 2.4))
    out.append(svg.circle(cx + 8, cy - 1, 4, "#ffffff", INK, 1))
    out.append(svg.circle(cx + 8, cy - 1, 1.8, "#f2b134"))
    out.append(svg.line(cx - 10, cy - 14, cx + 16, cy - 4, style.WOOD, 2.4))
    out.append(svg.line(cx - 6, cy - 16, cx + 18, cy - 7, style.WOOD, 2.4))
    return "".join(out)


def burger(cx, cy):
    return food.burger(cx, cy, "done")


def star_cookie(cx, cy):
    return (svg.ellipse(cx + 1, cy + 12, 20, 5, style.SHADOW, opacity=style.SHADOW_OPACITY) +
            svg.ellipse(cx, cy + 10, 22, 6, "#ffffff", INK, LW) + scenery.star(cx, cy, 15, "#e8b05a") +
            svg.circle(cx, cy, 3, "#e85d9a"))


# --- snacks, 44 x 44, and desserts, 54 x 48 ----------------------------------------------------

def muffin(cx, cy):
    return (svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (svg.num(cx - 11), svg.num(cy), svg.num(cx + 11), svg.num(cy),
                                                        svg.num(cx + 8), svg.num(cy + 14), svg.num(cx - 8),
                                                        svg.num(cy + 14)), "#4f9d4a", INK, LW) +
            svg.circle(cx, cy - 4, 13, "#c98a4a", INK, LW) +
            "".join(svg.circle(cx + dx, cy + dy, 2, "#5a3a6a") for dx, dy in ((-5, -6), (4, -9), (6, -2), (-2, 0))))


def biscotti(cx, cy):
    out = []
    for dx, a in ((-6, -12), (6, 12)):
        out.append(svg.group(svg.rect(-6, -16, 12, 32, "#e6b060", 5, INK, LW) +
                             svg.circle(0, -6, 2, "#8a5a32") + svg.circle(1, 6, 2, "#8a5a32"),
                             transform="translate(%s %s) rotate(%d)" % (svg.num(cx + dx), svg.num(cy), a)))
    return "".join(out)


def senbei(cx, cy):
    return (svg.circle(cx, cy, 15, "#d9a35a", INK, LW) + svg.circle(cx, cy, 10, "#c4834f", opacity=0.5) +
            svg.rect(cx - 15, cy - 4, 30, 8, "#2b2b2b", 2, INK, 1.2))


def popcorn(cx, cy):
    out = [svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (svg.num(cx - 12), svg.num(cy - 4), svg.num(cx + 12),
                                                       svg.num(cy - 4), svg.num(cx + 9), svg.num(cy + 16),
                                                       svg.num(cx - 9), svg.num(cy + 16)), "#ffffff", INK, LW)]
    for x in (-7, 0, 7):
        out.append(svg.rect(cx + x - 2, cy - 3, 4, 18, "#e0573c"))
    for dx, dy in ((-9, -7), (-3, -10), (4, -9), (10, -6), (0, -14), (-6, -14), (7, -13)):
        out.append(svg.circle(cx + dx, cy + dy, 4.2, "#fff4b0", INK, 1))
    return "".join(out)


def plated(cx, cy, body):
    return svg.ellipse(cx + 1, cy + 12, 24, 7, style.SHADOW, opacity=style.SHADOW_OPACITY) + \
        svg.ellipse(cx, cy + 10, 24, 7, "#ffffff", INK, LW) + body


def fruit_tart(cx, cy):
    out = [svg.ellipse(cx, cy + 4, 19, 7, "#e6b060", INK, LW), svg.ellipse(cx, cy + 1, 16, 5, "#fff4e0")]
    for dx, dy, c in ((-8, 0, "#e0303a"), (0, -2, "#f6d34a"), (8, 1, "#4fae5e"), (2, 3, "#8e7cc3")):
        out.append(svg.circle(cx + dx, cy + dy, 3.2, c, INK, 0.8))
    return plated(cx, cy, "".join(out))


def tiramisu(cx, cy):
    out = [svg.rect(cx - 16, cy - 10, 32, 20, "#f6e3bf", 3, INK, LW),
           svg.rect(cx - 16, cy - 3, 32, 4, "#8a5a32"), svg.rect(cx - 16, cy - 12, 32, 5, "#70431f", 3, INK, 1.2)]
    return plated(cx, cy, "".join(out))


def mochi(cx, cy):
    out = []
    for dx, c in ((-10, "#f4b8c8"), (0, "#fbf5e8"), (10, "#a6d98a")):
        out.append(svg.circle(cx + dx, cy + 1, 8, c, INK, 1.8))
    out.append(svg.line(cx - 20, cy + 1, cx + 20, cy + 1, style.WOOD, 2))
    return plated(cx, cy, "".join(out))


def cupcake(cx, cy):
    out = [svg.path("M%s %s L%s %s L%s %s L%s %s Z" % (svg.num(cx - 10), svg.num(cy), svg.num(cx + 10), svg.num(cy),
                                                       svg.num(cx + 7), svg.num(cy + 12), svg.num(cx - 7),
                                                       svg.num(cy + 12)), "#f2b134", INK, LW),
           svg.path("M%s %s Q%s %s %s %s Z" % (svg.num(cx - 12), svg.num(cy + 1), svg.num(cx), svg.num(cy - 24),
                                              svg.num(cx + 12), svg.num(cy + 1)), "#e85d9a", INK, LW),
           scenery.star(cx, cy - 14, 5, "#fff4b0")]
    return plated(cx, cy, "".join(out))


FARE = {
    2: ((salad, soup), muffin, fruit_tart),
    3: ((pizza, lasagne), biscotti, tiramisu),
    4: ((sushi, ramen), senbei, mochi),
    5: ((burger, star_cookie), popcorn, cupcake),
}


def products(w):
    return FARE[w][0]


def board_draw(draw):
    """An item drawing in the board's call shape (x, y, state, board)."""
    return lambda cx, cy, state="done", board=False: draw(cx, cy)


def restaurant(w):
    (mc1, mc2), snack, dessert = FARE[w]
    out = []
    for name, draw in (("mc_item01", mc1), ("mc_item02", mc2)):
        out.append(svg.still(items(w) + name, 60, 48, draw(30, 26)))
        out.append(food.eaten(items(w) + name.replace("item", "item_anim"), 60, 48, lambda cx, cy, d=draw: d(cx, cy + 2)))
    out.append(svg.still(items(w) + "snack_bottom01", 44, 44, snack(22, 22)))
    out.append(svg.still(items(w) + "dessert01", 54, 48, dessert(27, 26)))
    saved = room1.PAL, room1.OBJ, food.donut, food.cake
    room1.PAL, room1.OBJ = style.RESTAURANTS[w], objects(w)
    # The case and the stand show this restaurant's snack and dessert.
    food.donut = lambda cx, cy, scale=1.0: svg.group(snack(0, 0), transform="translate(%s %s) scale(%s)" % (
        svg.num(cx), svg.num(cy), svg.num(scale)))
    food.cake = lambda cx, cy: dessert(cx, cy)
    try:
        out.append(room1.order_board("station01", board_draw(mc1)))
        out.append(room1.order_board("station02", board_draw(mc2)))
        out.append(room1.donut_case())
        out.append(room1.cake_stand())
    finally:
        room1.PAL, room1.OBJ, food.donut, food.cake = saved
    return out


def pictures():
    out = []
    for w in (2, 3, 4, 5):
        out += restaurant(w)
    return out
