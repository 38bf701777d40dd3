/*
 * Fills a cross-sell page from an XML file and opens its links in the browser. Constructing the
 * window publishes two script globals bound to it. The script calls SetupXSell once the named
 * child windows exist, which writes their texts, stores the links, disables unused slots and
 * shifts the buttons and logos into place. LaunchGameLink later reads the stored links and checks
 * an address just before handing it to the platform.
 */
#include "core/ui/xsellwindow.h"

#include "core/app/platform.h"
#include "core/ui/text.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/io/xmlnode.h"
#include "lpcd.h"
#include "lua.h"
#include "core/base/log.h"

const char* const TXSellWindow::kDataFile = "xsell/xsell.xml";

namespace {

template <class Func>
void BindGlobal(lua_State* L, const char* name, TXSellWindow* window, Func func)
{
  lua_pushstring(L, name);
  lua_pushdirectclosure(L, window, func, 0);
  lua_settable(L, LUA_GLOBALSINDEX);
}

// Only the text is folded to lower case, so the prefix must be given in lower case.
bool StartsWithNoCase(const str& text, const char* prefix)
{
  for (unsigned i = 0; prefix[i]; ++i)
  {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

TWindow* TXSellWindowDynamicCreate()
{
  return new TXSellWindow;
}

TXSellWindow::TXSellWindow()
{
  TWindowManager* manager = TWindowManager::GetInstance();
  // Without a manager or its script the window is still built, but neither global is bound to it.
  if (!manager || !manager->GetScript()) return;
  lua_State* L = manager->GetScript()->GetState();
  BindGlobal(L, "SetupXSell", this, &TXSellWindow::SetupXSell);
  BindGlobal(L, "LaunchGameLink", this, &TXSellWindow::LaunchGameLink);
}

TXSellWindow::~TXSellWindow()
{
  // Calls through the globals after this raise a script error instead.
  LPCD::InvalidateBindings(this);
}

str TXSellWindow::GetLink(int n) const
{
  if (n == 0) return mSiteLink;
  if (n >= 1 && n <= kGameCount) return mGameLinks[n - 1];
  return str();
}

bool TXSellWindow::IsWebAddress(const str& url)
{
  unsigned start;
  if (StartsWithNoCase(url, "http://"))
    start = 7;
  else if (StartsWithNoCase(url, "https://"))
    start = 8;
  else
    return false;
  // A host must follow, and nothing that a shell or the browser could read as a second
  // argument or an option.
  if (url.length() <= start || url[start] == '/' || url[start] == '-') return false;
  for (unsigned i = 0; i < url.length(); ++i)
  {
    // The cast matters where char is signed: bytes above 127 would turn negative and be rejected
    // by the c <= ' ' test.
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (c <= ' ' || c == 127 || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
  }
  return true;
}

void TXSellWindow::OpenBrowser(const str& url)
{
  if (TPlatform* platform = TPlatform::GetInstance()) platform->OpenBrowser(url.c_str());
}

void TXSellWindow::LaunchGameLink(int n)
{
  if (n < 0 || n > kGameCount) return;
  str url = GetLink(n);
  if (url.length() == 0) return;
  if (!IsWebAddress(url))
  {
    WriteDbg("XSell link %d is not a web address: %s", n, url.c_str());
    return;
  }
  OpenBrowser(url);
}

void TXSellWindow::Hide(const str& name)
{
  // Clears just the kEnabled bit and keeps the other flags; a name with no window is ignored.
  if (TWindow* w = GetChildWindow(name, -1)) w->SetFlags(w->GetFlags() & ~unsigned(kEnabled));
}

void TXSellWindow::CentreOnCorner(const str& name)
{
  TWindow* w = GetChildWindow(name, -1);
  if (!w) return;
  // The corner is taken in the parent's coordinates, where the window is placed.
  const TRect& r = w->GetRect();
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  // The old top left corner becomes the centre: a window at 100, 50 sized 40 by 20 moves to 80,
  // 40. Each call shifts it again by half its size, so the layout position must still be in place.
  w->SetWindowPos(r.left - width / 2, r.top - height / 2);
}

void TXSellWindow::SetupXSell()
{
  TXmlNode document;
  document.ParseFile(kDataFile);
  // The parse result is not tested; a null root stands for missing data and leads to every slot
  // being disabled below.
  TXmlNode* root = document.GetChild("xsell");

  int count = 0;
  if (root)
  {
    TXmlNode* siteLink = nullptr;
    TXmlNode* centerText = nullptr;
    str name;
    TXmlNode* child = nullptr;
    root->ResetChildren();
    while (root->GetNextChild(&name, &child))
    {
      if (name == "gameinfo")
      {
        // Entries past the seventh are skipped, which keeps the index into mGameLinks in range.
        if (count >= kGameCount) continue;
        // Raised before use because slot names count from 1: the first entry fills descrip1, names
        // its anchor xsellbutton1 and stores its address in mGameLinks[0].
        ++count;
        TText* text = nullptr;
        if (TWindow* w = GetChildWindow(str::getFormatted("descrip%d", count), -1)) text = w->GetCast<TText>();
        if (text)
        {
          str description = child->GetAttribute("description");
          str linkText = child->GetAttribute("linktext");
          if (linkText.length() != 0)
          {
            description += str(" <u><font color=\"003cff\"><a id='");
            description += str::getFormatted("xsellbutton%d", count);
            description += str("'>");
            description += linkText;
            description += str("</a></font></u>");
          }
          text->SetText(description);
        }
        // Stored even when the text window or the link text is absent, so LaunchGameLink works
        // from the number alone.
        mGameLinks[count - 1] = child->GetAttribute("link");
      }
      else if (name == "sitelink")
      {
        // The first sitelink wins; later ones are ignored, as with centertext.
        if (!siteLink) siteLink = child;
      }
      else if (name == "centertext")
      {
        if (!centerText) centerText = child;
      }
    }

    if (siteLink)
      mSiteLink = siteLink->GetAttribute("link");
    else
      Hide("gamesite");

    if (centerText)
    {
      const char* keys[2] = {"text1", "text2"};
      for (int i = 0; i < 2; ++i)
      {
        TWindow* w = GetChildWindow(str::getFormatted("centertext%d", i + 1), -1);
        if (TText* text = w ? w->GetCast<TText>() : nullptr) text->SetText(centerText->GetAttribute(keys[i]));
      }
    }
  }
  else
  {
    WriteDbg("No cross-sell data in %s", kDataFile);
  }

  // With three entries this disables slots 4 to 8. The bound is one above kGameCount, so slot 8 is
  // disabled even when seven games were read.
  for (int n = count + 1; n <= 8; ++n)
  {
    Hide(str::getFormatted("descrip%d", n));
    Hide(str::getFormatted("xsellbutton%d", n));
  }

  for (int n = 1; n <= kGameCount; ++n) CentreOnCorner(str::getFormatted("xsellbutton%d", n));
  CentreOnCorner("sitelogo");
  CentreOnCorner("hollenbylogo");
  CentreOnCorner("gamesite");
}
