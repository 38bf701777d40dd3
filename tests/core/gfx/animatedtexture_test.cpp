/*
 * Feeds animation descriptions to TAnimatedTexture::Get in both formats, binary ".anm" and XML,
 * and checks the frames, anchors and script that come out. Files are built in memory with the
 * fixture's helpers and registered under a name before Get asks for them. Get hands back the
 * object already loaded for the same handle, so cases that need a fresh load use names of their
 * own. Damaged input must yield a null reference, and the log is captured where a message matters.
 * The drawing tests render one frame and compare it with a function that gives the expected colour
 * of each pixel.
 */
#include "core/gfx/animatedtexture.h"

#include <gtest/gtest.h>

#include "../animationfixture.h"
#include "core/gfx/animatedtexturedata.h"
#include "core/asset/assetmanager.h"
#include "core/gfx/drawspec.h"
#include "core/gfx/renderer.h"

namespace {

using animfix::Anm;
using animfix::AnmFrame;
using animfix::AnmHead;
using animfix::Shade;
using animfix::TAnm;
using animfix::TAnmFrame;
using animfix::Text;
using glrun::kHeight;
using glrun::kWidth;

class TAnimatedTextureTest : public ::testing::Test
{
protected:
  // strip.png lies beside most of the descriptions in "anim/", while loose.png lies at the top,
  // for the test that looks for an image outside the description's directory.
  static void SetUpTestSuite()
  {
    glrun::Run();
    animfix::AddStrip("anim/strip.png", 3, 20, 10);
    animfix::AddStrip("loose.png", 2, 8, 8);
    glrun::AddFile("anim/strip.xml", Text(animfix::StripXml("strip.png", 3, 20, 10, "")));
  }

  void SetUp() override { renderer = TRenderer::GetInstance(); }

  std::string Capture(const std::function<void()>& f)
  {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  std::vector<TColor32> DrawFrame(const std::function<void()>& draw) { return glrun::DrawFrame(draw); }

  TRenderer* renderer = nullptr;
};

TEST_F(TAnimatedTextureTest, AnmVersionsReadTheirOptionalRows)
{
  TAnmFrame a{5, 6, 0, 0, 20, 10};
  a.alpha = 0.5f;
  a.name = "first";
  a.anchors = {{1, 2, "hand"}, {3, 4, "foot"}};
  TAnmFrame b{7, 8, 20, 0, 20, 10};
  float moved[6] = {1, 0, 0, 1, 5, 5};
  // The matrix is the identity plus a shift by (5, 5), enough for HasTransform() to be true; frame
  // a keeps the fixture's default, which counts as no transform.
  std::copy(moved, moved + 6, b.xform);
  for (int version : {0, 1, 2})
  {
    SCOPED_TRACE(version);
    std::string name = "anim/v" + std::to_string(version) + ".anm";
    glrun::AddFile(name, Anm(version, "strip.png", {a, b}, "function DoAnim() end"));
    TAnimatedTextureRef t = TAnimatedTexture::Get(str(name.c_str()), "", "");
    ASSERT_TRUE(t);
    const TAnimatedTextureData* d = t->GetAnimation();
    EXPECT_EQ(d->mSequenceName, "seq");
    EXPECT_EQ(d->mSource, "src");
    EXPECT_EQ(d->mImage, "strip.png");
    EXPECT_EQ(d->mDirectory, "anim/");
    EXPECT_EQ(d->mImageRegX, 3);
    EXPECT_EQ(d->mImageHeight, 32);
    ASSERT_EQ(t->GetNumFrames(), 2);
    EXPECT_EQ(d->mFrames[0].mName, "first");
    // Alpha is stored from version 2 on. Older files leave it at 1, even though the same 0.5 was
    // given to the writer.
    EXPECT_FLOAT_EQ(d->mFrames[0].mAlpha, version >= 2 ? 0.5f : 1.0f);
    EXPECT_FALSE(d->mFrames[0].HasTransform());
    EXPECT_TRUE(d->mFrames[1].HasTransform());
    EXPECT_FLOAT_EQ(d->mFrames[1].mTransform[4], 5);
    EXPECT_EQ(t->GetRegistrationPoint(1).x, 7);
    EXPECT_EQ(t->GetRegistrationPoint(1).y, 8);
    int x = 0, y = 0;
    EXPECT_TRUE(t->GetAnchorPoint(0, "foot", &x, &y));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    // Anchor names are matched with case. The two checks after it cover a frame without anchors
    // and a frame index past the end; both answer false.
    EXPECT_FALSE(t->GetAnchorPoint(0, "Foot", &x, &y));
    EXPECT_FALSE(t->GetAnchorPoint(1, "foot", &x, &y));
    EXPECT_FALSE(t->GetAnchorPoint(2, "foot", &x, &y));
    EXPECT_EQ(t->GetScript(), "function DoAnim() end");
  }
}

TEST_F(TAnimatedTextureTest, AnmWithoutScriptOrFramesGetsTheDefaultScript)
{
  TAnmFrame f{0, 0, 0, 0, 20, 10};
  glrun::AddFile("anim/noscript.anm", Anm(0, "strip.png", {f, f, f}, nullptr));
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/noscript.anm", "", "");
  ASSERT_TRUE(t);
  // The default script lists the frames from 1, so three frames give frames{1,2,3}.
  EXPECT_EQ(t->GetScript(), "function DoAnim()\n    delay(60);\n    frames{1,2,3};\nend\n");

  // Any other four bytes after the frames mean no script either.
  std::vector<unsigned char> other = Anm(0, "strip.png", {f}, nullptr);
  TAnm tail;
  tail.Tag("XXXX").String("ignored");
  other.insert(other.end(), tail.bytes.begin(), tail.bytes.end());
  glrun::AddFile("anim/othertag.anm", other);
  t = TAnimatedTexture::Get("anim/othertag.anm", "", "");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetScript(), "function DoAnim()\n    delay(60);\n    frames{1};\nend\n");

