/*
 * Plays a movie by loading a generated HTML page into a movie view shared by the hosts, and tells
 * its end from the address that view reports. The constructor finds the file, shows the view and
 * sets mSetUp; Start needs that, writes three temporary files and loads the page that names them.
 * IsPlaying polls the address until the end page appears in it. Stop only lets the game draw
 * again, while the destructor hides the view and removes the files.
 */
#include "mac/flashhostdata.h"

#include <cstring>

#include "core/app/platform.h"
#include "core/base/color.h"
#include "core/gfx/renderer.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "core/ui/windowmanager.h"
#include "mac/debug.h"
#include "mac/platformdata.h"
#include "sys/eventsource.h"
#include "sys/movieview.h"
#include "sys/system.h"
#include "sys/tempfile.h"

bool gbMissingNIB = false;

// Header (signature, version 6, length, an 800 x 600 frame, rate 30.0, 3 frames), a black
// background, three frames and the end tag.
const unsigned char kSwfData[] = {
  0x46, 0x57, 0x53, 0x06, 0x22, 0x00, 0x00, 0x00, 0x78, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x17, 0x70, 0x00,
  0x00, 0x1E, 0x03, 0x00, 0x43, 0x02, 0x00, 0x00, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00,
};
const unsigned int kSwfDataSize = sizeof(kSwfData);

const char* const TFlashHostData::kEndPage = "<html><body style='margin: 0px' bgcolor='#000000'></body></html>\n";
const char* const TFlashHostData::kBlankPage = "<html><body style='margin: 0px' bgcolor='#000000'></body></html>";

