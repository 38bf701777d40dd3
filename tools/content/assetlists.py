"""The names the loading screens queue: the menu set and the game set of each restaurant.

Each list is a sequence of (name, kind) in queueing order, kind TEX or ANIM. The queue is
keyed by name, so a name queued twice counts once with the kind it was queued with last.
The resource manager holds its own copy of these lists; the generator keeps this one to
know which pictures and animations it must make.
"""

TEX = "tex"
ANIM = "anim"

RESTAURANTS = (1, 2, 3, 4, 5)

# Customer folder numbers (customer kind + 1) that appear in each restaurant.
CUSTOMER_FOLDERS = {
    1: (1, 2, 3),
    2: (1, 2, 3, 4, 5, 6),
    3: (1, 7, 8, 9, 5, 6),
    4: (1, 7, 8, 9, 10, 3),
    5: (1, 2, 10, 4, 5, 6),
}

MAP_RESTAURANTS = ("vessa", "quenby", "italian", "japan", "vessa_tv")

MENU_BUTTONS = (
    "arrowleft_down", "arrowleft_over", "arrowleft_up", "buttondown", "buttonrollover",
    "buttonup", "checkdown", "checkdownover", "checkover", "checkup", "choosenamedown",
    "choosenameover", "long_button_down", "long_button_over", "long_button_up",
    "map_start_buttondown", "map_start_buttonrollover", "map_start_buttonup",
    "map_back_buttondown", "map_back_buttonrollover", "map_back_buttonup",
    "shop_arrow_l", "shop_arrow_l_a", "shop_arrow_l_dis", "shop_arrow_l_p",
    "shop_arrow_r", "shop_arrow_r_a", "shop_arrow_r_dis", "shop_arrow_r_p",
)

MEDALS = ("quenbyrest", "expertlevels", "vessarest", "vessatv", "gamecomplete",
          "superservice", "taviorest", "dornekorest", "totalscore")

HELP = ("cash", "chili", "click", "cofee", "color_match", "color_place", "desert", "food",
        "goal", "happy", "happy_money", "ingredients", "ingredients_on_plate", "jukebox",
        "trash", "upgrade_jukebox", "very_hungry")

CUSTOMER_ANIMS = (
    "sit_eat_from_plate_chili", "sit_eat_from_plate_chili2", "noise_reaction", "stand_angry",
    "stand_very_angry", "stand_hand_up", "stand_hand_down", "stand_glad", "stand_exit_angry",
    "sit_glad", "sit_read_menu", "sit_happy", "sit_angry", "sit_eat_from_plate",
    "sit_eat_donut", "sit_drink", "sit_ready_to_pay", "sit_exit_happy", "sit_exit_angry",
    "sit_very_angry",
)

CHAIR_COLOURS = ("grey", "red", "green", "blue", "yellow", "purple", "turquoise")

COMICS = {1: ("comic_2_1",), 2: ("comic_3_1",), 3: ("comic_4_1",), 4: ("comic_5_1",),
          5: ("comic_6_1", "comic_6_2")}


def customer_folder(k):
    """customers/01/ to customers/09/, then customers/10/."""
    return "customers/0%d/" % k if k < 10 else "customers/%d/" % k


def _tex(out, prefix, names):
    out.extend((prefix + n, TEX) for n in names)


def _anim(out, prefix, names):
    out.extend((prefix + n, ANIM) for n in names)


def _standing_customers(out):
    for k in range(1, 11):
        folder = customer_folder(k)
        _anim(out, folder, ("stand_happy", "stand_happy_mask"))


