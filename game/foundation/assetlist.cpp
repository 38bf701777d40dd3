/*
 * Builds the ordered lists of texture and animation paths that the menu and one restaurant's
 * levels use; nothing is loaded here. Menu and Game each create an empty vector, wrap it in a
 * TListBuilder and hand that to a row of helpers, each of which appends its own group of paths.
 * The order of the calls is therefore the order of the entries. Entries are neither sorted nor
 * merged, so a path can occur more than once, or under both kinds. Game picks folders by
 * restaurant number and customer number, while Menu takes no input.
 */
#include "foundation/assetlist.h"

#include <initializer_list>

namespace {

// An initializer_list only points at its names. A braced list passed to a call lives until that
// call ends, and the named lists below live as long as the program, so the builder must use the
// names at once and not store them.
typedef std::initializer_list<const char*> TNames;

// Appends names under a prefix, each as one kind.
struct TListBuilder
{
  // Refers to the vector of Menu or Game, which must outlive the builder. Helpers take the builder
  // by reference and so all append to that one vector.
  std::vector<TAssetList::sEntry>& out;

  // Joins prefix and name as they are, so a folder prefix must bring its own closing slash: "map/"
  // and "locked" give "map/locked". An empty list adds nothing.
  void Add(int kind, const str& prefix, TNames names)
  {
    for (const char* name : names) out.push_back(TAssetList::sEntry{prefix + name, kind});
  }
  void Tex(const str& prefix, TNames names) { Add(TAssetList::kTexture, prefix, names); }
  void Anim(const str& prefix, TNames names) { Add(TAssetList::kAnimation, prefix, names); }
  // Takes a whole path written as a literal; the empty prefix leaves it unchanged.
  void Tex(const char* name) { Add(TAssetList::kTexture, str(), {name}); }
  void Anim(const char* name) { Add(TAssetList::kAnimation, str(), {name}); }
  // Takes a path already joined into a str, such as a folder plus a name, and appends it without
  // going through Add.
  void Tex(const str& name) { out.push_back(TAssetList::sEntry{name, TAssetList::kTexture}); }
  void Anim(const str& name) { out.push_back(TAssetList::sEntry{name, TAssetList::kAnimation}); }
};

// The pattern must hold exactly one %d, since n is the only argument: "restaurants/%d/items/" with
// 3 gives "restaurants/3/items/".
str In(const char* pattern, int n)
{
  return str::getFormatted(pattern, n);
}

// The middle part of the map's cafe textures; Menu puts "map/cafe_" before each and a suffix after
// it.
const char* const kMapCafes[] = {"vessa", "quenby", "italian", "japan", "vessa_tv"};

const TNames kHelpPictures = {"cash",  "chili",       "click",          "cofee", "color_match", "color_place",
                              "desert", "food",       "goal",           "happy", "happy_money", "ingredients",
                              "ingredients_on_plate", "jukebox", "trash", "upgrade_jukebox", "very_hungry"};

// Customers walks this list twice for each folder, once as it stands and once with "_mask" added,
// so a name put in here also asks for a mask animation in every customer folder used.
const TNames kCustomerAnimations = {"sit_eat_from_plate_chili", "sit_eat_from_plate_chili2", "noise_reaction",
                                    "stand_angry",              "stand_very_angry",          "stand_hand_up",
                                    "stand_hand_down",          "stand_glad",                "stand_exit_angry",
                                    "sit_glad",                 "sit_read_menu",             "sit_happy",
                                    "sit_angry",                "sit_eat_from_plate",        "sit_eat_donut",
                                    "sit_drink",                "sit_ready_to_pay",          "sit_exit_happy",
                                    "sit_exit_angry",           "sit_very_angry"};

void HelpPictures(TListBuilder& b)
{
  b.Tex("help/", kHelpPictures);
}

// Covers all ten customer folders whatever customers a level has, which is why Menu can use it as
// well. The loop must stay within the range CustomerFolder knows, because an empty folder would
// leave bare names without a path.
void StandingCustomers(TListBuilder& b)
{
  for (int k = 1; k <= 10; ++k)
  {
    str folder = TAssetList::CustomerFolder(k);
    b.Anim(folder, {"stand_happy", "stand_happy_mask"});
  }
}

// Takes no restaurant number: these paths are the same for every level, including the ones under
// "restaurants/" and "customers/".
void LevelInterface(TListBuilder& b)
{
  b.Tex("ui/buttons/", {"pause_buttondown", "pause_buttonrollover", "pause_buttonup", "shop_arrow_l", "shop_arrow_l_a",
                        "shop_arrow_l_dis", "shop_arrow_l_p", "shop_arrow_r", "shop_arrow_r_a", "shop_arrow_r_dis",
                        "shop_arrow_r_p", "shop_button", "shop_button_a", "shop_button_dis", "shop_button_p",
                        "shop_frame", "shop_frame_a", "shop_frame_p", "shop_frame_dis", "shop_frame_dec",
                        "shop_frame_dec_a", "shop_frame_dec_p"});
  b.Anim("ui/levelintro/vessa_wink");
  b.Tex("ui/surfaces/", {"largedialog", "panel", "panel_score", "panel_stars", "shop_confirm_panel"});
  b.Anim("ui/surfaces/", {"stars", "timer", "progress_score", "progress_score_expert", "progress_score_back"});
  b.Tex("ui/surfaces/", {"panel_tutorial", "fullscreendialog", "tutorial_arrow1"});
  b.Tex("ui/levelover/", {"expert", "vessa_lose", "vessa_win", "levelover"});
  b.Tex("ui/levelintro/", {"levelintro", "intro1", "intro2"});
  b.Tex("ui/surfaces/black");
  b.Tex("restaurants/", {"plate_effect", "plate_chili_effect", "note", "snow", "stove_button_effect"});
  b.Tex("customers/", {"cloud", "cloud_a"});
  b.Tex("progress/progress_back");
  b.Anim("progress/", {"progress_red", "progress_green"});
}

void Room(TListBuilder& b, int w)
{
  str interior = In("restaurants/%d/interior/", w);
  // Only these two restaurants list this texture. Another restaurant that gets the picture must be
  // added to the condition.
  if (w == 2 || w == 4) b.Tex(interior + "background_top01");
  if (w == 5) b.Tex("restaurants/5/interior/tv");
  b.Tex(interior, {"floor01", "floor02", "wall01", "wall02", "cooker_hood_left01", "cooker_hood_right01",
                   "center_table01", "center_table_w1", "center_table_w2", "right_table_raw", "left_table_raw",
                   "counter1", "counter2", "upg_counter1", "upg_counter2", "table_fruits"});
}

// Mixes pictures from the restaurant's own folder with shared ones from
// "restaurants/common/items/". The plates and sauces come again in AnimatedObjects as animations,
// so for them a path alone does not identify an entry; the kind is needed too.
void Items(TListBuilder& b, int w)
{
  str items = In("restaurants/%d/items/", w);
  b.Tex("restaurants/common/items/dirty_plate01");
  b.Tex(items, {"snack_bottom01", "snack_top01", "snack_top02"});
  b.Tex("restaurants/common/items/coffee01");
  b.Tex(items, {"smoothie01", "smoothie02", "dessert01", "mc_item01", "mc_item02", "ml_item_raw01", "ml_item_raw02",
                "ml_item_raw03", "mr_item_raw01", "mr_item_raw02", "mr_item_raw03", "ml_item_bad01", "ml_item_bad02",
                "ml_item_bad03", "mr_item_bad01", "mr_item_bad02", "mr_item_bad03", "fruit01", "fruit02"});
  b.Tex("restaurants/common/items/empty_plate01");
  b.Tex(items, {"ml_item01", "ml_item02", "ml_item03", "mr_item01", "mr_item02", "mr_item03"});
  b.Tex("restaurants/common/items/", {"souse01", "souse02"});
}

void Stations(TListBuilder& b, int w)
{
  str objects = In("restaurants/%d/objects/", w);
  b.Tex(objects, {"snack_bottom/station01", "dessert_st/dessert_st", "main_center/station01", "main_center/station02",
                  "main_left/item_raw01", "main_left/item_raw02", "main_left/item_raw03", "main_right/item_raw01",
                  "main_right/item_raw02", "main_right/item_raw03", "fruits/fruit01", "fruits/fruit02"});
  b.Tex("restaurants/common/objects/", {"souses/souse01", "souses/souse02", "chili_st/chili_st", "chili_st/chili_st02",
                                        "chili_st/chili_glow"});
  // Twelve names on each of two sides make 24 entries. The raw items are also in the first list
  // above, so their paths occur twice.
  for (const char* side : {"main_left/", "main_right/"})
    b.Tex(objects + side, {"item_bad01", "item_bad02", "item_bad03", "item_raw01", "item_raw02", "item_raw03",
                           "item_unready01", "item_unready02", "item_unready03", "item01", "item02", "item03"});
  b.Tex("restaurants/common/objects/jukebox/", {"jukebox", "jukebox02", "jukebox_glow"});
  b.Tex(objects + "coffee_st/coffee_glow");
  // These lie in the interior folder but are added here, not in Room.
  b.Tex(In("restaurants/%d/interior/", w),
        {"upgrade01", "upgrade02", "upgrade03", "upg_upgrade02", "upg_upgrade03", "closed_rest"});
}

// Here w is the restaurant being played and s the one whose stove pictures it uses. For restaurant
// 5 Game passes s as 1, so the lids come from "restaurants/1/objects/main_left/" and
// "main_right/".
void CookingStations(TListBuilder& b, int w, int s)
{
  // The folder is fixed at 1 because both restaurants that list the oil take it from there.
  if (w == 1 || w == 5) b.Tex("restaurants/1/objects/main_left/oil");
  for (const char* side : {"main_left/", "main_right/"})
    b.Tex(In("restaurants/%d/objects/", s) + side,
          {"bakeware", "lid", "station202", "station201", "station102", "station101"});
  b.Tex("restaurants/", {"stove_button", "stove_button_a", "stove_button_dis"});
  b.Anim("restaurants/effect_turbo");
}

// Extra scenery exists for restaurants 2 and 5; for other numbers only the pointer is added.
void Extras(TListBuilder& b, int w)
{
  if (w == 2)
  {
    b.Tex("restaurants/2/interior/", {"car", "car_mask"});
    b.Anim("restaurants/2/interior/bird");
    b.Tex("restaurants/2/interior/tree_shadows");
  }
  if (w == 5)
  {
    b.Anim("restaurants/5/interior/crowd");
    b.Tex("restaurants/5/interior/", {"hat_1", "hat_2"});
  }
  b.Tex("restaurants/pointer");
}

// Three groups follow the borders: object pictures, icons, and the same icons again with "_d" at
// the end. An icon added to the second group needs its partner in the third. The jukebox and
// interior icons keep both forms side by side, and the stove button uses "_dis" instead.
void Shop(TListBuilder& b, int w)
{
  str objects = In("shop/%d/objects/", w);
  str icons = In("shop/%d/icons/", w);
  b.Tex("shop/", {"border_bottom", "border_top", "border_left", "border_right", "common/stub"});

  b.Tex("shop/common/objects/vessa/upg01");
  b.Tex(objects, {"quenby/upg01", "coffee_st/upg02", "coffee_st/upg03", "smoothie_st/upg01", "main_left/upg01",
                  "main_left/upg02", "main_right/upg01", "main_right/upg02"});
  b.Tex("shop/common/objects/vessa/upg02");
  b.Tex(objects, {"quenby/upg02", "coffee_st/upg02", "smoothie_st/upg02", "main_left/upg02", "main_left/upg03",
                  "main_right/upg02", "main_right/upg03"});

  b.Tex("shop/common/icons/vessa/upg02");
  b.Tex(icons, {"quenby/upg02", "coffee_st/upg02", "coffee_st/upg01", "smoothie_st/upg02", "main_center/upg02",
                "main_left/upg02", "main_left/upg03", "main_right/upg02", "main_right/upg03", "counters/upg02"});
  b.Tex("shop/common/icons/chili_st/", {"upg01", "upg02"});

  b.Tex("shop/common/icons/vessa/upg02_d");
  b.Tex(icons, {"quenby/upg02_d", "coffee_st/upg02_d", "coffee_st/upg01_d", "smoothie_st/upg02_d",
                "main_center/upg02_d", "main_left/upg02_d", "main_left/upg03_d", "main_right/upg02_d",
                "main_right/upg03_d"});
  b.Tex("shop/common/icons/jukebox/", {"upg01", "upg01_d", "upg02", "upg02_d"});
  b.Tex(icons + "counters/upg02_d");
  b.Tex("shop/common/icons/chili_st/", {"upg01_d", "upg02_d"});
  b.Tex("shop/common/icons/super_flame/", {"stove_button", "stove_button_dis"});

  b.Tex(icons + "interior/", {"chair", "chair_d", "floor", "floor_d", "wall", "wall_d", "upg01", "upg01_d",
                              "upgrade02", "upgrade03", "upgrade02_d", "upgrade03_d"});
}

// Adds 42 animations for each known customer number, 20 plain, 20 masks and the two for legs, then
// a few extras by number. The list {4} gives 42, three for noise, and the four shared entries at
// the end, 49 in all. A number listed twice adds its entries twice.
void Customers(TListBuilder& b, const std::list<int>& folders)
{
  for (int k : folders)
  {
    str folder = TAssetList::CustomerFolder(k);
    // A number outside 1 to 10 has no folder. Without this skip its names would be added with no
    // path in front.
    if (folder.length() == 0) continue;
    b.Anim(folder, kCustomerAnimations);
    for (const char* name : kCustomerAnimations) b.Anim(folder + name + "_mask");
    b.Anim(folder, {"legs", "legs_mask"});
    if (k == 4)
    {
      b.Tex("customers/noise");
      b.Anim("customers/04/", {"noise", "noise_mask"});
    }
    // The evil_note texture is added only here, so it is absent when neither customer is listed.
    // The flirt and noise animations come from the customer's own folder, while the two textures
    // are shared.
    if (k == 8 || k == 9)
    {
      b.Tex("customers/", {"hippie_heart", "evil_note"});
      b.Anim(folder, {"flirt", "flirt_mask", "noise", "noise_mask"});
    }
  }
  // Added even when the list of customers is empty.
  b.Tex("customers/", {"noise", "hippie_heart"});
  b.Anim("customers/", {"ear_steam", "mood"});
}

// Takes the borrowed number s, so restaurant 5 gets the chairs and trays of restaurant 1. Trays
// are textures and chairs animations, and they spell one colour differently, grey and gray, so
// neither set of names can be derived from the other.
void Seats(TListBuilder& b, int s)
{
  str chairs = In("restaurants/%d/chairs/", s);
  b.Tex(chairs, {"tray_grey01", "tray_red01", "tray_green01", "tray_blue01", "tray_yellow01", "tray_purple01",
                 "tray_turquoise01"});
  b.Anim(chairs, {"chair_gray01", "chair_red01", "chair_green01", "chair_blue01", "chair_yellow01", "chair_purple01",
                  "chair_turquoise01", "chair_nums"});
}

// Takes w and not s: restaurant 5 has its own coffee, smoothie and yoghurt animations although it
// borrows stoves and seats.
void AnimatedObjects(TListBuilder& b, int w)
{
  // The plates draw their layers as animations, the sauces among them.
  b.Anim("restaurants/common/items/", {"dirty_plate01", "empty_plate01", "souse01", "souse02"});
  b.Anim(In("restaurants/%d/items/", w), {"mc_item_anim01", "mc_item_anim02", "ml_item_anim01", "ml_item_anim02",
                                          "ml_item_anim03", "mr_item_anim01", "mr_item_anim02", "mr_item_anim03"});
  b.Anim(In("restaurants/%d/objects/coffee_st/", w), {"coffee_st02", "coffee_st01"});
  b.Anim("restaurants/", {"cook_effect", "steam", "steam_bad"});
  b.Anim(In("restaurants/%d/objects/smoothie_st/", w), {"smoothie_st202", "smoothie_st201", "smoothie_st101"});
  b.Anim(In("restaurants/%d/objects/yoghurt_st/", w), {"yoghurt01", "yoghurt02"});
  b.Anim("restaurants/common/objects/trashbin/trashbin");
}

}  // namespace

