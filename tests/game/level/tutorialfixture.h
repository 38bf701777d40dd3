#ifndef GASTROVA_TESTS_GAME_LEVEL_TUTORIALFIXTURE_H
#define GASTROVA_TESTS_GAME_LEVEL_TUTORIALFIXTURE_H

// A level for the tutorial hooks, the tutorials and the neighbours of seated guests: the
// level of the headless seam built over a room contract of stand-in stations whose states
// a test sets, a row of seats and a queue laid out as the seating tests lay them out,
// customers of the test's own configuration, and the hearts and noise puffs the customers
// start, recorded.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "seatingfixture.h"
#include "core/io/file.h"
#include "core/io/xmlnode.h"
#include "level/gvcloud.h"
#include "level/gvcustomer.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvlevel.h"
#include "level/gvroomcontract.h"
#include "level/gvvessa.h"
#include "level/placeholder.h"

namespace tutorialtest {

const float kFrame = 0.02f;

// A station whose state and offer the test sets; never hit by the mouse.
template <class TBase>
class TStation : public TBase
{
public:
  TStation(int kind, int code) : mKind(kind), mCode(code) {}
  int GetObjectID() const override { return mKind; }
  int GetState() const override { return mState; }
  void SetState(int state) override { mState = state; }
  sItemInfo GetItem() override { return mOffer; }

  int mKind;
  int mCode;
  int mState = 0;
  sItemInfo mOffer = sItemInfo::Empty();
};

class TCook : public TStation<TGVCookBase>
{
public:
  TCook() : TStation<TGVCookBase>(kObjCook, 0) {}
  void StartCough() override {}
  void StopCough() override {}
  void Upgrade() override {}
};

class TMainSt : public TStation<TGVMainStBase>
{
public:
  explicit TMainSt(bool left) : TStation<TGVMainStBase>(kObjMainSt, left ? 1 : 0) {}
  void SetDenyOverCook(bool deny) override { mDenyOverCook = deny; }
  void SetDenyOverBurn(bool deny) override { mDenyOverBurn = deny; }
  bool mDenyOverCook = false;
  bool mDenyOverBurn = false;
};

class TFlame : public TStation<TGVSuperFlameBase>
{
public:
  TFlame() : TStation<TGVSuperFlameBase>(kObjSuperFlame, 0) {}
  bool IsReady() const override { return mReady; }
  bool mReady = false;
};

// Fills both hands with what it is told, whatever they held.
class THandOver : public TGVStation
{
public:
  THandOver(int right, int left) : mRight(right), mLeft(left) {}
  bool AquireItem(sItemInfo& first, sItemInfo& second, bool) override
  {
    first = sItemInfo::Make(mRight);
    second = sItemInfo::Make(mLeft);
    return true;
  }
  int mRight, mLeft;
};

struct sEffect
{
  std::string what;
  TVec2 at;
};

class TContract : public TGVRoomContract
{
public:
  TGVCookBase* CreateCook() override { return new TCook; }
  TGVStation* CreateTrashSt() override { return new TStation<TGVStation>(kObjTrashSt, 0); }
  TGVStation* CreateItemSt(int, int code) override { return new TStation<TGVStation>(kObjItemSt, code); }
  TGVStation* CreateYoghurtSt(int, int code) override { return new TStation<TGVStation>(kObjYoghurtSt, code); }
  TGVStation* CreateSmoothiesSt(int) override { return new TStation<TGVStation>(kObjSmoothiesSt, 0); }
  TGVMainStBase* CreateMainSt(int, bool left) override { return new TMainSt(left); }
  TGVSuperFlameBase* CreateSuperFlame(const str&, TGVMainStBase*, TGVMainStBase*) override { return new TFlame; }
  TGVStation* CreateItemPlace(int) override { return new TStation<TGVStation>(kObjItemPlace, 0); }
  TGVItemBase* CreateItem() override { return new seatingtest::TStandInItem; }
  void CreateHippieHeart(const TVec2& at, const str& curve) override
  {
    mEffects.push_back({std::string("heart ") + curve.c_str(), at});
  }
  void CreateNoise(const TVec2& at, bool right) override
  {
    mEffects.push_back({right ? "noise right" : "noise left", at});
  }

  std::vector<sEffect> mEffects;
};

// The neighbour settings of one kind; the rest as the seating tests configure customers.
struct sNeighbourly
{
  int kind;
  float delayMin, delayMax;
  int flirtReaction, noiseReaction;
  float flirtTime, noiseTime;
};

class TTutorialLevelTest : public seatingtest::TSeatingTest
{
protected:
  void SetUp() override
  {
    seatingtest::TSeatingTest::SetUp();
    mContract = new TContract;
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(mContract));
    // A bare record: a test gives the level the equipment it needs.
    for (int i = 0; i < TLevelData::kUpgradeCount; ++i) Record().*TLevelData::kFields[i].mField = 0;
  }

  void TearDown() override
  {
    DropLevel();
    seatingtest::TSeatingTest::TearDown();
  }

