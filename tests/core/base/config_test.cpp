/*
 * Tests the program-wide configuration map and the cheat mode derived from it. Values go in
 * through TPlatform::SetConfig, and setting the cheat code or the encryption key can run a
 * replaceable check whose verdict is stored as another entry. The map and the check are shared by
 * the whole process, so the fixture clears the map around each test and puts the old check back.
 */
#include "core/base/config.h"

#include <gtest/gtest.h>

#include "core/app/platform.h"

namespace {

// Counts the calls of the check, so a test can tell a check that refused from one that never ran.
// It is reset before each test; the strings below keep the arguments of the last call.
int gChecks;
str gSeenCode, gSeenKey, gSeenId;

bool AcceptOpenSesame(const str& code, const str& key, const str& id)
{
  ++gChecks;
  gSeenCode = code;
  gSeenKey = key;
  gSeenId = id;
  return code == "open sesame";
}

class ConfigTest : public testing::Test
{
protected:
  void SetUp() override
  {
    TConfig::Clear();
    gChecks = 0;
    // Setting a check returns the one it replaces, which TearDown installs again.
    mOld = TConfig::SetCheatCodeCheck(AcceptOpenSesame);
  }
  void TearDown() override
  {
    TConfig::SetCheatCodeCheck(mOld);
    TConfig::Clear();
  }
  // Looks with count, which inserts nothing, so asking for a key cannot create it and spoil a
  // later test for absence.
  bool Has(const char* key) { return TConfig::ConfigMap().count(key) != 0; }

  TCheatCodeCheck mOld = nullptr;
};

}  // namespace

TEST_F(ConfigTest, MissingKeyGivesTheDefaultAndInsertsNothing)
{
  EXPECT_EQ(TPlatform::GetConfig("nothing", "one"), "one");
  // Asking again with another default shows that the first default was not stored.
  EXPECT_EQ(TPlatform::GetConfig("nothing", "two"), "two");
  EXPECT_TRUE(TConfig::ConfigMap().empty());
}

TEST_F(ConfigTest, EmptyValueIsPresent)
{
  TPlatform::SetConfig("blank", "");
  // The default stands in for a missing key only; a key set to an empty text gives that text.
  EXPECT_EQ(TPlatform::GetConfig("blank", "default"), "");
  TPlatform::SetConfig("blank", "filled");
  EXPECT_EQ(TPlatform::GetConfig("blank", "default"), "filled");
}

TEST_F(ConfigTest, KeysAreCaseSensitive)
{
  TPlatform::SetConfig("version", "1.0");
  TPlatform::SetConfig("Version", "2.0");
  EXPECT_EQ(TPlatform::GetConfig("version", ""), "1.0");
  EXPECT_EQ(TPlatform::GetConfig("Version", ""), "2.0");
  EXPECT_EQ(TPlatform::GetConfig("VERSION", "none"), "none");
}

TEST_F(ConfigTest, IsEnabledReadsANonZeroNumber)
{
  EXPECT_FALSE(TPlatform::IsEnabled("missing"));
  // The value is read as a leading decimal number: "0x1" stops at the x and gives 0, while "7abc"
  // gives 7 and " 3" gives 3 after its blank.
  const char* off[] = {"", "0", "abc", "0x1", " "};
  const char* on[] = {"1", "2", "-1", "7abc", " 3"};
  for (const char* v : off)
  {
    TPlatform::SetConfig("switch", v);
    EXPECT_FALSE(TPlatform::IsEnabled("switch")) << '"' << v << '"';
  }
  for (const char* v : on)
  {
    TPlatform::SetConfig("switch", v);
    EXPECT_TRUE(TPlatform::IsEnabled("switch")) << '"' << v << '"';
  }
}

TEST_F(ConfigTest, EncryptionKeyAloneCreatesAnEmptyCheatCode)
{
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "key");
  // Setting one of the pair creates the other as an empty entry. With the code still empty the
  // check does not run, so neither the mode nor the computer id appears.
  EXPECT_TRUE(Has("cheatcode"));
  EXPECT_EQ(TPlatform::GetConfig(kCheatCode, "none"), "");
  EXPECT_FALSE(Has("cheatmode"));
  EXPECT_FALSE(Has("computerid"));
  EXPECT_EQ(gChecks, 0);
}