  // A binary file with a count of zero or below still loads, as an animation without frames; its
  // default script then has no frames line. An XML description without frames is refused instead.
  for (int count : {0, -3})
  {
    TAnm a = AnmHead(0, "strip.png", "", count);
    std::string name = "anim/empty" + std::to_string(count) + ".anm";
    glrun::AddFile(name, a.bytes);
    t = TAnimatedTexture::Get(str(name.c_str()), "", "");
    ASSERT_TRUE(t) << count;
    EXPECT_EQ(t->GetNumFrames(), 0);
    EXPECT_EQ(t->GetScript(), "function DoAnim()\n    delay(60);\nend\n");
    EXPECT_EQ(t->GetWidth(), 0u);
    EXPECT_EQ(t->GetHeight(), 0u);
    EXPECT_EQ(t->GetRegistrationPoint(0).x, 0);
    // Drawing without any frame must leave the picture black rather than reach into an empty frame
    // list.
    std::vector<TColor32> frame = DrawFrame([&] { t->DrawSprite(400, 300, 1, 1, 0, 0); });
    EXPECT_TRUE(glrun::MatchFrame("anim_empty", frame, [](int, int) { return TColor32(0xFF000000u); }));
  }
}

// Every cut of a good file must fail cleanly, except the cuts before the optional
// script's whole tag, which leave a file without one.
TEST_F(TAnimatedTextureTest, TruncatedAnmFailsAtEveryLength)
{
  TAnmFrame f{1, 2, 0, 0, 20, 10};
  f.name = "n";
  f.anchors = {{1, 1, "a"}};
  std::vector<TAnmFrame> frames = {f, f};
  std::vector<unsigned char> whole = Anm(2, "strip.png", frames, "function DoAnim() end");
  // Both files are built from the same frames, so the shorter one is the exact beginning of the
  // longer and its size marks where the script's tag starts.
  size_t withoutScript = Anm(2, "strip.png", frames, nullptr).size();
  for (size_t n = 0; n < whole.size(); ++n)
  {
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + long(n));
    std::string name = "anim/cut" + std::to_string(n) + ".anm";
    glrun::AddFile(name, cut);
    TAnimatedTextureRef t;
    // Captured only to keep the expected messages of the failing cuts out of the test output.
    Capture([&] { t = TAnimatedTexture::Get(str(name.c_str()), "", ""); });
    // With 0 to 3 bytes of the tag present, the file counts as having no script and loads. From
    // the fourth byte on the tag is complete, and a missing length or text makes the load fail.
    if (n >= withoutScript && n < withoutScript + 4)
    {
      ASSERT_TRUE(t) << n;
      EXPECT_EQ(t->GetNumFrames(), 2);
    }
    else
    {
      EXPECT_FALSE(t) << "cut at " << n << " of " << whole.size();
    }
  }
}

