/*
 * Shows laid-out text in a window and turns clicks on its links into button commands. Init reads
 * the style, settles the label, then lets Create build the TTextGraphic that the drawing,
 * scrolling and mouse methods work on. A window whose setup stopped early has no graphic, so those
 * methods test mGraphic first. A click takes two steps: OnMouseDown remembers the link under the
 * point, and OnMouseUp acts if the release falls on the same link.
 */
#include "core/ui/text.h"

#include <cstring>

#include "core/ui/button.h"
#include "core/lua/luatable.h"
#include "core/ui/modalwindow.h"
#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/io/stringtable.h"
#include "core/text/textgraphic.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "core/base/log.h"

namespace {

void Invalidate()
{
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->InvalidateScreen();
}

bool IsNumberText(const str& text)
{
  // strspn counts the leading digits and dots, so equality means nothing else occurs: "1.2.3" and
  // the empty text pass, "-5" does not.
  return std::strspn(text.c_str(), "0123456789.") == text.length();
}

}  // namespace

TWindow* TTextDynamicCreate()
{
  return new TText(false);
}

TText::TText(bool) : mGraphic(nullptr), mScale(1.0f), mAlpha(1.0f), mLineSpacing(0), mScrollBias(0.5f) {}

TText::~TText()
{
  // The manager may still hold this window as a mouse listener from OnMouseMove and must drop the
  // pointer before the object goes.
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
  TTextGraphic::Destroy(mGraphic);
  mGraphic = nullptr;
}

void TText::Init(TWindowStyle& style)
{
  str fontName = "__DEFAULT";
  int lineHeight = 16;
  TColor color{0, 1, 0, 1};
  if (TLuaTable* font = style.GetTable("font"))
  {
    fontName = font->GetString(1, fontName);
    lineHeight = int(font->GetNumber(2, 16));
    if (lineHeight == 0) lineHeight = 12;
    color = font->GetColor(3, color);
    delete font;
  }
  str name = style.GetString("name", str());
  str label = style.GetString("label", str());

  TWindowManager* wm = TWindowManager::GetInstance();
  bool translate = false;
  if (wm && label.length() > 0)
  {
    // Queried and left as it was.
    translate = wm->EnableStringTable(true);
    wm->EnableStringTable(translate);
  }
  if (translate)
  {
    // A leading "#" marks text to show untranslated: "#Play" becomes "Play" with no lookup. With
    // translation off the mark stays in the label.
    if (label.c_str()[0] == '#')
    {
      label = label.substr(1);
    }
    else if (!IsNumberText(label))
    {
      TPlatform* platform = TPlatform::GetInstance();
      TStringTable* table = platform ? platform->GetStringTable() : nullptr;
      if (table) label = table->GetString(label, str(), str(), str(), str(), str());
    }
  }

  int defFlags = style.GetInt("defflags", 0);
  int flags = style.GetInt("flags", defFlags);
  int padding = style.GetInt("padding", 0);
  float rotation = float(style.GetNumber("rotation", 0));
  int originX = style.GetInt("rotationOriginX", 0);
  int originY = style.GetInt("rotationOriginY", 0);
  int rotationAlign = style.GetInt("rotationAlign", 0);

  TWindow::Init(style);
  if (GetWindowWidth() == 0 || GetWindowHeight() == 0)
  {
    WriteDbg("ERROR: Attempting to create text window of size(0,0): named '%s', label '%s'", name.c_str(),
             label.c_str());
    return;
  }

  mLineSpacing = padding;
  Create(label, GetWindowWidth(), GetWindowHeight(), unsigned(flags), fontName.c_str(), unsigned(lineHeight),
         color);

  if (rotation != 0 && mGraphic)
  {
    // FixSize may rewrite the size it is given, so it works on copies and the window keeps its
    // own. The origin thus follows the same placement codes as a window position.
    int width = int(GetWindowWidth()), height = int(GetWindowHeight());
    FixSize(&originX, &width, &TWindow::GetWindowWidth, (rotationAlign & 1) != 0, (rotationAlign & 2) != 0, false);
    FixSize(&originY, &height, &TWindow::GetWindowHeight, (rotationAlign & 4) != 0, (rotationAlign & 8) != 0,
            false);
    mGraphic->SetRotation(rotation, unsigned(originX), unsigned(originY));
  }
}

