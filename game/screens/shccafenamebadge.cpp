/*
 * Adds one text sprite to the shop object: Init builds it from the object's XML element, and
 * SetState decides when it is seen. The sprite is passed to the base with Hand and fetched back
 * with TakeBack in the destructor.
 */
#include "screens/shccafenamebadge.h"

#include "core/io/xmlnode.h"
#include "core/text/textgraphic.h"
#include "foundation/spriteholder.h"
#include "foundation/spritetext.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopconfig.h"

const char* const TSHCCafeNameBadge::kFont = "fonts/arial.mvec";

namespace {

// The badge's text rectangle reaches this far from its centre.
const float kHalfWidth = 80.0f;
const float kHalfHeight = 20.0f;

}  // namespace

TSHCCafeNameBadge::TSHCCafeNameBadge(int id) : TSHShopObject(id)
{
}

TSHCCafeNameBadge::~TSHCCafeNameBadge()
{
  // An object destroyed before Init has no text to take back.
  if (mText) TakeBack(mText);
}

void TSHCCafeNameBadge::SetState(int state)
{
  TSHShopObject::SetState(state);
  if (mText) mText->SetVisible(state == kPreview || state == kOwned);
}

void TSHCCafeNameBadge::Init()
{
  TSHShopObject::Init();
  TXmlNode* node = Element();
  const int layer = TGVObjectConfig::Int(node, "text_layer");
  mCost = TSHShopConfig::Cost(node);
  mText = TSpriteText::Create(layer);
  const str text = TSHShopConfig::Text(node ? node->GetAttribute("text", nullptr) : str());
  // Hidden until SetState brings a state that shows it.
  mText->SetVisible(false);
  mText->mTextGraphic = TTextGraphic::Create(text, kBoxWidth, kBoxHeight,
                                             TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter, kFont,
                                             kLineHeight, TColor{0, 0, 0, 0});
  const float x = TGVObjectConfig::Float(node, "text_pos_x");
  const float y = TGVObjectConfig::Float(node, "text_pos_y");
  // The configured position is the centre: x 200 and y 100 give left 120, top 80, right 280 and
  // bottom 120.
  mText->mTextRect = TRect{int(x - kHalfWidth), int(y - kHalfHeight), int(x + kHalfWidth), int(y + kHalfHeight)};
  mText->mDrawSpec.mAlpha = 1.0f;
  Hand(mText, true);
}