namespace {

const char* const kStringSeparator = "@@~~@@~~";
// Movies that were made for the slower rate.
const char* const kSlowMovies[] = {"intro.swf", "outro.swf"};
const unsigned char kSlowRate = 12;
// The area the end of a movie paints black, in both buffers.
const int kClearWidth = 800;
const int kClearHeight = 600;

std::unique_ptr<sys::TMovieView> gView;
// Remembers a failed creation too, so GetMovieView does not try again for the next movie.
bool gViewTried = false;

bool Unreserved(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Bytes other than unreserved characters and those in keep become a percent sign and two hex
// digits, a space %20. The test for zero is needed because strchr also finds the terminator of
// keep, which would let a zero byte through.
std::string PercentEncode(const std::string& text, const char* keep)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text)
  {
    if (Unreserved(c) || (c != 0 && strchr(keep, c)))
    {
      out += char(c);
      continue;
    }
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

// A movie parameter value: the player decodes it once, so the URL arrives as it was.
std::string ParamValue(const std::string& url)
{
  // url is already encoded once, so its %20 becomes %2520 here and one decoding gives %20 back.
  return PercentEncode(url, ":/");
}

std::string HtmlAttribute(const std::string& text)
{
  std::string out;
  for (char c : text)
  {
    switch (c)
    {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c;
    }
  }
  return out;
}

// Closes the file in either case, since fclose stands left of ok. Its result counts because
// buffered data may fail to be written only then.
bool WriteAll(FILE* file, const void* data, size_t size)
{
  bool ok = size == 0 || fwrite(data, 1, size, file) == size;
  return fclose(file) == 0 && ok;
}

void ShowSystemCursor(bool show)
{
  if (TPlatformData* data = TPlatformData::GetInstance()) data->System().Events().ShowSystemCursor(show);
}

void SetDrawingSuspended(bool suspended)
{
  if (TWindowManager* wm = TWindowManager::GetInstance()) wm->SetDrawingSuspended(suspended);
}

}  // namespace

std::string AsFileURL(const std::string& path)
{
  return "file://" + PercentEncode(path, "/");
}

// The caller owns the open file and must close it; null means none was made.
FILE* GetTempFile(const char* suffix, std::string* path)
{
  std::string ending = suffix ? suffix : "";
  FILE* file = sys::CreateTempFile(sys::kTempFolder, ending, path);
  if (!file) WriteDbg("unable to open tmp file %s/*%s", sys::kTempFolder, ending.c_str());
  return file;
}

sys::TMovieView* TFlashHostData::GetMovieView()
{
  if (!gView && !gViewTried)
  {
    gViewTried = true;
    std::string reason;
    gView = sys::CreateMovieView(&reason);
    if (!gView)
    {
      gbMissingNIB = true;
      WriteDbg("Movies are not shown: %s", reason.c_str());
    }
  }
  return gView.get();
}

// Passing null drops the view and lets the next GetMovieView try to create one; a view passed in
// is used from then on.
void TFlashHostData::SetMovieView(std::unique_ptr<sys::TMovieView> view)
{
  gViewTried = view != nullptr;
  gbMissingNIB = false;
  gView = std::move(view);
}

TFlashHostData::TFlashHostData(const char* name) : mSetUp(false), mLoop(false), mStrings(false), mThird(false)
{
  str movie = name ? name : "";
  // The location found here is the one the page plays: no second look-up elsewhere.
  str location = TFile::TranslateResource(movie, true);
  if (location.length() == 0)
  {
    WriteDbg("Movie not found: %s", movie.c_str());
    return;
  }
  // Archived and in-memory files have no path a page could load.
  std::string path = location.c_str()[0] == '@' || location.c_str()[0] == '&'
                         ? std::string()
                         : sys::AbsolutePath(std::string(location.c_str(), location.length()));
  if (path.empty())
  {
    WriteDbg("Movie is not a file on disk: %s", movie.c_str());
    return;
  }
  sys::TMovieView* view = GetMovieView();
  if (!view) return;
  // Reached only with a file on disk and a view; otherwise Start and IsPlaying answer false and
  // the destructor leaves screen and cursor alone.
  mSetUp = true;
  ShowSystemCursor(true);
  view->Show();
  gbFlashPlaying = true;
  mMovieURL = AsFileURL(path);
}

TFlashHostData::~TFlashHostData()
{
  if (mSetUp)
  {
    SetDrawingSuspended(false);
    ShowSystemCursor(false);
    // Painted before the view is hidden, so the old game picture is already gone when the movie
    // makes way.
    ClearBothBuffers();
    // Reads gView directly, as GetMovieView could create a view just to hide it.
    if (sys::TMovieView* view = gView.get())
    {
      view->Hide();
      view->LoadHTML(kBlankPage);
    }
    gbFlashPlaying = false;
  }
  RemoveTempFiles();
}

std::vector<unsigned char> TFlashHostData::LoaderFor(const std::string& movieURL)
{
  std::vector<unsigned char> loader(kSwfData, kSwfData + kSwfDataSize);
  // The name may stand anywhere in the URL, so an intro.swf in any folder gets the slow rate. The
  // change is made in a copy, leaving kSwfData as it is.
  for (const char* slow : kSlowMovies)
    if (movieURL.find(slow) != std::string::npos) loader[kLoaderRateByte] = kSlowRate;
  return loader;
}

// A label starting with flash is its own key. Others lose their first six characters, so
// abcdefTitle gives Title, and a label of six or fewer gives an empty key.
std::string TFlashHostData::FlashStringKey(const str& label)
{
  std::string text(label.c_str(), label.length());
  if (text.compare(0, 5, "flash") == 0) return text;
  return text.size() > 6 ? text.substr(6) : std::string();
}

// Writes key, separator, value, separator for each label, so a text that is not empty ends with a
// separator.
std::string TFlashHostData::FlashStringsText(TStringTable& table)
{
  std::list<str> labels;
  table.GetFlashStrings(labels);
  std::string out;
  for (const str& label : labels)
  {
    str value = table.GetString(label, str(), str(), str(), str(), str());
    out += FlashStringKey(label) + kStringSeparator + std::string(value.c_str(), value.length()) + kStringSeparator;
  }
  return out;
}

// Writes the loader, the strings and the end page in turn, each only if the one before succeeded;
// a failure removes what was made. The strings file is written even when it has no text, since the
// page names it regardless.
bool TFlashHostData::CreateTempFiles()
{
  RemoveTempFiles();
  FILE* loader = GetTempFile(".swf", &mLoaderPath);
  if (!loader) return false;
  std::vector<unsigned char> bytes = LoaderFor(mMovieURL);
  bool ok = WriteAll(loader, bytes.data(), bytes.size());

  FILE* strings = ok ? GetTempFile(".txt", &mStringsPath) : nullptr;
  if (strings)
  {
    std::string text;
    TPlatform* platform = TPlatform::GetInstance();
    TStringTable* table = platform ? platform->GetStringTable() : nullptr;
    if (mStrings && table) text = FlashStringsText(*table);
    ok = WriteAll(strings, text.data(), text.size());
  }
  else
  {
    ok = false;
  }

  FILE* end = ok ? GetTempFile(".html", &mEndPagePath) : nullptr;
  if (end)
    ok = WriteAll(end, kEndPage, strlen(kEndPage));
  else
    ok = false;
  if (!ok)
  {
    WriteDbg("The movie's page could not be written");
    RemoveTempFiles();
  }
  return ok;
}

void TFlashHostData::RemoveTempFiles()
{
  for (std::string* path : {&mLoaderPath, &mStringsPath, &mEndPagePath})
  {
    if (!path->empty()) sys::RemoveFile(*path);
    // An empty path marks the file as gone, so a repeated call skips it.
    path->clear();
  }
}

// Escapes in two layers: ParamValue keeps an & inside a URL from splitting the flashvars, then
// HtmlAttribute keeps the joined text whole inside its quoted attribute.
std::string TFlashHostData::BuildPage(const std::string& loaderURL, const std::string& stringsURL,
                                      const std::string& movieURL, const std::string& endURL, unsigned width,
                                      unsigned height, bool loop)
{
  std::string vars = "strings=" + ParamValue(stringsURL) + "&swf=" + ParamValue(movieURL) +
                     "&endurl=" + ParamValue(endURL);
  return "<html><body style='margin: 0px' bgcolor='#000000'><object name='flash' data=\"" +
         HtmlAttribute(loaderURL) + "\" border=0 width=\"" + std::to_string(width) + "\" height=\"" +
         std::to_string(height) + "\" loop=\"" + (loop ? "true" : "false") +
         "\"><PARAM NAME=flashvars VALUE=\"" + HtmlAttribute(vars) + "\"></object></body></html>";
}

bool TFlashHostData::Start(bool loop, bool strings, bool third)
{
  if (!mSetUp) return false;
  mLoop = loop;
  mStrings = strings;
  mThird = third;
  // A page without its files could never end; the movie does not start.
  if (!CreateTempFiles()) return false;
  unsigned width = 0, height = 0;
  if (TPlatform* platform = TPlatform::GetInstance()) platform->GetDisplay(&width, &height, nullptr);
  // Suspended only once the files exist, so a failed Start leaves the game drawing.
  SetDrawingSuspended(true);
  std::string page = BuildPage(AsFileURL(mLoaderPath), AsFileURL(mStringsPath), mMovieURL, AsFileURL(mEndPagePath),
                               width, height, loop);
  sys::TMovieView* view = GetMovieView();
  view->LoadHTML(page);
  mPageAddress = view->EvalScript("location.href");
  return true;
}

bool TFlashHostData::IsPlaying()
{
  if (!mSetUp) return false;
  std::string address = GetMovieView()->EvalScript("location.href");
  // The address may hold the end page's path percent-encoded or as it is, so both spellings are
  // looked for.
  bool ended = !mEndPagePath.empty() && (address.find(AsFileURL(mEndPagePath)) != std::string::npos ||
                                         address.find(mEndPagePath) != std::string::npos);
  if (ended) return false;
  ShowSystemCursor(true);
  return true;
}

void TFlashHostData::Stop()
{
  if (mSetUp) SetDrawingSuspended(false);
}

void TFlashHostData::ClearBothBuffers()
{
  TPlatformData* data = TPlatformData::GetInstance();
  if (!data) return;
  unsigned width = 0, height = 0;
  data->GetDisplay(&width, &height, nullptr);
  // No display yet: nothing was ever drawn.
  if (width == 0 || height == 0) return;
  TRenderer* renderer = TRenderer::GetInstance();
  for (int buffer = 0; buffer < 2; ++buffer)
  {
    // A pass whose BeginDraw fails is skipped without EndDraw, so the two calls stay paired.
    if (!data->BeginDraw(true)) continue;
    renderer->Begin2d();
    renderer->FillRect(TRect{0, 0, kClearWidth, kClearHeight}, TColor{0, 0, 0, 1}, boost::shared_ptr<TTexture>());
    renderer->End2d();
    data->EndDraw(true);
  }
}
