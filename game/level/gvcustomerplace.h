#ifndef GASTROVA_LEVEL_GVCUSTOMERPLACE_H
#define GASTROVA_LEVEL_GVCUSTOMERPLACE_H

#include <boost/shared_ptr.hpp>

#include "level/gvgameobject.h"

class TAnimatedSprite;
class TAnimatedTexture;
class TGVCustomer;
class TSprite;
class TTexture;

// One seat of the dining room: a coloured chair that slides out while the seat is free and
// in while it is taken, a tray of the same colour, the number of same-coloured guests in a
// row, and the customer sitting on it, which the seat owns from seating until it is gone.
// The level owns the seat (scene list) and calls SetColor, SetControlPoint, then Init;
// the waitress hands items over with the customer through it. Main thread only.
class TGVCustomerPlace : public TGVGameObject
{
public:
  enum eSeatColor
  {
    kColorGray = 0,
    kColorRed = 1,
    kColorGreen = 2,
    kColorBlue = 3,
    kColorYellow = 4,
    kColorPurple = 5,
    kColorTurquoise = 6,
    kColorCount = 7,
  };
  enum eChairState
  {
    kChairIn = 0,
    kChairOut = 1,
  };
  // The colour counter stops rising here.
  static constexpr int kMaxColorCount = 4;
  static const char* const kPlacesXml;

  // Free, colour counter 1; its sprites go to the sprite root at once.
  TGVCustomerPlace();
  // Deletes the seated customer.
  ~TGVCustomerPlace() override;

  int GetObjectID() const override { return kObjCustomerPlace; }
  using TGVGameObject::Init;
  // The layout set<count>/place<index> of "config/c_customer_places.xml" (index from 1);
  // loads the chairs and trays of the current restaurant and pulls the chair out.
  virtual void Init(int count, int index);
  void Update(float dt) override;
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  // The argument is not used: the seat keeps its configured layers.
  void SetLayer(int layer) override;
  bool SetItem(sItemInfo item) override;
  sItemInfo GetItem() override;
  // The argument is not used: the seat's position is its tray's.
  void SetPosition(const TVec2& position) override;
  // 0 to 6; another value shows gray.
  void SetColor(int color) override;
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override;
  void SetTint(TColor tint) override;

  // kChairIn or kChairOut.
  void SetChairState(int state);
  int GetChairState() const { return mChairState; }
  void UpdateNumsFrame(bool show);
  // Seats c, which the seat owns from now on; the colour bonus is paid here.
  void SetCustomer(TGVCustomer* customer);
  // Null while the seat is free.
  TGVCustomer* GetCustomer() const { return mCustomer; }
  // The polygon a dragged party is dropped on; never hit while locked.
  bool HitTestBBoxSitting(const TPoint& point);
  void SetOrderBlink(bool on);

  const TVec2& GetSittingPosition() const { return mSittingPosition; }
  int GetSittingLayer() const { return mSittingLayer; }
  int GetColorCounter() const { return mColorCounter; }
  const TVec2& GetChairOffset() const { return mChairOffset; }
  // The number sprite, for tests: its frame shows counter - 2.
  const boost::shared_ptr<TAnimatedSprite>& GetNumsSprite() const { return mNums; }
  int GetNumsFrame() const { return mNumsFrame; }

  // The polygons are relative to the screen centre.
  static const TVec2 kBoundsOrigin;

private:
  void UpdateChairPos(float dt);
  void PlaceChair();
  // The customer's state, a passing reaction replaced by the state it returns to.
  int ReferenceState() const;

  boost::shared_ptr<TAnimatedTexture> mChairTextures[kColorCount];
  boost::shared_ptr<TTexture> mTrayTextures[kColorCount];
  boost::shared_ptr<TAnimatedSprite> mChair;
  boost::shared_ptr<TSprite> mTray;
  boost::shared_ptr<TAnimatedSprite> mNums;
  TVec2 mChairPosition;
  // x is 0 or negative: a free chair stands pulled out to the left by it.
  TVec2 mFreeChairOffset;
  TVec2 mChairOffset;
  float mChairSpeed;
  TVec2 mTrayPosition;
  int mChairLayer;
  int mTrayLayer;
  TGVCustomer* mCustomer;
  TVec2 mSittingPosition;
  int mSittingLayer;
  int mColorCounter;
  sBounds mBBoxEmpty;
  sBounds mBBoxBusy;
  sBounds mBBoxSitting;
  int mChairState;
  // -1 while the number is hidden.
  int mNumsFrame;
};

#endif
