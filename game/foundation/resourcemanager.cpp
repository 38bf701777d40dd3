/*
 * Keeps parsed XML trees, curve sets and textures in maps by path or name and hands them out.
 * Create parses the configuration and pack files, then builds the curve sets on those trees. A
 * loading screen starts with CreateSet, which swaps the two asset sets, empties the new current
 * one and fills the queue; LoadData works the queue off over several frames and reports to the
 * script, and UnLoadData drops the previous set. ResetXmls and AddBSet retire the objects they
 * replace instead of deleting them, so pointers handed out earlier stay readable.
 */
#include "foundation/resourcemanager.h"

#include "core/app/assetmap.h"
#include "core/gfx/animatedtexture.h"
#include "core/gfx/texture.h"
#include "core/io/file.h"
#include "core/io/xmlnode.h"
#include "core/ui/windowmanager.h"
#include "core/ui/windowscript.h"
#include "foundation/assetlist.h"
#include "foundation/bezierfunctionset.h"
#include "foundation/bezierfunctionunion.h"
#include "foundation/userdata.h"
#include "lua.h"
#include "mac/debug.h"

TResourceManager* TResourceManager::msInstance = nullptr;
const char* const TResourceManager::kCursorArrow = "cursor/arrow";

namespace {

const char* const kLeadingConfigs[] = {"config/levels/tutorial.xml", "config/levels/intro.xml", "config/sounds.xml",
                                       "config/levels/endless.xml", "config/levels/path.xml"};

// The curve files in the order of the configuration set.
const char* const kCurveNames[] = {"fx_message",       "fx_message_shop",  "fx_message_center", "fx_message_right",
                                   "fx_message_left",  "fx_start",         "fx_end",            "fx_blink",
                                   "fx_note",          "fx_snowflake",     "fx_button",         "fx_progress_blink",
                                   "fx_car",           "fx_bird",          "fx_hippie_heart1",  "fx_hippie_heart2",
                                   "fx_hippie_heart3", "fx_noise",         "fx_hat_1",          "fx_hat_2",
                                   "fx_hat_3"};

const char* const kSharedConfigs[] = {"config/graph/bird_path.xml",      "config/items.xml",
                                      "config/c_customers_queue.xml",    "config/c_customer_places.xml",
                                      "config/c_customers.xml",          "config/c_customers_boxes.xml",
                                      "config/c_vessa.xml",              "config/5/crowd.xml"};

const char* const kRestaurantConfigs[] = {
  "config/%d/scores.xml",        "config/%d/shop.xml",          "config/%d/interior.xml",
  "config/%d/o_coffee_st.xml",   "config/%d/o_smoothies_st.xml", "config/%d/o_yoghurt_st.xml",
  "config/%d/o_dessert_st.xml",  "config/%d/o_snack_bottom.xml", "config/%d/o_main_left.xml",
  "config/%d/o_main_right.xml",  "config/%d/o_souses.xml",       "config/%d/o_fruits.xml",
  "config/%d/o_trashbin.xml",    "config/%d/o_main_center.xml",  "config/%d/o_chili_st.xml",
  "config/%d/o_jukebox.xml",     "config/%d/o_super_flame_left.xml", "config/%d/o_super_flame_right.xml"};

// GetCursor finds only what LoadCursors took from this list, so the name in kCursorArrow has to
// stay in it.
const char* const kCursors[] = {"cursor/grab", "cursor/open", "cursor/click", "cursor/arrow"};

str CurvePath(const char* name)
{
  return str::getFormatted("config/curves/%s.xml", name);
}

}  // namespace

std::vector<str> TResourceManager::ConfigPaths()
{
  std::vector<str> paths;
  for (const char* path : kLeadingConfigs) paths.push_back(path);
  for (const char* name : kCurveNames) paths.push_back(CurvePath(name));
  for (const char* path : kSharedConfigs) paths.push_back(path);
  // Each pattern takes the restaurant number, so "config/%d/shop.xml" becomes "config/3/shop.xml"
  // for restaurant 3. The bird file after the loop exists for restaurant 2 alone and is therefore
  // no pattern.
  for (int world = 1; world <= 5; ++world)
    for (const char* pattern : kRestaurantConfigs) paths.push_back(str::getFormatted(pattern, world));
  paths.push_back("config/2/bird.xml");
  return paths;
}

std::vector<str> TResourceManager::PackPaths()
{
  std::vector<str> paths;
  for (int world = 1; world <= 5; ++world) paths.push_back(str::getFormatted("config/levels/pack%d.xml", world));
  paths.push_back("config/levels/endless_pack.xml");
  return paths;
}

