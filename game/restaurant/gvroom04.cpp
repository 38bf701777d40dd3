/*
 * Assembles the room from the common builder pieces plus the view at the top, with no moving parts
 * of its own. The constructor runs Init before Hand, because HandOrder copies the pointers Init
 * fills; Update only checks the closed sign.
 */
#include "restaurant/gvroom04.h"

#include "core/gfx/sprite.h"
#include "foundation/spritetext.h"

TGVRoom04::TGVRoom04()
{
  Init();
  TGVRoomBuilder::Hand(HandOrder(mParts));
}

TGVRoom04::~TGVRoom04()
{
  TGVRoomBuilder::TakeBack(HandOrder(mParts));
}

std::vector<boost::shared_ptr<TSprite>> TGVRoom04::HandOrder(const sRoomParts& p)
{
  std::vector<boost::shared_ptr<TSprite>> order = TGVRoomBuilder::HandOrder01(p);
  // Wall before floor here, the view above both.
  std::swap(order[0], order[1]);
  // The list now begins view, wall, floor. The swap has to come first, as this insert shifts the
  // indexes.
  order.insert(order.begin(), p.mBackgroundTop);
  return order;
}

void TGVRoom04::Init()
{
  TGVRoomBuilder builder;
  builder.BuildBackgroundTop(mParts);
  builder.BuildFloor(mParts);
  builder.BuildWall(mParts);
  builder.BuildFixtures(mParts);
  builder.BuildDecor(mParts);
  builder.BuildClosedText(mParts);
}

void TGVRoom04::Update(float)
{
  TGVRoomBuilder::UpdateClosedSign(mParts);
}

void TGVRoom04::UpgradeCenterSt()
{
  TGVRoomBuilder().UpgradeCenterSt(mParts);
}

void TGVRoom04::setParams(TXmlNode* interior, str element, boost::shared_ptr<TSprite>& sprite)
{
  TGVRoomBuilder::SetParams(interior, element, sprite);
}
