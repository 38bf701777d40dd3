#ifndef GASTROVA_TESTS_GAME_RESTAURANT_RESTAURANTFIXTURE_H
#define GASTROVA_TESTS_GAME_RESTAURANT_RESTAURANTFIXTURE_H

// The restaurant's objects on the headless level seam: story level 1 of restaurant 1 made
// current, placement documents laid out by the test in place of the game's data where a
// test needs exact numbers, the game clock stepped by hand for the effects.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/sprite.h"
#include "core/io/xmlnode.h"
#include "foundation/spriteholder.h"
#include "foundation/utils.h"
#include "restaurant/gvobjectconfig.h"
#include "restaurant/gvrestaurantcontract.h"

// Both coordinates of a TVec2, which has no comparison of its own.
#define EXPECT_AT(v, x_, y_)     \
  do                             \
  {                              \
    const TVec2 at_ = (v);       \
    EXPECT_FLOAT_EQ(at_.x, (x_)); \
    EXPECT_FLOAT_EQ(at_.y, (y_)); \
  } while (0)

namespace restauranttest {

class TRestaurantFixture : public leveltest::TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    TGVObjectConfig::ResetLog();
  }

  void TearDown() override
  {
    if (TGVRoomContract* contract = TGVRoomContract::GetInstance()) contract->DestroyEffects();
    TGVObjectConfig::ClearDocuments();
    TGVObjectConfig::ResetLog();
    TLevelFixture::TearDown();
    mDocuments.clear();
  }

  // The text stands for the file of restaurant 1 ("%d" in file is 1) from now on.
  TXmlNode* Document(const char* file, const char* text)
  {
    mDocuments.emplace_back(new TXmlNode);
    mDocuments.back()->ParseString(text);
    TGVObjectConfig::SetDocument(str::getFormatted(file, 1), mDocuments.back().get());
    return mDocuments.back().get();
  }

  // One frame of the game clock without a level: what the effects read as their step.
  void Tick(unsigned ms = leveltest::kFrameMs)
  {
    Time().Advance(ms);
    TUtils::GetInstance()->UpdateTimers();
  }

  static bool OnPlayField(const boost::shared_ptr<TSprite>& sprite)
  {
    for (const boost::shared_ptr<TSprite>& s : TSpriteHolder::GetInstance()->mSprites)
      if (s == sprite) return true;
    return false;
  }

  static TVec2 Translation(const boost::shared_ptr<TSprite>& sprite)
  {
    return TVec2(sprite->mDrawSpec.mMatrix.row[2].x, sprite->mDrawSpec.mMatrix.row[2].y);
  }

  // What the debug log got while f ran.
  template <class F>
  static std::string Logged(F f)
  {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  static int Count(const std::string& text, const std::string& part)
  {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  std::vector<std::unique_ptr<TXmlNode>> mDocuments;
};

}  // namespace restauranttest

#endif
