/*
 * Checks how TAssetMap turns a name into a loaded asset, holds it and lets it go. The suite's
 * set-up registers a few small images, animations, a sound, a mesh and a script once, and each
 * test makes its own map over them. Assets are looked up through the map and also through the
 * asset manager, which shows the keys they are registered under. Log text is part of what is
 * checked, so many calls run inside a capture of standard error.
 */
#include "core/app/assetmap.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../animationfixture.h"
#include "core/gfx/animatedtexture.h"
#include "core/asset/assetmanager.h"
#include "core/gfx/model.h"
#include "core/asset/scriptcode.h"
#include "core/gfx/texture.h"
#include "mac/sound.h"

namespace {

// A file that cannot be opened gives an empty vector, since the stream iterators then start at
// their end.
std::vector<unsigned char> Fixture(const char* name)
{
  std::ifstream in(std::string(QUILLON_FIXTURE_DIR) + "/assetmap/" + name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TAssetMapTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite()
  {
    glrun::Run();
    animfix::AddStrip("images/logo.png", 1, 8, 8);
    // The name asked for later is "images/other.jpg", which matches this file only once ".png" is
    // added to it.
    animfix::AddStrip("images/other.jpg.png", 1, 8, 8);
    animfix::AddStrip("anim/walk.png", 2, 8, 8);
    glrun::AddFile("anim/walk.xml", animfix::Text(animfix::StripXml("walk.png", 2, 8, 8, "")));
    // Both an animation and an image: the animation's extension comes first.
    animfix::AddStrip("anim/both.png", 1, 8, 8);
    // The description takes its frames from walk.png, so the two candidates share nothing but
    // their base name.
    glrun::AddFile("anim/both.xml", animfix::Text(animfix::StripXml("walk.png", 2, 8, 8, "")));
    glrun::AddFile("sounds/click.ogg", Fixture("click.ogg"));
    glrun::AddFile("models/quad.mesh", Fixture("quad.mesh"));
    glrun::AddFile("scripts/hello.lua", animfix::Text("x = 1\n"));
  }

  // Returns what f wrote to standard error. gtest allows one such capture at a time, so f must not
  // start another.
  std::string Capture(const std::function<void()>& f)
  {
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
  }

  TAssetManager* Registry() { return TAssetManager::GetInstance(); }
};

TEST_F(TAssetMapTest, NameWithoutExtensionFindsTheFile)
{
  TAssetMap map;
  std::string log = Capture([&] { map.AddAsset("images\\logo", TAssetRef()); });
  EXPECT_EQ(log, "");
  TTextureRef t = map.GetTexture("images/logo");
  ASSERT_TRUE(t);
  // Slash and backslash spell the same entry, whichever was used to add it.
  EXPECT_EQ(map.GetTexture("images\\logo"), t);
  EXPECT_EQ(t->GetWidth(), 8u);
  // A later texture request by the key finds the same texture.
  EXPECT_EQ(Registry()->GetAsset("images/logo:tex"), t);
  EXPECT_EQ(TTexture::Get("images/logo", 0), t);

  map.AddAsset("anim/walk", TAssetRef());
  TTextureRef walk = map.GetTexture("anim/walk");
  ASSERT_TRUE(walk);
  EXPECT_TRUE(walk->IsKindOf(TAnimatedTexture::ClassId()));
  // An animation is registered with "::" after its name, where the plain image above has ":tex".
  EXPECT_EQ(Registry()->GetAsset("anim/walk::"), walk);

  map.AddAsset("anim/both", TAssetRef());
  ASSERT_TRUE(map.GetTexture("anim/both"));
  // Only an animated texture proves that both.xml was chosen over both.png.
  EXPECT_TRUE(map.GetTexture("anim/both")->IsKindOf(TAnimatedTexture::ClassId()));
}

TEST_F(TAssetMapTest, SoundQueryGivesTheGroupAndStaysInTheKey)
{
  TAssetMap map;
  map.AddAsset("sounds/click.ogg?group=1000", TAssetRef());
  // The group becomes the last field of the registry key, 1000 here and -1 for a name without a
  // query. The map's own key keeps the whole query, so the bare file name below is not found.
  boost::shared_ptr<TSound> sound = map.GetSound("sounds/click.ogg?group=1000");
  ASSERT_TRUE(sound);
  EXPECT_EQ(Registry()->GetAsset("sounds/click.ogg;1;1000"), sound);
  std::string log = Capture([&] { EXPECT_FALSE(map.GetSound("sounds/click.ogg")); });
  EXPECT_EQ(log, "Sound asset not found: sounds/click.ogg\n");
  // A sound is no texture, and asking so logs nothing.
  log = Capture([&] { EXPECT_FALSE(map.GetTexture("sounds/click.ogg?group=1000")); });
  EXPECT_EQ(log, "");

  map.AddAsset("sounds/click", TAssetRef());
  // The registry key carries the extension that was found, while the map still answers to the name
  // as it was added.
  EXPECT_EQ(Registry()->GetAsset("sounds/click.ogg;1;-1"), map.GetSound("sounds/click"));
}

TEST_F(TAssetMapTest, MeshesAndScriptsAreHeldAndRegistered)
{
  TAssetMap map;
  map.AddAsset("models/quad", TAssetRef());
  map.AddAsset("scripts/hello.lua", TAssetRef());
  // Unlike the sound, the mesh is registered under the name as given, without its extension.
  boost::shared_ptr<TAsset> mesh = Registry()->GetAsset("models/quad");
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->IsKindOf(TModel::ClassId()));
  boost::shared_ptr<TAsset> code = Registry()->GetAsset("scripts/hello.lua");
  ASSERT_TRUE(code);
  EXPECT_TRUE(code->IsKindOf(TScriptCode::ClassId()));
  // Held by the map, the compiled script is found again instead of recompiled.
  EXPECT_EQ(TScriptCode::Get("scripts/hello.lua", "", nullptr), code);
  // An entry of another kind gives null in silence, unlike a name the map does not hold.
  std::string log = Capture([&] { EXPECT_FALSE(map.GetTexture("models/quad")); });
  EXPECT_EQ(log, "");
}

TEST_F(TAssetMapTest, FailuresAreLoggedOnceAndHoldNothing)
{
  TAssetMap map;
  // Only upper and lower case differ from the registered images/logo.png, and that is enough to
  // fail.
  std::string log = Capture([&] { map.AddAsset("images/Logo.PNG", TAssetRef()); });
  EXPECT_EQ(log, "TAssetMap::AddAsset: Error loading images/Logo.PNG\n");
  // The failed load left no entry behind, so the look-up misses as well.
  log = Capture([&] { EXPECT_FALSE(map.GetTexture("images/Logo.PNG")); });
  EXPECT_EQ(log, "Texture asset not found: images/Logo.PNG (auto load set to false)\n");

  log = Capture([&] { map.AddAsset("images\\nothing?x=1", TAssetRef()); });
  // The message shows the name with its backslash turned into a slash and its query kept.
  EXPECT_EQ(log,
            "TAssetMap::AddAsset: Failed to find asset images/nothing?x=1 with any standard "
            "extension (jpg/png/anm/xml/ogg/mesh)\n");

  // An extension no loader takes.
  glrun::AddFile("notes/readme.txt", animfix::Text("hello"));
  log = Capture([&] { map.AddAsset("notes/readme.txt", TAssetRef()); });
  EXPECT_EQ(log, "TAssetMap::AddAsset: Error loading notes/readme.txt\n");

  log = Capture([&] { EXPECT_FALSE(map.GetSound("never")); });
  EXPECT_EQ(log, "Sound asset not found: never\n");
}

TEST_F(TAssetMapTest, AutoLoadLoadsOnLookUp)
{
  TAssetMap map;
  EXPECT_FALSE(map.GetAutoLoad());
  map.SetAutoLoad(true);
  TTextureRef t = map.GetTexture("images/other.jpg");
  ASSERT_TRUE(t);
  EXPECT_EQ(map.GetTexture("images/other.jpg"), t);
  // With auto load on, a miss logs both the failed load and the failed look-up.
  std::string log = Capture([&] { EXPECT_FALSE(map.GetTexture("images/none")); });
  EXPECT_NE(log.find("Failed to find asset images/none"), std::string::npos) << log;
  EXPECT_NE(log.find("Texture asset not found: images/none (auto load set to true)"), std::string::npos)
      << log;
}

TEST_F(TAssetMapTest, ReleaseLetsTheAssetsGo)
{
  // Weak pointers watch the assets without owning them, so expired() tells when the last owner has
  // let go.
  boost::weak_ptr<TAsset> sound, texture, given;
  TAssetMap map;
  map.AddAsset("sounds/click.ogg", TAssetRef());
  map.AddAsset("anim/walk.xml", TAssetRef());
  sound = map.GetSound("sounds/click.ogg");
  texture = map.GetTexture("anim/walk.xml");
  {
    TTextureRef own = TTexture::Create(4, 4, true);
    map.AddAsset("made", own);
    // One texture is held under two names, so both entries must go before it can expire.
    map.AddAsset("made\\again", own);
    given = own;
  }
  // own is gone by now, and the map's two entries keep the texture alive.
  EXPECT_EQ(map.GetTexture("made/again"), given.lock());
  ASSERT_FALSE(sound.expired());
  ASSERT_FALSE(texture.expired());
  map.Release();
  EXPECT_TRUE(sound.expired());
  EXPECT_TRUE(texture.expired());
  EXPECT_TRUE(given.expired());
  std::string log = Capture([&] { EXPECT_FALSE(map.GetSound("sounds/click.ogg")); });
  EXPECT_EQ(log, "Sound asset not found: sounds/click.ogg\n");

  // The destructor lets go the same way.
  {
    TAssetMap scoped;
    scoped.AddAsset("sounds/click.ogg", TAssetRef());
    sound = scoped.GetSound("sounds/click.ogg");
    ASSERT_FALSE(sound.expired());
  }
  EXPECT_TRUE(sound.expired());
}

}  // namespace
