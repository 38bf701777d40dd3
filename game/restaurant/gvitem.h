#ifndef GASTROVA_RESTAURANT_GVITEM_H
#define GASTROVA_RESTAURANT_GVITEM_H

#include <map>

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "level/gvroomcontract.h"

class TSprite;
class TTexture;

// The picture of one item value, and the value itself: what the last accepted SetItem
// stored is what GetItem returns, so its acceptance rules are part of the hand-over. A
// simple item is one sprite; a dish is a plate with up to three components stacked on
// their own layers, a chili marker for spice and a plate effect for good cooking. Owned,
// placed and fed by the waitress's hands, an order bubble or an item place, never put in
// the level's scene list; its six sprites live in the sprite root from construction to
// destruction. Reads "config/items.xml" and the current restaurant's pictures when made.
// Main thread only.
class TGVItem : public TGVItemBase
{
public:
  enum eLayer
  {
    kLayerPlate = 0,
    kLayerLeft = 1,
    kLayerRight = 2,
    kLayerSauce = 3,
    kLayerCount = 4,
  };
  static const char* const kConfigFile;
  static const char* const kPlateEffectTexture;
  static const char* const kChiliTexture;

  TGVItem();
  ~TGVItem() override;

  int GetObjectID() const override { return kObjItem; }
  void Init() override;
  // True when the point lies on a shown layer sprite's rectangle.
  bool HitTest(const TPoint& point, const TDrawSpec& spec) override;
  void SetLayer(int layer) override;
  // False refuses the item and changes nothing: anything over a simple item or a bare
  // plate, a code of 100 or less over a dish, and the codes 1 and 100 alone. A dish over a
  // dish adds its components to those shown.
  bool SetItem(sItemInfo item) override;
  // Moves the sprites only: GetPosition stays (0, 0).
  void SetPosition(const TVec2& position) override;
  // The four item layers; the markers keep their tint.
  void SetTint(TColor tint) override;

  // The picture of code on one layer sprite; a code without picture hides everything.
  void SetSimpleItem(const int& code, int layer);
  // Hides every sprite; the held item stays.
  void ClearItems();
  // False remembers the held item and clears it; true shows the remembered one again.
  void SetVisible(bool visible) override;
  // Absolute, not cumulative.
  void SetScale(float scale) override;
  void SetAlpha(float alpha) override;

  // The code whose picture a layer sprite shows, 0 when hidden: what a test or a debug
  // overlay reads in place of textures that may be absent.
  int GetLayerCode(int layer) const;
  boost::shared_ptr<TSprite> GetLayerSprite(int layer) const;
  boost::shared_ptr<TSprite> GetPlateEffect() const { return mPlateEffect; }
  boost::shared_ptr<TSprite> GetChiliMarker() const { return mChili; }
  // The codes with a picture, in table order.
  static const int kTextureCodes[];
  static const int kTextureCodeCount;

private:
  // The six sprites in the order they go to the sprite root.
  boost::shared_ptr<TSprite> Sprite(int index) const;

  boost::shared_ptr<TSprite> mLayers[kLayerCount];
  boost::shared_ptr<TSprite> mPlateEffect;
  boost::shared_ptr<TSprite> mChili;
  TVec2 mLayerOffsets[kLayerCount];
  int mLayerOrder[kLayerCount];
  TVec2 mChiliOffset;
  int mChiliOrder;
  int mPlateEffectOrder;
  std::map<int, boost::shared_ptr<TTexture>> mTextures;
  int mLayerCodes[kLayerCount];
  sItemInfo mRemembered;
};

#endif