TEST_F(TAnimatedTextureTest, AnmCountsAreCheckedAgainstTheData)
{
  struct TCase
  {
    const char* what;
    std::vector<unsigned char> bytes;
    // Whether the log must mention "damaged". The counts and the script length do so; an overlong
    // string and a wrong tag fail without that word.
    bool logged;
  };
  TAnmFrame f{0, 0, 0, 0, 20, 10};
  std::vector<TCase> cases;
  {
    // Announces 0x7FFFFFFF frames with only one behind the header. Taken at face value, the count
    // would ask for room for two billion frames.
    TAnm a = AnmHead(0, "strip.png", "", 0x7FFFFFFF);
    AnmFrame(a, 0, f);
    cases.push_back({"frame count beyond the data", a.bytes, true});
  }
  {
    TAnm a = AnmHead(0, "strip.png", "", 1);
    // A version 0 frame written by hand: registration point, position and size as six integers,
    // then six floats of transform, the name and the anchor count, which no anchors follow.
    a.Int(0).Int(0).Int(0).Int(0).Int(20).Int(10);
    for (int i = 0; i < 6; ++i) a.Float(0);
    a.String("").Int(100000000);
    cases.push_back({"anchor count beyond the data", a.bytes, true});
  }
  {
    TAnm a;
    a.Tag("ANIM").Int(0).Int(0).Int(0x7FFFFFF0);
    cases.push_back({"string longer than the file", a.bytes, false});
  }
  {
    std::vector<unsigned char> b = Anm(0, "strip.png", {f}, nullptr);
    TAnm tail;
    // The script claims 1000 bytes, but only the four of "abcd" follow.
    tail.Tag("SCRP").Int(1000).Tag("abcd");
    b.insert(b.end(), tail.bytes.begin(), tail.bytes.end());
    cases.push_back({"script longer than the file", b, true});
  }
  {
    std::vector<unsigned char> b = Anm(0, "strip.png", {f}, nullptr);
    std::memcpy(b.data(), "ANIN", 4);
    cases.push_back({"bad first tag", b, false});
  }
  {
    TAnm a;
    a.Tag("ANIM").Int(0).Int(0).String("").String("").Tag("IMGX");
    cases.push_back({"bad image tag", a.bytes, false});
  }
  for (size_t i = 0; i < cases.size(); ++i)
  {
    SCOPED_TRACE(cases[i].what);
    std::string name = "anim/bad" + std::to_string(i) + ".anm";
    glrun::AddFile(name, cases[i].bytes);
    TAnimatedTextureRef t;
    std::string log = Capture([&] { t = TAnimatedTexture::Get(str(name.c_str()), "", ""); });
    EXPECT_FALSE(t);
    EXPECT_EQ(log.find("damaged") != std::string::npos, cases[i].logged) << log;
  }
}

