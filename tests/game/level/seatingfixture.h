#ifndef GASTROVA_TESTS_GAME_LEVEL_SEATINGFIXTURE_H
#define GASTROVA_TESTS_GAME_LEVEL_SEATINGFIXTURE_H

// The entrance, the seats and the parties on the headless level seam, without a level: a
// queue of four slots, a row of seats whose polygons are worked out from their number, and
// customers that wait long and never interact, all from configuration files of the test's
// own, and a spawn list given as text. Frames step the seats, then the queue, as the level
// does; the mouse helpers hit-test and drag as the level routes them.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/gfx/drawspec.h"
#include "core/io/file.h"
#include "core/io/xmlnode.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/placeholder.h"

namespace seatingtest {

// Runs f and returns what it wrote to the log.
template <class F>
std::string Logged(F f)
{
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

// Slot i (from 0) stands at (kSlotX0 + i * kSlotDX, kSlotY); members of a party 30 apart.
const int kSlots = 4;
const float kSlotX0 = 100, kSlotDX = 150, kSlotY = 540;
const float kMemberDX = 30, kDragDY = -40;
// Seat k (from 1) has its customer at (kSeatDX * k, kSeatY).
const float kSeatDX = 110, kSeatY = 250;
const float kChairFreeX = -20, kChairSpeed = 100;

// The item graphic's acceptance rules, for builds without the restaurant library.
class TStandInItem : public TGVItemBase
{
public:
  bool SetItem(sItemInfo item) override
  {
    const int held = mItem.code;
    if (item.code == 0 || (held == 0 && TGVItemCodes::IsSimple(item.code)))
    {
      mItem = item;
      return true;
    }
    if ((held >= 1 && held <= 100) || item.code <= 100) return false;
    item.code = TGVItemCodes::WithPlate(item.code);
    mItem = item;
    return true;
  }
  void SetAlpha(float) override {}
  void SetScale(float) override {}
  void SetVisible(bool) override {}
};

class TStandInContract : public TGVRoomContract
{
public:
  TGVItemBase* CreateItem() override { return new TStandInItem; }
};

// A rectangle as a polygon element with corners relative to origin.
inline std::string Box(const char* name, float left, float top, float right, float bottom, float ox = 0,
                       float oy = 0)
{
  char buf[256];
  snprintf(buf, sizeof buf, "<%s x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" x3=\"%g\" y3=\"%g\" x4=\"%g\" y4=\"%g\"/>", name,
           left - ox, top - oy, right - ox, top - oy, right - ox, bottom - oy, left - ox, bottom - oy);
  return buf;
}

inline std::string QueueXml(int slots)
{
  std::string xml = "<customers_queue num_places_in_queue=\"" + std::to_string(slots) +
                    "\" min_customer_off=\"1\" max_customer_off=\"2\" min_shuffle_time=\"5\" max_shuffle_time=\"9\""
                    " off_between_customers_x=\"30\" off_between_customers_y=\"-40\"";
  for (int i = 0; i < slots; ++i)
  {
    char buf[96];
    snprintf(buf, sizeof buf, " pos_x%d=\"%g\" pos_y%d=\"%g\"", i + 1, kSlotX0 + kSlotDX * i, i + 1, kSlotY);
    xml += buf;
  }
  return xml + "/>";
}

// Sets of 1 to 6 seats share one row: seat k at kSeatDX * k.
inline std::string PlacesXml()
{
  std::string xml = "<customer_places off_chair_empty_x=\"-20\" off_chair_empty_y=\"6\" chair_move_speed=\"100\""
                    " pointer1_off_x=\"0\" pointer1_off_y=\"-80\">";
  for (int n = 1; n <= 6; ++n)
  {
    xml += "<set" + std::to_string(n) + ">";
    for (int k = 1; k <= n; ++k)
    {
      const float x = kSeatDX * k, y = kSeatY;
      char buf[512];
      snprintf(buf, sizeof buf,
               "<place%d chair_pos_x=\"%g\" chair_pos_y=\"%g\" chair_layer=\"%d\" tray_pos_x=\"%g\" tray_pos_y=\"%g\""
               " tray_layer=\"%d\" customer_pos_x=\"%g\" customer_pos_y=\"%g\" customer_layer=\"%d\">",
               k, x - 10, y + 10, 200 + k, x + 20, y + 5, 210 + k, x, y, 205 + k);
      xml += buf;
      // The table right of the seat (wider while taken), the seat itself for a dropped party.
      xml += Box("bbox_empty", x + 5, y - 30, x + 50, y + 30, 400, 300);
      xml += Box("bbox_busy", x + 5, y - 30, x + 60, y + 30, 400, 300);
      xml += Box("bbox_sitting", x - 40, y - 60, x + 4, y + 30, 400, 300);
      xml += "</place" + std::to_string(k) + ">";
    }
    xml += "</set" + std::to_string(n) + ">";
  }
  return xml + "</customer_places>";
}

// Every kind waits 100 s per mood point standing, 200 s sitting, and never meets its
// neighbours.
inline std::string CustomersXml()
{
  std::string xml = "<customers>";
  for (int kind = 0; kind < TGVCustomer::kKindCount; ++kind)
  {
    std::string name = TGVCustomer::ElementName(kind).c_str();
    xml += "<" + name +
           " stand_wait_time=\"1100\" sit_wait_time=\"2200\" sit_read_time=\"4\" sit_wait_dessert_time=\"10\""
           " eat_dish_time=\"5\" chili_eat_time=\"5\" powered_chili_eat_time=\"5\" eat_donut_time=\"3\""
           " eat_yoghurt_time=\"3\" drink_time=\"3\" eat_dessert_time=\"3\" mood_to_order_dessert=\"5\""
           " fast_service_inc_mood_points=\"2\" deliver_inc_mood_time=\"3\" pay_inc_mood_time=\"3\""
           " coffee_inc_mood_points1=\"1\" coffee_inc_mood_points2=\"1\" jukebox_inc_mood_points=\"1\""
           " powered_jukebox_inc_mood_points=\"1\" sound_angry_delay=\"5\" interaction_delay_min=\"9000\""
           " interaction_delay_max=\"9000\"/>";
  }
  return xml + "</customers>";
}

// A standing customer is hit 15 to each side of its position and 40 above it.
inline std::string BoxesXml()
{
  std::string xml = "<customers_boxes>";
  for (int kind = 0; kind < TGVCustomer::kKindCount; ++kind)
  {
    std::string name = TGVCustomer::ElementName(kind).c_str();
    xml += "<" + name + ">" + Box("bbox_stand", -15, -40, 15, 0) + Box("bbox_sit", -15, -40, 15, 0) + "</" + name + ">";
  }
  return xml + "</customers_boxes>";
}

class TSeatingTest : public leveltest::TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start(mStart);
#ifndef GASTROVA_HAVE_RESTAURANTS
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TStandInContract));
#endif
    Put(TGVCustomerQueue::kQueueXml, QueueXml(kSlots));
    Put(TGVCustomerPlace::kPlacesXml, PlacesXml());
    Put(TGVCustomer::kCustomersXml, CustomersXml());
    Put(TGVCustomer::kBoxesXml, BoxesXml());
    Reload();
    SetScore("color", 25);
    Record().levelscore = 0;
    ClearSounds();
  }

  void TearDown() override
  {
    testing::internal::CaptureStderr();
    delete mQueue;
    mQueue = nullptr;
    TPlaceHolder::Delete();
    for (TGVCustomerPlace* seat : mSeats) delete seat;
    mSeats.clear();
    for (TGVCustomer* customer : mLoose) delete customer;
    mLoose.clear();
    if (User()) User()->mLevelNode = nullptr;
    mLevelTree.reset();
    for (const std::string& name : mPut) TFile::AddMemoryFile(name.c_str(), nullptr, 0);
    mPut.clear();
    testing::internal::GetCapturedStderr();
    TLevelFixture::TearDown();
  }

  // Registers a configuration file of the test's own over the sample one.
  void Put(const std::string& name, const std::string& text)
  {
    mTexts.push_back(text);
    TFile::AddMemoryFile(name.c_str(), &mTexts.back()[0], unsigned(text.size()));
    mPut.push_back(name);
  }
  void Reload()
  {
    testing::internal::CaptureStderr();
    TResourceManager::GetInstance()->ResetXmls();
    mLog += testing::internal::GetCapturedStderr();
  }
  void SetScore(const char* name, int value)
  {
    TXmlNode* root = TResourceManager::GetInstance()->GetXml("config/1/scores.xml");
    TXmlNode* scores = root->GetChild("scores");
    if (!scores) scores = root->CreateChild("scores");
    scores->SetAttribute(name, value);
    TGVScoreSys::GetInstance()->Init();
  }

  // The level element with the given lines, as the player record keeps it.
  void SetSpawnList(const std::string& lines)
  {
    mLevelTree.reset(new TXmlNode);
    std::string xml = "<level1 level_time=\"300\">" + lines + "</level1>";
    mLevelTree->ParseString(xml.c_str());
    User()->mLevelNode = mLevelTree->GetChild("level1");
  }

  // n seats of the given colours (gray when fewer), laid out as set<n> in the seat list.
  void MakeSeats(int n, std::initializer_list<int> colours = {})
  {
    testing::internal::CaptureStderr();
    TPlaceHolder::Create();
    std::vector<int> c(colours);
    for (int k = 1; k <= n; ++k)
    {
      TGVCustomerPlace* seat = new TGVCustomerPlace;
      seat->SetColor(size_t(k - 1) < c.size() ? c[size_t(k - 1)] : 0);
      seat->SetControlPoint(TPoint{k, 10});
      seat->Init(n, k);
      TPlaceHolder::Get()->AddPlace(seat);
      mSeats.push_back(seat);
    }
    mLog += testing::internal::GetCapturedStderr();
  }

  TGVCustomerQueue* MakeQueue()
  {
    testing::internal::CaptureStderr();
    mQueue = new TGVCustomerQueue;
    for (TGVCustomerPlace* seat : mSeats) mQueue->AddCustomerPlace(seat);
    mLog += testing::internal::GetCapturedStderr();
    return mQueue;
  }

  // One frame of the seats and the queue, in the level's order.
  void Frame(float dt)
  {
    testing::internal::CaptureStderr();
    for (TGVCustomerPlace* seat : mSeats) seat->Update(dt);
    if (mQueue) mQueue->Update(dt);
    mLog += testing::internal::GetCapturedStderr();
  }
  void Frames(int n, float dt)
  {
    for (int i = 0; i < n; ++i) Frame(dt);
  }

  TGVCustomerGroup* Slot(int i) { return mQueue->GetSlots()[size_t(i)]; }
  // Which parties stand in the slots, by the label their first arrival got: "-" free.
  std::string SlotLabels(const std::vector<TGVCustomerGroup*>& known, const std::string& labels)
  {
    std::string out;
    for (TGVCustomerGroup* party : mQueue->GetSlots())
    {
      char label = '-';
      for (size_t i = 0; i < known.size(); ++i)
        if (known[i] == party && party) label = labels[i];
      out += label;
    }
    return out;
  }

  // A point on a customer's standing polygon.
  static TPoint On(TGVCustomer* customer)
  {
    TVec2 at = customer->GetPosition();
    return TPoint{int(at.x), int(at.y) - 20};
  }
  // A point on seat k's sitting polygon (k from 1).
  static TPoint OnSeat(int k) { return TPoint{int(kSeatDX * k) - 10, int(kSeatY) - 10}; }

  // The mouse as the level routes it to the queue.
  void MoveMouse(const TPoint& at)
  {
    mQueue->HitTest(at, TDrawSpec());
    mQueue->OnMouseMove(at);
  }
  void Grab(TGVCustomer* customer)
  {
    MoveMouse(On(customer));
    mQueue->OnMouseDown();
  }
  void Drop(const TPoint& at)
  {
    mQueue->OnMouseMove(at);
    mQueue->OnMouseUp();
  }
  // Grabs the customer, drags it onto seat k and lets go.
  void Seat(TGVCustomer* customer, int k)
  {
    Grab(customer);
    Drop(OnSeat(k));
  }

  // A customer of that colour made as the queue makes one, owned by the test until seated.
  TGVCustomer* Loose(int color, int kind = 0)
  {
    testing::internal::CaptureStderr();
    TGVCustomer* customer = new TGVCustomer;
    customer->mKind = kind;
    customer->SetColor(color);
    customer->Init();
    mLog += testing::internal::GetCapturedStderr();
    mLoose.push_back(customer);
    return customer;
  }
  // Hands a loose customer to seat k; the seat owns it from now on.
  void SeatLoose(TGVCustomer* customer, int k)
  {
    mLoose.remove(customer);
    mSeats[size_t(k - 1)]->SetCustomer(customer);
    TPlaceHolder::Get()->UpdateCustomerLinks();
  }

  leveltest::sLevelOptions mStart;
  TGVCustomerQueue* mQueue = nullptr;
  std::vector<TGVCustomerPlace*> mSeats;
  std::list<TGVCustomer*> mLoose;
  std::unique_ptr<TXmlNode> mLevelTree;
  std::list<std::string> mTexts;
  std::vector<std::string> mPut;
};

// A spawn entry: type, colour and count, then time and abs_time, then orders 1 to 5.
struct sEntry
{
  int type, color, count;
  float time, abs;
  int o1, o2, o3, o4, o5;
};

inline std::string Entry(int n, const sEntry& e)
{
  char buf[256];
  snprintf(buf, sizeof buf,
           "<customer%d type=\"%d\" color=\"%d\" count=\"%d\" time=\"%g\" abs_time=\"%g\" order_1=\"%d\""
           " order_2=\"%d\" order_3=\"%d\" order_4=\"%d\" order_5=\"%d\"/>",
           n, e.type, e.color, e.count, e.time, e.abs, e.o1, e.o2, e.o3, e.o4, e.o5);
  return buf;
}

inline std::string Line(int n, std::initializer_list<sEntry> entries)
{
  std::string xml = "<line" + std::to_string(n) + ">";
  int i = 1;
  for (const sEntry& e : entries) xml += Entry(i++, e);
  return xml + "</line" + std::to_string(n) + ">";
}

}  // namespace seatingtest

#endif
