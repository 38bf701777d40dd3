#ifndef GASTROVA_RESTAURANT_GVYOGHURTST_H
#define GASTROVA_RESTAURANT_GVYOGHURTST_H

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "level/gvroomcontract.h"

class TAnimatedSprite;

enum eYoghurtStState
{
  kYoghurtStEmpty = 0,
  kYoghurtStWork = 1,
  kYoghurtStReady = 2,
};

// A yoghurt machine: the waitress only has to come by to start it, it works for the
// configured time and then offers its snack top (4 for the first station, 5 for the
// second) until she takes it, greeting the ready cup with six snowflakes. Placed by
// "yoghurt" plus the station id in "config/%d/o_yoghurt_st.xml". Owned by the level's
// scene list (or the shop scene). Main thread only.
class TGVYoghurtSt : public TGVStation
{
public:
  static const char* const kConfigFile;
  static const char* const kWorkSound;
  static constexpr int kSnowflakes = 6;

  TGVYoghurtSt(int stationId, int product);
  ~TGVYoghurtSt() override;

  int GetObjectID() const override { return kObjYoghurtSt; }
  void Init() override;
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // Empty: any item starts the work. Ready: any item empties it (the cup was taken).
  // Working: refused.
  bool SetItem(sItemInfo item) override;
  void SetPosition(const TVec2& position) override;
  // Starts an empty station; the hands are never changed.
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  void SetTint(TColor tint) override;

  int GetState() const override { return mState; }
  // Runs the entry actions again even when the state is the same.
  void SetState(int state) override;

  int GetStationId() const { return mStationId; }
  int GetProduct() const { return mProduct; }
  float GetWorkTime() const { return mWorkTime; }
  float GetTimer() const { return mTimer; }
  // The animation last played on the sprite.
  const str& GetAnimation() const { return mAnimation; }
  str GetTextureName() const;
  boost::shared_ptr<TAnimatedSprite> GetSprite() const { return mSprite; }

private:
  void PlayAnimation(const char* name);

  boost::shared_ptr<TAnimatedSprite> mSprite;
  sBounds mBounds;
  int mState;
  int mProduct;
  int mStationId;
  float mWorkTime;
  float mTimer;
  str mAnimation;
};

#endif
