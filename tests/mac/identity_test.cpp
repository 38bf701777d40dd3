/*
 * Checks the ids that are derived from a network address, with made-up interface folders in place
 * of the machine's own. Interface writes an address under a temporary root, and the fingerprint is
 * read from there. The computer id follows from the fingerprint, and the cheat code from that id
 * and the game's key, so a changed address shows in each of them.
 */
#include "mac/identity.h"

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "core/base/config.h"
#include "core/app/platform.h"
#include "mac/debug.h"

namespace {

class IdentityTest : public testing::Test
{
protected:
  void SetUp() override
  {
    mRoot = testing::TempDir() + "identity_test_XXXXXX";
    ASSERT_NE(mkdtemp(&mRoot[0]), nullptr);
    // Must come before any id is asked for, or the results would depend on the network hardware of
    // the machine running the tests.
    hbSetNetInterfaceFolder(mRoot.c_str());
  }
  void TearDown() override
  {
    hbSetNetInterfaceFolder("");
    TConfig::Clear();
    std::string cmd = "rm -rf '" + mRoot + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // Lays out one interface the way Linux does under /sys/class/net: a folder with a device entry
  // and small text files.
  void Interface(const std::string& name, const std::string& address)
  {
    std::string dir = mRoot + "/" + name;
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/device").c_str(), 0755), 0);
    std::ofstream(dir + "/address") << address << "\n";
    std::ofstream(dir + "/type") << "1\n";
  }

  std::string mRoot;
};

void ExpectWellFormedId(const str& id)
{
  // A fatal check leaves only this helper, but that is enough to keep the loop from indexing past
  // a short id.
  ASSERT_EQ(id.length(), 16u);
  for (unsigned i = 0; i < 16; i += 2)
  {
    // The id is made of pairs: the first character is one of 32 codes from 0x40 to 0x5F, the
    // second a letter from B to P.
    EXPECT_GE(id[i], 0x40) << id.c_str();
    EXPECT_LE(id[i], 0x5F) << id.c_str();
    EXPECT_GE(id[i + 1], 'B') << id.c_str();
    EXPECT_LE(id[i + 1], 'P') << id.c_str();
  }
}

TEST_F(IdentityTest, FingerprintIsTheAddressInNetworkOrderThenTwoZeroBytes)
{
  Interface("eth0", "01:23:45:67:89:ab");
  long long f = -1;
  ASSERT_TRUE(GetHardwareFingerprint(f));
  // The first address byte is the lowest one of the number: 01 23 45 67 89 ab, then 00 00, reads
  // as 0x0000ab8967452301.
  EXPECT_EQ(static_cast<unsigned long long>(f), 0x0000ab8967452301ull);
}

TEST_F(IdentityTest, NoInterfaceLeavesTheFingerprintAlone)
{
  long long f = 77;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(GetHardwareFingerprint(f));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetMACAddress returned 0x00000005\n");
  EXPECT_EQ(f, 77);
}

TEST_F(IdentityTest, ComputerIdIsStablePerMachineAndDiffersBetweenMachines)
{
  testing::internal::CaptureStdout();
  str none = hbGetComputerId();
  testing::internal::GetCapturedStdout();
  // Without an interface the id is still well formed; it is the one that belongs to fingerprint 0.
  EXPECT_EQ(none, hbComputerIdOf(0));
  ExpectWellFormedId(none);

  Interface("eth0", "00:1b:21:0a:0b:0c");
  str id = hbGetComputerId();
  ExpectWellFormedId(id);
  EXPECT_EQ(id, hbGetComputerId());
  EXPECT_NE(id, none);

  // One changed bit of the address gives another id.
  std::set<std::string> ids;
  for (int bit = 0; bit < 48; ++bit)
  {
    // The constant is the eth0 address above in fingerprint byte order, and bits 0 to 47 cover its
    // six bytes. The set must then hold 48 different ids, none of them the original.
    str other = hbComputerIdOf(0x0c0b0a211b00ull ^ (1ull << bit));
    ExpectWellFormedId(other);
    ids.insert(other.c_str());
  }
  EXPECT_EQ(ids.size(), 48u);
  EXPECT_EQ(ids.count(id.c_str()), 0u);
}

TEST_F(IdentityTest, RowIdsCarryTheFingerprintTimeAndRandomValue)
{
  testing::internal::CaptureStdout();
  str blank = hbGenerateGUIDStr();
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(blank.length(), 32u);
  EXPECT_EQ(blank.substr(0, 16), "0000000000000000");

  Interface("eth0", "01:23:45:67:89:ab");
  str a = hbGenerateGUIDStr();
  str b = hbGenerateGUIDStr();
  ASSERT_EQ(a.length(), 32u);
  // The fingerprint is printed as two 32-bit halves, the low one first: 0x0000ab8967452301 gives
  // 67452301, then 0000ab89.
  EXPECT_EQ(a.substr(0, 16), "67452301" "0000ab89");
  for (unsigned i = 0; i < 32; ++i)
    EXPECT_TRUE(isdigit(a[i]) || (a[i] >= 'a' && a[i] <= 'f')) << a.c_str();
  // Made in the same second (or the next): only the random tail differs for sure.
  EXPECT_EQ(a.substr(0, 16), b.substr(0, 16));
  EXPECT_NE(a.substr(24), b.substr(24));
}

TEST_F(IdentityTest, CheatModeOpensOnlyForThisMachinesCode)
{
  Interface("eth0", "00:1b:21:0a:0b:0c");
  str id = hbGetComputerId();
  str code = hbCheatCodeFor("Gastrova1234", id);
  ASSERT_EQ(code.length(), 16u);
  EXPECT_NE(code, hbCheatCodeFor("Gastrova1234", hbComputerIdOf(1)));
  EXPECT_NE(code, hbCheatCodeFor("Other-key", id));

  // The start-up order: the game's key, the platform's computer id, then the command line.
  TPlatform::SetConfig(TPlatform::kEncryptionKey, "Gastrova1234");
  TPlatform::SetConfig(TPlatform::kComputerId, id);
  // This code has the right length and alphabet but the wrong value, so it is the comparison that
  // refuses it.
  TPlatform::SetConfig("cheatcode", "0123456789abcdef");
  EXPECT_FALSE(TPlatform::IsEnabled(TPlatform::kCheatMode));
  std::string upper = code.c_str();
  // The code is accepted in capitals as well, so case does not count when it is compared.
  for (char& c : upper) c = char(toupper(c));
  TPlatform::SetConfig("cheatcode", upper.c_str());
  EXPECT_TRUE(TPlatform::IsEnabled(TPlatform::kCheatMode));
  EXPECT_FALSE(hbIsCheatCodeValid(code, "Gastrova1234", ""));
  // One extra character makes a right code wrong; the tail is not ignored.
  EXPECT_FALSE(hbIsCheatCodeValid(code + "0", "Gastrova1234", id));
}

}  // namespace
