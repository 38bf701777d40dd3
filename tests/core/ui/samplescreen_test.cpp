// A small screen read from a window script file: a title, a text edit, a slider, a button
// and an animated sprite inside one panel, drawn off-screen at 800x600 and driven by
// injected mouse and key events and the fake clock. Every frame is compared whole: the
// widgets' own colours where they are, black everywhere else; only the two text areas
// are left to their ink checks. A frame that fails is written under pixel-failures/.

#include <algorithm>
#include <climits>

#include <sys/stat.h>

#include "../animationfixture.h"
#include "core/gfx/animatedsprite.h"
#include "core/gfx/drawspec.h"
#include "core/ui/slider.h"
#include "core/ui/textedit.h"
#include "core/ui/windowstyle.h"
#include "sys/timesource.h"
#include "../widgetrun.h"

namespace {

using animfix::Shade;
using glrun::kHeight;
using glrun::kWidth;

const TColor32 kBlack(0, 0, 0, 255);
const TColor32 kRed(255, 0, 0, 255);
const TColor32 kBlue(0, 0, 255, 255);
const TColor32 kMagenta(255, 0, 255, 255);
const TColor32 kGreen(0, 255, 0, 255);
const TColor32 kWhite(255, 255, 255, 255);
const TColor32 kGrey(128, 128, 128, 255);

// Where the screen's parts land: the panel sits at (100, 60).
const TRect kTitle{120, 80, 420, 120};
const TRect kEdit{120, 160, 420, 190};
const TRect kSlider{120, 240, 320, 260};
// 16 thick, centred across the 20 of the thumb.
const TRect kRail{120, 242, 320, 258};
const TRect kButton{120, 320, 200, 350};
// The 20x20 frame centred in its 40x40 window at (500, 80).
const TRect kSprite{510, 90, 530, 110};

// The two frames the animation swaps every 100 ms.
const TColor32 kFrameA = Shade(3);
const TColor32 kFrameB = Shade(2);

const char* const kScreen =
    "Window{ name = 'sample', x = 100, y = 60, w = 600, h = 480,\n"
    "  Text{ name = 'title', x = 20, y = 20, w = 300, h = 40, label = 'Kitchen',\n"
    "    font = { '__DEFAULT', 24, { 1, 1, 0, 1 } } },\n"
    "  TextEdit{ name = 'who', x = 20, y = 100, w = 300, h = 30, label = 'Ann', length = 12 },\n"
    "  Slider{ name = 'vol', x = 20, y = 180, w = 200, h = 20, railtop = 'sample/rail.png',\n"
    "    railmid = 'sample/rail.png', railbot = 'sample/rail.png',\n"
    "    sliderimage = 'sample/thumb.png', sliderrollimage = 'sample/thumbroll.png' },\n"
    "  Button{ name = 'ok', x = 20, y = 260,\n"
    "    graphics = { 'sample/normal.png', 'sample/pressed.png', 'sample/over.png' } },\n"
    "  SpriteWindow{ name = 'cook', x = 400, y = 20, w = 40, h = 40, anim = 'sample/cook.anm' },\n"
    "}()\n";

TWindow* TSpriteWindowDynamicCreate();

// Shows one animated sprite centred in the window, paced by the clock of its modal, as a
// game panel hosts its sprites.
class TSpriteWindow : public TWindow
{
public:
  const char* GetTypeName() const override { return "TSpriteWindow"; }
  bool IsKindOf(TClassId classId) const override { return classId == ClassId() || TWindow::IsKindOf(classId); }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TSpriteWindowDynamicCreate); }

  void Init(TWindowStyle& style) override
  {
    TWindow::Init(style);
    sprite = TAnimatedSprite::Create(0);
    loaded = sprite->Init(style.GetString("anim", ""), "", "");
    sprite->mDrawSpec.mMatrix.row[2] = TVec3(float(GetWindowWidth()) / 2, float(GetWindowHeight()) / 2, 1);
    if (TModalWindow* modal = FindParentModal()) sprite->SetClock(modal->GetClock());
    sprite->Play("DoAnim");
  }

  void Draw() override
  {
    TRenderer* renderer = TRenderer::GetInstance();
    bool opened = !renderer->In2d() && renderer->Begin2d();
    sprite->Draw(TDrawSpec(), -1);
    if (opened) renderer->End2d();
  }

  TAnimatedSpriteRef sprite;
  bool loaded = false;
};

