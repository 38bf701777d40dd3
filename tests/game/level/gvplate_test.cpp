// Plates: which codes a plate shows on which layer and which it refuses, and how a dish
// is eaten one animation frame per bite over the eating time.
#include "level/gvplate.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../core/animationfixture.h"
#include "core/gfx/animatedsprite.h"
#include "seatingfixture.h"

namespace {

using seatingtest::Logged;
using seatingtest::TSeatingTest;

struct sAnimation
{
  const char* name;
  int frames;
};

// The eaten pictures of restaurant 1 with frame counts that tell them apart.
const sAnimation kAnimations[] = {
  {"restaurants/common/items/empty_plate01", 1}, {"restaurants/common/items/dirty_plate01", 1},
  {"restaurants/1/items/mc_item_anim01", 4},     {"restaurants/1/items/ml_item_anim01", 3},
  {"restaurants/1/items/ml_item_anim02", 2},     {"restaurants/1/items/mr_item_anim01", 2},
  {"restaurants/1/items/mr_item_anim02", 3},     {"restaurants/common/items/souse01", 2},
  {"restaurants/1/items/mc_item_anim02", 1},     {"restaurants/1/items/ml_item_anim03", 1},
  {"restaurants/1/items/mr_item_anim03", 1},     {"restaurants/common/items/souse02", 1},
};

// Every layer gets its own offset and layer step, so mixing up two of them shows in the placement
// test. The offsets count at full size while the plate draws at half: an item_1_off_x of 20 moves
// layer 1 by 10.
const char kItemsXml[] =
  "<items item_0_off_x=\"10\" item_0_off_y=\"-4\" item_1_off_x=\"20\" item_1_off_y=\"-8\" item_2_off_x=\"30\""
  " item_2_off_y=\"-12\" item_3_off_x=\"40\" item_3_off_y=\"-16\" item_0_layer_off=\"0\" item_1_layer_off=\"1\""
  " item_2_layer_off=\"2\" item_3_layer_off=\"3\"/>";

class GVPlateTest : public TSeatingTest
{
protected:
  GVPlateTest() { mStart.display = true; }

  void SetUp() override
  {
    TSeatingTest::SetUp();
    Put("config/items.xml", kItemsXml);
    Reload();
    std::vector<TAssetList::sEntry> names;
    for (const sAnimation& a : kAnimations)
    {
      const std::string name = a.name;
      // The name restaurants/1/items/mc_item_anim01 gives the picture mc_item_anim01_strip.png in
      // the same folder; the XML names that picture without its folder.
      const std::string image = name.substr(name.rfind('/') + 1) + "_strip.png";
      animfix::AddStrip(name.substr(0, name.rfind('/') + 1) + image, a.frames, 8, 8);
      glrun::AddFile(name + ".xml", animfix::Text(animfix::StripXml(image, a.frames, 8, 8, "")));
      names.push_back(TAssetList::sEntry{a.name, TAssetList::kAnimation});
    }
    TResourceManager* resources = TResourceManager::GetInstance();
    // Whatever loading writes to stderr is swallowed here, so it cannot mix with the lines a test
    // checks. The capture has to end before a test starts its own, since googletest allows one
    // stderr capture at a time.
    testing::internal::CaptureStderr();
    resources->CreateSet(names);
    while (!resources->GetLoadQueue().empty()) resources->LoadData();
    testing::internal::GetCapturedStderr();
    mLog.clear();
    mPlate.reset(new TGVPlate);
  }

  void TearDown() override
  {
    // Left to its destructor, the plate would go only after TearDown, so it is released by hand
    // while the base fixture still stands.
    mPlate.reset();
    TSeatingTest::TearDown();
  }

  // Which of the four layers show something: "0..3" with '-' for hidden.
  std::string Shown()
  {
    std::string out;
    for (int i = 0; i < TGVPlate::kLayerCount; ++i) out += mPlate->GetLayerSprite(i)->mVisible ? char('0' + i) : '-';
    return out;
  }

  // One bite's worth of time; returns the visible layers with their frames, "1:2 2:0".
  std::string Frames()
  {
    // This only reads the plate; the caller moves time on with Update. Hidden layers are left out,
    // so a bare plate position gives an empty string.
    std::string out;
    for (int i = 0; i < TGVPlate::kLayerCount; ++i)
      if (mPlate->GetLayerSprite(i)->mVisible)
        out += (out.empty() ? "" : " ") + std::to_string(i) + ":" + std::to_string(mPlate->GetLayerFrame(i));
    return out;
  }

