#ifndef GASTROVA_RESTAURANT_GVRESTAURANTCONTRACT_H
#define GASTROVA_RESTAURANT_GVRESTAURANTCONTRACT_H

#include "level/gvroomcontract.h"

// The restaurant library's side of the room contract: it builds the rooms, the chef, the
// dispensers, item places, trash bin and item graphics, and runs the effect registries
// of the level. Stations the library does not build yet keep the contract's null
// answer, which the level logs and goes without. Installed once by the program's main
// function (and by the level tests) through TGVRoomContract::Install. Main thread only.
class TGVRestaurantContract : public TGVRoomContract
{
public:
  TGVGameObject* CreateRoom(int world) override;
  TGVCookBase* CreateCook() override;
  TGVStation* CreateTrashSt() override;
  TGVStation* CreateItemSt(int stationId, int code) override;
  TGVStation* CreateItemPlace(int stationId) override;
  TGVMainStBase* CreateMainSt(int stationId, bool left) override;
  // Stations that are not the library's main stations are left out of the boost.
  TGVSuperFlameBase* CreateSuperFlame(const str& file, TGVMainStBase* first, TGVMainStBase* second) override;
  TGVStation* CreateYoghurtSt(int stationId, int code) override;
  TGVStation* CreateSmoothiesSt(int stationId) override;
  TGVStation* CreateCoffeeSt() override;
  TGVStation* CreateChiliSt(int level) override;
  TGVStation* CreateJukeBox() override;
  TGVItemBase* CreateItem() override;

  void CreateFlyText(int layer, const str& text, const TVec2& position, const str& curveFile, const TVec2& box) override;
  void CreateHippieHeart(const TVec2& position, const str& curveFile) override;
  void CreateNoise(const TVec2& position, bool right) override;
  // The effects take their step from the game-world timer, which is what the level
  // passes; dt is not used.
  void UpdateEffects(float dt) override;
  int CountBlockingEffects() const override;
  void DestroyEffects() override;

  // The studio audience of restaurant 5.
  void CrowdExpertApplause() override;
  void CrowdGoalApplause() override;
  void CrowdComboApplause(int count) override;
  void CrowdAddHat(int count) override;
  void CrowdGoalSound() override;
  void CrowdComboSound(int count) override;
};

#endif