TWindow* TSpriteWindowDynamicCreate() { return new TSpriteWindow; }

bool Inside(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// What the non-text parts show in one frame.
struct TLook
{
  TColor32 button = kRed;
  int thumbLeft = 0;  // from the slider's left edge
  TColor32 thumb = kWhite;
  TColor32 sprite = kFrameA;
};

// Lit pixels (not the black background) inside a rectangle and their bounds.
struct TInk
{
  int count = 0;
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  int yellow = 0;  // lit pixels of the title's colour
};

TInk Ink(const std::vector<TColor32>& frame, const TRect& r)
{
  TInk ink;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
    {
      TColor32 c = frame[size_t(y) * kWidth + x];
      if (c.Red() + c.Green() + c.Blue() <= 60) continue;
      ++ink.count;
      ink.yellow += c.Red() > 200 && c.Green() > 200 && c.Blue() < 60;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  return ink;
}

class TSampleScreenTest : public widgetrun::TWidgetTest
{
protected:
  static void SetUpTestSuite()
  {
    glrun::Run();
    AddPng("sample/normal.png", 80, 30, kRed);
    AddPng("sample/pressed.png", 80, 30, kBlue);
    AddPng("sample/over.png", 80, 30, kMagenta);
    // A side of a power of two: a stretched piece with padding in its texture would
    // blend the padding in at its far end.
    AddPng("sample/rail.png", 16, 16, kGreen);
    AddPng("sample/thumb.png", 20, 20, kWhite);
    AddPng("sample/thumbroll.png", 20, 20, kGrey);
    animfix::AddStrip("sample/strip.png", 4, 20, 20);
    std::vector<animfix::TAnmFrame> frames;
    for (int i = 0; i < 4; ++i) frames.emplace_back(10, 10, i * 20, 0, 20, 20);
    glrun::AddFile("sample/cook.anm", animfix::Anm(2, "strip.png", frames,
                                                   "function DoAnim() delay(100) while true do frames{4, 3} end end"));
    glrun::AddFile("assets/sample/screen.lua", animfix::Text(kScreen));
  }

  void SetUp() override
  {
    widgetrun::TWidgetTest::SetUp();
    manager->GetScript()->AddWindowType("SpriteWindow", TSpriteWindow::ClassId());
    testing::internal::CaptureStderr();
    manager->DoLuaString(recorder, "ReadFile( 'sample/screen.lua' )");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    panel = recorder->GetChildWindow("sample", 1);
    ASSERT_NE(panel, nullptr);
    edit = Find<TTextEdit>("who");
    slider = Find<TSlider>("vol");
    cook = Find<TSpriteWindow>("cook");
    ASSERT_TRUE(edit && slider && cook);
    ASSERT_TRUE(cook->loaded);
  }

  template <class T>
  T* Find(const char* name)
  {
    TWindow* w = panel->GetChildWindow(name, 1);
    return w ? w->GetCast<T>() : nullptr;
  }

  sys::TFakeTimeSource& Time() { return static_cast<sys::TFakeTimeSource&>(data->System().Time()); }

  // ms later, one event-loop pass of the platform's tasks and the modal's.
  void Step(unsigned ms)
  {
    Time().Advance(ms);
    TPlatform::GetInstance()->GetTaskList()->DoAll(TTask::kEventLoopPass);
    modal->DoModalProcess(TTask::kEventLoopPass);
  }

  // The whole frame against the look; the text areas are checked by their ink.
  static ::testing::AssertionResult Shows(const std::string& name, const std::vector<TColor32>& frame,
                                          const TLook& look)
  {
    TRect thumb{kSlider.left + look.thumbLeft, kSlider.top, kSlider.left + look.thumbLeft + 20, kSlider.bottom};
    return glrun::MatchFrame("samplescreen_" + name, frame, [&](int x, int y) {
      if (Inside(kTitle, x, y) || Inside(kEdit, x, y)) return frame[size_t(y) * kWidth + x];
      if (Inside(thumb, x, y)) return look.thumb;
      if (Inside(kRail, x, y)) return kGreen;
      if (Inside(kButton, x, y)) return look.button;
      if (Inside(kSprite, x, y)) return look.sprite;
      return kBlack;
    });
  }

  // Writes the frame for a failed ink check.
  static std::string Dump(const std::string& name, const std::vector<TColor32>& frame)
  {
    mkdir("pixel-failures", 0755);
    std::string path = "pixel-failures/samplescreen_" + name + ".png";
    glrun::WritePng(path, frame, kWidth, kHeight);
    return "frame in " + path;
  }

  // The edit as drawn without the caret.
  std::vector<TColor32> DrawWithoutFocus()
  {
    manager->SetFocusWindow(nullptr);
    edit->UpdateText();
    return DrawFrame();
  }

  TWindow* panel = nullptr;
  TTextEdit* edit = nullptr;
  TSlider* slider = nullptr;
  TSpriteWindow* cook = nullptr;
};

TEST_F(TSampleScreenTest, FirstFrameShowsEveryPartInItsPlace)
{
  EXPECT_EQ(slider->GetWindowWidth(), 200u);
  std::vector<TColor32> frame = DrawWithoutFocus();
  EXPECT_TRUE(Shows("first", frame, TLook()));

  // The title's yellow ink (nothing outside its rectangle, as the whole frame showed)
  // starts at its left edge and is as tall as its size.
  TInk title = Ink(frame, kTitle);
  EXPECT_GT(title.count, 100) << Dump("first", frame);
  EXPECT_GT(title.yellow, 30) << Dump("first", frame);
  EXPECT_LT(title.left, kTitle.left + 5) << Dump("first", frame);
  EXPECT_LT(title.right, kTitle.left + 200) << Dump("first", frame);
  EXPECT_GT(title.bottom - title.top, 12) << Dump("first", frame);

  // The edit's label is drawn; the edit is narrower ink than the larger title.
  TInk label = Ink(frame, kEdit);
  EXPECT_GT(label.count, 20) << Dump("first", frame);
  EXPECT_LT(label.right - label.left, title.right - title.left);
}

TEST_F(TSampleScreenTest, ButtonShowsRolloverThenPressedAndReportsThePress)
{
  const struct
  {
    unsigned event;
    int x, y;
    TColor32 shown;
    int presses;
    const char* name;
  } steps[] = {
      {TEvent::kEvMouseMove, 150, 335, kMagenta, 0, "button_over"},
      {TEvent::kEvMouseDown, 150, 335, kBlue, 0, "button_down"},
      // Held and dragged off, the button lets go without a press.
      {TEvent::kEvMouseMove, 250, 335, kRed, 0, "button_dragged_off"},
      {TEvent::kEvMouseUp, 250, 335, kRed, 0, "button_released_off"},
      {TEvent::kEvMouseMove, 160, 330, kMagenta, 0, "button_over_again"},
      {TEvent::kEvMouseDown, 160, 330, kBlue, 0, "button_down_again"},
      {TEvent::kEvMouseUp, 160, 330, kMagenta, 1, "button_up"},
      {TEvent::kEvMouseMove, 700, 550, kRed, 1, "button_left"},
  };
  for (const auto& step : steps)
  {
    Send(step.event, step.x, step.y);
    TLook look;
    look.button = step.shown;
    EXPECT_TRUE(Shows(step.name, DrawWithoutFocus(), look)) << step.name;
    EXPECT_EQ(recorder->Count(TMessage::kButtonPress), step.presses) << step.name;
  }
  ASSERT_FALSE(recorder->heard.empty());
  EXPECT_EQ(recorder->heard.back().name, "ok");
}

TEST_F(TSampleScreenTest, TypedTextAppearsInTheEdit)
{
  std::vector<TColor32> before = DrawWithoutFocus();
  TInk was = Ink(before, kEdit);

  Click(130, 175);
  ASSERT_EQ(manager->GetFocusWindow(), edit);
  Type("Wm");
  EXPECT_STREQ(edit->GetText().c_str(), "AnnWm");
  EXPECT_EQ(recorder->Count(TMessage::kTextEditChanged), 2);

  std::vector<TColor32> after = DrawWithoutFocus();
  EXPECT_TRUE(Shows("typed", after, TLook()));
  TInk now = Ink(after, kEdit);
  EXPECT_GT(now.count, was.count + 20) << Dump("typed", after);
  // The new letters follow the label, which stays where it was.
  EXPECT_EQ(now.left, was.left) << Dump("typed", after);
  EXPECT_GT(now.right, was.right + 10) << Dump("typed", after);
  int moved = 0;
  for (int y = kEdit.top; y < kEdit.bottom; ++y)
    for (int x = kEdit.left; x < was.right - 2; ++x)
      moved += before[size_t(y) * kWidth + x].value != after[size_t(y) * kWidth + x].value;
  EXPECT_EQ(moved, 0) << Dump("typed", after);

  // Typed markup is shown as its characters: more ink, nothing bold or hidden.
  manager->SetFocusWindow(edit);
  Type("<b>");
  EXPECT_GT(Ink(DrawWithoutFocus(), kEdit).count, now.count + 20);
}

TEST_F(TSampleScreenTest, DraggedThumbMovesAlongTheRail)
{
  // Pointer over the thumb: its rollover picture.
  Send(TEvent::kEvMouseMove, 130, 250);
  TLook look;
  look.thumb = kGrey;
  EXPECT_TRUE(Shows("thumb_over", DrawWithoutFocus(), look));

  // Half way: the thumb's left edge at half of the 180 it can travel.
  Send(TEvent::kEvMouseDown, 130, 250);
  Send(TEvent::kEvMouseMove, 220, 250);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  look.thumbLeft = 90;
  EXPECT_TRUE(Shows("thumb_dragged", DrawWithoutFocus(), look));

  // Beyond the far end, then released outside the slider.
  Send(TEvent::kEvMouseMove, 600, 400);
  Send(TEvent::kEvMouseUp, 600, 400);
  EXPECT_EQ(slider->GetValue(), 1.0f);
  EXPECT_FALSE(slider->IsDragging());
  look.thumbLeft = 180;
  look.thumb = kWhite;
  EXPECT_TRUE(Shows("thumb_released", DrawWithoutFocus(), look));
  EXPECT_EQ(recorder->Count(TMessage::kSliderValChanged), 2);
  EXPECT_EQ(recorder->Count(TMessage::kSliderMouseUp), 1);
  for (const widgetrun::THeard& h : recorder->heard) EXPECT_EQ(h.name, "vol");
}

TEST_F(TSampleScreenTest, SpriteShowsItsFramesOnTheModalClock)
{
  const struct
  {
    unsigned ms;
    TColor32 shown;
    const char* name;
  } steps[] = {
      {0, kFrameA, "sprite_0"},    {99, kFrameA, "sprite_99"},   {1, kFrameB, "sprite_100"},
      {99, kFrameB, "sprite_199"}, {1, kFrameA, "sprite_200"},   {100, kFrameB, "sprite_300"},
  };
  for (const auto& step : steps)
  {
    Step(step.ms);
    TLook look;
    look.sprite = step.shown;
    EXPECT_TRUE(Shows(step.name, DrawWithoutFocus(), look)) << step.name;
  }

  // The modal's clock paused holds the frame however long the pause lasts; started
  // again, the animation goes on from where it stopped.
  modal->GetClock()->Pause();
  Step(1000);
  TLook held;
  held.sprite = kFrameB;
  EXPECT_TRUE(Shows("sprite_paused", DrawWithoutFocus(), held));
  modal->GetClock()->Start();
  Step(99);
  EXPECT_TRUE(Shows("sprite_resumed_99", DrawWithoutFocus(), held));
  Step(1);
  EXPECT_TRUE(Shows("sprite_resumed_100", DrawWithoutFocus(), TLook()));
}

// Everything at once: events for one widget leave the others' pictures alone while the
// sprite goes on.
TEST_F(TSampleScreenTest, WidgetsAndSpriteTogether)
{
  Click(130, 175);
  Type("s");
  Send(TEvent::kEvMouseDown, 130, 250);
  Step(100);
  Send(TEvent::kEvMouseMove, 320, 250);
  Send(TEvent::kEvMouseUp, 320, 250);
  Send(TEvent::kEvMouseMove, 150, 335);
  TLook look;
  look.button = kMagenta;
  look.thumbLeft = 180;
  look.sprite = kFrameB;
  std::vector<TColor32> frame = DrawWithoutFocus();
  EXPECT_TRUE(Shows("together", frame, look));
  EXPECT_STREQ(edit->GetText().c_str(), "Anns");
  EXPECT_GT(Ink(frame, kTitle).yellow, 30) << Dump("together", frame);
}

}  // namespace