  // Kinds given here interact with their neighbours as told; the others never do.
  void Neighbourly(std::initializer_list<sNeighbourly> kinds)
  {
    std::string xml = seatingtest::CustomersXml();
    for (const sNeighbourly& k : kinds)
    {
      const std::string name = TGVCustomer::ElementName(k.kind).c_str();
      const std::string tag = "<" + name + " ";
      const size_t at = xml.find(tag);
      const size_t end = xml.find("/>", at);
      std::string element = xml.substr(at, end - at);
      const size_t delay = element.find(" interaction_delay_min");
      element = element.substr(0, delay);
      char extra[512];
      snprintf(extra, sizeof extra,
               " interaction_delay_min=\"%g\" interaction_delay_max=\"%g\" flirt_reaction=\"%d\" noise_reaction=\"%d\""
               " flirt_time=\"%g\" noise_time=\"%g\" sit_mood_off_x=\"5\" sit_mood_off_y=\"-60\" sit_head_off_x=\"1\""
               " sit_head_off_y=\"-80\" stand_head_off_x=\"2\" stand_head_off_y=\"-100\"",
               k.delayMin, k.delayMax, k.flirtReaction, k.noiseReaction, k.flirtTime, k.noiseTime);
      xml.replace(at, end - at, element + extra);
    }
    Put(TGVCustomer::kCustomersXml, xml);
    Reload();
  }

  // The level over seats places and the spawn lines (seatingtest::Line); the record's
  // equipment is set before.
  TGVLevel* Build(int places, const std::string& lines = std::string(), float levelTime = 300)
  {
    std::string xml = "<level1 level_time=\"300\"><places>";
    for (int k = 1; k <= places; ++k)
      xml += "<place" + std::to_string(k) + " x=\"" + std::to_string(k) + "\" y=\"10\" type=\"1\"/>";
    xml += "</places>" + lines + "</level1>";
    mLevelTree.reset(new TXmlNode);
    mLevelTree->ParseString(xml.c_str());
    User()->mLevelNode = mLevelTree->GetChild("level1");
    User()->mTimeLeft = levelTime;
    MakeLevel();
    return mLevel;
  }

  TGVCustomerPlace* Seat(int k)
  {
    auto it = mLevel->GetPlaces().begin();
    std::advance(it, k - 1);
    return *it;
  }

  // A guest of that kind and order seated on seat k (from 1), then sent to state; the
  // seat owns it.
  TGVCustomer* Guest(int k, int state, std::initializer_list<int> order = {100, 1000, 10000, 0}, int kind = 0)
  {
    testing::internal::CaptureStderr();
    TGVCustomer* c = new TGVCustomer;
    c->mKind = kind;
    int i = 0;
    for (int code : order) c->mOrder[i++] = code;
    c->Init();
    c->SetState(kCustomerAppear);
    Seat(k)->SetCustomer(c);
    TPlaceHolder::Get()->UpdateCustomerLinks();
    if (state == kCustomerOrder || state == kCustomerWantDessert)
    {
      c->SetState(kCustomerOrder);
      // The bubble fades in before it offers the order.
      for (int f = 0; f < 15; ++f) c->GetCloud()->Update(kFrame);
    }
    if (state != kCustomerOrder) c->SetState(state);
    if (state == kCustomerWantDessert)
      for (int f = 0; f < 15; ++f) c->GetCloud()->Update(kFrame);
    mLog += testing::internal::GetCapturedStderr();
    return c;
  }

  // The first object of the scene of that kind (and station code, when given).
  template <class T = TGVStation>
  T* Find(int kind, int code = -1)
  {
    for (TGVGameObject* object : mLevel->GetObjects())
    {
      if (object->GetObjectID() != kind) continue;
      auto* station = dynamic_cast<TStation<TGVStation>*>(object);
      if (code >= 0 && (!station || station->mCode != code)) continue;
      return dynamic_cast<T*>(object);
    }
    return nullptr;
  }
  TStation<TGVStation>* Dispenser(int code) { return Find<TStation<TGVStation>>(kObjItemSt, code); }
  TMainSt* LeftSt() { return dynamic_cast<TMainSt*>(mLevel->GetLeftSt1()); }
  TMainSt* RightSt() { return dynamic_cast<TMainSt*>(mLevel->GetRightSt1()); }
  TStation<TGVStation>* Yoghurt() { return Find<TStation<TGVStation>>(kObjYoghurtSt); }
  TStation<TGVStation>* Blender() { return Find<TStation<TGVStation>>(kObjSmoothiesSt); }
  TStation<TGVStation>* Place1() { return dynamic_cast<TStation<TGVStation>*>(mLevel->GetItemPlace1()); }
  TCook* Cook() { return dynamic_cast<TCook*>(mLevel->GetCook()); }

  // Whether each seat (from 1) is locked, as "LU.." text.
  std::string SeatLocks()
  {
    std::string out;
    for (TGVCustomerPlace* seat : mLevel->GetPlaces()) out += seat->IsLocked() ? 'L' : 'U';
    return out;
  }

  // The level's frames without the platform's passes: the customers and stations only.
  void LevelFrames(int n)
  {
    testing::internal::CaptureStderr();
    for (int i = 0; i < n; ++i) mLevel->Update(kFrame);
    mLog += testing::internal::GetCapturedStderr();
  }

  // Puts these codes into the waitress's hands, as a hand-over with an object would.
  void Hands(int right, int left)
  {
    THandOver giver(right, left);
    sItemInfo l = mLevel->GetVessa()->GetItem(TGVVessa::kLeftHand);
    sItemInfo r = mLevel->GetVessa()->GetItem(TGVVessa::kRightHand);
    mLevel->GetVessa()->ProcessObject(&giver, l, r, false);
  }

  TContract* mContract = nullptr;
};

}  // namespace tutorialtest

#endif
