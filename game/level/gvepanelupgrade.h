#ifndef GASTROVA_LEVEL_GVEPANELUPGRADE_H
#define GASTROVA_LEVEL_GVEPANELUPGRADE_H

#include <vector>

#include "core/base/random.h"
#include "level/gvpanel.h"

class TGVLevel;
class TLevelData;
class TText;

// The factory of the panel; its address is TGVEPanelUpgrade::ClassId().
TWindow* TGVEPanelUpgradeDynamicCreate();

// The endless upgrade offer: up to three upgrades the running game does not have yet, one
// button each, opened by the level screen's script as a modal. A button applies its
// upgrade ("EndlessUpgrade") and hides the panel with a new offer due; "upgradelater"
// leaves with the offer kept. The offer itself outlives the panel. Binds
// "HideEndlessUpgradePanel" to Hide while it exists. Main thread only.
class TGVEPanelUpgrade : public TGVPanel
{
public:
  static constexpr int kOfferSize = 3;
  static const char* const kLaterButton;

  TGVEPanelUpgrade();
  ~TGVEPanelUpgrade() override;

  const char* GetTypeName() const override { return "TGVEPanelUpgrade"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TGVPanel::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVEPanelUpgradeDynamicCreate); }

  // Builds the offer and its buttons, then appears.
  void PostChildrenInit(TWindowStyle& style) override;
  // The curve step, then the description of the offer under the pointer.
  bool OnTaskAnimate() override;

  void Show();
  // reshuffle: a new offer is drawn the next time the panel opens.
  void Hide(bool reshuffle);

  // The upgrades the record can still take, in offer order; with a level, only those
  // that fit its scene.
  static std::vector<int> Candidates(const TLevelData& record, const TGVLevel* level);
  // Fills mUpgrades from the candidates: the chair first while fewer than three chairs
  // stand, the rest drawn at random; all of them in order when three or fewer.
  static void DrawOffer(std::vector<int> candidates, int chairs, TRandom& random);
  // The string-table key that describes the upgrade in restaurant world; empty for none.
  static str DescriptionKey(int id, int world);

  int GetButtonCount() const { return mButtonCount; }
  TWindow* GetOfferButton(int slot) const { return slot >= 0 && slot < kOfferSize ? mOffer[slot] : nullptr; }
  TText* GetDescription() const { return mDescription; }
  TRandom& GetRandom() { return mRandom; }

  // The current offer, upgrade ids with kUpgNone in an empty slot.
  static int mUpgrades[kOfferSize];
  // A new offer is due at the next opening.
  static bool mShuffleNeed;

protected:
  void Leave() override;

private:
  void BuildOffer();
  void Describe();

  int mButtonCount;
  TWindow* mOffer[kOfferSize];
  int mOfferIds[kOfferSize];
  TText* mDescription;
  // What the description shows, so an unchanged text is not laid out again.
  str mShownText;
  bool mDescribed;
  TRandom mRandom;
  TScriptBinder<TGVEPanelUpgrade> mOwnBinder;
};

#endif
