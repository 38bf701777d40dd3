#ifndef GASTROVA_LEVEL_GVROOMCONTRACT_H
#define GASTROVA_LEVEL_GVROOMCONTRACT_H

#include <memory>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "level/gvgameobject.h"

// What level play needs of the restaurant library, so that the level library never links
// it: the restaurant library derives its classes from the bases below and implements the
// contract (TGVRestaurantContract in restaurant/gvrestaurantcontract.h), which the
// program's main function and the level tests install at start-up.

// The item graphic (kind 6) as the waitress's hands and the order bubble drive it: the
// base SetItem, SetLayer and SetPosition, and these.
class TGVItemBase : public TGVGameObject
{
public:
  virtual void SetAlpha(float alpha) = 0;
  virtual void SetScale(float scale) = 0;
  // False remembers the item and shows nothing; true shows it again.
  virtual void SetVisible(bool visible) = 0;
};

// Every station, dispenser, counter place, trash bin and jukebox.
class TGVStation : public TGVGameObject
{
public:
  // The station's own state numbers (a main station's 4 is burnt, a jukebox's 2 tuned).
  virtual int GetState() const { return 0; }
  virtual void SetState(int /*state*/) {}
  // Copies state, timers and held item into a replacement of the same class, for the
  // endless upgrades; the replacement is not owned.
  virtual void TransferState(TGVStation* /*replacement*/) {}
};

// The chef: the level makes him cough while a main station is burnt.
class TGVCookBase : public TGVStation
{
public:
  static constexpr int kCookCooking = 2;
  virtual void StartCough() = 0;
  virtual void StopCough() = 0;
  // Faster cooking, for the endless speed-up.
  virtual void Upgrade() = 0;
};

// A cooking station: 0 empty, 1 cooking, 2 ready, 3 overcooking, 4 burnt.
class TGVMainStBase : public TGVStation
{
public:
  enum eMainState
  {
    kMainEmpty = 0,
    kMainCooking = 1,
    kMainReady = 2,
    kMainOverCooking = 3,
    kMainBurnt = 4,
  };
  // While set the station stays ready (or overcooking): tutorial switches.
  virtual void SetDenyOverCook(bool deny) = 0;
  virtual void SetDenyOverBurn(bool deny) = 0;
};

// The stove button of one side; the level fires it on a click through AquireItem.
class TGVSuperFlameBase : public TGVStation
{
public:
  virtual bool IsReady() const = 0;
};

// The jukebox's states as the level steps them.
enum eJukeBoxState
{
  kJukeBoxReady = 0,
  kJukeBoxTuning = 1,
  kJukeBoxTuned = 2,
  kJukeBoxPlaying = 3,
};

// The factory and effect registries of the restaurant library. Every Create returns a new
// object the caller owns, or null where the restaurant library has no such object (the
// caller then goes without it, with one log line). Main thread only.
class TGVRoomContract
{
public:
  // The installed contract; null while none is installed.
  static TGVRoomContract* GetInstance() { return msInstance.get(); }
  // Replaces (and deletes) the installed contract; null uninstalls it.
  static void Install(std::unique_ptr<TGVRoomContract> contract);

  virtual ~TGVRoomContract() {}

  // The interior of restaurant world (1 to 5); any number but 2, 4 and 5 is restaurant 1's.
  virtual TGVGameObject* CreateRoom(int /*world*/) { return nullptr; }
  virtual TGVCookBase* CreateCook() { return nullptr; }
  virtual TGVStation* CreateTrashSt() { return nullptr; }
  virtual TGVStation* CreateJukeBox() { return nullptr; }
  virtual TGVStation* CreateCoffeeSt() { return nullptr; }
  // level 1, or 2 after its power-up.
  virtual TGVStation* CreateChiliSt(int /*level*/) { return nullptr; }
  // A dispenser of code (or a centre-product dispenser that orders from its linked chef).
  virtual TGVStation* CreateItemSt(int /*stationId*/, int /*code*/) { return nullptr; }
  virtual TGVStation* CreateYoghurtSt(int /*stationId*/, int /*code*/) { return nullptr; }
  virtual TGVStation* CreateSmoothiesSt(int /*stationId*/) { return nullptr; }
  virtual TGVMainStBase* CreateMainSt(int /*stationId*/, bool /*left*/) { return nullptr; }
  // second may be null; neither is owned by the flame.
  virtual TGVSuperFlameBase* CreateSuperFlame(const str& /*file*/, TGVMainStBase* /*first*/,
                                              TGVMainStBase* /*second*/)
  {
    return nullptr;
  }
  virtual TGVStation* CreateItemPlace(int /*stationId*/) { return nullptr; }
  // The item graphic; owned by the caller, which deletes it with its own sprites.
  virtual TGVItemBase* CreateItem() { return nullptr; }

  // Short-lived effects: each registers itself in its registry, which owns and deletes it.
  virtual void CreateFlyText(int /*layer*/, const str& /*text*/, const TVec2& /*position*/,
                             const str& /*curveFile*/, const TVec2& /*box*/)
  {
  }
  virtual void CreateHippieHeart(const TVec2& /*position*/, const str& /*curveFile*/) {}
  virtual void CreateNoise(const TVec2& /*position*/, bool /*right*/) {}
  // Updates every live effect, then deletes those that asked to go: fly texts, notes,
  // hearts, evil notes, noise puffs, snowflakes, in that order.
  virtual void UpdateEffects(float /*dt*/) {}
  // Live fly texts, hearts and jukebox notes: a story level does not end while any is up.
  virtual int CountBlockingEffects() const { return 0; }
  virtual void DestroyEffects() {}

  // The audience of restaurant 5; nothing elsewhere.
  virtual void CrowdExpertApplause() {}
  virtual void CrowdGoalApplause() {}
  virtual void CrowdComboApplause(int /*count*/) {}
  virtual void CrowdAddHat(int /*count*/) {}
  virtual void CrowdGoalSound() {}
  virtual void CrowdComboSound(int /*count*/) {}

private:
  static std::unique_ptr<TGVRoomContract> msInstance;
};

#endif