TEST_F(TAnimatedTextureTest, XmlFramesInheritRegistrationAndTransform)
{
  // Four frames with an unrelated node between them, which must not be counted. They differ in
  // which attributes they leave out, to show what is carried over from the frame before and what
  // starts afresh.
  glrun::AddFile("anim/inherit.xml", Text(R"(<sequence name="s" source="z">
      <img name="strip.png" mask="" w="60" h="10" regx="1" regy="2"/>
      <framelist>
        <frame x="0" y="0" w="20" h="10"/>
        <comment/>
        <frame x="20" w="20" h="10" regx="4" regy="5" xform="1 0 0 1 5 5" alpha="0.25" name="b">
          <anchor name="tip" x="9" y="8"/><anchor name="tip" x="1" y="1"/>
        </frame>
        <frame x="40" w="20" h="10"/>
        <frame x="40" w="20" h="10" xform="2 0.5"/>
      </framelist>
    </sequence>)"));
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/inherit.xml", "", "");
  ASSERT_TRUE(t);
  const TAnimatedTextureData* d = t->GetAnimation();
  ASSERT_EQ(t->GetNumFrames(), 4);
  EXPECT_EQ(d->mSequenceName, "s");
  EXPECT_EQ(d->mImageRegY, 2);
  EXPECT_EQ(d->mMask, "");
  // The img node's regx and regy belong to the image: the first frame names none of its own and
  // gets 0, not 1.
  EXPECT_EQ(t->GetRegistrationPoint(0).x, 0);
  EXPECT_FALSE(d->mFrames[0].HasTransform());
  EXPECT_FLOAT_EQ(d->mFrames[0].mAlpha, 1);
  EXPECT_FLOAT_EQ(d->mFrames[1].mAlpha, 0.25f);
  EXPECT_EQ(d->mFrames[1].mName, "b");
  // Frame 2 copies frame 1's registration point and transform.
  EXPECT_EQ(t->GetRegistrationPoint(2).x, 4);
  EXPECT_EQ(t->GetRegistrationPoint(2).y, 5);
  EXPECT_FLOAT_EQ(d->mFrames[2].mTransform[5], 5);
  // Alpha is not carried over: frame 1 has 0.25, and frame 2 is back at 1.
  EXPECT_FLOAT_EQ(d->mFrames[2].mAlpha, 1);
  // Two numbers set a and b only; the rest keep the initial values.
  EXPECT_FLOAT_EQ(d->mFrames[3].mTransform[0], 2);
  EXPECT_FLOAT_EQ(d->mFrames[3].mTransform[1], 0.5f);
  // An xform attribute starts from the initial values, not from the frame before, whose shift of 5
  // would show here.
  EXPECT_FLOAT_EQ(d->mFrames[3].mTransform[4], 0);
  int x = 0, y = 0;
  // Two anchors share the name "tip" and the first one wins. Either output pointer may be null
  // when only one coordinate is wanted.
  EXPECT_TRUE(t->GetAnchorPoint(1, "tip", &x, nullptr));
  EXPECT_EQ(x, 9);
  EXPECT_TRUE(t->GetAnchorPoint(1, "tip", nullptr, &y));
  EXPECT_EQ(y, 8);
  EXPECT_EQ(t->GetScript(), "function DoAnim()\n    delay(60);\n    frames{1,2,3,4};\nend\n");
}

TEST_F(TAnimatedTextureTest, XmlScriptFromAttributeOrText)
{
  glrun::AddFile("anim/attr.xml", Text(animfix::StripXml("strip.png", 1, 20, 10, "function A() end")));
  glrun::AddFile("anim/content.xml",
                 Text("<sequence><img name=\"strip.png\"/><framelist><frame w=\"20\" h=\"10\"/>"
                      "</framelist><script>function B()\n  delay(5)\nend</script></sequence>"));
  // The attribute's text is taken as it is.
  EXPECT_EQ(TAnimatedTexture::Get("anim/attr.xml", "", "")->GetScript(), "function A() end");
  // Text content keeps its words joined by single blanks.
  EXPECT_EQ(TAnimatedTexture::Get("anim/content.xml", "", "")->GetScript(), "function B() delay(5) end");
}

TEST_F(TAnimatedTextureTest, BrokenDescriptionsLogAndFail)
{
  struct TCase
  {
    const char* xml;
    const char* message;
  };
  // Each description lacks one required node, in the order sequence, img, framelist, frame, and
  // the message must name that node.
  const TCase cases[] = {
    {"<animation/>", "does not contain a sequence node"},
    {"<sequence><framelist><frame w=\"1\" h=\"1\"/></framelist></sequence>", "does not contain an img node"},
    {"<sequence><img name=\"strip.png\"/></sequence>", "does not contain a framelist node"},
    {"<sequence><img name=\"strip.png\"/><framelist><x/></framelist></sequence>",
     "does not contain any frames!"},
  };
  int i = 0;
  for (const TCase& c : cases)
  {
    std::string name = "anim/broken" + std::to_string(i++) + ".xml";
    glrun::AddFile(name, Text(c.xml));
    TAnimatedTextureRef t;
    std::string log = Capture([&] { t = TAnimatedTexture::Get(str(name.c_str()), "", ""); });
    EXPECT_FALSE(t) << c.xml;
    // The message starts with the name given to Get, so the log tells which file is at fault.
    EXPECT_NE(log.find("Animation " + name + " " + c.message), std::string::npos) << log;
  }
}

TEST_F(TAnimatedTextureTest, NamesAndHandles)
{
  // A handle is the name, image and mask joined by colons. Empty parts keep their colon, and a
  // backslash is left as it is.
  EXPECT_EQ(TAnimatedTexture::GetHandle("a\\b", "", ""), "a\\b::");
  EXPECT_EQ(TAnimatedTexture::GetHandle("a", "i", "m"), "a:i:m");

  TAnimatedTextureRef a = TAnimatedTexture::Get("anim/strip", "", "");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetAnimation()->mFileName, "anim/strip");
  EXPECT_EQ(TAnimatedTexture::Get("anim/strip", "", ""), a);
  EXPECT_EQ(TAssetManager::GetInstance()->GetAsset("anim/strip::"), a);
  // The image is part of the handle, so asking for another image creates a second animation from
  // the same description, with the given name in place of the description's own.
  TAnimatedTextureRef other = TAnimatedTexture::Get("anim/strip", "anim/strip.png", "");
  ASSERT_TRUE(other);
  EXPECT_NE(other, a);
  EXPECT_EQ(other->GetAnimation()->mImage, "anim/strip.png");

  // ".xml" is tried before ".anm".
  TAnmFrame f{0, 0, 0, 0, 20, 10};
  // The two files differ in their number of frames, so the count tells which one was read.
  glrun::AddFile("anim/both.xml", Text(animfix::StripXml("strip.png", 2, 20, 10, "")));
  glrun::AddFile("anim/both.anm", Anm(0, "strip.png", {f}, nullptr));
  EXPECT_EQ(TAnimatedTexture::Get("anim/both", "", "")->GetNumFrames(), 2);
  EXPECT_EQ(TAnimatedTexture::Get("anim/both.anm", "", "")->GetNumFrames(), 1);
  // The extension is matched in any case; a file with neither cannot be loaded.
  glrun::AddFile("anim/upper.XML", Text(animfix::StripXml("strip.png", 1, 20, 10, "")));
  EXPECT_TRUE(TAnimatedTexture::Get("anim/upper.XML", "", ""));
  // The content is valid XML; the extension alone makes the load fail.
  glrun::AddFile("anim/plain.txt", Text(animfix::StripXml("strip.png", 1, 20, 10, "")));
  EXPECT_FALSE(TAnimatedTexture::Get("anim/plain.txt", "", ""));
  EXPECT_FALSE(TAnimatedTexture::Get("anim/missing", "", ""));
  EXPECT_FALSE(TAssetManager::GetInstance()->GetAsset("anim/missing::"));
}

