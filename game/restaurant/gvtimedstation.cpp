/*
 * Holds what stations with a body, a glow and a countdown have in common: reading the
 * configuration, placing, showing, moving and hit-testing. A derived class calls ReadElement for
 * the box and the element, makes both sprites, and then calls Place, which moves them without a
 * null check. State and timer are just initialised here; changing them is left to the derived
 * class.
 */
#include "restaurant/gvtimedstation.h"

#include "core/gfx/sprite.h"
#include "foundation/spriteholder.h"
#include "mac/debug.h"
#include "restaurant/gvobjectconfig.h"

TGVTimedStation::TGVTimedStation(int state) : mBounds(), mState(state), mTimer(0.0f) {}

TGVTimedStation::~TGVTimedStation()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->RemoveChild(mBody);
    holder->RemoveChild(mGlow);
  }
}

void TGVTimedStation::Show()
{
  if (TSpriteHolder* holder = TSpriteHolder::GetInstance())
  {
    holder->AddChild(mBody);
    holder->AddChild(mGlow);
  }
}

TXmlNode* TGVTimedStation::ReadElement(const char* configFile, const char* element)
{
  const str file = TGVObjectConfig::WorldPath(configFile);
  TXmlNode* node = TGVObjectConfig::Element(file, element);
  InitBBox(TGVObjectConfig::Child(node, file, "bbox"), mBounds);
  InitPointers(node);
  return node;
}

void TGVTimedStation::Place(TXmlNode* node)
{
  SetPosition(TVec2(TGVObjectConfig::Float(node, "pos_x"), TGVObjectConfig::Float(node, "pos_y")));
  SetControlPoint(TPoint{TGVObjectConfig::Int(node, "control_pnt_x"),
                         TGVObjectConfig::Int(node, "control_pnt_y")});
  SetLayer(TGVObjectConfig::Int(node, "layer"));
}

// Leaves the layer of the game object itself alone, so a caller that needs it must set it
// separately.
void TGVTimedStation::LayerBodyAndGlow(int layer)
{
  mGlow->SetLayer(layer);
  mBody->SetLayer(layer + 1);
}

void TGVTimedStation::NotSameKind(const char* lost)
{
  // The text goes in as an argument, so a percent sign in it is printed as it stands.
  WriteDbg("%s", lost);
}

void TGVTimedStation::SetPosition(const TVec2& position)
{
  TGVGameObject::SetPosition(position);
  for (TSprite* sprite : {mBody.get(), mGlow.get()})
  {
    sprite->mDrawSpec.mMatrix.row[2].x = position.x;
    sprite->mDrawSpec.mMatrix.row[2].y = position.y;
  }
}

void TGVTimedStation::SetTint(TColor tint)
{
  mBody->mDrawSpec.mTint = tint;
}

bool TGVTimedStation::HitTest(const TPoint& point, const TDrawSpec&)
{
  if (mLocked) return false;
  // The box is anchored at the body's own translation, so it follows the picture even if the
  // matrix was moved directly.
  const TVec2 at(mBody->mDrawSpec.mMatrix.row[2].x, mBody->mDrawSpec.mMatrix.row[2].y);
  return HitBBox(point, at, mBounds);
}
