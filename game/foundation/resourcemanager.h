#ifndef GASTROVA_FOUNDATION_RESOURCEMANAGER_H
#define GASTROVA_FOUNDATION_RESOURCEMANAGER_H

#include <list>
#include <map>
#include <set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "foundation/assetlist.h"

class TAnimatedTexture;
class TAssetMap;
class TBezierFunctionSet;
class TBezierFunctionUnion;
class TTexture;
class TXmlNode;

// The game's registry of data, one instance made at start-up by the game's main function:
// the configuration files and level packs parsed once and handed out by path, the curve
// sets of the visual effects, the two asset sets that the loading screens fill a few
// names per frame, the mouse cursors and the customer folders of the current restaurant.
// Main thread only.
class TResourceManager
{
public:
  enum EAssetKind
  {
    kTexture = 0,
    kAnimation = 1,
  };

  // Most assets one LoadData call loads, so the loading screen keeps drawing.
  static const int kAssetsPerCall = 20;
  static const char* const kCursorArrow;

  // Deletes an existing instance, makes a new one and loads every file, pack and curve set.
  static TResourceManager* Create();
  // Null before Create and after Delete.
  static TResourceManager* GetInstance() { return msInstance; }
  static void Delete();

  virtual ~TResourceManager();

  // The configuration set, the level packs and the curve files, in loading order.
  static std::vector<str> ConfigPaths();
  static std::vector<str> PackPaths();
  static std::vector<str> CurvePaths();

  void LoadResources();
  void UnLoadResources();

  void LoadXmls();
  void UnLoadXmls();
  // The first tree registered under a path wins; a missing or unreadable file gives an
  // empty root.
  void AddXml(str path);
  // Reads one configuration file again in place of its tree, which goes at once: only for
  // callers that hold no node of it (the fuzzers re-read one file per input).
  void ReloadXml(str path);
  void LoadPacks();
  void UnLoadPacks();
  void AddPack(str path);
  void LoadBSets();
  void UnLoadBSets();
  // A second set under the same path replaces the first in the map; the first stays alive
  // for the cursors made on it until the manager goes.
  void AddBSet(str path);
  // Null for a path with no set.
  TBezierFunctionSet* GetBSet(str path);
  // A new time cursor over the set of the path; the caller owns it. A path without a set
  // gives a cursor that reads only defaults and is complete at once.
  TBezierFunctionUnion* GetBezierUnion(str path);

  // The configuration tree of the path, else the level-pack tree, else null. A tree lives
  // until ResetXmls or the manager's end; holders of its nodes look them up again after a
  // reset (GetXmlGeneration tells them one happened).
  TXmlNode* GetXml(str path);
  // Re-reads every configuration file. The trees handed out before stay readable until the
  // manager goes, so a holder that missed the reset reads old data, never freed memory.
  void ResetXmls();
  // Counts the resets, so holders of nodes know when to look them up again.
  unsigned GetXmlGeneration() const { return mXmlGeneration; }
  // Re-reads every curve set in place from its current tree; unions keep their set.
  void ResetBSets();

  // Start a new current asset set: the menu set, or the game set of the player's current
  // restaurant (or of the given one, 1 to 5). The previous current set stays alive as the
  // other set until UnLoadData.
  TResourceManager* CreateMenuData();
  TResourceManager* CreateGameData();
  TResourceManager* CreateGameData(int world);
  // The same for any list of names, in queueing order.
  TResourceManager* CreateSet(const std::vector<TAssetList::sEntry>& names);
  // Loads up to kAssetsPerCall queued names into the current set, reporting progress to
  // the loading screen's script function SetProgress after each one and 100 when the
  // queue is empty.
  void LoadData();
  // Releases every asset of the other set.
  void UnLoadData();
  // queue true queues the name; false loads it now into the current set.
  void AddTexture(str name, bool queue);
  void AddAnimTexture(str name, bool queue);
  // Look-ups in the current set; empty, logged by the set, when the name is not held.
  boost::shared_ptr<TTexture> GetTexture(str name);
  // Empty as well when the name holds a plain texture.
  boost::shared_ptr<TAnimatedTexture> GetAnimTexture(str name);

  void LoadCursors();
  boost::shared_ptr<TTexture> GetCursor(str name);

  // Rebuilds the customer folder numbers (customer kind + 1) for the player's current
  // restaurant, or for the given one.
  void CreateCustomersList();
  void CreateCustomersList(int world);
  const std::list<int>& GetCustomersList() const { return mCustomerFolders; }

  // The queue as the loading screen sees it: names in loading order with their kinds.
  const std::map<str, int>& GetLoadQueue() const { return mLoadQueue; }
  float GetLoadTotal() const { return mLoadTotal; }
  // The progress reported for the given number of names still queued (the one about to be
  // removed included) out of total, as the loading bar shows it: 0 to 100.
  static int Progress(unsigned remaining, float total);

protected:
  TResourceManager();

private:
  TResourceManager(const TResourceManager&) = delete;
  TResourceManager& operator=(const TResourceManager&) = delete;

  typedef std::map<str, TXmlNode*> TTreeMap;

  static void AddTree(TTreeMap& trees, const str& path);
  static void DeleteTrees(TTreeMap& trees);
  void Queue(const str& name, int kind);
  void Load(const str& name, int kind);
  void ReportProgress(int progress);
  // The player's current restaurant, 1 to 5.
  static int CurrentWorld();

  static TResourceManager* msInstance;

  std::map<str, int> mLoadQueue;
  float mLoadTotal;
  TAssetMap* mSets[2];
  TAssetMap* mOtherSet;
  TAssetMap* mCurrentSet;
  TTreeMap mXmls;
  TTreeMap mPacks;
  std::map<str, TBezierFunctionSet*> mBSets;
  std::list<int> mCustomerFolders;
  TAssetMap* mCursors;
  // Trees of earlier configuration generations, kept for holders that missed a reset.
  std::list<TXmlNode*> mRetiredXmls;
  std::list<TBezierFunctionSet*> mRetiredBSets;
  unsigned mXmlGeneration;
  // Plain textures asked for as animations, each reported once: holders made anew
  // through a level ask again and again.
  std::set<str> mNotAnimations;
};

#endif
