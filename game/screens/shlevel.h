#ifndef GASTROVA_SCREENS_SHLEVEL_H
#define GASTROVA_SCREENS_SHLEVEL_H

#include <list>

class TGVCustomerPlace;
class TGVGameObject;

// The shop's backdrop: the restaurant as the player had it in the level just played, a
// shop room, the stations the previous level record owns (trash, chili, dispensers,
// yoghurt machines, built by the restaurant library through the room contract, so new
// ones appear as the library makes them) and the seats of that level, all dimmed to half
// brightness. Built once when a visit begins, never stepped, deleted when it ends; owns
// every object of its scene. Main thread only.
class TSHLevel
{
public:
  static const float kDim;

  TSHLevel();
  virtual ~TSHLevel();

  // Builds the seats and dims the scene; the constructor's last step.
  void Init();
  // The picture stands still.
  void Update(float /*dt*/) {}

  // Every object of the picture; the seats first, in reverse reading order.
  const std::list<TGVGameObject*>& GetScene() const { return mScene; }
  TGVGameObject* GetRoom() const { return mRoom; }
  // The seats in reading order.
  const std::list<TGVCustomerPlace*>& GetPlaces() const { return mPlaces; }

private:
  TSHLevel(const TSHLevel&) = delete;
  TSHLevel& operator=(const TSHLevel&) = delete;

  void Add(TGVGameObject* object, const char* what);
  void AddStations();

  std::list<TGVGameObject*> mScene;
  TGVGameObject* mRoom;
  std::list<TGVCustomerPlace*> mPlaces;
};

#endif
