#ifndef GASTROVA_SCREENS_MAP_H
#define GASTROVA_SCREENS_MAP_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "core/ui/window.h"
#include "foundation/scriptbinder.h"

class TAnimatedSprite;
class TButton;
class TSprite;
class TText;

// The factory of restaurant maps; its address is TMap::ClassId().
TWindow* TMapDynamicCreate();

// The restaurant map: the player picks a restaurant and a level (story mode) or a
// restaurant and a difficulty (endless modes). The script gives the static children;
// the map adds the fifty level buttons (locked, goal or expert look), the best-score
// texts, the fire on the current level, and opens restaurants as the player's progress
// reaches them, with one sound per pass. Reads and writes the current player's record.
// Binds SetDifficulty, ChooseRestaurant and StartComicsTimer while it lives. Main thread
// only; its children belong to the window tree.
class TMap : public TWindow
{
public:
  static const int kLevelButtons = 10;
  static const int kTextCount = 14;
  static const char* const kTextNames[kTextCount];
  static const char* const kRestaurantButtons[5];
  static const char* const kLockedButtonText;
  static const char* const kOpenButtonText;
  static const char* const kEndlessStartText;
  static const char* const kUnlockSound;

  TMap();
  ~TMap() override;

  const char* GetTypeName() const override { return "TMap"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TMapDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;
  // Every pass: opens restaurants the progress reached, then texts and fire.
  bool OnTaskAnimate() override;

  // Endless mode d (1 to 3): the restaurant buttons go and the game set loads.
  void SetDifficulty(int mode);
  // Story mode: names restaurant r and shows its ten level buttons; every mode: the fire.
  void ChooseRestaurant(int restaurant);
  void StartComicsTimer();

  void EnableWorld(int restaurant, bool enabled);
  void EnableRestaurantButtons(bool enabled);
  void UpdateTexts();
  void UpdateFire();

  int GetChosenRestaurant() const { return mChosenRestaurant; }
  const boost::shared_ptr<TAnimatedSprite>& GetFire() const { return mFire; }
  TVec2 GetLevelPosition(int k) const { return mLevelPositions[k - 1]; }

private:
  bool StoryMode() const;
  void AddLockedButton(unsigned level, int x, int y);
  void AddButton(unsigned level, int x, int y, const char* graphics);
  void Show(const char* name, bool shown);
  void SetTexts(int first, int second, const str& text);
  TText* Text(int index) const { return mTexts[index]; }

  bool mFirstRadio;
  TVec2 mLevelPositions[kLevelButtons];
  TText* mTexts[kTextCount];
  TButton* mRestaurants[5];
  boost::shared_ptr<TAnimatedSprite> mFire;
  boost::shared_ptr<TSprite> mBackground;
  int mChosenRestaurant;
  TVec2 mFireOffset;
  TScriptBinder<TMap> mBinder;
};

#endif
