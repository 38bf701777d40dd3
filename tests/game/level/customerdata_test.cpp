// The sample customers and their orders as the story levels spawn them: every kind that
// arrives has its configuration and hit polygons, waits and eats for some time, and every
// order is one the restaurant charges for, so play stays sensible.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"
#include "level/gvcustomer.h"
#include "level/gvcustomerqueue.h"
#include "level/gvscoresys.h"

namespace {

using leveltest::TLevelFixture;

// One customer of a level's spawn list, as the queue turns it into an order.
struct sArrival
{
  std::string where;
  int kind;
  int order[4];
  bool dessert;
};

int Attr(TXmlNode* node, const char* name)
{
  return atoi(node->GetAttribute(name).c_str());
}

bool SimpleOrder(int number)
{
  for (int n : {1, 2, 10, 12, 15, 16, 17})
    if (number == n) return true;
  return false;
}

std::vector<sArrival> Arrivals(TXmlNode* level, int world, const std::string& name)
{
  std::vector<sArrival> out;
  for (int line = 1; line <= TGVCustomerQueue::kLineCount; ++line)
  {
    TXmlNode* l = level->GetChild(str::getFormatted("line%d", line).c_str());
    if (!l) break;
    for (int i = 1; i <= TGVCustomerQueue::kCustomersPerLine; ++i)
    {
      TXmlNode* e = l->GetChild(str::getFormatted("customer%d", i).c_str());
      if (!e) break;
      sArrival a{name + "/line" + std::to_string(line) + "/customer" + std::to_string(i),
                 TGVCustomerQueue::GetType(Attr(e, "type"), world), {0, 0, 0, 0}, false};
      const int o5 = Attr(e, "order_5");
      if (SimpleOrder(o5))
      {
        a.order[0] = TGVCustomerQueue::GetItem(o5);
      }
      else if (TGVCustomerQueue::GetItem(Attr(e, "order_1")) != 0)
      {
        a.order[0] = TGVCustomerQueue::GetItem(Attr(e, "order_1"));
      }
      else
      {
        a.order[0] = TGVItemCodes::kItemPlate;
        a.order[1] = TGVCustomerQueue::GetItem(Attr(e, "order_2"));
        a.order[2] = TGVCustomerQueue::GetItem(Attr(e, "order_3"));
        a.order[3] = TGVCustomerQueue::GetItem(Attr(e, "order_4"));
        a.dessert = o5 == 9;
      }
      out.push_back(a);
    }
  }
  return out;
}

class CustomerDataTest : public TLevelFixture
{
protected:
  void SetUp() override
  {
    TLevelFixture::SetUp();
    Start();
    TXmlNode* customers = TResourceManager::GetInstance()->GetXml(TGVCustomer::kCustomersXml);
    if (!customers || !customers->GetChild("customers"))
      GTEST_SKIP() << "the sample configuration has no customers yet";
  }
  TXmlNode* Kind(const char* path, const char* root, int kind)
  {
    TXmlNode* tree = TResourceManager::GetInstance()->GetXml(path);
    TXmlNode* top = tree ? tree->GetChild(root) : nullptr;
    return top ? top->GetChild(TGVCustomer::ElementName(kind).c_str()) : nullptr;
  }
  // Every arrival of every story level of the restaurants whose pack is there.
  std::vector<std::pair<int, sArrival>> All()
  {
    std::vector<std::pair<int, sArrival>> all;
    for (int world = 1; world <= 5; ++world)
    {
      const str path = str::getFormatted("config/levels/pack%d.xml", world);
      TXmlNode* pack = TResourceManager::GetInstance()->GetXml(path);
      TXmlNode* levels = pack ? pack->GetChild("levels") : nullptr;
      if (!levels) continue;
      for (unsigned n = 1; n <= TUserData::kLevelsPerWorld; ++n)
      {
        const str name = str::getFormatted("level%u", n);
        TXmlNode* level = levels->GetChild(name.c_str());
        if (!level) continue;
        for (const sArrival& a : Arrivals(level, world, std::string(path.c_str()) + "/" + name.c_str()))
          all.push_back(std::make_pair(world, a));
      }
    }
    return all;
  }
};

float Seconds(TXmlNode* node, const char* name)
{
  return float(atof(node->GetAttribute(name).c_str()));
}

// Each kind that arrives is configured: waits, reads and eats for some time, and can be hit.
TEST_F(CustomerDataTest, EveryArrivingKindIsConfigured)
{
  std::set<int> kinds;
  for (const auto& a : All()) kinds.insert(a.second.kind);
  ASSERT_FALSE(kinds.empty());
  for (int kind : kinds)
  {
    TXmlNode* c = Kind(TGVCustomer::kCustomersXml, "customers", kind);
    ASSERT_NE(c, nullptr) << TGVCustomer::ElementName(kind).c_str();
    for (const char* time : {"stand_wait_time", "sit_wait_time", "sit_read_time", "eat_dish_time",
                             "chili_eat_time", "powered_chili_eat_time", "eat_donut_time", "eat_yoghurt_time",
                             "drink_time", "eat_dessert_time", "sit_wait_dessert_time"})
      EXPECT_GT(Seconds(c, time), 0.0f) << TGVCustomer::ElementName(kind).c_str() << " " << time;
    TXmlNode* boxes = Kind(TGVCustomer::kBoxesXml, "customers_boxes", kind);
    ASSERT_NE(boxes, nullptr) << TGVCustomer::ElementName(kind).c_str();
    for (const char* pose : {"bbox_stand", "bbox_sit"})
    {
      TGVGameObject::sBounds bounds;
      TGVGameObject::InitBBox(boxes->GetChild(pose), bounds);
      EXPECT_GE(bounds.mPoints.size(), 3u) << TGVCustomer::ElementName(kind).c_str() << " " << pose;
    }
  }
}

// Every order waits for something and is charged: a dessert alone costs nothing, so the
// levels serve desserts only after a dish; a dish names at least one part.
TEST_F(CustomerDataTest, EveryOrderIsChargedFor)
{
  for (const auto& entry : All())
  {
    const int world = entry.first;
    const sArrival& a = entry.second;
    TXmlNode* tree = TResourceManager::GetInstance()->GetXml(str::getFormatted("config/%d/scores.xml", world));
    TXmlNode* scores = tree ? tree->GetChild("scores") : nullptr;
    ASSERT_NE(scores, nullptr) << world;
    const int main = a.order[0];
    EXPECT_NE(main, TGVItemCodes::kItemDessert) << a.where << ": a dessert alone pays no price";
    EXPECT_NE(main, 0) << a.where;
    const char* price = nullptr;
    switch (main)
    {
    case TGVItemCodes::kItemSnackBottom: price = "donut"; break;
    case TGVItemCodes::kItemSnackTop1:
    case TGVItemCodes::kItemSnackTop2: price = "yoghurt"; break;
    case TGVItemCodes::kItemSmoothie1:
    case TGVItemCodes::kItemSmoothie2: price = "smoothie"; break;
    case TGVItemCodes::kItemDessert: break;
    default: price = "dish"; break;
    }
    if (price)
    {
      EXPECT_GT(Attr(scores, price), 0) << a.where << " " << price;
    }
    if (main == TGVItemCodes::kItemPlate)
    {
      EXPECT_NE(a.order[1] + a.order[2] + a.order[3], 0) << a.where << ": a plate with nothing on it";
      // The waitress can bring a centre product alone, and a dish of one part of each kind.
      int simple = 0, parts = 0;
      int kinds[3] = {0, 0, 0};
      for (int i = 1; i < 4; ++i)
      {
        const int part = a.order[i];
        if (part == 0) continue;
        ++parts;
        if (TGVItemCodes::IsSimple(part)) ++simple;
        if (part >= TGVItemCodes::kItemLeft1 && part < TGVItemCodes::kItemRight1) ++kinds[0];
        if (part >= TGVItemCodes::kItemRight1 && part < TGVItemCodes::kItemSauce1) ++kinds[1];
        if (part >= TGVItemCodes::kItemSauce1) ++kinds[2];
      }
      EXPECT_TRUE(simple == 0 || parts == 1) << a.where << ": a centre product on a dish";
      for (int k : kinds) EXPECT_LE(k, 1) << a.where << ": two parts of one kind";
    }
    if (a.dessert)
    {
      EXPECT_GT(Attr(scores, "dessert"), 0) << a.where;
    }
  }
}

}  // namespace