str TAssetList::CustomerFolder(int k)
{
  // Folder names have two digits, so 7 becomes "customers/07/". Ten needs its own case below, as
  // this pattern would turn it into "010".
  if (k >= 1 && k <= 9) return str::getFormatted("customers/0%d/", k);
  if (k == 10) return "customers/10/";
  // The empty string marks an unknown number; Customers tests its length before using it.
  return str();
}

std::vector<TAssetList::sEntry> TAssetList::Menu()
{
  std::vector<sEntry> out;
  TListBuilder b{out};
  b.Tex("comics/", {"comic_1_1", "comic_1_2"});
  b.Tex("map/", {"background", "dot_off", "dot_on", "expert_off", "expert_on", "locked"});
  // Three suffixes for five cafes give 15 textures, from "map/cafe_vessa" to
  // "map/cafe_vessa_tv_dis". The first literal is wrapped in str because two C strings cannot be
  // joined with a plus.
  for (const char* suffix : {"", "_a", "_dis"})
    for (const char* cafe : kMapCafes) b.Tex(str("map/cafe_") + cafe + suffix);
  b.Tex("map/cloud01");
  b.Anim("map/", {"pan_fire", "button_mask", "button_mask1", "button_mask2"});
  b.Tex("ui/buttons/", {"arrowleft_down",
                        "arrowleft_over",
                        "arrowleft_up",
                        "buttondown",
                        "buttonrollover",
                        "buttonup",
                        "checkdown",
                        "checkdownover",
                        "checkover",
                        "checkup",
                        "choosenamedown",
                        "choosenameover",
                        "long_button_down",
                        "long_button_over",
                        "long_button_up",
                        "map_start_buttondown",
                        "map_start_buttonrollover",
                        "map_start_buttonup",
                        "map_back_buttondown",
                        "map_back_buttonrollover",
                        "map_back_buttonup",
                        "shop_arrow_l",
                        "shop_arrow_l_a",
                        "shop_arrow_l_dis",
                        "shop_arrow_l_p",
                        "shop_arrow_r",
                        "shop_arrow_r_a",
                        "shop_arrow_r_dis",
                        "shop_arrow_r_p"});
  b.Tex("hiscore/", {"highscore_background", "p1icon"});
  b.Tex("ui/surfaces/", {"fullscreendialog", "mainmenu", "largedialog", "panel", "textfield"});
  b.Anim("ui/surfaces/timer");
  b.Anim("vessa/run_r");
  // Each medal gives two textures, the plain one and one with "_dis", so nine names make 18
  // entries.
  for (const char* medal : {"quenbyrest", "expertlevels", "vessarest", "vessatv", "gamecomplete", "superservice",
                            "taviorest", "dornekorest", "totalscore"})
  {
    b.Tex(str("medals/") + medal);
    b.Tex(str("medals/") + medal + "_dis");
  }
  HelpPictures(b);
  StandingCustomers(b);
  return out;
}

