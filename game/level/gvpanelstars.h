#ifndef GASTROVA_LEVEL_GVPANELSTARS_H
#define GASTROVA_LEVEL_GVPANELSTARS_H

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "core/ui/window.h"

class TAnimatedSprite;
class TSprite;

// The factory of stars panels; its address is TGVPanelStars::ClassId().
TWindow* TGVPanelStarsDynamicCreate();

// The endless game's count of customers that may still be lost, as the frame of a star
// strip; a child of the level window's description that slides down into view on Show
// and back up on Hide. It reads the record in play on every pass. Main thread only.
class TGVPanelStars : public TWindow
{
public:
  static const char* const kStarsTexture;
  static constexpr int kStarsLayer = 10;
  // Where the strip sits in the panel.
  static const TVec2 kStarsPosition;

  TGVPanelStars();
  ~TGVPanelStars() override;

  const char* GetTypeName() const override { return "TGVPanelStars"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TWindow::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TGVPanelStarsDynamicCreate); }

  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  void PostDraw() override;
  // Slide, then the strip's frame; always true.
  bool OnTaskAnimate() override;

  void Show();
  void Hide();
  bool Showing(float dt);
  bool Hiding(float dt);

  bool IsShowing() const { return mShowing; }
  bool IsHiding() const { return mHiding; }
  const TVec2& GetCurrentPosition() const { return mCurrentPos; }
  boost::shared_ptr<TAnimatedSprite> GetStars() const { return mStars; }

private:
  void MoveToCurrent();

  bool mShowing;
  bool mHiding;
  TVec2 mStartPos;
  TVec2 mEndPos;
  TVec2 mCurrentPos;
  float mMoveSpeed;
  boost::shared_ptr<TSprite> mRoot;
  boost::shared_ptr<TAnimatedSprite> mStars;
};

#endif
