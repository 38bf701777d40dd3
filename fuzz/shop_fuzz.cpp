// A restaurant's shop file through the shop's list of a visit: the first byte picks the
// restaurant and the level after which the shop opens, the rest stands for its shop.xml
// while the list is built over a buttons panel, rolled and stepped.
#include "core/lua/luatable.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "core/ui/windowstyle.h"
#include "gamefuzz.h"
#include "lua.h"
#include "screens/shbuttonspanel.h"
#include "screens/shupgradeslist.h"

namespace {

// The panel as the shop script makes it, over a script of its own.
TSHButtonsPanel* Panel()
{
  static TSHButtonsPanel* panel = nullptr;
  if (panel) return panel;
  TWindowScript* script = new TWindowScript(nullptr);
  gamefuzz::Platform()->GetWindowManager()->AttachWindowScript(script);
  script->DoLuaString("gShopPanelStyle = { x = 0, y = 0, w = 800, h = 600 }", -1, 0);
  lua_State* L = script->GetState();
  lua_pushstring(L, "gShopPanelStyle");
  lua_gettable(L, LUA_GLOBALSINDEX);
  TLuaTable table(L);
  TWindowStyle style(&table);
  panel = new TSHButtonsPanel;
  panel->Init(style);
  return panel;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1 || size > 1 << 20) return 0;
  TSHButtonsPanel* panel = Panel();
  const int world = data[0] % 5 + 1;
  gamefuzz::MakeCurrent(unsigned(world - 1) * 10 + 1 + (data[0] / 5) % 10);
  gamefuzz::UseConfig("config/" + std::to_string(world) + "/shop.xml", data + 1, size - 1);
  TSHUpgradesList* list = new TSHUpgradesList(panel);
  list->mCash = 1000000;
  list->UpdateButtonsList();
  for (int i = 0; i < 4; ++i)
  {
    list->RollLeft();
    list->Update(gamefuzz::kFrameSeconds);
  }
  list->RollRight();
  list->SetEnableUpgrades(false);
  list->SetEnableUpgrades(true);
  list->Update(gamefuzz::kFrameSeconds);
  delete list;
  panel->RemoveAllButtons();
  TSpriteHolder::GetInstance()->RemoveChildren();
  return 0;
}
