#ifndef GASTROVA_LEVEL_GVGAMEOBJECT_H
#define GASTROVA_LEVEL_GVGAMEOBJECT_H

#include <list>

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/vec.h"
#include "foundation/graphicssync.h"
#include "level/gvitemcodes.h"

class TDrawSpec;
class TSprite;
class TXmlNode;

// The kinds of level object; the level's click routing and the waitress's hand-over
// rules switch on them. 12 and 13 are not used.
enum eObjectID
{
  kObjBase = 0,
  kObjCustomerQueue = 1,
  kObjCustomerGroup = 2,
  kObjCustomerPlace = 3,
  kObjCloud = 4,
  kObjRoom = 5,
  kObjItem = 6,
  kObjCustomerItem = 7,
  kObjPlate = 8,
  kObjVessa = 9,
  kObjCook = 10,
  kObjCustomer = 11,
  kObjCoffeeSt = 14,
  kObjSmoothiesSt = 15,
  kObjYoghurtSt = 16,
  kObjTrashSt = 17,
  kObjItemSt = 18,
  kObjMainSt = 19,
  kObjItemPlace = 20,
  kObjChiliSt = 21,
  kObjJukeBox = 22,
  kObjSuperFlame = 23,
};

// The root of every object of a level scene (and of the shop's preview rooms). Owned by
// the level's scene list or by the object that made it; made, then Init, SetLayer,
// SetPosition, then Update every frame until the owner deletes it. Main thread only.
// Its two pointer markers show that the object waits in the waitress's click queue.
class TGVGameObject : public TGraphicsSync
{
public:
  // A hit polygon: corners relative to the object's position, in the order read, and
  // their box (undefined until the first corner is read).
  struct sBounds
  {
    std::list<TVec2> mPoints;
    float mTop;
    float mLeft;
    float mRight;
    float mBottom;
  };

  // Grid cells of the control points and the walking grid are this many pixels wide.
  static constexpr int kCellSize = 16;
  static const char* const kPointerTexture;

  // Makes both markers hidden on layer 0 and hands them to the sprite root.
  TGVGameObject();
  // Takes the markers out of the sprite root while it exists; linked objects stay.
  ~TGVGameObject() override;

  virtual int GetObjectID() const { return kObjBase; }
  // Second construction step, where objects read their XML.
  virtual void Init() {}
  // dt in seconds of the game-world clock.
  virtual void Update(float /*dt*/) {}
  // The level passes the identity placement.
  virtual bool HitTest(const TPoint& /*point*/, const TDrawSpec& /*spec*/) { return false; }
  // Derived objects place their own sprites first, then call this.
  virtual void SetLayer(int layer);
  // True when the object took the item.
  virtual bool SetItem(sItemInfo item);
  virtual sItemInfo GetItem() { return mItem; }
  virtual void SetControlPoint(const TPoint& cell) { mControlPoint = cell; }
  virtual const TPoint& GetControlPoint() const { return mControlPoint; }
  virtual void SetPosition(const TVec2& position);
  virtual TVec2& GetPosition() { return mPosition; }
  virtual void SetColor(int color) { mColor = color; }
  virtual int GetColor() { return mColor; }
  // The waitress offers her right (first) and left (second) hand; the object takes what
  // it wants by changing the values and returns true when it acted. With test set it
  // changes nothing of its own and plays nothing.
  virtual bool AquireItem(sItemInfo& /*first*/, sItemInfo& /*second*/, bool /*test*/) { return false; }
  void GraphicsSync() override {}
  virtual void SetTint(TColor /*tint*/) {}
  virtual void UpgradeCenterSt() {}

  // The centre of a grid cell.
  static TVec2 CalcNetToScreen(const TPoint& cell);
  // Truncates toward zero, so points 0 to 8 still fall in column 0.
  static TPoint CalcScreenToNet(const TVec2& point);

  // Marker offsets and layer offsets from the element; absent attributes read as 0.
  void InitPointers(TXmlNode* node);
  // True shows one more marker (at most two); false hides both.
  void SetPointer(bool on);
  bool GetPointer() const { return mPointerOn; }
  // Even-odd test of the point against the polygon placed at position; never allocates.
  static bool HitBBox(const TPoint& point, const TVec2& position, const sBounds& bounds);
  // Appends the element's attributes as alternating x and y in document order; a
  // trailing odd attribute is dropped.
  static void InitBBox(TXmlNode* node, sBounds& bounds);

  void SetLocked(bool locked) { mLocked = locked; }
  bool IsLocked() const { return mLocked; }
  std::list<TGVGameObject*>& GetLinkedObjects() { return mLinkedObjects; }

  boost::shared_ptr<TSprite> mPointerSprite1;
  boost::shared_ptr<TSprite> mPointerSprite2;
  // Objects this one works with; not owned.
  std::list<TGVGameObject*> mLinkedObjects;
  // Where the waitress stands to use the object; (-1, -1) for none.
  TPoint mControlPoint;
  TVec2 mPosition;
  int mColor;
  TVec2 mPointerOffset1;
  TVec2 mPointerOffset2;
  int mPointerLayerOffset1;
  int mPointerLayerOffset2;
  // Set by the tutorials: a click on the object does not reach the waitress.
  bool mLocked;
  sItemInfo mItem;
  bool mPointerOn;

private:
  TGVGameObject(const TGVGameObject&) = delete;
  TGVGameObject& operator=(const TGVGameObject&) = delete;
};

#endif
