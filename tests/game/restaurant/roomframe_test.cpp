// The first level of each of restaurants 2 to 5 drawn off-screen in play, with its first
// parties seated (the garden restaurant's birds and a passing car, the studio's audience
// clapping and throwing hats; the trattoria and the studio with all their decor bought),
// matches the picture kept in docs/ within a small
// tolerance. A mismatch or a missing picture writes the frame to pixel-failures/ for a
// look; when the art or the play changed on purpose, that frame replaces the picture.
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "../keptpicture.h"
#include "../levelfixture.h"
#include "core/gfx/sprite.h"
#include "core/io/xmlnode.h"
#include "restaurant/gvfxcar.h"
#include "restaurant/gvfxhat.h"
#include "restaurant/storage.h"

namespace {

using leveltest::TLevelFixture;

const int kParties = 2;

class RoomFrameTest : public TLevelFixture, public ::testing::WithParamInterface<int>
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    Start(leveltest::sLevelOptions::Drawn(unsigned(GetParam() - 1) * 10 + 1));
    if (!User()->mLevelNode || !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "Restaurant " << GetParam() << "'s first level has no seats yet";
    // The trattoria and the studio as a player who bought all their decor sees them.
    if (GetParam() == 3 || GetParam() == 5)
    {
      TLevelData& r = Record();
      r.upgwall = r.upgfloor = r.upginterior01 = r.upginterior02 = r.upginterior03 = 1;
      r.counters = 2;
    }
    MakeLevel();
  }

  TGVCustomerPlace* FreeSeat()
  {
    for (TGVCustomerPlace* seat : mLevel->GetPlaces())
      if (!seat->GetCustomer()) return seat;
    return nullptr;
  }

  // Steps frames, seating the first parties as they come.
  int Play(int frames, int seated)
  {
    for (int frame = 0; frame < frames; ++frame)
    {
      TGVCustomerGroup* party = WaitingParty();
      TGVCustomerPlace* seat = FreeSeat();
      if (party && seat && seated < kParties && SeatParty(party, seat)) ++seated;
      Step();
    }
    return seated;
  }
};

TEST_P(RoomFrameTest, ARunningFirstLevelLooksAsKept)
{
  const int world = GetParam();
  // Long enough for the garden restaurant's first car (4 to 9 s) to be on its way.
  int seated = Play(500, 0);
  if (world == 2)
  {
    // Then on until a car shows in the middle window, between the lamp and the sign.
    auto inWindow = [] {
      for (TGVFXCar* car : TStorage<TGVFXCar, 0>::mHolder)
      {
        const float x = car->GetBody()->mDrawSpec.mMatrix.row[2].x;
        if (x > 330.0f && x < 420.0f) return true;
      }
      return false;
    };
    for (int frame = 0; frame < 1000 && !inWindow(); ++frame) seated = Play(1, seated);
    EXPECT_TRUE(inWindow());
  }
  if (world == 5)
  {
    // The studio cheers the expert score: hats fly for the picture.
    TGVRoomContract::GetInstance()->CrowdExpertApplause();
    TGVRoomContract::GetInstance()->CrowdAddHat(4);
    seated = Play(55, seated);
    EXPECT_FALSE((TStorage<TGVFXHat, 0>::mHolder.empty()));
  }
  EXPECT_GT(seated, 0);
  MoveTo(790, 590);

  const std::string name = "level-restaurant" + std::to_string(world) + ".png";
  std::vector<TColor32> frame = glrun::DrawFrame([] { TSpriteHolder::GetInstance()->Draw(); });
  EXPECT_TRUE(keptpicture::LooksAsKept(frame, name));
}

INSTANTIATE_TEST_SUITE_P(Restaurants, RoomFrameTest, ::testing::Values(2, 3, 4, 5),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Restaurant" + std::to_string(info.param);
                         });

}  // namespace