def menu_list():
    out = []
    _tex(out, "comics/", ("comic_1_1", "comic_1_2"))
    _tex(out, "map/", ("background", "dot_off", "dot_on", "expert_off", "expert_on", "locked"))
    for suffix in ("", "_a", "_dis"):
        _tex(out, "map/cafe_", (n + suffix for n in MAP_RESTAURANTS))
    _tex(out, "map/", ("cloud01",))
    _anim(out, "map/", ("pan_fire", "button_mask", "button_mask1", "button_mask2"))
    _tex(out, "ui/buttons/", MENU_BUTTONS)
    _tex(out, "hiscore/", ("highscore_background", "p1icon"))
    _tex(out, "ui/surfaces/", ("fullscreendialog", "mainmenu", "largedialog", "panel", "textfield"))
    _anim(out, "ui/surfaces/", ("timer",))
    _anim(out, "vessa/", ("run_r",))
    for m in MEDALS:
        _tex(out, "medals/", (m, m + "_dis"))
    _tex(out, "help/", HELP)
    _standing_customers(out)
    return out


def game_list(w):
    """The game set of restaurant w (1 to 5)."""
    s = 1 if w == 5 else w
    r = "restaurants/%d/" % w
    out = []
    _tex(out, "comics/", COMICS[w])

    _tex(out, "ui/buttons/", (
        "pause_buttondown", "pause_buttonrollover", "pause_buttonup",
        "shop_arrow_l", "shop_arrow_l_a", "shop_arrow_l_dis", "shop_arrow_l_p",
        "shop_arrow_r", "shop_arrow_r_a", "shop_arrow_r_dis", "shop_arrow_r_p",
        "shop_button", "shop_button_a", "shop_button_dis", "shop_button_p",
        "shop_frame", "shop_frame_a", "shop_frame_p", "shop_frame_dis",
        "shop_frame_dec", "shop_frame_dec_a", "shop_frame_dec_p"))
    _anim(out, "ui/levelintro/", ("vessa_wink",))
    _tex(out, "ui/surfaces/", ("largedialog", "panel", "panel_score", "panel_stars",
                               "shop_confirm_panel"))
    _anim(out, "ui/surfaces/", ("stars", "timer", "progress_score", "progress_score_expert",
                                "progress_score_back"))
    _tex(out, "ui/surfaces/", ("panel_tutorial", "fullscreendialog", "tutorial_arrow1"))
    _tex(out, "ui/levelover/", ("expert", "vessa_lose", "vessa_win", "levelover"))
    _tex(out, "ui/levelintro/", ("levelintro", "intro1", "intro2"))
    _tex(out, "ui/surfaces/", ("black",))
    _tex(out, "restaurants/", ("plate_effect", "plate_chili_effect", "note", "snow",
                               "stove_button_effect"))
    _tex(out, "customers/", ("cloud", "cloud_a"))
    _tex(out, "progress/", ("progress_back",))
    _anim(out, "progress/", ("progress_red", "progress_green"))

    interior = r + "interior/"
    if w in (2, 4):
        _tex(out, interior, ("background_top01",))
    if w == 5:
        _tex(out, "restaurants/5/interior/", ("tv",))
    _tex(out, interior, (
        "floor01", "floor02", "wall01", "wall02", "cooker_hood_left01", "cooker_hood_right01",
        "center_table01", "center_table_w1", "center_table_w2", "right_table_raw",
        "left_table_raw", "counter1", "counter2", "upg_counter1", "upg_counter2",
        "table_fruits"))

    items = r + "items/"
    common_items = "restaurants/common/items/"
    _tex(out, common_items, ("dirty_plate01",))
    _tex(out, items, ("snack_bottom01", "snack_top01", "snack_top02"))
    _tex(out, common_items, ("coffee01",))
    _tex(out, items, (
        "smoothie01", "smoothie02", "dessert01", "mc_item01", "mc_item02",
        "ml_item_raw01", "ml_item_raw02", "ml_item_raw03", "mr_item_raw01", "mr_item_raw02",
        "mr_item_raw03", "ml_item_bad01", "ml_item_bad02", "ml_item_bad03", "mr_item_bad01",
        "mr_item_bad02", "mr_item_bad03", "fruit01", "fruit02"))
    _tex(out, common_items, ("empty_plate01",))
    _tex(out, items, ("ml_item01", "ml_item02", "ml_item03", "mr_item01", "mr_item02",
                      "mr_item03"))
    _tex(out, common_items, ("souse01", "souse02"))

    objects = r + "objects/"
    common_objects = "restaurants/common/objects/"
    _tex(out, objects, (
        "snack_bottom/station01", "dessert_st/dessert_st", "main_center/station01",
        "main_center/station02", "main_left/item_raw01", "main_left/item_raw02",
        "main_left/item_raw03", "main_right/item_raw01", "main_right/item_raw02",
        "main_right/item_raw03", "fruits/fruit01", "fruits/fruit02"))
    _tex(out, common_objects, ("souses/souse01", "souses/souse02", "chili_st/chili_st",
                               "chili_st/chili_st02", "chili_st/chili_glow"))
    for side in ("main_left", "main_right"):
        _tex(out, objects + side + "/", (
            "item_bad01", "item_bad02", "item_bad03", "item_raw01", "item_raw02",
            "item_raw03", "item_unready01", "item_unready02", "item_unready03",
            "item01", "item02", "item03"))
    _tex(out, common_objects + "jukebox/", ("jukebox", "jukebox02", "jukebox_glow"))
    _tex(out, objects, ("coffee_st/coffee_glow",))
    _tex(out, interior, ("upgrade01", "upgrade02", "upgrade03", "upg_upgrade02",
                         "upg_upgrade03", "closed_rest"))

    if w in (1, 5):
        _tex(out, "restaurants/1/objects/main_left/", ("oil",))
    for side in ("main_left", "main_right"):
        _tex(out, "restaurants/%d/objects/%s/" % (s, side), (
            "bakeware", "lid", "station202", "station201", "station102", "station101"))
    _tex(out, "restaurants/", ("stove_button", "stove_button_a", "stove_button_dis"))
    _anim(out, "restaurants/", ("effect_turbo",))

    if w == 2:
        _tex(out, "restaurants/2/interior/", ("car", "car_mask"))
        _anim(out, "restaurants/2/interior/", ("bird",))
        _tex(out, "restaurants/2/interior/", ("tree_shadows",))
    if w == 5:
        _anim(out, "restaurants/5/interior/", ("crowd",))
        _tex(out, "restaurants/5/interior/", ("hat_1", "hat_2"))
    _tex(out, "restaurants/", ("pointer",))

    shop = "shop/%d/" % w
    _tex(out, "shop/", ("border_bottom", "border_top", "border_left", "border_right",
                        "common/stub"))
    _tex(out, "shop/common/objects/vessa/", ("upg01",))
    _tex(out, shop + "objects/", (
        "quenby/upg01", "coffee_st/upg02", "coffee_st/upg03", "smoothie_st/upg01",
        "main_left/upg01", "main_left/upg02", "main_right/upg01", "main_right/upg02"))
    _tex(out, "shop/common/objects/vessa/", ("upg02",))
    _tex(out, shop + "objects/", (
        "quenby/upg02", "coffee_st/upg02", "smoothie_st/upg02", "main_left/upg02",
        "main_left/upg03", "main_right/upg02", "main_right/upg03"))
    icons = ("quenby/upg02", "coffee_st/upg02", "coffee_st/upg01", "smoothie_st/upg02",
             "main_center/upg02", "main_left/upg02", "main_left/upg03", "main_right/upg02",
             "main_right/upg03")
    _tex(out, "shop/common/icons/vessa/", ("upg02",))
    _tex(out, shop + "icons/", icons + ("counters/upg02",))
    _tex(out, "shop/common/icons/chili_st/", ("upg01", "upg02"))
    _tex(out, "shop/common/icons/vessa/", ("upg02_d",))
    _tex(out, shop + "icons/", (n + "_d" for n in icons))
    _tex(out, "shop/common/icons/jukebox/", ("upg01", "upg01_d", "upg02", "upg02_d"))
    _tex(out, shop + "icons/", ("counters/upg02_d",))
    _tex(out, "shop/common/icons/chili_st/", ("upg01_d", "upg02_d"))
    _tex(out, "shop/common/icons/super_flame/", ("stove_button", "stove_button_dis"))
    _tex(out, shop + "icons/interior/", (
        "chair", "chair_d", "floor", "floor_d", "wall", "wall_d", "upg01", "upg01_d",
        "upgrade02", "upgrade03", "upgrade02_d", "upgrade03_d"))

    for k in CUSTOMER_FOLDERS[w]:
        folder = customer_folder(k)
        _anim(out, folder, CUSTOMER_ANIMS)
        _anim(out, folder, (n + "_mask" for n in CUSTOMER_ANIMS))
        _anim(out, folder, ("legs", "legs_mask"))
        if k == 4:
            _tex(out, "customers/", ("noise",))
            _anim(out, folder, ("noise", "noise_mask"))
        if k in (8, 9):
            _tex(out, "customers/", ("hippie_heart", "evil_note"))
            _anim(out, folder, ("flirt", "flirt_mask", "noise", "noise_mask"))
    _tex(out, "customers/", ("noise", "hippie_heart"))
    _anim(out, "customers/", ("ear_steam", "mood"))

    chairs = "restaurants/%d/chairs/" % s
    _tex(out, chairs, ("tray_%s01" % c for c in CHAIR_COLOURS))
    _anim(out, chairs, ("chair_%s01" % ("gray" if c == "grey" else c) for c in CHAIR_COLOURS))
    _anim(out, chairs, ("chair_nums",))

    _anim(out, "chef/%d/" % w, ("stand", "cough", "work", "item01", "item02", "work1"))
    _anim(out, "vessa/", ("stand", "stand1", "stand2", "run_u", "run_u1", "run_u2", "run_d",
                          "run_d1", "run_d2", "run_r", "run_r1", "run_r2", "run_r", "run_r1",
                          "run_r2", "tune"))

    # The plates draw their layers as animations, the sauces among them.
    _anim(out, common_items, ("dirty_plate01", "empty_plate01", "souse01", "souse02"))
    _anim(out, items, ("mc_item_anim01", "mc_item_anim02", "ml_item_anim01", "ml_item_anim02",
                       "ml_item_anim03", "mr_item_anim01", "mr_item_anim02", "mr_item_anim03"))
    _anim(out, objects + "coffee_st/", ("coffee_st02", "coffee_st01"))
    _anim(out, "restaurants/", ("cook_effect", "steam", "steam_bad"))
    _anim(out, objects + "smoothie_st/", ("smoothie_st202", "smoothie_st201", "smoothie_st101"))
    _anim(out, objects + "yoghurt_st/", ("yoghurt01", "yoghurt02"))
    _anim(out, common_objects + "trashbin/", ("trashbin",))

    _tex(out, "help/", HELP)
    _standing_customers(out)
    return out


def queued(entries):
    """The load queue an entry list makes: name -> kind of its last queueing."""
    q = {}
    for name, kind in entries:
        q[name] = kind
    return q


def all_assets():
    """Every name of every set, with ANIM when any set queues it as an animation."""
    merged = {}
    for entries in [menu_list()] + [game_list(w) for w in RESTAURANTS]:
        for name, kind in queued(entries).items():
            if merged.get(name) != ANIM:
                merged[name] = kind
    return merged


if __name__ == "__main__":
    m = queued(menu_list())
    print("menu", len(m), sum(1 for k in m.values() if k == TEX),
          sum(1 for k in m.values() if k == ANIM))
    for w in RESTAURANTS:
        print("game", w, len(queued(game_list(w))))
    print("all", len(all_assets()))
