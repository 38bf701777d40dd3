/*
 * Checks how one hardware address is picked from a folder tree laid out like the kernel's list of
 * network interfaces. Interface() builds the entries under a temporary root, and Primary() asks
 * for the pick and turns it into text for comparing.
 */
#include "sys/netinterface.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

class NetInterfaceTest : public testing::Test
{
protected:
  void SetUp() override
  {
    mRoot = testing::TempDir() + "netif_test_XXXXXX";
    ASSERT_NE(mkdtemp(&mRoot[0]), nullptr);
  }
  void TearDown() override
  {
    std::string cmd = "rm -rf '" + mRoot + "'";
    ASSERT_EQ(system(cmd.c_str()), 0);
  }

  // One interface folder as the kernel lays it out; a device entry marks hardware.
  void Interface(const std::string& name, const std::string& address, const std::string& type,
                 bool device)
  {
    std::string dir = mRoot + "/" + name;
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    std::ofstream(dir + "/address") << address << "\n";
    if (!type.empty()) std::ofstream(dir + "/type") << type << "\n";
    if (device)
    {
      ASSERT_EQ(mkdir((dir + "/device").c_str(), 0755), 0);
    }
  }

  std::string Primary()
  {
    // If the call reported success without filling the array, the text would show ee in every
    // place.
    unsigned char mac[6] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    if (!sys::PrimaryHardwareAddress(mac, mRoot)) return "none";
    char text[18];
    snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", mac[0], mac[1], mac[2], mac[3],
             mac[4], mac[5]);
    return text;
  }

  std::string mRoot;
};

TEST_F(NetInterfaceTest, HardwareBackedInterfaceWinsOverVirtualOnes)
{
  Interface("lo", "00:00:00:00:00:00", "772", false);
  Interface("br0", "02:42:ac:11:00:01", "1", false);
  Interface("wlan0", "3c:22:fb:00:00:07", "1", true);
  Interface("eth0", "00:1B:21:0a:0B:0c", "1", true);
  // Two hardware entries qualify and eth0 comes before wlan0 by name; the upper-case digits are
  // read as well.
  EXPECT_EQ(Primary(), "00:1b:21:0a:0b:0c");
}

TEST_F(NetInterfaceTest, SkipsLoopbackZeroAndMalformedAddresses)
{
  // The address is not zero here, so loopback has to be recognised by something else.
  Interface("lo", "00:00:00:00:00:01", "", false);
  Interface("eth0", "00:00:00:00:00:00", "1", true);
  Interface("eth1", "not-an-address", "1", true);
  // The address is well formed and a device is present; what is unusual is the type, 65534 instead
  // of 1.
  Interface("tun0", "12:34:56:78:9a:bc", "65534", true);
  Interface("eth2", "12:34:56:78:9a", "1", true);
  EXPECT_EQ(Primary(), "none");
  // Without usable hardware, a virtual interface is accepted.
  Interface("veth9", "aa:bb:cc:dd:ee:ff", "1", false);
  EXPECT_EQ(Primary(), "aa:bb:cc:dd:ee:ff");
}

TEST_F(NetInterfaceTest, NameOrderDecidesAmongEquals)
{
  // Created out of name order, so taking the first one made would give the address ending in 03.
  Interface("enp3s0", "00:00:00:00:00:03", "1", true);
  Interface("enp1s0", "00:00:00:00:00:01", "1", true);
  Interface("enp2s0", "00:00:00:00:00:02", "1", true);
  EXPECT_EQ(Primary(), "00:00:00:00:00:01");
  EXPECT_EQ(Primary(), "00:00:00:00:00:01");
}

TEST_F(NetInterfaceTest, MissingFolderLeavesTheAddressUntouched)
{
  unsigned char mac[6] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(sys::PrimaryHardwareAddress(mac, mRoot + "/nowhere"));
  EXPECT_EQ(mac[0], 1);
  EXPECT_EQ(mac[5], 6);
}

}  // namespace
