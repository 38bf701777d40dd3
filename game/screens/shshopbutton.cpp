/*
 * Keeps one shop offer as four sprites under the panel's root and picks their look from three
 * flags. Init loads the price, texts, textures and offsets, SetPosition lays the sprites out, and
 * HitTest, MouseDown and MouseUp only set flags. Update then turns the flags into a state, a sound
 * and the preview of the scene object. HitTest has to run before the mouse calls, because they
 * read the mHovered it stored.
 */
#include "screens/shshopbutton.h"

#include "core/gfx/sprite.h"
#include "core/io/xmlnode.h"
#include "core/text/textgraphic.h"
#include "foundation/resourcemanager.h"
#include "foundation/shupgrades.h"
#include "foundation/spritetext.h"
#include "level/gvsound.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shshopconfig.h"
#include "screens/shshopobject.h"

const char* const TSHShopButton::kFont = "fonts/arial.mvec";
const char* const TSHShopButton::kNewMarkLabel = "new_upgrade_mark";
const char* const TSHShopButton::kActivateSound = "audio/sfx/shop/activate_upg_button.ogg";
const char* const TSHShopButton::kClickSound = "audio/sfx/shop/click_upg_button.ogg";
// Indexed by eState, so the entries must stay in the order normal, hover, pressed, disabled; the
// same holds for the decoration frames and the text colours.
const char* const TSHShopButton::kFrames[4] = {"ui/buttons/shop_frame", "ui/buttons/shop_frame_a",
                                               "ui/buttons/shop_frame_p", "ui/buttons/shop_frame_dis"};
const char* const TSHShopButton::kDecorationFrames[4] = {"ui/buttons/shop_frame_dec", "ui/buttons/shop_frame_dec_a",
                                                         "ui/buttons/shop_frame_dec_p", "ui/buttons/shop_frame_dis"};
const TColor TSHShopButton::kTextColors[4] = {
  {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}};

namespace {

boost::shared_ptr<TTexture> Texture(const str& name)
{
  TResourceManager* resources = TResourceManager::GetInstance();
  return resources ? resources->GetTexture(name) : boost::shared_ptr<TTexture>();
}

TTextGraphic* Layout(const str& text, unsigned lineHeight, const TColor& color)
{
  return TTextGraphic::Create(text, TSHShopButton::kTextWidth, TSHShopButton::kTextHeight,
                              TTextGraphic::kHAlignCenter | TTextGraphic::kVAlignCenter, TSHShopButton::kFont,
                              lineHeight, color);
}

}  // namespace

TSHShopButton::TSHShopButton(boost::shared_ptr<TSprite> parent, int id, bool isNew)
  : mObject(nullptr), mId(id), mState(-1), mHovered(false), mPressed(false), mDisabled(false), mNew(isNew),
    mVisible(true), mCost(0), mPosition(0, 0), mIconOffset(0, 0), mCostOffset(0, 0), mNewOffset(0, 0), mParent(parent)
{
  // All four sprites must exist before Init, which dereferences each of them.
  mFrame = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mIcon = TSprite::Create(0, boost::shared_ptr<TTexture>());
  mCostText = TSpriteText::Create(0);
  mNewMark = TSpriteText::Create(0);
  Init();
  if (mParent)
  {
    mParent->AddChild(mFrame);
    mParent->AddChild(mIcon);
    mParent->AddChild(mCostText);
  }
  mNewMark->SetVisible(mNew);
  if (mParent) mParent->AddChild(mNewMark);
  // mState is still -1 here, so this first call counts as a change and puts the textures on the
  // sprites; had it started at kNormal, they would stay bare.
  SetState(kNormal);
}

TSHShopButton::~TSHShopButton()
{
  if (!mParent) return;
  mParent->RemoveChild(mFrame);
  mParent->RemoveChild(mIcon);
  mParent->RemoveChild(mCostText);
  mParent->RemoveChild(mNewMark);
}

void TSHShopButton::Init()
{
  const int world = TGVObjectConfig::CurrentWorld();
  mIconName = TSHUpgrades::TextureName(&TSHUpgrades::msIconTextures, mId, world);
  const str disabledIcon = TSHUpgrades::TextureName(&TSHUpgrades::msIconDisTextures, mId, world);
  TXmlNode* node = TSHShopConfig::Upgrade(mId);
  // Read before the layouts below, because CostMarkup prints mCost.
  mCost = TSHShopConfig::Cost(node);
  mDescription = TSHShopConfig::Text(node ? node->GetAttribute("hint_label", nullptr) : str());
  TXmlNode* shop = TSHShopConfig::Shop();
  mIconOffset = TVec2(TGVObjectConfig::Float(shop, "button_icon_off_x"), TGVObjectConfig::Float(shop, "button_icon_off_y"));
  mCostOffset = TVec2(TGVObjectConfig::Float(shop, "button_cost_off_x"), TGVObjectConfig::Float(shop, "button_cost_off_y"));
  mNewOffset = TVec2(TGVObjectConfig::Float(shop, "button_new_off_x"), TGVObjectConfig::Float(shop, "button_new_off_y"));
  const char* const* frames = TSHUpgrades::IsDecoration(mId) ? kDecorationFrames : kFrames;
  for (int state = 0; state < 4; ++state)
  {
    mFrameTextures[state] = Texture(frames[state]);
    mIconTextures[state] = Texture(state == kDisabled ? disabledIcon : mIconName);
    mTextColors[state] = kTextColors[state];
  }
  // Destroyed before its pointer is overwritten, so a repeated Init does not lose the old layout.
  TTextGraphic::Destroy(mCostText->mTextGraphic);
  mCostText->mTextGraphic = Layout(CostMarkup(), kCostLineHeight, mTextColors[kNormal]);
  TTextGraphic::Destroy(mNewMark->mTextGraphic);
  mNewMark->mTextGraphic = Layout(TSHShopConfig::Text(kNewMarkLabel), kNewLineHeight, mTextColors[kNormal]);
  SetLayer(kLayer);
}

