// A running level of restaurant 1 drawn off-screen, with its first parties seated, matches
// the picture kept in docs/ within a small tolerance. A mismatch writes the frame to
// pixel-failures/ for a look; so does a missing picture. When the art or the play changed
// on purpose, that frame replaces the picture in docs/.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../gl/glrun.h"
#include "../keptpicture.h"
#include "../levelfixture.h"
#include "core/io/xmlnode.h"

namespace {

using leveltest::TLevelFixture;

const char kPicture[] = "level-restaurant1.png";
// Frames of 20 ms from the level's start to the picture.
const int kFrames = 1500;
const int kParties = 3;

class LevelFrameTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    if (leveltest::ResourcesDir().empty()) GTEST_SKIP() << "No generated resources folder; build the content first";
    Start(leveltest::sLevelOptions::Drawn());
    TXmlNode* queue = TResourceManager::GetInstance()->GetXml("config/c_customers_queue.xml");
    if (!queue || !queue->GetChild("customers_queue") || !User()->mLevelNode ||
        !User()->mLevelNode->GetChild("places"))
      GTEST_SKIP() << "Restaurant 1's queue and seats are not in the sample configuration yet";
    MakeLevel();
  }

  TGVCustomerPlace* FreeSeat()
  {
    for (TGVCustomerPlace* seat : mLevel->GetPlaces())
      if (!seat->GetCustomer()) return seat;
    return nullptr;
  }
};

TEST_F(LevelFrameTest, ARunningLevelWithSeatedCustomersLooksAsKept)
{
  // The first parties are seated as they come, from the first free seat on.
  int seated = 0;
  for (int frame = 0; frame < kFrames; ++frame)
  {
    TGVCustomerGroup* party = WaitingParty();
    TGVCustomerPlace* seat = FreeSeat();
    if (party && seat && seated < kParties && SeatParty(party, seat)) ++seated;
    Step();
  }
  ASSERT_GT(seated, 0);
  MoveTo(790, 590);

  std::vector<TColor32> frame = glrun::DrawFrame([] { TSpriteHolder::GetInstance()->Draw(); });
  EXPECT_TRUE(keptpicture::LooksAsKept(frame, kPicture));
}

}  // namespace
