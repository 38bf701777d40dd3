#ifndef GASTROVA_LEVEL_GVVESSA_H
#define GASTROVA_LEVEL_GVVESSA_H

#include <list>

#include <boost/shared_ptr.hpp>

#include "level/gvgameobject.h"
#include "level/gvwalkgrid.h"

class TAnimatedSprite;
class TAnimatedTexture;
class TGVCustomerPlace;
class TGVItemBase;

// The waitress's states; 5 is only the constructor's, so that the first SetState applies.
enum eVessaState
{
  kVessaStand = 0,
  kVessaRunUp = 1,
  kVessaRunDown = 2,
  // Drawn with the "run_r" animations mirrored.
  kVessaRunLeft = 3,
  kVessaRunRight = 4,
  kVessaUnset = 5,
  // At the jukebox, both hands hidden.
  kVessaTune = 6,
};

// The waitress the player steers. The level makes one per level, owns it in its scene,
// feeds it every click on a usable object and tells it the seats; she walks the level's
// walking grid to each queued object in turn and hands items over with it. Her two hands
// are item graphics she owns. The objects in her queue and seat list are not owned: the
// level calls ReplaceObject before it deletes a queued object. Main thread only.
class TGVVessa : public TGVGameObject
{
public:
  static const char* const kVessaXml;
  static const char* const kTakeSound;
  // Where she stands when the level starts.
  static const TPoint kStartCell;
  // Her sprite's y above which she is drawn on the second layer.
  static constexpr float kLowerHalfY = 300.0f;
  enum eHand
  {
    kRightHand = 0,
    kLeftHand = 1,
  };

  // Reads her configuration and walking grid; standing empty-handed at the start cell.
  TGVVessa();
  ~TGVVessa() override;

  int GetObjectID() const override { return kObjVessa; }
  void Init() override;
  void Update(float dt) override;
  void SetLayer(int layer) override;
  void SetPosition(const TVec2& position) override;
  using TGVGameObject::GetItem;
  // 0 the right hand's item, 1 the left hand's; any other value the empty item. The hands
  // keep their items while hidden at the jukebox.
  virtual sItemInfo GetItem(int hand);

  // Queues a click; ignored for null, and while she is locked with a target.
  void AddObject(TGVGameObject* object);
  void AddCustomerPlace(TGVCustomerPlace* seat);
  // Every queued entry and the target equal to old become replacement.
  void ReplaceObject(TGVGameObject* old, TGVGameObject* replacement);
  // The endless speed-up: the speed becomes the upgraded speed.
  void Upgrade();
  void SetState(int state);
  int GetState() const { return mState; }

  // Plans the route from her cell to goal; false, with no route, when there is none.
  bool CalcPath(const TPoint& goal);
  void Move(float dt);
  // The walking grid from the player data's path node.
  void InitPathPoints();
  // Drops the click queue and hides its markers.
  void FalseCheckpoint();

  // The hand-over with the current target, once she stands at it.
  void Action();
  // The hand-over with object on left and right; with test set nothing changes anywhere
  // and left and right show the outcome. A failed hand-over leaves them as they were.
  bool ProcessObject(TGVGameObject* object, sItemInfo& left, sItemInfo& right, bool test);
  // Puts offered into a hand, on a plate where it is a dish part; true for the payment,
  // which needs no hand.
  bool TakeItem(sItemInfo& left, sItemInfo& right, sItemInfo offered);
  static bool Stackable(sItemInfo hand, sItemInfo added);
  // Whether some seat's order contains code.
  bool ItemIsOrdered(int code);
  // Whether some seat's order needs a product made from raw.
  bool OrdersContainRawItem(int raw);
  static bool ExactSameRawMaterials(int product, int raw);
  // Which seats' order clouds blink, from what she carries and will carry after her
  // pending clicks.
  void SetOrdersBlink();
  void BlinkOn(int code);
  void BlinkOff(int code);
  // Hands that hold something: 0, 1 or 2.
  int ItemCount();

  // For the level, the tutorials and tests.
  const std::list<TGVGameObject*>& GetQueue() const { return mQueue; }
  TGVGameObject* GetTarget() const { return mTarget; }
  const std::list<TVec2>& GetPath() const { return mPath; }
  const std::list<TGVCustomerPlace*>& GetPlaces() const { return mPlaces; }
  const TVec2& GetDirection() const { return mDirection; }
  float GetSpeed() const { return mSpeed; }
  float GetUpgradedSpeed() const { return mUpgradedSpeed; }
  TGVWalkGrid& GetWalkGrid() { return mGrid; }
  const boost::shared_ptr<TAnimatedSprite>& GetSprite() const { return mSprite; }
  TGVItemBase* GetHand(int hand) const;
  // The animation shown now, for tests.
  boost::shared_ptr<TAnimatedTexture> GetAnimation() const { return mAnimation; }
  // The name of that animation, which tells the choice even where textures are absent.
  const char* GetAnimationName() const { return mAnimationName; }
  boost::shared_ptr<TAnimatedTexture> GetAnimation(int state, int fullHands) const;
  boost::shared_ptr<TAnimatedTexture> GetTuneAnimation() const { return mTuneAnimation; }
  const TVec2& GetHandOffset(int state, int hand) const { return mHandOffsets[state][hand]; }

protected:
  // Tells one seat whether its order blinks; tests hear it here.
  virtual void SetSeatBlink(TGVCustomerPlace* seat, bool on);

private:
  static const int kMoveStates = 5;
  static const int kHandCount = 2;

  // Puts item into the hand through its graphic, which first is told the empty item.
  void SetHand(int hand, const sItemInfo& item);
  void ShowHands(bool show);
  int SeatOrder(TGVCustomerPlace* seat);
  void ReadConfiguration();

  boost::shared_ptr<TAnimatedTexture> mTuneAnimation;
  boost::shared_ptr<TAnimatedTexture> mAnimations[kMoveStates][3];
  boost::shared_ptr<TAnimatedSprite> mSprite;
  boost::shared_ptr<TAnimatedTexture> mAnimation;
  const char* mAnimationName;
  int mState;
  TVec2 mDirection;
  float mSpeed;
  float mUpgradedSpeed;
  TVec2 mCenterOffset;
  TVec2 mHandOffsetScale;
  TVec2 mHandOffsets[kMoveStates][kHandCount];
  int mLayer;
  int mLayer2;
  TGVWalkGrid mGrid;
  std::list<TVec2> mPath;
  std::list<TGVCustomerPlace*> mPlaces;
  std::list<TGVGameObject*> mQueue;
  TGVGameObject* mTarget;
  // Indexed by eHand; owned.
  TGVItemBase* mHands[kHandCount];
  // What each hand holds, kept while the graphics are hidden at the jukebox.
  sItemInfo mHandItems[kHandCount];
};

#endif