TEST_F(TAnimatedTextureTest, ImageFoundWithoutDirectoryOrNotAtAll)
{
  // loose.png lies at the top, not beside the description.
  glrun::AddFile("anim/deep/loose.xml", Text(animfix::StripXml("loose.png", 2, 8, 8, "")));
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/deep/loose.xml", "", "");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetAnimation()->mDirectory, "anim/deep/");
  // The image is tried beside the description first and then by its bare name. mDirectory stays
  // the description's directory even when the second try finds it.
  EXPECT_TRUE(t->HasAlpha());

  glrun::AddFile("anim/noimage.xml", Text(animfix::StripXml("nothing.png", 2, 8, 8, "")));
  EXPECT_FALSE(TAnimatedTexture::Get("anim/noimage.xml", "", ""));
  // A failed load leaves no entry, so a later Get tries again.
  EXPECT_FALSE(TAssetManager::GetInstance()->GetAsset("anim/noimage.xml::"));
  // Supplying the image afterwards makes the same request succeed, which would not happen if the
  // failure had been remembered.
  animfix::AddStrip("anim/nothing.png", 2, 8, 8);
  EXPECT_TRUE(TAnimatedTexture::Get("anim/noimage.xml", "", ""));
}

TEST_F(TAnimatedTextureTest, CurrentFrameSelectsSizeAndRange)
{
  glrun::AddFile("anim/sizes.xml",
                 Text("<sequence><img name=\"strip.png\"/><framelist><frame w=\"20\" h=\"10\"/>"
                      "<frame x=\"20\" w=\"7\" h=\"3\"/></framelist></sequence>"));
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/sizes.xml", "", "");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetCurrentFrame(), 0);
  EXPECT_EQ(t->GetWidth(), 20u);
  t->SetCurrentFrame(1);
  EXPECT_EQ(t->GetWidth(), 7u);
  EXPECT_EQ(t->GetHeight(), 3u);
  // With two frames, 2 is just past the end and -2 is below the "no frame" value -1; both are
  // ignored and frame 1 stays current.
  t->SetCurrentFrame(2);
  t->SetCurrentFrame(-2);
  EXPECT_EQ(t->GetCurrentFrame(), 1);
  // -1 is a valid choice meaning no frame, so the size becomes zero.
  t->SetCurrentFrame(-1);
  EXPECT_EQ(t->GetCurrentFrame(), -1);
  EXPECT_EQ(t->GetWidth(), 0u);
  EXPECT_EQ(t->GetHeight(), 0u);
  EXPECT_EQ(t->GetFrameSize(5).x, 0);
}

