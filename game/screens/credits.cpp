/*
 * Reads a credits file into three parallel texts and scrolls them past in an endless loop. Init
 * takes the style's values, has ReadFile fill the sources, adds a window's height of empty lines
 * and creates each block from its source twice over. Draw turns the time since its first call into
 * pixels through ScrollOffset and gives all three blocks the same first line. The sources must
 * keep equal line counts, because one scroll length, measured on the left block, serves them all.
 */
#include "screens/credits.h"

#include <cstdint>
#include <cstring>

#include "core/app/platform.h"
#include "core/gfx/renderer.h"
#include "core/io/file.h"
#include "core/io/filedata.h"
#include "core/text/textgraphic.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowstyle.h"
#include "mac/debug.h"

namespace {

const int kLineBuffer = 1024;
const int kDefaultFontSize = 16;
const int kAnimationMs = 16;
const TColor kWhite = {1, 1, 1, 1};

bool IsBlank(char c)
{
  return c == ' ' || c == '\t';
}

// One whole line of the file without its line end; false at the end of the file. A line
// longer than the buffer is read on in pieces, so it is never split into two lines.
bool ReadLine(TFile* file, str* line)
{
  char buffer[kLineBuffer];
  *line = str();
  // Tells a blank line from the end of the file: both leave the text empty, but a blank line has
  // read at least its line end.
  bool any = false;
  while (char* end = hb_gets(file, buffer, sizeof buffer))
  {
    any = true;
    *line += buffer;
    if (end > buffer && end[-1] == '\n') break;
  }
  while (line->length() > 0)
  {
    char last = (*line)[line->length() - 1];
    if (last != '\n' && last != '\r') break;
    line->erase(line->length() - 1);
  }
  return any;
}

}  // namespace

TWindow* TCreditsDynamicCreate()
{
  return new TCredits;
}

// With the colour "ffffffff", " [Design] " becomes "<font color='ffffffff'>Design</font>" and a
// line end. Brackets are replaced one by one without pairing, so each "[" in the file needs its
// "]". A null or blank line still gives a line end, which keeps the columns level.
str CreditLine(const char* line, str headerColour)
{
  size_t begin = 0;
  size_t end = line ? std::strlen(line) : 0;
  while (end > begin && IsBlank(line[end - 1])) --end;
  while (begin < end && IsBlank(line[begin])) ++begin;
  str out;
  for (size_t i = begin; i < end; ++i)
  {
    if (line[i] == '[')
      out += str("<font color='") + headerColour + "'>";
    else if (line[i] == ']')
      out += "</font>";
    else
      out += line[i];
  }
  out += "\n";
  return out;
}

// Channels are cut, not rounded: 0.5 gives 127 and so "7f". They must lie in 0 to 1 for the text
// to stay at eight digits, since %02x sets only a minimum width.
str TCredits::ColourText(const TColor& c)
{
  return str::getFormatted("%02x%02x%02x%02x", int(c.r * 255), int(c.g * 255), int(c.b * 255), int(c.a * 255));
}

TCredits::TCredits()
  : mLeft(nullptr), mRight(nullptr), mFull(nullptr), mStartTime(0), mStarted(false), mScrollLength(0), mFontSize(0),
    mColumnGap(0), mTime(0), mIntroPause(0), mColumnWidth(0), mFontColour{0, 0, 0, 0}
{
}

TCredits::~TCredits()
{
  TTextGraphic::Destroy(mLeft);
  TTextGraphic::Destroy(mRight);
  TTextGraphic::Destroy(mFull);
}