// Expects w from 1 to 5 but does not check it: another number gets no comic, yet its folders are
// still built from that number.
std::vector<TAssetList::sEntry> TAssetList::Game(int w, const std::list<int>& customerFolders)
{
  // Restaurant 5 borrows the stoves and seats of restaurant 1.
  int s = w == 5 ? 1 : w;
  std::vector<sEntry> out;
  TListBuilder b{out};
  // Comic numbers run one ahead of the restaurant, as the first comic belongs to Menu: restaurant
  // 3 shows comic_4_1. Restaurant 5 has two pages.
  switch (w)
  {
    case 1: b.Tex("comics/comic_2_1"); break;
    case 2: b.Tex("comics/comic_3_1"); break;
    case 3: b.Tex("comics/comic_4_1"); break;
    case 4: b.Tex("comics/comic_5_1"); break;
    case 5: b.Tex("comics/", {"comic_6_1", "comic_6_2"}); break;
    default: break;
  }
  LevelInterface(b);
  Room(b, w);
  Items(b, w);
  Stations(b, w);
  CookingStations(b, w, s);
  Extras(b, w);
  Shop(b, w);
  Customers(b, customerFolders);
  // Seats and the stoves are the only groups that receive s; the other numbered groups use w.
  Seats(b, s);
  b.Anim(In("chef/%d/", w), {"stand", "cough", "work", "item01", "item02", "work1"});
  b.Anim("vessa/", {"stand", "stand1", "stand2", "run_u", "run_u1", "run_u2", "run_d", "run_d1", "run_d2", "run_r",
                    "run_r1", "run_r2", "run_r", "run_r1", "run_r2", "tune"});
  AnimatedObjects(b, w);
  HelpPictures(b);
  StandingCustomers(b);
  return out;
}
