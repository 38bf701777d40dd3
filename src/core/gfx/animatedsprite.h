#ifndef QUILLON_CORE_ANIMATEDSPRITE_H
#define QUILLON_CORE_ANIMATEDSPRITE_H

#include <boost/shared_ptr.hpp>

#include "core/gfx/sprite.h"
#include "core/base/str.h"

struct lua_State;
class TAnimatedSpriteData;
class TClock;

// A sprite whose frame is chosen by its animation's script. Each sprite owns a Lua
// state with the animation library and the animation's own functions; playing one
// runs it as a coroutine resumed by a timed task on the sprite's clock.
class TAnimatedSprite : public TSprite
{
public:
  static boost::shared_ptr<TAnimatedSprite> Create(int layer);

  const char* GetTypeName() const override { return "TAnimatedSprite"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TSprite::IsKindOf(classId);
  }
  ~TAnimatedSprite() override;
  void Draw(const TDrawSpec& parent, int depth) override;
  TRect GetRect(const TDrawSpec& parent, int depth) override;
  bool HitTest(const TPoint& point, const TDrawSpec& parent, int threshold, int depth) override;
  void SetTexture(boost::shared_ptr<TTexture> texture) override;

  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  // Null paces the animation on platform time.
  void SetClock(TClock* clock);
  // Runs the named function of the animation's script; an empty name stops the current
  // animation and starts none.
  void Play(str function);
  void Stop();
  // A negative depth reaches every level of animated descendants; 0 this sprite only.
  void Pause(bool pause, int depth);
  bool IsPlaying(int depth);
  // Drops the script state; the next Play builds a new one from the current animation.
  void Die();
  // -1 shows nothing; values below are ignored.
  void SetCurrentFrame(int frame);
  int GetCurrentFrame();
  int GetNumFrames();
  void SetAlpha(float alpha);
  // Takes the animation as texture; false when it cannot be loaded.
  bool Init(str anim, str image, str mask);
  void RemoveSprite();
  void NewScript();
  // From min up to but not including max; min when they are equal.
  static unsigned int Random(unsigned int min, unsigned int max);
  // The script's frame wait: one argument waits that many milliseconds, none waits until
  // woken by Pause(false, ...).
  int WaitLuaNextFrame(lua_State* L);

  TAnimatedSpriteData* GetData() { return mData; }

protected:
  explicit TAnimatedSprite(int layer);

private:
  TAnimatedSpriteData* mData;
};

typedef boost::shared_ptr<TAnimatedSprite> TAnimatedSpriteRef;

#endif