bool TText::Create(str text, unsigned width, unsigned height, unsigned flags, const char* fontName,
                   unsigned lineHeight, TColor color)
{
  if (width == 0 || height == 0) return false;
  TTextGraphic::Destroy(mGraphic);
  mGraphic = TTextGraphic::Create(text, width, height, flags, fontName, lineHeight, color);
  SetWindowSize(width, height);
  // The call is virtual. A plain TText whose graphic already holds the text does nothing here, but
  // TTextEdit's override takes it as the edit's own text and replaces the raw layout with the
  // escaped one.
  SetText(text);
  return true;
}

void TText::SetText(str text)
{
  if (!mGraphic || text == mGraphic->mText) return;
  if (mGraphic->mText.length() > 0) Invalidate();
  mGraphic->SetText(text);
}

str TText::GetText()
{
  return mGraphic ? mGraphic->mText : str();
}

void TText::GetTextBounds(TRect* bounds)
{
  if (mGraphic && bounds) mGraphic->GetTextBounds(bounds, 1.0f);
}

void TText::SetScroll(float amount, float)
{
  if (!mGraphic) return;
  // The bias lets amount 1 go past the last whole step: with a maximum of 10 and a bias of 0.5,
  // amount 1 gives 10.5 and amount 0.5 gives 5.25.
  mGraphic->mFirstLine = amount * (float(mGraphic->GetMaxScroll(mScale, mLineSpacing)) + mScrollBias);
  Invalidate();
}

void TText::Draw()
{
  if (!mGraphic) return;
  // The window's viewport is in place: client coordinates.
  TRect client;
  GetClientRect(&client);
  TRenderer* renderer = TRenderer::GetInstance();
  // The 2D section is closed below only if it was opened here, so a caller already drawing in 2D
  // keeps its own.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  mGraphic->Draw(TVec2(float(client.left), float(client.top)), unsigned(client.bottom - client.top), mScale,
                 mLineSpacing, mAlpha, boost::shared_ptr<TTexture>());
  if (opened) renderer->End2d();
}

bool TText::OnMouseDown(const TPoint& point)
{
  if (!mGraphic) return false;
  mPressedLink = mGraphic->Pick(point, mLineSpacing);
  // Without a link the press counts as unhandled, and HandleEvent offers it to the windows behind.
  return mPressedLink.length() > 0;
}

bool TText::OnMouseMove(const TPoint& point)
{
  if (!mGraphic || !mGraphic->Rollover(&point, mLineSpacing)) return false;
  Invalidate();
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->AddMouseListener(this);
  return true;
}

bool TText::OnMouseLeave()
{
  if (mGraphic)
  {
    mGraphic->Rollover(nullptr, 0);
    Invalidate();
  }
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->RemoveMouseListener(this);
  return true;
}

bool TText::OnMouseUp(const TPoint& point)
{
  if (mPressedLink.length() == 0) return false;
  str link = mPressedLink;
  mPressedLink = str();
  // A release off the link cancels the click but is still consumed, as the press was.
  if (!mGraphic || mGraphic->Pick(point, mLineSpacing) != link) return true;
  TModalWindow* modal = FindParentModal();
  TWindow* w = modal ? modal->GetChildWindow(link, -1) : nullptr;
  if (!w)
    WriteDbg("ERROR: Command window %s not found", link.c_str());
  else if (TButton* button = w->GetCast<TButton>())
    button->DoCommand();
  else
    WriteDbg("ERROR: Command window %s not a derived class of TButton", link.c_str());
  return true;
}
