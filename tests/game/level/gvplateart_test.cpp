// Plates over the generated game set of each restaurant: a dish with its sauce shows every
// layer, and asking for the pictures logs nothing.
#include <string>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/animatedsprite.h"
#include "level/gvplate.h"

namespace {

using leveltest::TLevelFixture;

class GVPlateArtTest : public TLevelFixture
{
};

TEST_F(GVPlateArtTest, ADishTakesEitherSauceQuietly)
{
  if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
  // The first level of each restaurant, so each game set is the one loaded.
  for (unsigned level : {1u, 11u, 21u, 31u, 41u})
  {
    SCOPED_TRACE("level " + std::to_string(level));
    Start(leveltest::sLevelOptions::Drawn(level));
    testing::internal::CaptureStderr();
    for (int sauce : {TGVItemCodes::kItemSauce1, TGVItemCodes::kItemSauce2})
    {
      // Plates are made again and again in a level; each asks for its pictures anew.
      for (int plateMade = 0; plateMade < 2; ++plateMade)
      {
        TGVPlate plate;
        const int dish[] = {TGVItemCodes::kItemLeft1, TGVItemCodes::kItemRight1, sauce};
        for (int code : dish) EXPECT_TRUE(plate.SetItem(code, true)) << code;
        EXPECT_EQ(plate.GetItem().code,
                  TGVItemCodes::kItemPlate + TGVItemCodes::kItemLeft1 + TGVItemCodes::kItemRight1 + sauce);
        for (int layer = 0; layer < TGVPlate::kLayerCount; ++layer)
          EXPECT_TRUE(plate.GetLayerSprite(layer)->mVisible) << "sauce " << sauce << ", layer " << layer;
      }
    }
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "");
    Stop();
  }
}

}  // namespace
