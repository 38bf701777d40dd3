// Markup layout and glyph rasterising: a paragraph laid out in the built-in font, and
// its glyphs rasterised through the span cache (replayed) against scan conversion every
// time (a new rasteriser per pass). Prints the ratio of the two.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "core/text/fontdata.h"
#include "core/text/hbminivecdraw.h"
#include "core/text/mvecfont.h"
#include "core/gfx/renderer.h"
#include "core/text/textgraphic.h"

namespace {

// BM_Layout reads this as markup, while DrawString walks it byte by byte, so the glyph benchmarks
// draw the tags too, as plain characters.
const char* const kParagraph =
    "<font size='20'>The <b>quick</b> brown fox</font> jumps over the <i>lazy</i> dog. "
    "<a id='more' color='0000ff'>Pack my box</a> with five dozen liquor jugs; "
    "sphinx of black quartz, judge my vow.<br>How vexingly quick daft zebras jump!";

// Both glyph benchmarks install this empty observer, so the callback costs them the same.
void Ignore(const THbMiniVecDraw::TSpan&, void*) {}

// The pen stays a float and is cut to a whole number just for the draw call, so fractions add up
// instead of being lost. With a scaled advance of 10.6 the third glyph lands at 21, not 20.
void DrawString(THbMiniVecDraw* draw, TMvecFont* font, const char* text)
{
  draw->Start(10.25f, 40.5f, boost::shared_ptr<TTexture>());
  draw->SetColor(1, TColor{1, 1, 1, 1}, 1);
  float pen = 0;
  for (const char* p = text; *p; ++p)
  {
    // The cast keeps bytes above 127 from becoming negative where char is signed. A character with
    // a negative index is skipped and leaves the pen where it was.
    int g = font->GetGlyphIndex((unsigned char)*p);
    if (g < 0) continue;
    draw->Draw(font->GetGlyphData(g), int(pen), 0);
    pen += font->GetGlyphAdvance(g) * draw->mScaleX;
  }
  draw->Stop();
}

void BM_Layout(benchmark::State& state)
{
  TTextGraphic* text = TTextGraphic::Create("", 300, 200, 0, nullptr, 16, TColor{0, 0, 0, 1});
  for (auto _ : state)
  {
    // Emptied first, so SetText does not start with the last pass's paragraph still in mText.
    text->mText = str();
    text->SetText(kParagraph);
    benchmark::DoNotOptimize(text->GetLineCount());
  }
  TTextGraphic::Destroy(text);
}
BENCHMARK(BM_Layout);

void BM_GlyphsCached(benchmark::State& state)
{
  TMvecFont* font = TFontData::GetInstance()->GetMvec("__DEFAULT");
  THbMiniVecDraw draw;
  draw.mSpanObserver = Ignore;
  draw.mScaleX = draw.mScaleY = 2;
  // An untimed pass through the same rasteriser fills its span cache, so the timed passes replay.
  DrawString(&draw, font, kParagraph);
  for (auto _ : state) DrawString(&draw, font, kParagraph);
}
BENCHMARK(BM_GlyphsCached);

void BM_GlyphsScanConverted(benchmark::State& state)
{
  TMvecFont* font = TFontData::GetInstance()->GetMvec("__DEFAULT");
  for (auto _ : state)
  {
    // Building and deleting the rasteriser stay outside the timing. A new one has no spans left
    // from the pass before.
    state.PauseTiming();
    THbMiniVecDraw* draw = new THbMiniVecDraw;
    draw->mSpanObserver = Ignore;
    draw->mScaleX = draw->mScaleY = 2;
    state.ResumeTiming();
    DrawString(draw, font, kParagraph);
    state.PauseTiming();
    delete draw;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GlyphsScanConverted);

class TRatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
    {
      // The exact match passes over aggregates such as "_mean"; with repetitions the last plain
      // run stays.
      if (r.benchmark_name() == "BM_GlyphsCached") mCached = r.GetAdjustedRealTime();
      if (r.benchmark_name() == "BM_GlyphsScanConverted") mScan = r.GetAdjustedRealTime();
    }
  }
  void Finalize() override
  {
    ConsoleReporter::Finalize();
    // Zero means no cached time was recorded, and the guard then avoids dividing by it. Times of
    // 300 and 100 print 3.0x.
    if (mCached > 0) printf("scan conversion / cached replay: %.1fx\n", mScan / mCached);
  }

private:
  double mCached = 0, mScan = 0;
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  TRenderer::ShutDown();
  return 0;
}