std::vector<str> TResourceManager::CurvePaths()
{
  // The sets are built with the left message before the right one.
  std::vector<str> paths;
  for (const char* name : kCurveNames) paths.push_back(CurvePath(name));
  // Works by position: entries 3 and 4 of kCurveNames are the right and the left message. A name
  // inserted before them in the table would make this swap the wrong pair.
  std::swap(paths[3], paths[4]);
  return paths;
}

TResourceManager* TResourceManager::Create()
{
  Delete();
  msInstance = new TResourceManager;
  // Loading waits until msInstance is set, and so is not done in the constructor: a curve set is
  // given only its path and has to reach GetXml through the instance.
  msInstance->LoadResources();
  return msInstance;
}

void TResourceManager::Delete()
{
  // The pointer is cleared before the destructor runs, so GetInstance already answers null to
  // whatever is called during the teardown. With no instance this does nothing.
  TResourceManager* instance = msInstance;
  msInstance = nullptr;
  delete instance;
}

// mOtherSet and mCurrentSet are taken from mSets, which works because mSets is declared before
// them in the class; members are initialised in the order of declaration.
TResourceManager::TResourceManager()
  : mLoadTotal(0), mSets{new TAssetMap, new TAssetMap}, mOtherSet(mSets[1]), mCurrentSet(mSets[0]),
    mCursors(new TAssetMap), mXmlGeneration(0)
{
}

TResourceManager::~TResourceManager()
{
  UnLoadResources();
  for (TXmlNode* tree : mRetiredXmls) delete tree;
  mRetiredXmls.clear();
  for (TBezierFunctionSet* set : mRetiredBSets) delete set;
  mRetiredBSets.clear();
  mCursors->Release();
  delete mCursors;
  // mCurrentSet and mOtherSet only point at these two, in whichever order the last swap left them,
  // so the sets are deleted through mSets and each goes once.
  for (TAssetMap* set : mSets)
  {
    set->Release();
    delete set;
  }
}

void TResourceManager::LoadResources()
{
  // The curve sets read their trees through GetXml.
  LoadXmls();
  LoadPacks();
  LoadBSets();
}

void TResourceManager::UnLoadResources()
{
  UnLoadXmls();
  UnLoadPacks();
  UnLoadBSets();
}

void TResourceManager::AddTree(TTreeMap& trees, const str& path)
{
  // A path already registered is left alone and its file is not read again. Callers that want a
  // fresh tree, such as ReloadXml and ResetXmls, must take the old entry out of the map first.
  if (trees.count(path)) return;
  TXmlNode* tree = new TXmlNode;
  // A missing or damaged file still gives a tree, so the game starts; the line says which.
  str problem;
  if (!TFile::Exists(path))
    WriteDbg("Configuration file %s is missing; it reads as empty", path.c_str());
  else
    tree->ParseFile(path.c_str(), &problem);
  if (problem.length())
    WriteDbg("Configuration file %s is damaged (%s); it is read as far as it goes", path.c_str(), problem.c_str());
  trees[path] = tree;
}

void TResourceManager::DeleteTrees(TTreeMap& trees)
{
  for (auto& entry : trees) delete entry.second;
  trees.clear();
}

void TResourceManager::LoadXmls()
{
  for (const str& path : ConfigPaths()) AddXml(path);
}

void TResourceManager::UnLoadXmls()
{
  DeleteTrees(mXmls);
}

void TResourceManager::AddXml(str path)
{
  AddTree(mXmls, path);
}

// Neither raises mXmlGeneration nor touches the curve sets, so holders of nodes get no sign of the
// change. The new tree goes into the configuration map even for a pack's path, where GetXml would
// then find it before the pack.
void TResourceManager::ReloadXml(str path)
{
  auto it = mXmls.find(path);
  if (it != mXmls.end())
  {
    delete it->second;
    mXmls.erase(it);
  }
  AddTree(mXmls, path);
}

void TResourceManager::LoadPacks()
{
  for (const str& path : PackPaths()) AddPack(path);
}

void TResourceManager::UnLoadPacks()
{
  DeleteTrees(mPacks);
}

void TResourceManager::AddPack(str path)
{
  AddTree(mPacks, path);
}

void TResourceManager::LoadBSets()
{
  for (const str& path : CurvePaths()) AddBSet(path);
}

// Deletes the sets at once, unlike AddBSet, which retires them. No time cursor made on one of them
// may be used afterwards.
void TResourceManager::UnLoadBSets()
{
  for (auto& entry : mBSets) delete entry.second;
  mBSets.clear();
}

