#include "restaurant/gvrestaurantcontract.h"

#include "mac/debug.h"
#include "restaurant/gvchilist.h"
#include "restaurant/gvcoffeest.h"
#include "restaurant/gvcook.h"
#include "restaurant/gvflytext.h"
#include "restaurant/gvfxevilnote.h"
#include "restaurant/gvfxhippieheart.h"
#include "restaurant/gvfxnoise.h"
#include "restaurant/gvfxnote.h"
#include "restaurant/gvfxsnowflake.h"
#include "restaurant/gvitem.h"
#include "restaurant/gvitemplace.h"
#include "restaurant/gvitemst.h"
#include "restaurant/gvroom01.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurant/gvtrashst.h"
#include "restaurant/gvyoghurtst.h"
#include "restaurant/storage.h"

namespace {

// Each registry walked, then pruned before the next one is walked.
template <class T>
void WalkAndPrune()
{
  TStorage<T, 0>::ForEach(&T::Update);
  TStorage<T, 0>::Remove();
}

}  // namespace

TGVGameObject* TGVRestaurantContract::CreateRoom(int world)
{
  // Restaurants 2, 4 and 5 extend this common model; until their rooms are built they
  // show it with their own pictures.
  if (world == 2 || world == 4 || world == 5) WriteDbg("Restaurant %d shows the common room", world);
  return new TGVRoom01;
}

TGVCookBase* TGVRestaurantContract::CreateCook()
{
  return new TGVCook;
}

TGVStation* TGVRestaurantContract::CreateTrashSt()
{
  return new TGVTrashSt;
}

TGVStation* TGVRestaurantContract::CreateItemSt(int stationId, int code)
{
  if (!TGVItemSt::FindKind(code))
  {
    WriteDbg("No dispenser offers item %d; station %d is not built", code, stationId);
    return nullptr;
  }
  return new TGVItemSt(stationId, code);
}

TGVStation* TGVRestaurantContract::CreateItemPlace(int stationId)
{
  return new TGVItemPlace(stationId);
}

TGVItemBase* TGVRestaurantContract::CreateItem()
{
  return new TGVItem;
}

TGVStation* TGVRestaurantContract::CreateYoghurtSt(int stationId, int code)
{
  return new TGVYoghurtSt(stationId, code);
}

TGVStation* TGVRestaurantContract::CreateSmoothiesSt(int stationId)
{
  return new TGVSmoothiesSt(stationId);
}

TGVStation* TGVRestaurantContract::CreateCoffeeSt()
{
  return new TGVCoffeeSt;
}

TGVStation* TGVRestaurantContract::CreateChiliSt(int level)
{
  return new TGVChiliSt(level);
}

void TGVRestaurantContract::CreateFlyText(int layer, const str& text, const TVec2& position, const str& curveFile,
                                          const TVec2& box)
{
  new TGVFlyText(layer, text, position, curveFile, box);
}

void TGVRestaurantContract::CreateHippieHeart(const TVec2& position, const str& curveFile)
{
  new TGVFXHippieHeart(position, curveFile);
}

void TGVRestaurantContract::CreateNoise(const TVec2& position, bool right)
{
  new TGVFXNoise(position, right);
}

void TGVRestaurantContract::UpdateEffects(float)
{
  WalkAndPrune<TGVFlyText>();
  WalkAndPrune<TGVFXNote>();
  WalkAndPrune<TGVFXHippieHeart>();
  WalkAndPrune<TGVFXEvilNote>();
  WalkAndPrune<TGVFXNoise>();
  WalkAndPrune<TGVFXSnowflake>();
}

int TGVRestaurantContract::CountBlockingEffects() const
{
  return int(TStorage<TGVFlyText, 0>::mHolder.size() + TStorage<TGVFXHippieHeart, 0>::mHolder.size() +
             TStorage<TGVFXNote, 0>::mHolder.size());
}

void TGVRestaurantContract::DestroyEffects()
{
  TStorage<TGVFlyText, 0>::DestroyAll();
  TStorage<TGVFXNote, 0>::DestroyAll();
  TStorage<TGVFXHippieHeart, 0>::DestroyAll();
  TStorage<TGVFXEvilNote, 0>::DestroyAll();
  TStorage<TGVFXNoise, 0>::DestroyAll();
  TStorage<TGVFXSnowflake, 0>::DestroyAll();
}
