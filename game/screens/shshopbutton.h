#ifndef GASTROVA_SCREENS_SHSHOPBUTTON_H
#define GASTROVA_SCREENS_SHSHOPBUTTON_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TDrawSpec;
class TSHShopObject;
class TSprite;
class TSpriteText;
class TTexture;

// One offer of the shop's row: a frame, the upgrade's icon, its price and an optional new
// mark, drawn as sprites of the buttons panel's root, in four looks (normal, hover,
// pressed, disabled). While the pointer is on it, it previews its upgrade's scene object.
// Made, laid out and deleted by the upgrade list; its sprites leave the root with it.
// Main thread only.
class TSHShopButton
{
public:
  enum eState
  {
    kNormal = 0,
    kHover = 1,
    kPressed = 2,
    kDisabled = 3,
  };
  static const char* const kFont;
  static const char* const kNewMarkLabel;
  static const char* const kActivateSound;
  static const char* const kClickSound;
  static const char* const kFrames[4];
  static const char* const kDecorationFrames[4];
  static const TColor kTextColors[4];
  static constexpr unsigned kTextWidth = 60;
  static constexpr unsigned kTextHeight = 30;
  static constexpr unsigned kCostLineHeight = 19;
  static constexpr unsigned kNewLineHeight = 14;
  static constexpr int kLayer = 10;

  // parent is the panel's sprite root; isNew marks an upgrade that has just become
  // available.
  TSHShopButton(boost::shared_ptr<TSprite> parent, int id, bool isNew);
  virtual ~TSHShopButton();

  void Init();
  // The state it already has keeps its look; 3 sets the disabled flag and 0 clears it.
  void SetState(int state);
  // Frame on the layer, icon and price one above, the new mark two above.
  void SetLayer(int layer);
  void SetPosition(const TVec2& position);

  // A button past the room of the row is hidden until a roll brings it in; a hidden
  // button is never under the pointer.
  void SetVisible(bool visible);
  bool IsVisible() const { return mVisible; }
  // The pointer on the frame; a miss also ends a press.
  bool HitTest(const TPoint& point, const TDrawSpec& spec);
  // A press begins only on a hovered, enabled button.
  bool MouseDown();
  // True for the release that ends a press on the button.
  bool MouseUp();
  // The look from hovered, pressed and disabled, with the sounds of the changes and the
  // object's preview; dt is not used.
  void Update(float dt);

  // The price as the purchase panel shows it.
  str CostMarkup() const;
  bool IsDisabled() const { return mDisabled; }
  // The centred text box around a point, each side truncated toward zero.
  static TRect TextBox(const TVec2& centre);

  // The upgrade's scene object; set by the list, not owned, may be null.
  TSHShopObject* mObject;
  int mId;
  int mState;
  bool mHovered;
  bool mPressed;
  bool mDisabled;
  bool mNew;
  bool mVisible;
  int mCost;
  str mDescription;
  str mIconName;
  TVec2 mPosition;
  TVec2 mIconOffset;
  TVec2 mCostOffset;
  TVec2 mNewOffset;
  boost::shared_ptr<TSprite> mFrame;
  boost::shared_ptr<TSpriteText> mNewMark;
  boost::shared_ptr<TSprite> mIcon;
  boost::shared_ptr<TSpriteText> mCostText;
  boost::shared_ptr<TTexture> mFrameTextures[4];
  boost::shared_ptr<TTexture> mIconTextures[4];
  TColor mTextColors[4];

private:
  TSHShopButton(const TSHShopButton&) = delete;
  TSHShopButton& operator=(const TSHShopButton&) = delete;

  // Made before the button's state is first set: the look is chosen by the first SetState.
  void ApplyLook(int state);

  boost::shared_ptr<TSprite> mParent;
};

#endif