str TSHShopButton::CostMarkup() const
{
  return str::getFormatted("<b><outline color='000000' size='1'>%d</b>", mCost);
}

void TSHShopButton::ApplyLook(int state)
{
  mFrame->SetTexture(mFrameTextures[state]);
  mIcon->SetTexture(mIconTextures[state]);
  mCostText->SetColor(mTextColors[state]);
}

void TSHShopButton::SetState(int state)
{
  if (state < kNormal || state > kDisabled) return;
  if (state != mState)
  {
    mState = state;
    ApplyLook(state);
  }
  // Hover and pressed leave the flag alone. A disabled button under the pointer therefore keeps
  // mDisabled set, and Update gives it the disabled look again when the pointer leaves.
  if (state == kDisabled) mDisabled = true;
  if (state == kNormal) mDisabled = false;
}

void TSHShopButton::SetLayer(int layer)
{
  mFrame->SetLayer(layer);
  mIcon->SetLayer(layer + 1);
  mCostText->SetLayer(layer + 1);
  mNewMark->SetLayer(layer + 2);
}

// The box is 60 by 30, so a centre of (100, 50) gives left 70, top 35, right 130 and bottom 65. A
// centre x of 10.5 gives -19.5 and 40.5, stored as -19 and 40.
TRect TSHShopButton::TextBox(const TVec2& centre)
{
  const float halfWidth = float(kTextWidth) / 2.0f;
  const float halfHeight = float(kTextHeight) / 2.0f;
  // A place far off in a damaged shop file stays far off instead of overflowing the int.
  auto pixel = [](float v) {
    const float kFar = 1.0e9f;
    // The limit of 1.0e9 fits a 32-bit int. Both comparisons fail for NaN, which ends at the
    // negative limit.
    return v > -kFar && v < kFar ? int(v) : v >= kFar ? int(kFar) : -int(kFar);
  };
  return TRect{pixel(centre.x - halfWidth), pixel(centre.y - halfHeight), pixel(centre.x + halfWidth),
               pixel(centre.y + halfHeight)};
}

void TSHShopButton::SetPosition(const TVec2& position)
{
  mPosition = position;
  // Only the translation row changes, so scale and tint survive a move; the two texts move by
  // their rectangles instead.
  mFrame->mDrawSpec.mMatrix.row[2].x = position.x;
  mFrame->mDrawSpec.mMatrix.row[2].y = position.y;
  const TVec2 icon = position + mIconOffset;
  mIcon->mDrawSpec.mMatrix.row[2].x = icon.x;
  mIcon->mDrawSpec.mMatrix.row[2].y = icon.y;
  mCostText->mTextRect = TextBox(position + mCostOffset);
  mNewMark->mTextRect = TextBox(position + mNewOffset);
}

void TSHShopButton::SetVisible(bool visible)
{
  mVisible = visible;
  mFrame->SetVisible(visible);
  mIcon->SetVisible(visible);
  mCostText->SetVisible(visible);
  mNewMark->SetVisible(visible && mNew);
}

bool TSHShopButton::HitTest(const TPoint& point, const TDrawSpec& spec)
{
  mHovered = mVisible && mFrame->HitTest(point, spec, -1, -1);
  // Leaving the frame cancels the press for good: coming back with the mouse button still held
  // does not make the release a click.
  if (!mHovered) mPressed = false;
  return mHovered;
}

bool TSHShopButton::MouseDown()
{
  mPressed = mHovered && !mDisabled;
  return mPressed;
}

bool TSHShopButton::MouseUp()
{
  const bool clicked = mHovered && mPressed;
  mPressed = false;
  return clicked;
}

void TSHShopButton::Update(float)
{
  if (mPressed)
  {
    // mState still holds the previous look, so the sound plays on the first update of a press and
    // not on the later ones.
    if (mState != kPressed) TGVSound::Play(kClickSound);
    SetState(kPressed);
    return;
  }
  if (mHovered)
  {
    // Coming back from the pressed look is silent. A disabled button also gets the hover look and
    // the preview, though MouseDown refuses to press it.
    if (mState == kNormal || mState == kDisabled) TGVSound::Play(kActivateSound);
    SetState(kHover);
    if (mObject) mObject->SetState(TSHShopObject::kPreview);
    return;
  }
  SetState(mDisabled ? kDisabled : kNormal);
  if (mObject) mObject->SetState(TSHShopObject::kNotOwned);
}