TEST_F(ConfigTest, CheatCodeAloneCreatesAnEmptyKey)
{
  TPlatform::SetConfig(kCheatCode, "open sesame");
  EXPECT_TRUE(Has("encryptionkey"));
  EXPECT_FALSE(Has("cheatmode"));
  EXPECT_EQ(gChecks, 0);
}

TEST_F(ConfigTest, CheatModeFollowsTheCheckOnceBothAreSet)
{
  TPlatform::SetConfig(TPlatform::kComputerId, "0123456789ABCDEF");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "key");
  TPlatform::SetConfig(kCheatCode, "open sesame");
  // Only the third call ran the check, since key and code were not both filled before it.
  EXPECT_EQ(gChecks, 1);
  EXPECT_EQ(gSeenCode, "open sesame");
  EXPECT_EQ(gSeenKey, "key");
  EXPECT_EQ(gSeenId, "0123456789ABCDEF");
  EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, ""), "1");
  EXPECT_TRUE(TPlatform::IsEnabled(TPlatform::kCheatMode));

  TPlatform::SetConfig(kCheatCode, "wrong");
  // A refused code writes "0" over the earlier "1" instead of removing the entry.
  EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, ""), "0");
  // Emptying the code leaves the mode as it was.
  TPlatform::SetConfig(kCheatCode, "open sesame");
  TPlatform::SetConfig(kCheatCode, "");
  EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, ""), "1");
  // Other keys do not re-run the check.
  int before = gChecks;
  TPlatform::SetConfig(TPlatform::kComputerId, "other");
  EXPECT_EQ(gChecks, before);
}

TEST_F(ConfigTest, MissingComputerIdIsCreatedEmptyForTheCheck)
{
  // Here the code comes first and the key second; the check runs on whichever completes the pair.
  TPlatform::SetConfig(kCheatCode, "open sesame");
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "key");
  EXPECT_TRUE(Has("computerid"));
  EXPECT_EQ(gSeenId, "");
}

TEST_F(ConfigTest, DefaultCheckAcceptsNoCode)
{
  // Passing null brings back the built-in check. It still runs and stores its refusal, so the mode
  // is present as "0" and not missing.
  TConfig::SetCheatCodeCheck(nullptr);
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "key");
  TPlatform::SetConfig(kCheatCode, "open sesame");
  EXPECT_EQ(TPlatform::GetConfig(TPlatform::kCheatMode, ""), "0");
}

TEST_F(ConfigTest, HasTellsSetKeysWhateverTheirValue)
{
  EXPECT_FALSE(TConfig::Has("legacylinewrap"));
  // A longer key that begins with the same text must not count as a match.
  TPlatform::SetConfig("legacylinewrapx", "1");
  EXPECT_FALSE(TConfig::Has("legacylinewrap"));
  TPlatform::SetConfig("legacylinewrap", "");
  EXPECT_TRUE(TConfig::Has("legacylinewrap"));
  EXPECT_FALSE(TConfig::Has("LegacyLineWrap"));
  TConfig::Clear();
  EXPECT_FALSE(TConfig::Has("legacylinewrap"));
}

TEST_F(ConfigTest, KeyConstantsHaveTheirTexts)
{
  struct
  {
    const char* constant;
    const char* text;
  } keys[] = {
    {TPlatform::kHBGameMedalName, "hbgamemedalname"},
    {TPlatform::kHBGameModeName, "hbgamemodename"},
    {TPlatform::kHBGameHandle, "hbgamehandle"},
    {TPlatform::kVerboseDebug, "verbosedebug"},
    {TPlatform::kOverlayWindowMouseEvents, "overlaymouse"},
    {TPlatform::kUTF8Mode, "utf8mode"},
    {TPlatform::kTextGraphicSpriteRender, "textspriterender"},
    {TPlatform::kHiscoreAnonymous, "hiscoreanon"},
    {TPlatform::kHiscoreLocalOnly, "hiscorelocal"},
    {TPlatform::kEncryptionKey, "encryptionkey"},
    {TPlatform::kGameVersion, "version"},
    {TPlatform::kGameName, "gamename"},
    {TPlatform::kInstallKey, "installkey"},
    {TPlatform::kVantora, "vantora"},
    {TPlatform::kComputerId, "computerid"},
    {TPlatform::kCheatMode, "cheatmode"},
    {kCheatCode, "cheatcode"},
  };
  // Compares the characters and not the pointers. Other tests here look entries up by the literal
  // text, such as "cheatcode", and rely on these spellings.
  for (const auto& k : keys) EXPECT_STREQ(k.constant, k.text);
}
