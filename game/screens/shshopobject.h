#ifndef GASTROVA_SCREENS_SHSHOPOBJECT_H
#define GASTROVA_SCREENS_SHSHOPOBJECT_H

#include <boost/shared_ptr.hpp>

#include "core/base/color.h"
#include "core/base/vec.h"

class TSprite;
class TTexture;
class TXmlNode;

// One upgrade in the shop's picture of the restaurant: a sprite on the play-field root
// that shows the upgrade not owned (state 0, dimmed), previewed while its button is under
// the pointer (state 1, full brightness) or owned (state 2, keeping the brightness it
// had). Made, stepped and deleted by the shop's upgrade list for one visit; construct,
// then Init, then SetState(0). Takes no input. Main thread only.
class TSHShopObject
{
public:
  enum eState
  {
    kNotOwned = 0,
    kPreview = 1,
    kOwned = 2,
    // Right after construction, before any look is chosen.
    kNoLook = 3,
  };
  static const TColor kDimTint;
  static const TColor kPreviewTint;

  // id is 0 to 22; the sprite goes to the play-field root at once.
  explicit TSHShopObject(int id);
  virtual ~TSHShopObject();

  // dt in seconds; the preview's hook runs only in state 1.
  virtual void Update(float dt);
  virtual void SetLayer(int layer);
  virtual void SetPosition(const TVec2& position);
  // 0, 1 or 2; the state it already has changes nothing.
  virtual void SetState(int state);
  // Reads its element of the shop configuration and its textures, and places itself.
  virtual void Init();
  virtual void SetTint(TColor tint);
  // Where a preview would animate; the shop's objects stand still.
  virtual void BlinkUpdate(float /*dt*/) {}

  int GetId() const { return mId; }
  int GetState() const { return mState; }
  const boost::shared_ptr<TSprite>& GetSprite() const { return mSprite; }
  const boost::shared_ptr<TTexture>& GetTexture(int state) const { return mTextures[state]; }

  int mId;
  int mState;
  boost::shared_ptr<TTexture> mTextures[3];
  // The price; 99999 means not sold here. Read by the upgrade list.
  int mCost;
  boost::shared_ptr<TSprite> mSprite;

  // A texture of the current restaurant by a name with an optional "%d".
  static boost::shared_ptr<TTexture> Texture(const char* pattern);

protected:
  // The object's element, or null (read as an element without attributes).
  TXmlNode* Element() const;
  // Hands a sprite to the play-field root (marked for sorting when sort is set).
  static void Hand(const boost::shared_ptr<TSprite>& sprite, bool sort);
  static void TakeBack(const boost::shared_ptr<TSprite>& sprite);

private:
  TSHShopObject(const TSHShopObject&) = delete;
  TSHShopObject& operator=(const TSHShopObject&) = delete;
};

#endif
