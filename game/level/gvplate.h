#ifndef GASTROVA_LEVEL_GVPLATE_H
#define GASTROVA_LEVEL_GVPLATE_H

#include <map>

#include <boost/shared_ptr.hpp>

#include "level/gvgameobject.h"

class TAnimatedSprite;
class TAnimatedTexture;

// What lies on a customer's table: a simple item, or a dish assembled on a plate from its
// parts, eaten bite by bite (one animation frame per bite), and the dirty plate left at
// the end. Owned and driven by its customer, never in the level's scene list; its four
// sprites live in the sprite root from construction to destruction. Main thread only.
class TGVPlate : public TGVGameObject
{
public:
  // Layer 0 the plate or a simple item, 1 the left product, 2 the right, 3 the sauce.
  static constexpr int kLayerCount = 4;
  // The parts are drawn at half their texture size.
  static constexpr float kScale = 0.5f;
  // Taken off the eating time before it is shared out over the bites.
  static constexpr float kEatTimeMargin = 0.1f;

  TGVPlate();
  ~TGVPlate() override;

  int GetObjectID() const override { return kObjPlate; }
  // Reads the layer offsets of "config/items.xml" and the textures of the current restaurant.
  void Init() override;
  // The eating, while the eating flag is set.
  void Update(float dt) override;
  // The argument's own position is not stored.
  void SetPosition(const TVec2& position) override;
  void SetLayer(int layer) override;
  using TGVGameObject::SetItem;
  // Shows code (0 clears; a dish part goes onto what is shown); true when it was shown.
  virtual bool SetItem(int code, bool withPlate);

  // A code without a texture clears the whole plate.
  void SetSimpleItem(const int& code, int layer);
  // Adds one dish part; code becomes the new sum. False when the part's kind is already
  // shown (code then becomes the shown sum) or code is no dish part.
  bool MakeMultilpeItem(int& code, bool withPlate);
  // Hides everything and stops the eating; the item code stays.
  void ClearItems();
  // Shares the time out over the bites left; call it after the parts are on the plate.
  void SetEatTime(float seconds);

  // The customer sets it right after SetEatTime; the plate clears it when all is eaten.
  void SetEating(bool eating) { mEating = eating; }
  bool IsEating() const { return mEating; }
  int GetBitesLeft() const { return mBitesLeft; }
  float GetBiteTime() const { return mBiteTime; }
  // The layer's sprite, for tests and the customer's drawing order.
  const boost::shared_ptr<TAnimatedSprite>& GetLayerSprite(int layer) const { return mSprites[layer]; }
  // The frame a layer shows now (0 while hidden or never used).
  int GetLayerFrame(int layer) const { return mFrames[layer]; }

private:
  void ShowLayer(int layer, const boost::shared_ptr<TAnimatedTexture>& texture);
  void Bite();

  boost::shared_ptr<TAnimatedSprite> mSprites[kLayerCount];
  // Only codes whose texture loaded; a code absent here has no texture.
  std::map<int, boost::shared_ptr<TAnimatedTexture>> mTextures;
  TVec2 mLayerOffsets[kLayerCount];
  int mLayerOrderOffsets[kLayerCount];
  float mBiteTime;
  float mBiteTimer;
  int mBitesLeft;
  bool mEating;
  // The plate itself on layer 0 is never eaten once a dish part was added.
  unsigned char mFirstEatenLayer;
  // The frame shown and the frame count of each layer's texture.
  int mFrames[kLayerCount];
  int mFrameCounts[kLayerCount];
};

#endif
