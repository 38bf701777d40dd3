/*
 * Drives a slider through a test window manager and checks its value, size, mouse handling and
 * drawing. A test builds the slider from a Lua table, then sets its value directly or sends mouse
 * events at screen positions. The outcome is read from the slider itself, from the messages that
 * recorder has heard, or from the pixels of a drawn frame. Many of the numbers follow from one
 * layout: a slider at (100, 100), 200 long, with a 20 pixel thumb, which leaves 180 pixels of
 * travel.
 */
#include "core/ui/slider.h"

#include "core/ui/image.h"
#include "core/gfx/texture.h"
#include "core/gfx/vertexset.h"
#include "../widgetrun.h"

namespace {

using widgetrun::THeard;

const TColor32 kRed(255, 0, 0, 255);
const TColor32 kGreen(0, 255, 0, 255);
const TColor32 kBlue(0, 0, 255, 255);
const TColor32 kWhite(255, 255, 255, 255);
const TColor32 kGrey(128, 128, 128, 255);
const TColor32 kBlack(0, 0, 0, 255);

const char* kHorizontal =
    "{ x = 100, y = 100, w = 200, h = 20, name = 'volume', sliderimage = 'sl/thumb.png', "
    "sliderrollimage = 'sl/thumbroll.png' }";

// Each picture has a single flat colour, so one pixel read back from a frame tells which picture
// was drawn there.
class TSliderTest : public widgetrun::TWidgetTest
{
protected:
  // Runs once before the first test of the suite, so the tests share these pictures and refer to
  // them by name.
  static void SetUpTestSuite()
  {
    glrun::Run();
    AddPng("sl/thumb.png", 20, 20, kWhite);
    AddPng("sl/thumbroll.png", 20, 20, kGrey);
    // For the rail pieces the width (12) becomes the rail's thickness and the height (10, 4, 10)
    // runs along the slider, even when the slider lies flat.
    AddPng("sl/top.png", 12, 10, kRed);
    AddPng("sl/mid.png", 12, 4, kGreen);
    AddPng("sl/bot.png", 12, 10, kBlue);
  }

  TSlider* Slider(const char* table = kHorizontal) { return Create(new TSlider, table); }