void TCredits::Init(TWindowStyle& style)
{
  TWindow::Init(style);
  mTime = style.GetInt("time", 0);
  mIntroPause = style.GetInt("intropause", 0);
  mColumnGap = style.GetInt("columngap", 0);
  mColumnWidth = style.GetInt("columnwidth", 0);
  mFont = style.GetString("font", str());
  mFile = style.GetString("file", str());
  mFontSize = int(style.GetNumber("fontsize", kDefaultFontSize));
  mFontColour = style.GetColor("fontcolor", kWhite);
  mHeaderColour = ColourText(style.GetColor("headercolor", kWhite));
  // The font size is the unit of the scroll position and the pass time its divisor.
  if (mFontSize <= 0)
  {
    WriteDbg("Credits: a font size of %d cannot be laid out; %d is used", mFontSize, kDefaultFontSize);
    mFontSize = kDefaultFontSize;
  }
  if (mTime <= 0) WriteDbg("Credits: a pass time of %d ms; the credits stand still", mTime);

  ReadFile();
  int height = int(GetWindowHeight());
  // The empty lines let the last credits leave the window before the second copy follows them in:
  // 600 pixels at size 16 add 37 lines.
  for (int i = 0; i < height / mFontSize; ++i)
  {
    mLeftSource += "\n";
    mRightSource += "\n";
    mFullSource += "\n";
  }
  unsigned flags = TTextGraphic::kHAlignCenter;
  const char* font = mFont.c_str();
  unsigned column = unsigned(mColumnWidth > 0 ? mColumnWidth : 0);
  unsigned wide = unsigned(mColumnGap + 2 * mColumnWidth > 0 ? mColumnGap + 2 * mColumnWidth : 0);
  unsigned boxHeight = unsigned(height > 0 ? height : 0);
  mLeft = TTextGraphic::Create(mLeftSource + mLeftSource, column, boxHeight, flags, font, unsigned(mFontSize),
                               mFontColour);
  mRight = TTextGraphic::Create(mRightSource + mRightSource, column, boxHeight, flags, font, unsigned(mFontSize),
                                mFontColour);
  mFull = TTextGraphic::Create(mFullSource + mFullSource, wide, boxHeight, flags, font, unsigned(mFontSize),
                               mFontColour);
  // Half the height of the doubled text is one copy. Scrolled by that much, the second copy stands
  // where the first began, so the jump back to 0 does not show. Without a left block the length
  // stays 0 and nothing moves.
  mScrollLength = 0;
  if (mLeft)
  {
    TRect bounds = {0, 0, 0, 0};
    mLeft->GetTextBounds(&bounds, 1.0f);
    mScrollLength = bounds.bottom / 2;
  }
  mStartTime = 0;
  mStarted = false;
  StartWindowAnimation(kAnimationMs, true, true, false);
}

void TCredits::ReadFile()
{
  mLeftSource = mRightSource = mFullSource = "\n";
  TFile* file = hb_open(mFile.c_str(), kFileReadText);
  if (!file)
  {
    WriteDbg("Credits: %s cannot be opened; no credits shown", mFile.c_str());
    return;
  }
  str line;
  while (ReadLine(file, &line))
  {
    // Only the first bar splits: "Design|Team" puts "Design" left and "Team" right. Whatever a
    // line does not fill gets an empty line, so the three texts stay level.
    int bar = line.find('|');
    if (bar >= 0)
    {
      mLeftSource += CreditLine(line.substr(0, unsigned(bar)).c_str(), mHeaderColour);
      mRightSource += CreditLine(line.substr(unsigned(bar) + 1).c_str(), mHeaderColour);
      mFullSource += "\n";
    }
    else
    {
      mLeftSource += "\n";
      mRightSource += "\n";
      mFullSource += CreditLine(line.c_str(), mHeaderColour);
    }
  }
  hb_close(file);
}

float TCredits::ScrollOffset(unsigned elapsed) const
{
  if (mTime <= 0) return 0.0f;
  unsigned pause = unsigned(mIntroPause > 0 ? mIntroPause : 0);
  uint64_t e = elapsed < pause ? 0 : elapsed - pause;
  // In 64 bits: a long pass times a tall text overflows 32.
  uint64_t pass = uint64_t(mTime);
  // With a pass of 60000 ms, a pause of 2000 and a length of 3000, 32000 ms give 30000 * 3000 /
  // 60000 = 1500 pixels. At 62000 ms the remainder is 0 and the loop starts again, without a
  // second pause.
  int64_t scrolled = int64_t(e % pass) * int64_t(mScrollLength) / int64_t(pass);
  return float(scrolled);
}

void TCredits::Draw()
{
  TPlatform* platform = TPlatform::GetInstance();
  unsigned now = platform ? platform->Timer() : 0;
  // A clock that reads 0 on the first frame still starts the run there.
  if (!mStarted)
  {
    mStartTime = now;
    mStarted = true;
  }
  float offset = ScrollOffset(now - mStartTime);
  TRenderer* renderer = TRenderer::GetInstance();
  if (!renderer) return;
  // Only a 2D pass begun here is ended here; one that was already open stays open.
  bool opened = !renderer->In2d() && renderer->Begin2d();
  int w = int(GetWindowWidth());
  int h = int(GetWindowHeight());
  int f = mFontSize;
  int g = mColumnGap;
  struct
  {
    TTextGraphic* text;
    int left, right;
  } blocks[] = {
    {mLeft, g, w / 2 - g / 2},
    {mRight, w / 2 + g / 2, w - g},
    {mFull, g, w - g},
  };
  for (const auto& block : blocks)
  {
    if (!block.text) continue;
    block.text->mFirstLine = offset / float(f);
    TRect rect = {block.left, -f, block.right, h + 2 * f};
    block.text->Draw(rect, 1.0f, 0, 1.0f, boost::shared_ptr<TTexture>());
  }
  if (opened) renderer->End2d();
}

bool TCredits::OnTaskAnimate()
{
  if (TWindowManager* windows = TWindowManager::GetInstance()) windows->InvalidateScreen();
  return true;
}
