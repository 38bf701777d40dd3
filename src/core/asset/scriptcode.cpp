/*
 * Turns a script file into bytecode held in memory. Get asks the asset registry first; on a miss
 * it compiles the file in a temporary Lua state, dumps the chunk and registers the result under
 * the file name.
 */
#include "core/asset/scriptcode.h"

#include <string>

#include "core/asset/assetmanager.h"
#include "core/asset/scriptfilereader.h"
#include "lauxlib.h"
#include "lua.h"

namespace {

// Called by lua_dump for each piece of the chunk; returning 0 lets the dump go on.
int AppendBlock(lua_State*, const void* p, size_t size, void* data)
{
  static_cast<std::string*>(data)->append(static_cast<const char*>(p), size);
  return 0;
}

}  // namespace

boost::shared_ptr<TScriptCode> TScriptCode::Get(str file, str path, str* error)
{
  if (file.length() == 0) return boost::shared_ptr<TScriptCode>();
  TAssetManager* registry = TAssetManager::GetInstance();
  if (registry)
  {
    boost::shared_ptr<TAsset> asset = registry->GetAsset(file);
    if (asset && asset->IsKindOf(ClassId())) return asset->GetCast<TScriptCode>();
  }

  boost::shared_ptr<TScriptCode> result;
  InstallScriptFileReader();
  lua_State* L = lua_open();
  if (path.length() == 0) path = "assets/?;../?;?";
  str setPath = str("LUA_PATH='") + path + "' ;";
  if (luaL_loadbuffer(L, setPath.c_str(), setPath.length(), "LUA_PATH") == 0)
    lua_pcall(L, 0, 0, 0);
  lua_settop(L, 0);
  if (luaL_loadfile(L, file.c_str()) != 0)
  {
    const char* text = lua_tostring(L, -1);
    if (error) *error = text ? str(text) : str("cannot load script");
  }
  else
  {
    std::string bytes;
    // Dumps the function on top of the stack, which luaL_loadfile has just left there; it is never
    // run here.
    lua_dump(L, AppendBlock, &bytes);
    result.reset(new TScriptCode(bytes.data(), unsigned(bytes.size())));
  }
  lua_close(L);
  // After a failed compilation the result is empty, so the next Get finds nothing and compiles
  // again.
  if (registry) registry->AddAsset(file, result);
  return result;
}
