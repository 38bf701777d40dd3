// The generated resources folder holds every file the content step promises, each in a
// form its reader takes: PNG pictures, animation descriptions whose frames lie on their
// image, Ogg sounds for every effect of config/sounds.xml and every music track, and the
// fonts the scripts name.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/xmlnode.h"

namespace {

namespace fs = std::filesystem;

#ifdef GASTROVA_CONTENT_LIST
const char* const kContentList = GASTROVA_CONTENT_LIST;
#else
const char* const kContentList = "";
#endif
#ifdef GASTROVA_RESOURCES_DIR
const char* const kResources = GASTROVA_RESOURCES_DIR;
#else
const char* const kResources = "";
#endif

// Returns the whole file as raw bytes, or an empty string for a missing path or a folder. Callers
// compare the first bytes with a format mark, and an empty string fails that comparison, so a
// missing file needs no check of its own.
std::string ReadFile(const fs::path& path)
{
  // The error_code form reports a failed lookup as false where the other form would throw and end
  // the test early.
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::string();
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Listed(const std::vector<std::string>& names)
{
  // The explicit size_t lets std::min take the int literal beside size(); the smaller of the two
  // keeps the end iterator inside a short list.
  return std::vector<std::string>(names.begin(), names.begin() + std::min<size_t>(names.size(), 20));
}

// Puts each name on its own indented line for a failure message. 25 names print as 20 and an
// ellipsis, exactly 20 print without one, and no names give an empty string.
std::string Join(const std::vector<std::string>& names)
{
  std::string out;
  for (const std::string& n : Listed(names)) out += "\n  " + n;
  if (names.size() > 20) out += "\n  ...";
  return out;
}

// Width and height from the IHDR chunk; false when the bytes are not a PNG.
bool PngSize(const std::string& bytes, unsigned* w, unsigned* h)
{
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height. The size test has to come first, since memcmp and be32 check
  // no bounds.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
  if (bytes.compare(12, 4, "IHDR") != 0) return false;
  // PNG stores numbers with the high byte first, so the bytes 00 00 01 40 give 320. Reading
  // through unsigned char keeps bytes above 0x7F from turning negative.
  auto be32 = [&](size_t at) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]);
  };
  *w = be32(16);
  *h = be32(20);
  // A picture with a zero side is refused as well, although both outputs have been written by
  // then.
  return *w > 0 && *h > 0;
}

// Reads the promised names anew for each test. Those names are relative to root, while names given
// to Asset are relative to the assets folder below it.
class TContentTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Skipping here also keeps the test body from running, so a checkout without generated content
    // reports skips and not failures.
    if (!*kContentList || !fs::exists(kContentList) || !fs::is_directory(fs::path(kResources) / "assets"))
      GTEST_SKIP() << "The content step has not run (no list at \"" << kContentList << "\")";
    std::ifstream in(kContentList);
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) promised.push_back(line);
    root = kResources;
  }

  fs::path Asset(const std::string& name) const { return root / "assets" / name; }

  std::vector<std::string> promised;
  fs::path root;
};

TEST_F(TContentTest, EveryPromisedFileIsThereAndNotEmpty)
{
  // A list cut short would let the loop below pass on the few names left, so the count is asserted
  // first.
  ASSERT_GT(promised.size(), 1500u);
  std::vector<std::string> bad;
  for (const std::string& name : promised)
  {
    std::error_code ec;
    // The order matters: file_size with an error code gives the largest value on failure, not 0,
    // so only the first check catches a missing file.
    if (!fs::is_regular_file(root / name, ec) || fs::file_size(root / name, ec) == 0) bad.push_back(name);
  }
  EXPECT_TRUE(bad.empty()) << bad.size() << " promised files are missing or empty:" << Join(bad);
}

// The generator fills every name no family draws with a marked stand-in; the game ships
// with none, so one coming back (a new asset name, a family dropping a picture) fails here.
TEST_F(TContentTest, NoPictureIsAStandIn)
{
  fs::path report = fs::path(kContentList).parent_path() / "stand-ins.txt";
  std::ifstream in(report);
  ASSERT_TRUE(in) << "no stand-in report at " << report;
  std::vector<std::string> standing;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') standing.push_back(line);
  EXPECT_TRUE(standing.empty()) << standing.size() << " pictures are still stand-ins:" << Join(standing);
}

