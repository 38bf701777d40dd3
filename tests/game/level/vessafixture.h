#ifndef GASTROVA_TESTS_GAME_LEVEL_VESSAFIXTURE_H
#define GASTROVA_TESTS_GAME_LEVEL_VESSAFIXTURE_H

// A waitress on her own: her configuration as a memory file behind a resource manager,
// the sprite root, recording hands given by a room contract of the test, and stand-in
// level objects (stations and seats) whose hand-overs the tests script. No player record
// exists, so the walking grid is set by the test.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/io/file.h"
#include "foundation/resourcemanager.h"
#include "foundation/spriteholder.h"
#include "level/gvcustomerplace.h"
#include "level/gvroomcontract.h"
#include "level/gvsound.h"
#include "level/gvvessa.h"

namespace vessatest {

// Speeds in pixels per second: 4 pixels a frame of 1/64 s, exact in binary, walks a cell
// in 4 frames.
const char kVessaXml[] =
  "<vessa speed=\"256\" upg_speed_increase=\"384\" layer=\"40\" layer2=\"60\" hand_pos_off_x=\"2\" "
  "hand_pos_off_y=\"-30\" center_pos_off_y=\"-40\">"
  "<stand right_hand_pos_off_x=\"10\" left_hand_pos_off_x=\"-10\"/>"
  "<up right_hand_pos_off_x=\"8\" left_hand_pos_off_x=\"-8\"/>"
  "<down right_hand_pos_off_x=\"12\" left_hand_pos_off_x=\"-12\"/>"
  "<left right_hand_pos_off_x=\"-6\" left_hand_pos_off_x=\"5\"/>"
  "<right right_hand_pos_off_x=\"6\" left_hand_pos_off_x=\"-5\"/>"
  "</vessa>";
const float kFrame = 1.0f / 64;

template <class F>
std::string Logged(F f)
{
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

inline int Count(const std::string& text, const std::string& part)
{
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

inline sItemInfo Item(int code, int spice = 0, bool good = false)
{
  return sItemInfo::Make(code, spice, good);
}

inline bool Same(const sItemInfo& a, const sItemInfo& b)
{
  return a.code == b.code && a.spice == b.spice && a.goodCooking == b.goodCooking;
}

inline std::string Text(const sItemInfo& i)
{
  return "{" + std::to_string(i.code) + (i.spice ? " spice " + std::to_string(i.spice) : "") +
         (i.goodCooking ? " good" : "") + "}";
}

// An item graphic that keeps what it is told, refusing what the real one refuses on an
// empty graphic (the payment and the bare plate), and hides as the real one does.
class TRecordingHand : public TGVItemBase
{
public:
  explicit TRecordingHand(std::vector<std::string>* log) : mLog(log) {}
  bool SetItem(sItemInfo item) override
  {
    mLog->push_back("set " + Text(item));
    if (item.code == 1 || item.code == 100) return false;
    mItem = item;
    return true;
  }
  void SetVisible(bool visible) override
  {
    mLog->push_back(visible ? "show" : "hide");
    if (!visible)
    {
      mRemembered = mItem;
      mItem = sItemInfo::Empty();
    }
    else
    {
      mItem = mRemembered;
    }
    mVisible = visible;
  }
  void SetAlpha(float) override {}
  void SetScale(float) override {}

  std::vector<std::string>* mLog;
  sItemInfo mRemembered = sItemInfo::Empty();
  bool mVisible = true;
};

class TTestContract : public TGVRoomContract
{
public:
  TTestContract(std::vector<TRecordingHand*>* hands, std::vector<std::string>* log) : mHands(hands), mLog(log) {}
  TGVItemBase* CreateItem() override
  {
    TRecordingHand* hand = new TRecordingHand(mLog);
    mHands->push_back(hand);
    return hand;
  }

private:
  std::vector<TRecordingHand*>* mHands;
  std::vector<std::string>* mLog;
};

// A level object of any kind that offers a fixed item and takes what its script says.
class TFakeObject : public TGVGameObject
{
public:
  typedef std::function<bool(sItemInfo& first, sItemInfo& second, bool test)> TAquire;

  explicit TFakeObject(int id, sItemInfo offer = sItemInfo::Empty(), TAquire aquire = TAquire())
    : mId(id), mOffer(offer), mAquire(aquire)
  {
  }
  int GetObjectID() const override { return mId; }
  sItemInfo GetItem() override { return mOffer; }
  bool SetItem(sItemInfo item) override
  {
    mGiven.push_back(item);
    if (mClearOnTake && item.IsEmpty()) mOffer = sItemInfo::Empty();
    return true;
  }
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override
  {
    ++(test ? mTests : mCalls);
    return mAquire ? mAquire(first, second, test) : false;
  }

  int mId;
  sItemInfo mOffer;
  TAquire mAquire;
  bool mClearOnTake = false;
  std::vector<sItemInfo> mGiven;
  int mCalls = 0;
  int mTests = 0;
};

// A seat whose order the test sets; it takes exactly the ordered item, from the right hand
// first, and gives up the payment or dirty plate when told it was taken.
class TFakeSeat : public TGVCustomerPlace
{
public:
  explicit TFakeSeat(int order) : mOrder(Item(order)) {}
  sItemInfo GetItem() override { return mOrder; }
  bool SetItem(sItemInfo item) override
  {
    mGiven.push_back(item);
    if (item.IsEmpty() && (mOrder.code == 1 || mOrder.code == 2)) mOrder = sItemInfo::Empty();
    return true;
  }
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool test) override
  {
    if (mOrder.code <= 2) return false;
    sItemInfo* hand = first.code == mOrder.code ? &first : second.code == mOrder.code ? &second : nullptr;
    if (!hand) return false;
    if (!test)
    {
      mServed.push_back(*hand);
      mOrder = sItemInfo::Empty();
    }
    *hand = sItemInfo::Empty();
    return true;
  }

  sItemInfo mOrder;
  std::vector<sItemInfo> mGiven;
  std::vector<sItemInfo> mServed;
};

// The waitress with her seats' blinking heard.
class TTestVessa : public TGVVessa
{
public:
  std::map<TGVCustomerPlace*, bool> mBlink;
  int mBlinkCalls = 0;

protected:
  void SetSeatBlink(TGVCustomerPlace* seat, bool on) override
  {
    mBlink[seat] = on;
    ++mBlinkCalls;
  }
};

class TVessaTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    Put("config/c_vessa.xml", mVessaXml);
    mLog += Logged([&] {
      TResourceManager::Create();
      TSpriteHolder::Create();
    });
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TTestContract(&mHands, &mHandLog)));
    TGVSound::SetListener([this](const str& path) { mSounds.push_back(path.c_str()); });
  }

  void TearDown() override
  {
    mLog += Logged([&] {
      mObjects.clear();
      mSeats.clear();
      mVessa.reset();
      TGVRoomContract::Install(nullptr);
      TSpriteHolder::Delete();
      TResourceManager::Delete();
    });
    TGVSound::SetListener(TGVSound::TListener());
    for (const std::string& name : mNames) TFile::AddMemoryFile(name.c_str(), nullptr, 0);
  }

  // Her configuration from now on, read by a new resource manager.
  void Configure(const std::string& xml)
  {
    mLog += Logged([&] {
      TResourceManager::Delete();
      Put("config/c_vessa.xml", xml);
      TResourceManager::Create();
    });
  }

  void Put(const std::string& name, const std::string& text)
  {
    mBlocks.push_back(text);
    TFile::AddMemoryFile(name.c_str(), &mBlocks.back()[0], unsigned(mBlocks.back().size()));
    mNames.push_back(name);
  }

  // The waitress on open ground, at her start cell, with the given seats.
  TTestVessa& Make(bool open = true)
  {
    mLog += Logged([&] { mVessa.reset(new TTestVessa); });
    if (open)
      for (int y = 0; y < TGVWalkGrid::kHeight; ++y)
        for (int x = 0; x < TGVWalkGrid::kWidth; ++x) mVessa->GetWalkGrid().SetWalkable(TPoint{x, y}, true);
    return *mVessa;
  }

  TFakeObject* Object(int id, sItemInfo offer = sItemInfo::Empty(), TFakeObject::TAquire aquire = TFakeObject::TAquire())
  {
    TFakeObject* object = nullptr;
    mLog += Logged([&] { object = new TFakeObject(id, offer, aquire); });
    mObjects.emplace_back(object);
    return object;
  }
  // A dispenser always offering code.
  TFakeObject* Dispenser(int code, TPoint cell = TGVVessa::kStartCell)
  {
    TFakeObject* object = Object(kObjItemSt, Item(code));
    object->SetControlPoint(cell);
    return object;
  }
  TFakeSeat* Seat(int order, TPoint cell = TGVVessa::kStartCell)
  {
    TFakeSeat* seat = nullptr;
    mLog += Logged([&] { seat = new TFakeSeat(order); });
    seat->SetControlPoint(cell);
    mSeats.emplace_back(seat);
    if (mVessa) mVessa->AddCustomerPlace(seat);
    return seat;
  }

  // Gives her hands these items through a hand-over with a stand-in that offers nothing.
  void Hold(sItemInfo right, sItemInfo left)
  {
    TFakeObject giver(kObjBase, sItemInfo::Empty(), [&](sItemInfo& first, sItemInfo& second, bool) {
      first = right;
      second = left;
      return true;
    });
    sItemInfo l = mVessa->GetItem(TGVVessa::kLeftHand), r = mVessa->GetItem(TGVVessa::kRightHand);
    ASSERT_TRUE(mVessa->ProcessObject(&giver, l, r, false));
    mHandLog.clear();
  }

  sItemInfo Right() { return mVessa->GetItem(TGVVessa::kRightHand); }
  sItemInfo Left() { return mVessa->GetItem(TGVVessa::kLeftHand); }

  void Step(int frames = 1)
  {
    for (int i = 0; i < frames; ++i) mVessa->Update(kFrame);
  }
  // Frames until she has no target, no queue and no path; -1 past the limit.
  int StepUntilIdle(int limit = 2000)
  {
    for (int frames = 0; frames < limit; ++frames)
    {
      if (!mVessa->GetTarget() && mVessa->GetQueue().empty() && mVessa->GetPath().empty()) return frames;
      Step();
    }
    return -1;
  }

  std::string mVessaXml = kVessaXml;
  std::list<std::string> mBlocks;
  std::vector<std::string> mNames;
  std::vector<TRecordingHand*> mHands;
  std::vector<std::string> mHandLog;
  std::vector<std::string> mSounds;
  std::string mLog;
  std::vector<std::unique_ptr<TFakeObject>> mObjects;
  std::vector<std::unique_ptr<TFakeSeat>> mSeats;
  std::unique_ptr<TTestVessa> mVessa;
};

}  // namespace vessatest

#endif