void TResourceManager::AddBSet(str path)
{
  TBezierFunctionSet* set = new TBezierFunctionSet(path);
  // The reference is null for a new path, because the map creates the entry empty. Otherwise it
  // holds the set being replaced, which is kept for the destructor to delete.
  TBezierFunctionSet*& entry = mBSets[path];
  if (entry) mRetiredBSets.push_back(entry);
  entry = set;
}

TBezierFunctionSet* TResourceManager::GetBSet(str path)
{
  auto it = mBSets.find(path);
  return it == mBSets.end() ? nullptr : it->second;
}

TBezierFunctionUnion* TResourceManager::GetBezierUnion(str path)
{
  TBezierFunctionSet* set = GetBSet(path);
  if (!set) WriteDbg("No curve set is registered for %s; its effect ends at once", path.c_str());
  return new TBezierFunctionUnion(set);
}

TXmlNode* TResourceManager::GetXml(str path)
{
  auto it = mXmls.find(path);
  if (it != mXmls.end()) return it->second;
  it = mPacks.find(path);
  if (it != mPacks.end()) return it->second;
  return nullptr;
}

void TResourceManager::ResetXmls()
{
  // The map has to be empty before LoadXmls, since AddTree skips paths it already holds. Only the
  // files of ConfigPaths come back: a tree added under another path through AddXml is retired and
  // no longer found. Each reset keeps one more generation of trees in memory until the manager
  // goes.
  for (auto& entry : mXmls) mRetiredXmls.push_back(entry.second);
  mXmls.clear();
  LoadXmls();
  ++mXmlGeneration;
  // The player record keeps nodes of the level path; it looks them up in the new trees.
  if (TUserData* user = TUserData::GetInstance()) user->ResolveNodes();
}

void TResourceManager::ResetBSets()
{
  // The sets read the trees as they are now, so to pick up changed files ResetXmls has to run
  // first.
  for (auto& entry : mBSets) entry.second->Init();
}

TResourceManager* TResourceManager::CreateSet(const std::vector<TAssetList::sEntry>& names)
{
  mLoadQueue.clear();
  // The set that was current stays alive as the other set until UnLoadData.
  std::swap(mCurrentSet, mOtherSet);
  // After the swap this is the older of the two sets. It is emptied here even if UnLoadData was
  // not called since the last change, so assets of at most two generations are held.
  mCurrentSet->Release();
  for (const TAssetList::sEntry& entry : names) Queue(entry.mName, entry.mKind);
  // The queue is a map, so a repeated name counts once and loading follows the order of the keys:
  // 25 entries with 5 repeats give a total of 20.
  mLoadTotal = float(mLoadQueue.size());
  return this;
}

TResourceManager* TResourceManager::CreateMenuData()
{
  return CreateSet(TAssetList::Menu());
}

TResourceManager* TResourceManager::CreateGameData()
{
  return CreateGameData(CurrentWorld());
}

TResourceManager* TResourceManager::CreateGameData(int world)
{
  if (world < 1 || world > 5)
  {
    WriteDbg("The game set of restaurant %d does not exist; restaurant 1 is loaded", world);
    world = 1;
  }
  // Comes before CreateSet because the game's asset list is built from mCustomerFolders, which
  // must already belong to this restaurant.
  CreateCustomersList(world);
  return CreateSet(TAssetList::Game(world, mCustomerFolders));
}

int TResourceManager::CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  if (!user)
  {
    WriteDbg("No player record; the assets of restaurant 1 are used");
    return 1;
  }
  return int(user->mWorld);
}

void TResourceManager::Queue(const str& name, int kind)
{
  mLoadQueue[name] = kind;
}

int TResourceManager::Progress(unsigned remaining, float total)
{
  if (!(total > 0.0f)) return 100;
  // Single precision throughout, as the bar has always counted (6 of 10 left shows 39).
  float share = float(remaining) / total;
  float progress = share * -100.0f + 100.0f;
  // Names queued after CreateSet do not raise the total, so more can remain than it says: 12 left
  // of 10 comes to -20 and shows as 0.
  if (progress < 0.0f) return 0;
  if (progress > 100.0f) return 100;
  return int(progress);
}

void TResourceManager::LoadData()
{
  // The call that empties the queue reports 100, and the next one lands here and reports it again;
  // that second report is what finishes the loading window. With 45 names, three calls load 20, 20
  // and 5, and the fourth only reports.
  if (mLoadQueue.empty())
  {
    ReportProgress(100);
    return;
  }
  for (int n = 0; n < kAssetsPerCall; ++n)
  {
    auto first = mLoadQueue.begin();
    // Copied: loading may report progress into scripts that queue names.
    str name = first->first;
    int kind = first->second;
    Load(name, kind);
    // The name just loaded is still in the queue and counts as remaining, so the last of 4 assets
    // reports 75 before the closing 100.
    int progress = Progress(unsigned(mLoadQueue.size()), mLoadTotal);
    ReportProgress(progress);
    // Erased by name and not through the iterator, which may no longer be valid once the report
    // has run a script that changes the queue.
    mLoadQueue.erase(name);
    if (mLoadQueue.empty())
    {
      ReportProgress(100);
      return;
    }
  }
}

