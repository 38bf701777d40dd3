/*
 * Turns the level's requests into the library's concrete classes, so that the level handles rooms,
 * stations and items through base types alone. Those objects go back to the caller as plain
 * pointers from new. Effects are created without returning anything and are reached afterwards
 * through their TStorage registries, which are stepped, counted and emptied here. Calls about the
 * audience are passed to the single crowd object when there is one.
 */
#include "restaurant/gvrestaurantcontract.h"

#include "mac/debug.h"
#include "restaurant/gvbirdswarm.h"
#include "restaurant/gvchilist.h"
#include "restaurant/gvcoffeest.h"
#include "restaurant/gvcook.h"
#include "restaurant/gvflytext.h"
#include "restaurant/gvfxbird.h"
#include "restaurant/gvfxcar.h"
#include "restaurant/gvfxcrowd.h"
#include "restaurant/gvfxhat.h"
#include "restaurant/gvfxhumanofcrowd.h"
#include "restaurant/gvfxevilnote.h"
#include "restaurant/gvfxhippieheart.h"
#include "restaurant/gvfxnoise.h"
#include "restaurant/gvfxnote.h"
#include "restaurant/gvfxsnowflake.h"
#include "restaurant/gvitem.h"
#include "restaurant/gvitemplace.h"
#include "restaurant/gvitemst.h"
#include "restaurant/gvjukebox.h"
#include "restaurant/gvmainst.h"
#include "restaurant/gvroom01.h"
#include "restaurant/gvroom02.h"
#include "restaurant/gvroom04.h"
#include "restaurant/gvroom05.h"
#include "restaurant/gvsuperflame.h"
#include "restaurant/gvsmoothiesst.h"
#include "restaurant/gvtrashst.h"
#include "restaurant/gvyoghurtst.h"
#include "restaurant/storage.h"

namespace {

// Each registry walked, then pruned before the next one is walked.
template <class T>
void WalkAndPrune()
{
  // Pruning waits until the walk has ended, so Remove does not change the registry while ForEach
  // is still going through it.
  TStorage<T, 0>::ForEach(&T::Update);
  TStorage<T, 0>::Remove();
}

}  // namespace

TGVGameObject* TGVRestaurantContract::CreateRoom(int world)
{
  switch (world)
  {
    case 2:
      return new TGVRoom02;
    case 4:
      return new TGVRoom04;
    case 5:
      return new TGVRoom05;
    // Restaurants 1 and 3 both land here, as does a number outside the known range, so the result
    // is never null.
    default:
      return new TGVRoom01;
  }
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
  // The code is checked before anything is constructed, so an unknown one costs a log line and a
  // null result that the caller has to take.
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

TGVMainStBase* TGVRestaurantContract::CreateMainSt(int stationId, bool left)
{
  return new TGVMainSt(stationId, left);
}

TGVSuperFlameBase* TGVRestaurantContract::CreateSuperFlame(const str& file, TGVMainStBase* first,
                                                           TGVMainStBase* second)
{
  // dynamic_cast gives null for a null argument as well as for a station of another class, so the
  // flame may receive null for either station or for both.
  return new TGVSuperFlame(file, dynamic_cast<TGVMainSt*>(first), dynamic_cast<TGVMainSt*>(second));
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

TGVStation* TGVRestaurantContract::CreateJukeBox()
{
  return new TGVJukeBox;
}

void TGVRestaurantContract::CreateFlyText(int layer, const str& text, const TVec2& position, const str& curveFile,
                                          const TVec2& box)
{
  // The pointer is not kept: from here on the text is reached through TStorage<TGVFlyText, 0>,
  // which UpdateEffects walks and DestroyEffects empties.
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
  // A new kind of level effect needs its line both here and in DestroyEffects. The crowd, hat, car
  // and bird objects that DestroyEffects also clears are not stepped from here.
  WalkAndPrune<TGVFlyText>();
  WalkAndPrune<TGVFXNote>();
  WalkAndPrune<TGVFXHippieHeart>();
  WalkAndPrune<TGVFXEvilNote>();
  WalkAndPrune<TGVFXNoise>();
  WalkAndPrune<TGVFXSnowflake>();
}

int TGVRestaurantContract::CountBlockingEffects() const
{
  // Evil notes, noises and snowflakes are left out, so two fly texts, one heart and four
  // snowflakes count as 3. The sum uses registry sizes, so an effect counts until it has been
  // removed from its registry, whether or not it still shows.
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
  // The rooms' own life goes with its room; what is left here was made without one (a crowd
  // asked for in the studio before its room existed), and goes with the level.
  TStorage<TGVFXHumanOfCrowd, 0>::DestroyAll();
  // The crowd is a single instance and not a registry entry, hence its own Destroy between the
  // DestroyAll calls.
  TGVFXCrowd::Destroy();
  TStorage<TGVFXHat, 0>::DestroyAll();
  BirdSwarm::Destroy();
  TStorage<TGVFXCar, 0>::DestroyAll();
  TStorage<TGVFXBird, 0>::DestroyAll();
}

// The level calls these in restaurant 5 only; the crowd itself ignores them elsewhere.
void TGVRestaurantContract::CrowdExpertApplause()
{
  // The instance is fetched anew on each call and not stored, because DestroyEffects can end the
  // crowd between two calls; without a crowd the request is dropped silently. The other Crowd
  // methods below follow the same pattern.
  if (TGVFXCrowd* crowd = TGVFXCrowd::GetInstance()) crowd->StartExpertApplause();
}

void TGVRestaurantContract::CrowdGoalApplause()
{
  if (TGVFXCrowd* crowd = TGVFXCrowd::GetInstance()) crowd->StartGoalApplause();
}

void TGVRestaurantContract::CrowdComboApplause(int count)
{
  if (TGVFXCrowd* crowd = TGVFXCrowd::GetInstance()) crowd->StartComboApplause(count);
}

void TGVRestaurantContract::CrowdAddHat(int count)
{
  if (TGVFXCrowd* crowd = TGVFXCrowd::GetInstance()) crowd->AddHat(count);
}

void TGVRestaurantContract::CrowdGoalSound()
{
  if (TGVFXCrowd* crowd = TGVFXCrowd::GetInstance()) crowd->GoalSound();
}

void TGVRestaurantContract::CrowdComboSound(int count)
{
  if (TGVFXCrowd* crowd = TGVFXCrowd::GetInstance()) crowd->ComboSound(count);
}
