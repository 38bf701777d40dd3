/*
 * Assembles a still picture of the restaurant in a fixed order: the room for the current world,
 * the stations whose counters are set in the previous level's data, then the seats from that
 * level's XML node. The tinting in Init reaches only what is already in the scene, so Init runs
 * last. mScene owns the objects; mRoom and mPlaces point at some of the same ones.
 */
#include "screens/shlevel.h"

#include <cstdlib>

#include "core/io/xmlnode.h"
#include "foundation/leveldata.h"
#include "foundation/userdata.h"
#include "level/gvcustomerplace.h"
#include "level/gvitemcodes.h"
#include "level/gvroomcontract.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shroom01.h"
#include "screens/shroom02.h"
#include "screens/shroom05.h"

const float TSHLevel::kDim = 0.5f;

namespace {

// A group of dispensers of one kind: the k-th member's id is 100 n + k with n the number
// of members held, whether or not the members before it exist.
struct sGroup
{
  // Parallel arrays of size entries, borrowed from the caller, which must keep them alive while
  // the group is used.
  const int* counters;
  const int* codes;
  int size;

  // Any counter that is not zero counts once. Counters {1, 0, 4} give 2, so the third member gets
  // the id 100 * 2 + 3 = 203.
  int Count() const
  {
    int n = 0;
    for (int k = 0; k < size; ++k) n += counters[k] != 0;
    return n;
  }
};

}  // namespace

TSHLevel::TSHLevel() : mRoom(nullptr)
{
  TUserData* user = TUserData::GetInstance();
  if (user) user->GetPlayData().levelscore = 0;
  const int world = TGVObjectConfig::CurrentWorld();
  // Worlds 2 and 4 share a room, and any number other than 2, 4 or 5 falls back to TSHRoom01, so
  // there is always a room.
  if (world == 2 || world == 4)
    mRoom = new TSHRoom02;
  else if (world == 5)
    mRoom = new TSHRoom05;
  else
    mRoom = new TSHRoom01;
  mScene.push_back(mRoom);
  AddStations();
  Init();
}

TSHLevel::~TSHLevel()
{
  // This also deletes the room and the seats, so mPlaces is merely cleared; deleting through it as
  // well would free the seats twice.
  for (TGVGameObject* object : mScene) delete object;
  mScene.clear();
  mPlaces.clear();
  mRoom = nullptr;
}

void TSHLevel::Add(TGVGameObject* object, const char* what)
{
  // Nulls are logged and kept out of the list, which lets the loops over mScene call each object
  // unchecked.
  if (!object)
  {
    WriteDbg("Shop: the restaurant library makes no %s; the shop picture goes without it", what);
    return;
  }
  mScene.push_back(object);
}

void TSHLevel::AddStations()
{
  TGVRoomContract* contract = TGVRoomContract::GetInstance();
  // The picture then consists of the room and the seats that Init still adds.
  if (!contract)
  {
    WriteDbg("Shop: no room contract is installed; the shop picture has no stations");
    return;
  }
  TUserData* user = TUserData::GetInstance();
  // Takes the place of the record when there is no user; it is a named local because p refers to
  // it until the function ends.
  const TLevelData none;
  const TLevelData& p = user ? user->mPrevData : none;
  typedef TGVItemCodes C;

  Add(contract->CreateTrashSt(), "trash bin");
  if (p.upgchili) Add(contract->CreateChiliSt(p.upgchili), "chili station");
  if (p.upgdonut) Add(contract->CreateItemSt(0, C::kItemSnackBottom), "snack-bottom dispenser");
  if (p.upgdessert) Add(contract->CreateItemSt(0, C::kItemDessert), "dessert dispenser");

  // Yoghurt is handled apart from the groups below because another factory call makes it; the ids
  // follow the same rule.
  const int yoghurt[] = {p.upgyoghurt1, p.upgyoghurt2};
  const int yoghurtCodes[] = {C::kItemSnackTop1, C::kItemSnackTop2};
  const sGroup yoghurts{yoghurt, yoghurtCodes, 2};
  for (int k = 0; k < yoghurts.size; ++k)
    if (yoghurt[k]) Add(contract->CreateYoghurtSt(100 * yoghurts.Count() + k + 1, yoghurtCodes[k]), "yoghurt station");

  const int fruit[] = {p.upgfruit1, p.upgfruit2};
  const int fruitCodes[] = {C::kItemFruit1, C::kItemFruit2};
  const int centre[] = {p.upgvegetprod1, p.upgvegetprod2};
  const int centreCodes[] = {C::kItemCentre1, C::kItemCentre2};
  const int left[] = {p.upggarnishprod1, p.upggarnishprod2, p.upggarnishprod3};
  const int leftCodes[] = {C::kItemLeftRaw1, C::kItemLeftRaw2, C::kItemLeftRaw3};
  const int right[] = {p.upgmeatprod1, p.upgmeatprod2, p.upgmeatprod3};
  const int rightCodes[] = {C::kItemRightRaw1, C::kItemRightRaw2, C::kItemRightRaw3};
  const int sauce[] = {p.upgsouse1, p.upgsouse2};
  const int sauceCodes[] = {C::kItemSauce1, C::kItemSauce2};
  const sGroup dispensers[] = {{fruit, fruitCodes, 2}, {centre, centreCodes, 2}, {left, leftCodes, 3},
                               {right, rightCodes, 3}, {sauce, sauceCodes, 2}};
  for (const sGroup& group : dispensers)
    for (int k = 0; k < group.size; ++k)
      if (group.counters[k]) Add(contract->CreateItemSt(100 * group.Count() + k + 1, group.codes[k]), "dispenser");
}

void TSHLevel::Init()
{
  TUserData* user = TUserData::GetInstance();
  TXmlNode* previous = user ? user->mPrevLevelNode : nullptr;
  TXmlNode* places = previous ? previous->GetChild("places") : nullptr;
  if (!places) WriteDbg("Shop: the level before has no places; the shop picture has no seats");
  if (places)
  {
    // The node keeps its own reading position, so the walk is set back to the first child before
    // it starts.
    places->ResetChildren();
    str name;
    TXmlNode* node = nullptr;
    while (places->GetNextChild(&name, &node))
    {
      const int x = atoi(node->GetAttribute("x").c_str());
      const int y = atoi(node->GetAttribute("y").c_str());
      const int type = atoi(node->GetAttribute("type").c_str());
      TGVCustomerPlace* seat = new TGVCustomerPlace;
      mScene.push_front(seat);
      mPlaces.push_back(seat);
      // Types 2 to 7 become colours 1 to 6, so type 5 gives 4; anything else, such as 1 or 8,
      // gives 0.
      seat->SetColor(type >= 2 && type <= 7 ? type - 1 : 0);
      seat->SetControlPoint(TPoint{x, y});
    }
  }
  const TColor dim{kDim, kDim, kDim, 1.0f};
  const int count = int(mPlaces.size());
  int index = 1;
  for (TGVCustomerPlace* seat : mPlaces)
  {
    // Needs a second pass because each seat is told the total, known only after the whole node is
    // read: three seats get (3, 1), (3, 2) and (3, 3).
    seat->Init(count, index++);
    seat->SetTint(dim);
  }
  for (TGVGameObject* object : mScene) object->SetTint(dim);
}
