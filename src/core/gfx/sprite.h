#ifndef QUILLON_CORE_SPRITE_H
#define QUILLON_CORE_SPRITE_H

#include <list>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/gfx/drawspec.h"
#include "core/base/rect.h"

class TTexture;

// One node of the retained 2D scene tree: a placement relative to its parent, an
// optional image, a layer and children kept in ascending layer order.
class TSprite : public boost::enable_shared_from_this<TSprite>
{
public:
  typedef std::list<boost::shared_ptr<TSprite>> TSpriteList;

  static boost::shared_ptr<TSprite> Create(int layer, boost::shared_ptr<TTexture> texture);
  explicit TSprite(int layer);

  virtual const char* GetTypeName() const { return "TSprite"; }
  virtual bool IsKindOf(TClassId classId) const { return classId == ClassId(); }
  virtual ~TSprite();
  // A negative depth draws every level; 0 this sprite alone.
  virtual void Draw(const TDrawSpec& parent, int depth);
  virtual bool RemoveChild(boost::shared_ptr<TSprite> child);
  virtual TRect GetRect(const TDrawSpec& parent, int depth);
  // A negative threshold makes the rectangle test the answer; otherwise the pixel's
  // coverage must reach it.
  virtual bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth);
  virtual void SetTexture(boost::shared_ptr<TTexture> texture);
  virtual void ResortSprites();

  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  template <class T>
  boost::shared_ptr<T> GetCast()
  {
    if (!IsKindOf(T::ClassId())) return boost::shared_ptr<T>();
    boost::shared_ptr<TSprite> self = weak_from_this().lock();
    if (!self) return boost::shared_ptr<T>();
    return boost::static_pointer_cast<T>(self);
  }

  void SetVisible(bool visible) { mVisible = visible; }
  void SetLayer(int layer);
  void AddChild(boost::shared_ptr<TSprite> child);
  void RemoveChildren();

  TSprite* mParent;
  bool mVisible;
  int mLayer;
  boost::shared_ptr<TTexture> mTexture;
  TDrawSpec mDrawSpec;
  TSpriteList mChildren;

private:
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;
};

typedef boost::shared_ptr<TSprite> TSpriteRef;

// Live sprites of every class; published as the configuration value
// current_sprite_count.
extern int gSpriteCount;
// The 4x4 target of pixel-exact hit tests; released with the last sprite.
extern boost::shared_ptr<TTexture> gPickTarget;

#endif