  std::unique_ptr<TGVPlate> mPlate;
};

struct sShow
{
  int code;
  bool withPlate;
  bool result;
  // The whole dish as a sum: 2000 on a new plate adds 100 for the plate and gives 2100, then 10000
  // makes it 12100. Without a plate the 100 stays out and 1000 remains 1000.
  int item;
  const char* shown;
};

struct sShowCase
{
  const char* name;
  std::vector<sShow> steps;
};

// Being accepted and being visible are separate: codes 5 and 9 are taken and stored though no
// layer shows anything, while 3000 is refused and leaves the code at 0.
TEST_F(GVPlateTest, WhatAPlateShows)
{
  const std::vector<sShowCase> cases = {
    {"products go onto a new plate, one place each",
     {{2000, true, true, 2100, "01--"}, {10000, true, true, 12100, "012-"}, {100000, true, true, 112100, "0123"}}},
    {"a second left product is refused", {{1000, true, true, 1100, "01--"}, {1000, true, false, 1100, "01--"}}},
    {"a product without a plate", {{1000, false, true, 1000, "-1--"}, {10000, false, true, 11000, "-12-"}}},
    {"a centre product on its own", {{10, true, true, 10, "0---"}, {1000, true, false, 10, "0---"}}},
    {"the plate alone", {{100, true, true, 100, "0---"}, {20000, true, false, 100, "0---"}}},
    {"a dirty plate", {{2, false, true, 2, "0---"}, {100, false, false, 2, "0---"}}},
    {"a dessert shows nothing", {{9, true, true, 9, "----"}}},
    {"a simple item without picture clears the plate", {{5, true, true, 5, "----"}}},
    {"no dish part of that code", {{3000, true, false, 0, "----"}}},
    {"nothing over a shown simple item", {{10, true, true, 10, "0---"}, {2, true, false, 10, "0---"}}},
    {"0 clears, another dish may follow",
     {{1000, true, true, 1100, "01--"}, {0, false, true, 0, "----"}, {20000, true, true, 20100, "0-2-"}}},
  };
  for (const sShowCase& c : cases)
  {
    SCOPED_TRACE(c.name);
    mPlate->SetItem(0, false);
    for (const sShow& s : c.steps)
    {
      SCOPED_TRACE(testing::Message() << "SetItem(" << s.code << ", " << s.withPlate << ")");
      EXPECT_EQ(mPlate->SetItem(s.code, s.withPlate), s.result);
      EXPECT_EQ(mPlate->GetItem().code, s.item);
      EXPECT_EQ(Shown(), s.shown);
    }
  }
}

// The bites are the frames of the products, 3 for 1000 and 2 for 10000; the plate under them adds
// none. A tenth is held back from the eating time, so (5.1 - 0.1) / 5 gives 1.0 per bite.
TEST_F(GVPlateTest, BitesEatOneFramePerBite)
{
  mPlate->SetItem(1000, true);
  mPlate->SetItem(10000, true);
  ASSERT_EQ(mPlate->GetBitesLeft(), 5);
  mPlate->SetEatTime(5.1f);
  EXPECT_FLOAT_EQ(mPlate->GetBiteTime(), 1.0f);
  mPlate->SetEating(true);
  std::vector<std::string> bites;
  for (int i = 0; i < 6; ++i)
  {
    mPlate->Update(1.0f);
    bites.push_back(Frames());
  }
  // The left product goes first. Its third bite has no frame left to show, so the layer disappears
  // and the right product's turn comes. The sixth update finds nothing to eat, and the empty plate
  // stays visible.
  EXPECT_EQ(bites, (std::vector<std::string>{"0:0 1:1 2:0", "0:0 1:2 2:0", "0:0 2:0", "0:0 2:1", "0:0", "0:0"}));
  EXPECT_FALSE(mPlate->IsEating());
  EXPECT_EQ(mPlate->GetItem().code, 11100);
}

// Both products have 3 frames, which makes 6 bites, and (3.1 - 0.1) / 6 gives 0.5 for each.
TEST_F(GVPlateTest, TheEatingTimeIsSharedOutOverTheBites)
{
  mPlate->SetItem(1000, true);
  mPlate->SetItem(20000, true);
  ASSERT_EQ(mPlate->GetBitesLeft(), 6);
  mPlate->SetEatTime(3.1f);
  EXPECT_FLOAT_EQ(mPlate->GetBiteTime(), 0.5f);
  mPlate->SetEating(true);
  std::vector<int> left;
  for (int i = 0; i < 14; ++i)
  {
    // Half a bite passes per update, so the count drops on every second one. Twelve updates eat
    // the 6 bites; the last two show that it stays at 0.
    mPlate->Update(0.25f);
    left.push_back(mPlate->GetBitesLeft());
  }
  EXPECT_EQ(left, (std::vector<int>{6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0, 0}));
  EXPECT_FALSE(mPlate->IsEating());
  EXPECT_EQ(Shown(), "0---");
}

// A centre product sits in layer 0 with no plate beneath it, so nothing is visible after its
// fourth bite and Frames() returns an empty string.
TEST_F(GVPlateTest, ACentreProductIsEatenFromTheBottomLayer)
{
  mPlate->SetItem(10, true);
  ASSERT_EQ(mPlate->GetBitesLeft(), 4);
  mPlate->SetEatTime(4.1f);
  mPlate->SetEating(true);
  std::vector<std::string> bites;
  for (int i = 0; i < 4; ++i)
  {
    mPlate->Update(1.0f);
    bites.push_back(Frames());
  }
  EXPECT_EQ(bites, (std::vector<std::string>{"0:1", "0:2", "0:3", ""}));
}

TEST_F(GVPlateTest, ClearingStopsTheEatingAndKeepsTheCode)
{
  mPlate->SetItem(2000, true);
  mPlate->SetEatTime(1.1f);
  EXPECT_FLOAT_EQ(mPlate->GetBiteTime(), 0.5f);
  mPlate->SetEating(true);
  mPlate->ClearItems();
  EXPECT_FALSE(mPlate->IsEating());
  EXPECT_EQ(mPlate->GetBitesLeft(), 0);
  EXPECT_EQ(Shown(), "----");
  EXPECT_EQ(mPlate->GetItem().code, 2100);
  // One bite left: the whole time less the margin.
  mPlate->SetItem(0, false);
  // Code 2 has a single frame: (2.1 - 0.1) / 1 gives 2.0.
  mPlate->SetItem(2, false);
  mPlate->SetEatTime(2.1f);
  EXPECT_FLOAT_EQ(mPlate->GetBiteTime(), 2.0f);
}

// Row 2 of the matrix holds the translation. For layer 3 the offsets 40 and -16 at half size give
// 100 + 20 and 200 - 8, and the sprite goes on layer 50 + 3.
TEST_F(GVPlateTest, LayersArePlacedByTheirOffsetsAtHalfSize)
{
  mPlate->SetPosition(TVec2(100, 200));
  mPlate->SetLayer(50);
  for (int i = 0; i < TGVPlate::kLayerCount; ++i)
  {
    const TMat3& m = mPlate->GetLayerSprite(i)->mDrawSpec.mMatrix;
    EXPECT_FLOAT_EQ(m.row[2].x, 100 + 5.0f * float(i + 1)) << i;
    EXPECT_FLOAT_EQ(m.row[2].y, 200 - 2.0f * float(i + 1)) << i;
    EXPECT_FLOAT_EQ(m.row[0].x, 0.5f);
    EXPECT_FLOAT_EQ(m.row[1].y, 0.5f);
    EXPECT_EQ(mPlate->GetLayerSprite(i)->mLayer, 50 + i);
  }
  EXPECT_EQ(mPlate->GetObjectID(), kObjPlate);
}

TEST_F(GVPlateTest, WithoutItsConfigurationAPlateLogsOnceAndStacksAtItsPosition)
{
  Put("config/items.xml", "<nothing/>");
  Reload();
  std::unique_ptr<TGVPlate> plate;
  std::string log = Logged([&] { plate.reset(new TGVPlate); });
  const size_t at = log.find("config/items.xml");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find("config/items.xml", at + 1), std::string::npos) << log;
  plate->SetPosition(TVec2(10, 20));
  // Missing offsets count as 0, so even layer 3 lies exactly at the plate's x.
  EXPECT_FLOAT_EQ(plate->GetLayerSprite(3)->mDrawSpec.mMatrix.row[2].x, 10.0f);
  EXPECT_TRUE(plate->SetItem(1000, true));
  EXPECT_EQ(plate->GetItem().code, 1100);
}

}  // namespace