  // Relative to the slider, not the screen: the slider stands at x = 100, yet a thumb at its start
  // gives 0.
  int ThumbX(TSlider* s) { return s->GetThumb()->GetRect().left; }
};

TEST_F(TSliderTest, ThumbSitsAtTheValue)
{
  TSlider* slider = Slider();
  EXPECT_TRUE(slider->IsHorizontal());
  EXPECT_EQ(slider->GetWindowWidth(), 200u);
  EXPECT_EQ(ThumbX(slider), 0);
  slider->SetValue(0.5f, true);
  // Half of the travel: 0.5 * (200 - 20) = 90. At 1 the left edge is at 180, so the right edge
  // meets the slider's end at 200.
  EXPECT_EQ(ThumbX(slider), 90);
  slider->SetValue(1.0f, true);
  EXPECT_EQ(ThumbX(slider), 180);
  EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(TSliderTest, SetValueClampsAndReportsUnlessSilent)
{
  TSlider* slider = Slider();
  // The second argument silences the report. Values outside 0 to 1 are clamped: -3 becomes 0 and 7
  // becomes 1.
  slider->SetValue(-3.0f, true);
  EXPECT_EQ(slider->GetValue(), 0.0f);
  EXPECT_TRUE(recorder->heard.empty());
  slider->SetValue(7.0f, false);
  EXPECT_EQ(slider->GetValue(), 1.0f);
  ASSERT_EQ(recorder->heard.size(), 1u);
  EXPECT_EQ(recorder->heard[0].type, TMessage::kSliderValChanged);
  EXPECT_EQ(recorder->heard[0].name, "volume");
}

TEST_F(TSliderTest, OrientationFromHsliderOrTheSizes)
{
  // Without hslider the longer side decides; with it, the sizes no longer matter, and the number 1
  // counts as true.
  struct
  {
    const char* table;
    bool horizontal;
  } cases[] = {
      {"{ w = 200, h = 20 }", true},
      {"{ w = 20, h = 200 }", false},
      {"{ w = 200, h = 20, hslider = false }", false},
      {"{ w = 20, h = 200, hslider = true }", true},
      {"{ w = 20, h = 200, hslider = 1 }", true},
  };
  for (const auto& c : cases) EXPECT_EQ(Slider(c.table)->IsHorizontal(), c.horizontal) << c.table;
}

TEST_F(TSliderTest, ThicknessIsTheWidestPieceOrTheThumbWithItsOffset)
{
  TSlider* slider = Slider(
      "{ w = 200, h = 5, railtop = 'sl/top.png', railmid = 'sl/mid.png', railbot = 'sl/bot.png', "
      "sliderimage = 'sl/thumb.png', yoffset = -3 }");
  // The thumb needs 20 plus 3 for its offset, which is more than the 12 of the rail, so 23
  // replaces the h of 5. The length stays as the table gives it.
  EXPECT_EQ(slider->GetWindowHeight(), 23u);
  EXPECT_EQ(slider->GetWindowWidth(), 200u);
  EXPECT_EQ(slider->GetThumb()->GetRect().top, -3);

  TSlider* rails = Slider("{ w = 200, h = 5, railtop = 'sl/top.png', scale = 3 }");
  // With no thumb the scaled rail decides: 12 * 3 = 36.
  EXPECT_EQ(rails->GetWindowHeight(), 36u);

  TSlider* vertical = Slider("{ w = 5, h = 150, sliderimage = 'sl/thumb.png', scale = 2 }");
  EXPECT_FALSE(vertical->IsHorizontal());
  EXPECT_EQ(vertical->GetWindowWidth(), 40u);
  EXPECT_EQ(vertical->GetWindowHeight(), 150u);
  vertical->SetValue(0.5f, true);
  // The scaled thumb is 40 long, so the travel is 150 - 40 = 110 and half of it is 55.
  EXPECT_EQ(vertical->GetThumb()->GetRect().top, 55);
}

TEST_F(TSliderTest, DraggingFollowsThePointerAndReports)
{
  TSlider* slider = Slider();
  Send(TEvent::kEvMouseDown, 105, 110);
  EXPECT_TRUE(slider->IsDragging());
  EXPECT_TRUE(manager->IsMouseListener(slider));
  Send(TEvent::kEvMouseMove, 200, 110);
  // The thumb centres on the pointer wherever it was grabbed: (200 - 100 - 10) / 180 = 0.5,
  // although the press was 5 pixels into the thumb.
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  EXPECT_EQ(ThumbX(slider), 90);
  // Beyond the slider: the listener still hears it, the value stops at 1.
  Send(TEvent::kEvMouseMove, 350, 300);
  EXPECT_EQ(slider->GetValue(), 1.0f);
  Send(TEvent::kEvMouseMove, 20, 300);
  EXPECT_EQ(slider->GetValue(), 0.0f);
  Send(TEvent::kEvMouseUp, 20, 300);
  EXPECT_FALSE(slider->IsDragging());
  EXPECT_FALSE(manager->IsMouseListener(slider));

  // One change for each of the three moves, then the release; the press itself reports nothing.
  ASSERT_EQ(recorder->heard.size(), 4u);
  EXPECT_EQ(recorder->Count(TMessage::kSliderValChanged), 3);
  EXPECT_EQ(recorder->heard.back().type, TMessage::kSliderMouseUp);
  EXPECT_EQ(recorder->heard.back().name, "volume");
}

TEST_F(TSliderTest, ClicksOnTheRailOnlyPage)
{
  TSlider* slider = Slider();
  slider->SetValue(0.5f, true);
  // The thumb covers 90 to 110 within the slider. This press lands at 20, before it, and gives a
  // page up; the one at 295 lands at 195, past it, and gives a page down. The value stays put, so
  // moving by a page is left to whoever hears the message.
  Send(TEvent::kEvMouseDown, 120, 110);
  Send(TEvent::kEvMouseUp, 120, 110);
  Send(TEvent::kEvMouseDown, 295, 110);
  Send(TEvent::kEvMouseUp, 295, 110);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  ASSERT_EQ(recorder->heard.size(), 2u);
  EXPECT_EQ(recorder->heard[0].type, TMessage::kSliderPageUp);
  EXPECT_EQ(recorder->heard[1].type, TMessage::kSliderPageDown);
  EXPECT_FALSE(slider->IsDragging());
}

TEST_F(TSliderTest, RolloverFollowsTheThumbAndTheListenerEnds)
{
  TSlider* slider = Slider();
  boost::shared_ptr<TTexture> normal = TTexture::Get("sl/thumb.png", 0);
  boost::shared_ptr<TTexture> rollover = TTexture::Get("sl/thumbroll.png", 0);
  Send(TEvent::kEvMouseMove, 110, 110);
  EXPECT_EQ(slider->GetThumb()->GetTexture(), rollover);
  EXPECT_TRUE(manager->IsMouseListener(slider));
  // Off the thumb but still on the rail: the rollover picture goes, while the slider keeps
  // listening so that it can notice the pointer leaving.
  Send(TEvent::kEvMouseMove, 200, 110);
  EXPECT_EQ(slider->GetThumb()->GetTexture(), normal);
  EXPECT_TRUE(manager->IsMouseListener(slider));
  // Leaving the slider ends the listening and the rollover.
  Send(TEvent::kEvMouseMove, 110, 110);
  Send(TEvent::kEvMouseMove, 110, 400);
  EXPECT_FALSE(manager->IsMouseListener(slider));
  EXPECT_EQ(slider->GetThumb()->GetTexture(), normal);
  EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(TSliderTest, NoOtherWindowSeesTheMouseDuringADrag)
{
  TSlider* slider = Slider();
  TSlider* other = Slider("{ x = 100, y = 300, w = 200, h = 20, name = 'other', sliderimage = 'sl/thumb.png' }");
  Send(TEvent::kEvMouseDown, 105, 110);
  // This press and release lie over the other slider, but the one being dragged receives them, and
  // the release ends its drag.
  Send(TEvent::kEvMouseDown, 105, 310);
  Send(TEvent::kEvMouseUp, 105, 310);
  EXPECT_FALSE(other->IsDragging());
  EXPECT_FALSE(slider->IsDragging());
  for (const THeard& h : recorder->heard) EXPECT_EQ(h.name, "volume");
}

TEST_F(TSliderTest, ScriptsCreateSlidersAndBitmapsByTypeName)
{
  // The script runs with recorder as the parent, which is why both windows are then looked up
  // among its children.
  manager->DoLuaString(recorder,
                       "Slider{ name = 'music', x = 10, y = 10, w = 200, h = 20, sliderimage = 'sl/thumb.png' }() "
                       "Bitmap{ name = 'cap', x = 10, y = 50, image = 'sl/top.png', scale = 2 }()");
  TWindow* music = recorder->GetChildWindow("music", 1);
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->GetCast<TSlider>(), nullptr);
  EXPECT_EQ(music->GetWindowWidth(), 200u);
  TWindow* cap = recorder->GetChildWindow("cap", 1);
  ASSERT_NE(cap, nullptr);
  ASSERT_NE(cap->GetCast<TImage>(), nullptr);
  EXPECT_EQ(cap->GetWindowWidth(), 24u);
  EXPECT_EQ(cap->GetWindowHeight(), 20u);
}

TEST_F(TSliderTest, QuadsTransposeForHorizontalRails)
{
  TTransformedLitVert v[6];
  // The flag swaps the axes: the height of 30 runs along x, giving 10 + 30 = 40, and the width of
  // 12 along y, giving 20 + 12 = 32.
  TTransformedLitVert* end = MakeQuad2d(v, TVec2(10, 20), TVec2(12, 30), TVec2(0, 0), TVec2(2, 1), true, 0.5f);
  EXPECT_EQ(end, v + 6);
  // Corner (1, 1): the height runs along x.
  EXPECT_FLOAT_EQ(v[4].mPos.x, 40.0f);
  EXPECT_FLOAT_EQ(v[4].mPos.y, 32.0f);
  EXPECT_FLOAT_EQ(v[4].mPos.z, 0.1f);
  EXPECT_FLOAT_EQ(v[4].mRhw, 0.5f);
  EXPECT_FLOAT_EQ(v[4].mUV.x, 0.5f);
  EXPECT_FLOAT_EQ(v[4].mUV.y, 1.0f);
  // The opacity of 0.5 ends up in the top byte, rounded down: 0.5 * 255 = 127.5 becomes 0x7f.
  EXPECT_EQ(v[4].mDiffuse.value, 0x7fffffffu);
  EXPECT_EQ(v[4].mSpecular.value, 0xff000000u);
  MakeQuad2d(v, TVec2(10, 20), TVec2(12, 30), TVec2(1, 1), TVec2(1, 1), false, 1.0f);
  // The fourth argument pushes out only the far edges: 10 + 12 + 1 = 23 and 20 + 30 + 1 = 51,
  // while the near edges stay at 10 and 20.
  EXPECT_FLOAT_EQ(v[1].mPos.x, 23.0f);
  EXPECT_FLOAT_EQ(v[1].mPos.y, 20.0f);
  EXPECT_FLOAT_EQ(v[5].mPos.x, 10.0f);
  EXPECT_FLOAT_EQ(v[5].mPos.y, 51.0f);
}

TEST_F(TSliderTest, RailDrawsCapsAndAStretchedMiddle)
{
  // 200 long, 12 thick (the rail), no thumb.
  Slider("{ x = 100, y = 100, w = 200, h = 5, railtop = 'sl/top.png', railmid = 'sl/mid.png', "
         "railbot = 'sl/bot.png' }");
  std::vector<TColor32> frame = DrawFrame();
  // Along x the red cap fills 100 to 109, the stretched green 110 to 289 and the blue cap 290 to
  // 299; down the screen the rail fills 100 to 111. The points lie close to these borders on both
  // sides, so a piece that is slightly misplaced shows up.
  EXPECT_EQ(At(frame, 102, 105).value, kRed.value);
  EXPECT_EQ(At(frame, 109, 111).value, kRed.value);
  EXPECT_EQ(At(frame, 111, 105).value, kGreen.value);
  EXPECT_EQ(At(frame, 288, 105).value, kGreen.value);
  EXPECT_EQ(At(frame, 291, 105).value, kBlue.value);
  EXPECT_EQ(At(frame, 299, 111).value, kBlue.value);
  EXPECT_EQ(At(frame, 301, 105).value, kBlack.value);
  EXPECT_EQ(At(frame, 200, 112).value, kBlack.value);
  EXPECT_EQ(At(frame, 200, 99).value, kBlack.value);
}

}  // namespace

namespace {

// Needs no fixture: the slider is made from its class id alone, has no parent, and so must be
// deleted here.
TEST(TSlider, CreatedByTypeName)
{
  TWindow* w = TWindow::CreateFromId(TSlider::ClassId());
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->GetCast<TSlider>(), nullptr);
  EXPECT_EQ(w->GetCast<TImage>(), nullptr);
  EXPECT_STREQ(w->GetTypeName(), "TSlider");
  // The thumb that was never adopted goes with the slider.
  delete w;
}

}  // namespace