TEST_F(TContentTest, PicturesArePngAndAnimationsFitTheirImage)
{
  // A set makes the search for the picture beside each XML file quick, as it is repeated over the
  // whole list.
  std::set<std::string> files(promised.begin(), promised.end());
  std::vector<std::string> bad;
  int animations = 0;
  for (const std::string& name : promised)
  {
    fs::path path = root / name;
    if (path.extension() == ".png")
    {
      unsigned w = 0, h = 0;
      if (!PngSize(ReadFile(path), &w, &h)) bad.push_back(name + ": not a PNG");
      continue;
    }
    // Animation descriptions sit beside their picture; other XML is configuration.
    if (path.extension() != ".xml" || !files.count(name.substr(0, name.size() - 4) + ".png"))
      continue;
    ++animations;
    std::string text = ReadFile(path);
    TXmlNode doc;
    doc.ParseString(text.c_str(), text.size());
    TXmlNode* sequence = doc.GetChild("sequence");
    TXmlNode* img = sequence ? sequence->GetChild("img") : nullptr;
    TXmlNode* list = sequence ? sequence->GetChild("framelist") : nullptr;
    if (!img || !list)
    {
      bad.push_back(name + ": no sequence, img or framelist");
      continue;
    }
    // The picture is looked up beside the description, under the name its img element gives. That
    // may differ from the same-named PNG which marked this XML as an animation, so it is read and
    // measured separately.
    fs::path image = path.parent_path() / img->GetAttribute("name").c_str();
    unsigned w = 0, h = 0;
    if (!PngSize(ReadFile(image), &w, &h))
    {
      bad.push_back(name + ": its image " + image.filename().string() + " is not a PNG");
      continue;
    }
    int frames = 0;
    str childName;
    TXmlNode* frame = nullptr;
    list->ResetChildren();
    while (list->GetNextChild(&childName, &frame))
    {
      if (!(childName == "frame")) continue;
      ++frames;
      int x = frame->GetAttribute("x").to_int(), y = frame->GetAttribute("y").to_int();
      int fw = frame->GetAttribute("w").to_int(), fh = frame->GetAttribute("h").to_int();
      // The signs are tested before the sums are cast to unsigned. On an image 128 wide, a frame
      // with x 96 and w 32 ends at 128 and fits; x 97 would not.
      if (x < 0 || y < 0 || fw <= 0 || fh <= 0 || unsigned(x + fw) > w || unsigned(y + fh) > h)
        bad.push_back(name + ": frame " + std::to_string(frames) + " lies off its image");
    }
    // A list without frame elements never enters the check above, so it is reported here.
    if (frames == 0) bad.push_back(name + ": no frames");
  }
  // Guards the pairing rule: if no XML were recognised as an animation, the list of bad files
  // would be empty and the test would pass unearned.
  EXPECT_GT(animations, 400);
  EXPECT_TRUE(bad.empty()) << bad.size() << " pictures do not read:" << Join(bad);
}

TEST_F(TContentTest, EveryEffectOfTheSoundListExistsAndIsHeard)
{
  std::string text = ReadFile(Asset("config/sounds.xml"));
  TXmlNode doc;
  doc.ParseString(text.c_str(), text.size());
  TXmlNode* sounds = doc.GetChild("sounds");
  // The loop below goes through this pointer, so a missing or unreadable list has to stop the test
  // here.
  ASSERT_NE(sounds, nullptr);
  std::vector<std::string> bad;
  std::set<std::string> paths;
  str childName;
  TXmlNode* effect = nullptr;
  sounds->ResetChildren();
  while (sounds->GetNextChild(&childName, &effect))
  {
    // The effect player reads every child, a comment too, as an effect.
    if (childName.length() == 0 || childName[0] == '!')
    {
      bad.push_back(std::string("a <") + childName.c_str() + "> inside sounds reads as an effect");
      continue;
    }
    std::string path = effect->GetAttribute("path").c_str();
    // insert reports false in its second member when the path is already in the set. The repeated
    // entry still goes through the remaining checks.
    if (!paths.insert(path).second) bad.push_back(path + ": listed twice");
    if (ReadFile(Asset(path)).compare(0, 4, "OggS") != 0) bad.push_back(path + ": no Ogg file");
    // An effect without instances is killed as it starts, one without volume is silent.
    if (effect->GetAttribute("max_instances").to_int() <= 0) bad.push_back(path + ": no instances");
    if (effect->GetAttribute("volume").to_int() <= 0) bad.push_back(path + ": no volume");
  }
  // Counts distinct paths, so repeated entries cannot make up the number.
  EXPECT_GE(paths.size(), 60u);
  EXPECT_TRUE(bad.empty()) << Join(bad);
}

TEST_F(TContentTest, MusicTracksAndFontsExist)
{
  const char* const names[] = {
      "audio/music/mainmenumusic.ogg",
      "audio/music/vessa_cafe/vessa_cafe1.ogg",
      "audio/music/quenby_cafe/quenby_cafe1.ogg",
      "audio/music/italian_cafe/italian_cafe1.ogg",
      "audio/music/japan_cafe/japan_cafe1.ogg",
      "audio/music/vessa_tv_cafe/vessa_tv_cafe1.ogg",
  };
  // EXPECT and not ASSERT, so one run names every missing track. compare gives 0 only when the
  // first four bytes are the Ogg page mark.
  for (const char* name : names) EXPECT_EQ(ReadFile(Asset(name)).compare(0, 4, "OggS"), 0) << name;
  for (const char* font : {"fonts/default.mvec", "fonts/arial.mvec", "fonts/vagrounded.mvec"})
    EXPECT_EQ(ReadFile(Asset(font)).compare(0, 4, "MVC4"), 0) << font;
}

}  // namespace
