/*
 * Keeps a room as a set of parts in mParts and leaves the work on them to TGVRoomBuilder; the
 * constructor builds the parts first and only then hands them over.
 */
#include "restaurant/gvroom01.h"

#include "core/gfx/sprite.h"
#include "foundation/spritetext.h"

TGVRoom01::TGVRoom01()
{
  Init();
  TGVRoomBuilder::Hand(TGVRoomBuilder::HandOrder01(mParts));
}

TGVRoom01::~TGVRoom01()
{
  // Must name the same HandOrder01 list as the constructor, so that what was handed over is what
  // gets taken back.
  TGVRoomBuilder::TakeBack(TGVRoomBuilder::HandOrder01(mParts));
}

void TGVRoom01::Init()
{
  TGVRoomBuilder builder;
  builder.BuildWall(mParts);
  builder.BuildFloor(mParts);
  builder.BuildFixtures(mParts);
  builder.BuildDecor(mParts);
  builder.BuildClosedText(mParts);
}

void TGVRoom01::Update(float)
{
  TGVRoomBuilder::UpdateClosedSign(mParts);
}

void TGVRoom01::UpgradeCenterSt()
{
  TGVRoomBuilder().UpgradeCenterSt(mParts);
}

void TGVRoom01::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TGVRoomBuilder::SetParams(interior, element, sprite);
}
