#ifndef GASTROVA_TESTS_SCREENS_SHOPFIXTURE_H
#define GASTROVA_TESTS_SCREENS_SHOPFIXTURE_H

// The upgrade shop on the headless level seam: a story level made current with the
// records before it laid out by the test, a shop configuration of exact prices in place
// of the game's, a window script for the windows of the shop, and the visit's list made
// over a buttons panel as the shop screen makes it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../levelfixture.h"
#include "core/io/xmlnode.h"
#include "core/lua/luatable.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "foundation/assetlist.h"
#include "foundation/resourcemanager.h"
#include "foundation/shupgrades.h"
#include "foundation/spriteholder.h"
#include "lua.h"
#include "restaurant/gvobjectconfig.h"
#include "screens/shbuttonspanel.h"
#include "screens/shshopbutton.h"
#include "screens/shshopobject.h"
#include "screens/shupgradeslist.h"

namespace shoptest {

typedef TSHUpgrades U;

// The price every upgrade has in the test shop unless a test says otherwise.
inline int Price(int id)
{
  return 100 * (id + 1);
}

class TShopFixture : public leveltest::TLevelFixture
{
protected:
  void TearDown() override
  {
    testing::internal::CaptureStderr();
    delete mList;
    mList = nullptr;
    if (mPanel) mPanel->RemoveAllButtons();
    delete mPanel;
    mPanel = nullptr;
    if (mScript)
    {
      mPlatform->GetWindowManager()->AttachWindowScript(nullptr);
      TPlatform::GetInstance()->OrphanTask(mScript);
      delete mScript;
      mScript = nullptr;
    }
    TGVObjectConfig::ClearDocuments();
    TGVObjectConfig::ResetLog();
    testing::internal::GetCapturedStderr();
    TLevelFixture::TearDown();
    mDocuments.clear();
  }

  // Story level `level` current, with a window script.
  void Open(unsigned level, bool textures = false)
  {
    leveltest::sLevelOptions options;
    options.level = level;
    options.textures = textures;
    Start(options);
    mScript = new TWindowScript(nullptr);
    mPlatform->GetWindowManager()->AttachWindowScript(mScript);
    TGVObjectConfig::ResetLog();
    // The button frames, so the pointer can find the buttons without the whole game set.
    if (!textures && !leveltest::ResourcesDir().empty())
    {
      std::vector<TAssetList::sEntry> frames;
      for (const char* name : TSHShopButton::kFrames) frames.push_back({name, TResourceManager::kTexture});
      for (const char* name : TSHShopButton::kDecorationFrames) frames.push_back({name, TResourceManager::kTexture});
      testing::internal::CaptureStderr();
      TResourceManager* manager = TResourceManager::GetInstance();
      manager->CreateSet(frames);
      while (!manager->GetLoadQueue().empty()) manager->LoadData();
      mLog += testing::internal::GetCapturedStderr();
    }
  }
  // Tests that point at buttons need their frames.
  bool HasFrames() { return !leveltest::ResourcesDir().empty(); }

  // Makes the current level current again, so the previous record copies the stored one.
  void Reenter() { User()->SetCurrLevelNum(User()->mCurrLevel); }
  TLevelData& Stored(unsigned level) { return User()->mLevels[level]; }

  // The shop of restaurant world: every upgrade at Price(id), but the given ones; the row
  // from (100, 540) in steps of 120 with room for max buttons.
  void ShopDocument(const std::map<int, int>& costs = {}, int world = 1, int max = 5, const std::string& extra = "")
  {
    std::string text = "<shop max_num_buttons_in_list=\"" + std::to_string(max) +
                       "\" first_button_pos_x=\"100\" first_button_pos_y=\"540\" buttons_off_x=\"120\""
                       " buttons_off_y=\"0\" roll_speed=\"600\" button_icon_off_x=\"0\" button_icon_off_y=\"-10\""
                       " button_cost_off_x=\"0\" button_cost_off_y=\"32\" button_new_off_x=\"30\" button_new_off_y=\"-38\">";
    for (int id = 0; id < U::kUpgCount; ++id)
    {
      auto it = costs.find(id);
      const int cost = it == costs.end() ? Price(id) : it->second;
      text += "<" + std::string(U::msXmlTag[id].c_str()) + " cost=\"" + std::to_string(cost) +
              "\" hint_label=\"shop_hint_" + U::msXmlTag[id].c_str() + "\" pos_x=\"" + std::to_string(10 * id) +
              "\" pos_y=\"" + std::to_string(20 + id) + "\" layer=\"" + std::to_string(100 + id) + "\"" +
              (id == U::kUpgCounters || id == U::kUpgInterior01 ? " pos_x2=\"700\" pos_y2=\"400\" layer2=\"250\"" : "") +
              "/>";
    }
    text += extra + "</shop>";
    Document(str::getFormatted("config/%d/shop.xml", world), text.c_str());
  }

  TXmlNode* Document(const str& file, const char* text)
  {
    mDocuments.emplace_back(new TXmlNode);
    mDocuments.back()->ParseString(text);
    TGVObjectConfig::SetDocument(file, mDocuments.back().get());
    return mDocuments.back().get();
  }

  // The buttons panel as the shop script makes it.
  TSHButtonsPanel* Panel()
  {
    if (mPanel) return mPanel;
    mPanel = new TSHButtonsPanel;
    Lua("gShopPanelStyle = { x = 0, y = 0, w = 800, h = 600 }");
    lua_State* L = mScript->GetState();
    lua_pushstring(L, "gShopPanelStyle");
    lua_gettable(L, LUA_GLOBALSINDEX);
    TLuaTable table(L);
    TWindowStyle style(&table);
    mPanel->Init(style);
    return mPanel;
  }

  // The visit's list over the panel, made afresh.
  TSHUpgradesList* Visit()
  {
    testing::internal::CaptureStderr();
    delete mList;
    Panel()->RemoveAllButtons();
    mList = new TSHUpgradesList(Panel());
    mLog += testing::internal::GetCapturedStderr();
    return mList;
  }

  void Lua(const std::string& text) { mScript->DoLuaString(str(text.c_str()), -1, 0); }
  std::string Global(const char* name)
  {
    lua_State* L = mScript->GetState();
    lua_pushstring(L, name);
    lua_gettable(L, LUA_GLOBALSINDEX);
    std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : (lua_isnil(L, -1) ? "nil" : "?");
    lua_pop(L, 1);
    return value;
  }

  // Points at the button and steps the row once, as the shop's frame does.
  void Hover(TSHShopButton* button)
  {
    const TVec2 at = button->mPosition;
    Panel()->OnMouseMove(TPoint{int(at.x), int(at.y)});
    mList->Update(0.02f);
  }
  void Away()
  {
    Panel()->OnMouseMove(TPoint{790, 10});
    mList->Update(0.02f);
  }

  std::vector<std::unique_ptr<TXmlNode>> mDocuments;
  TWindowScript* mScript = nullptr;
  TSHButtonsPanel* mPanel = nullptr;
  TSHUpgradesList* mList = nullptr;
};

}  // namespace shoptest

#endif