void TResourceManager::Load(const str& name, int kind)
{
  // A kind that is neither of the two loads nothing, yet LoadData still takes the name off the
  // queue, so it cannot hold up the loading.
  if (kind == kTexture)
    AddTexture(name, false);
  else if (kind == kAnimation)
    AddAnimTexture(name, false);
}

void TResourceManager::ReportProgress(int progress)
{
  TWindowManager* manager = TWindowManager::GetInstance();
  TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (!script) return;
  // Without a loading screen nobody listens; calling the missing function would log an error
  // for every asset.
  lua_State* L = script->GetState();
  // lua_gettable replaces the pushed name with the global's value, so the single pop below leaves
  // the Lua stack as it was found.
  lua_pushstring(L, "SetProgress");
  lua_gettable(L, LUA_GLOBALSINDEX);
  bool listening = lua_isfunction(L, -1);
  lua_pop(L, 1);
  if (listening) script->DoLuaString(str::getFormatted("SetProgress(%d)", progress), -1, 0);
}

void TResourceManager::UnLoadData()
{
  // Does not look at the queue or the current set. The caller picks the moment when nothing on
  // screen looks up the previous set's assets any more.
  mOtherSet->Release();
}

void TResourceManager::AddTexture(str name, bool queue)
{
  if (queue)
  {
    Queue(name, kTexture);
    return;
  }
  // A direct load goes into whichever set is current at this moment and leaves the queue and the
  // progress untouched. LoadData comes through here as well, by way of Load.
  boost::shared_ptr<TTexture> texture = TTexture::Get(name, 0);
  mCurrentSet->AddAsset(name, texture);
}

void TResourceManager::AddAnimTexture(str name, bool queue)
{
  if (queue)
  {
    Queue(name, kAnimation);
    return;
  }
  boost::shared_ptr<TAnimatedTexture> texture = TAnimatedTexture::Get(name, str(), str());
  mCurrentSet->AddAsset(name, texture);
}

boost::shared_ptr<TTexture> TResourceManager::GetTexture(str name)
{
  return mCurrentSet->GetTexture(name);
}

boost::shared_ptr<TAnimatedTexture> TResourceManager::GetAnimTexture(str name)
{
  boost::shared_ptr<TTexture> texture = mCurrentSet->GetTexture(name);
  if (!texture) return boost::shared_ptr<TAnimatedTexture>();
  boost::shared_ptr<TAnimatedTexture> anim = texture->GetCast<TAnimatedTexture>();
  // insert reports true only the first time a name is added, so each name is logged once in the
  // manager's life. A name the set does not hold has already returned above and is not recorded
  // here.
  if (!anim && mNotAnimations.insert(name).second) WriteDbg("%s is a texture, not an animation", name.c_str());
  return anim;
}

void TResourceManager::LoadCursors()
{
  // Cursors have a set of their own, so swapping and releasing the two asset sets leaves them
  // alone. Create does not call this; the start-up code does, before it asks for the arrow.
  for (const char* name : kCursors) mCursors->AddAsset(name, TTexture::GetSimple(name));
}

boost::shared_ptr<TTexture> TResourceManager::GetCursor(str name)
{
  return mCursors->GetTexture(name);
}

void TResourceManager::CreateCustomersList()
{
  CreateCustomersList(CurrentWorld());
}

void TResourceManager::CreateCustomersList(int world)
{
  // One row for each restaurant, padded with zeros that the loop skips: restaurant 1 gives the
  // folders 1, 2, 3 and restaurant 3 gives 1, 7, 8, 9, 5, 6.
  static const int kFolders[5][6] = {
    {1, 2, 3, 0, 0, 0}, {1, 2, 3, 4, 5, 6}, {1, 7, 8, 9, 5, 6}, {1, 7, 8, 9, 10, 3}, {1, 2, 10, 4, 5, 6}};
  mCustomerFolders.clear();
  // A number outside 1 to 5 leaves the list empty, since it was cleared first. CreateGameData
  // falls back to restaurant 1 before it gets here.
  if (world < 1 || world > 5) return;
  for (int folder : kFolders[world - 1])
    if (folder) mCustomerFolders.push_back(folder);
}
