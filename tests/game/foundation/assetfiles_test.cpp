// Every name of the menu set and of each restaurant's game set resolves to a file of the
// generated resources folder and loads as it is queued: a texture, or an animation.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../../gl/glrun.h"
#include "core/gfx/animatedtexture.h"
#include "core/io/file.h"
#include "foundation/resourcemanager.h"

namespace {

// The folder holding the generated "assets", from the build or the environment; empty when
// neither names one.
std::string ResourcesDir()
{
  const char* env = std::getenv("GASTROVA_RESOURCES_DIR");
  if (env && *env) return env;
#ifdef GASTROVA_RESOURCES_DIR
  return GASTROVA_RESOURCES_DIR;
#else
  return std::string();
#endif
}

class TAssetFilesTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string dir = ResourcesDir();
    std::filesystem::path assets = std::filesystem::path(dir) / "assets";
    if (dir.empty() || !std::filesystem::is_directory(assets))
      GTEST_SKIP() << "No generated resources folder (GASTROVA_RESOURCES_DIR is "
                   << (dir.empty() ? "not set" : "\"" + dir + "\", which has no assets folder")
                   << "); build the content first";
    glrun::Run();
    static bool scanned = false;
    if (!scanned)
    {
      // "." names the files relative to the folder itself.
      TFile::ScanFolderForResources(assets.string().c_str(), ".");
      scanned = true;
    }
    testing::internal::CaptureStderr();
    resources = TResourceManager::Create();
    testing::internal::GetCapturedStderr();
  }

  void TearDown() override { TResourceManager::Delete(); }

  // Loads the current set whole and lists the names that did not load as queued.
  std::vector<std::string> LoadAndCheck()
  {
    std::vector<TAssetList::sEntry> queued;
    for (const auto& entry : resources->GetLoadQueue()) queued.push_back(TAssetList::sEntry{entry.first, entry.second});
    while (!resources->GetLoadQueue().empty()) resources->LoadData();
    std::vector<std::string> failed;
    testing::internal::CaptureStderr();
    for (const TAssetList::sEntry& entry : queued)
    {
      bool loaded = entry.mKind == TAssetList::kAnimation ? bool(resources->GetAnimTexture(entry.mName))
                                                          : bool(resources->GetTexture(entry.mName));
      if (!loaded) failed.push_back(std::string(entry.mName.c_str()) + (entry.mKind ? " (animation)" : " (texture)"));
    }
    testing::internal::GetCapturedStderr();
    return failed;
  }

  static std::string Listed(const std::vector<std::string>& names)
  {
    std::string out;
    for (size_t i = 0; i < names.size() && i < 40; ++i) out += "\n  " + names[i];
    if (names.size() > 40) out += "\n  ...";
    return out;
  }

  TResourceManager* resources = nullptr;
};

TEST_F(TAssetFilesTest, MenuSetLoads)
{
  resources->CreateMenuData();
  std::vector<std::string> failed = LoadAndCheck();
  EXPECT_TRUE(failed.empty()) << failed.size() << " of the menu set do not load:" << Listed(failed);
}

TEST_F(TAssetFilesTest, GameSetOfEveryRestaurantLoads)
{
  for (int world = 1; world <= 5; ++world)
  {
    resources->CreateGameData(world);
    std::vector<std::string> failed = LoadAndCheck();
    EXPECT_TRUE(failed.empty()) << failed.size() << " of the game set of restaurant " << world
                                << " do not load:" << Listed(failed);
    resources->UnLoadData();
  }
}

TEST_F(TAssetFilesTest, CursorsLoad)
{
  resources->LoadCursors();
  for (const char* name : {"cursor/grab", "cursor/open", "cursor/click", "cursor/arrow"})
    EXPECT_TRUE(resources->GetCursor(name)) << name;
}

}  // namespace