// The strip's frames are 20x10 with the registration point at (10, 5).
TEST_F(TAnimatedTextureTest, DrawsTheCurrentFrameAtItsRegistrationPoint)
{
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/strip.xml", "", "");
  ASSERT_TRUE(t);
  auto box = [](int x0, int y0, TColor32 c) {
    // Captures by value, because the inner lambda is used after box has returned and its
    // parameters are gone.
    return [=](int x, int y) {
      return (x >= x0 && x < x0 + 20 && y >= y0 && y < y0 + 10) ? c : TColor32(0xFF000000u);
    };
  };
  for (int f = 0; f < 3; ++f)
  {
    t->SetCurrentFrame(f);
    std::vector<TColor32> frame = DrawFrame([&] { t->DrawSprite(100, 50, 1, 1, 0, 0); });
    // Drawn at (100, 50) with the registration point (10, 5), the frame's corner lands at (90,
    // 45).
    EXPECT_TRUE(glrun::MatchFrame("anim_frame" + std::to_string(f), frame, box(90, 45, Shade(f))));
  }
  t->SetCurrentFrame(-1);
  std::vector<TColor32> none = DrawFrame([&] { t->DrawSprite(100, 50, 1, 1, 0, 0); });
  EXPECT_TRUE(glrun::MatchFrame("anim_none", none, [](int, int) { return TColor32(0xFF000000u); }));

  // A source rectangle is taken inside the frame.
  t->SetCurrentFrame(1);
  TDrawSpec spec(TVec2(200, 100), 1, 1, TDrawSpec::kDrawSourceRect | TDrawSpec::kDrawCenter);
  // The rectangle spans 25 pixels, but the frame is 20 wide, so only 5 to 20 is drawn: 15 pixels.
  // Without that limit the draw would run into the next frame of the strip.
  spec.mSourceRect = TURect{5, 0, 30, 10};
  std::vector<TColor32> part = DrawFrame([&] { t->DrawSprite(spec); });
  EXPECT_TRUE(glrun::MatchFrame("anim_part", part, [](int x, int y) {
    // The drawn part starts at the position itself: neither the registration point nor kDrawCenter
    // moves it.
    return (x >= 200 && x < 215 && y >= 100 && y < 110) ? Shade(1) : TColor32(0xFF000000u);
  }));
}

TEST_F(TAnimatedTextureTest, FrameTransformAndAlphaApply)
{
  glrun::AddFile("anim/moved.xml",
                 Text("<sequence><img name=\"strip.png\"/><framelist>"
                      "<frame w=\"20\" h=\"10\" xform=\"1 0 0 1 5 5\" alpha=\"0.5\"/>"
                      "</framelist></sequence>"));
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/moved.xml", "", "");
  ASSERT_TRUE(t);
  std::vector<TColor32> frame = DrawFrame([&] { t->DrawSprite(100, 50, 1, 1, 0, 0); });
  EXPECT_TRUE(glrun::MatchFrame("anim_moved", frame, [](int x, int y) {
    // The frame has no registration point, so the shift by (5, 5) alone moves the corner from
    // (100, 50) to (105, 55). Half alpha over black turns a full channel into 0x80.
    return (x >= 105 && x < 125 && y >= 55 && y < 65) ? TColor32(0xFF800000u) : TColor32(0xFF000000u);
  }, 2));
}

}  // namespace

namespace {

// Frame rectangles from a file may be anything: those that cannot name image pixels
// draw nothing (and their sums must not overflow).
TEST_F(TAnimatedTextureTest, FramesOutsideTheImageRangeDrawNothing)
{
  // In turn: a negative x; an x whose sum with the width, 0x7FFFFF00 + 0x1000, exceeds the int
  // range; a width of zero; a negative height; and extreme values in the registration point, y and
  // both sizes at once.
  std::vector<TAnmFrame> frames = {
    {0, 0, -5, 0, 20, 10},
    {0, 0, 0x7FFFFF00, 0, 0x1000, 10},
    {0, 0, 0, 0, 0, 10},
    {0, 0, 0, 0, 20, -10},
    {-0x7FFFFFFF, 0, 0, 0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  glrun::AddFile("anim/wild.anm", Anm(0, "strip.png", frames, nullptr));
  TAnimatedTextureRef t = TAnimatedTexture::Get("anim/wild.anm", "", "");
  ASSERT_TRUE(t);
  for (int f = 0; f < int(frames.size()); ++f)
  {
    t->SetCurrentFrame(f);
    std::vector<TColor32> frame = DrawFrame([&] {
      // The flip brings in the mirrored registration point, width minus regx. For the last frame
      // that is 0x7FFFFFFF + 0x7FFFFFFF, beyond an int.
      t->DrawSprite(100, 50, 1, 1, 0, TDrawSpec::kDrawFlipH);
      TDrawSpec spec(TVec2(300, 300), 1, 1, TDrawSpec::kDrawSourceRect);
      // These bounds sit at the top of the unsigned range, where adding a frame's offset could
      // wrap round to a small number that looks like a real pixel.
      spec.mSourceRect = TURect{0xFFFFFFF0u, 0, 0xFFFFFFFFu, 5};
      t->DrawSprite(spec);
    });
    EXPECT_TRUE(glrun::MatchFrame("anim_wild" + std::to_string(f), frame,
                                  [](int, int) { return TColor32(0xFF000000u); }));
  }
}

}  // namespace
