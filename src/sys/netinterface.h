#ifndef QUILLON_SYS_NETINTERFACE_H
#define QUILLON_SYS_NETINTERFACE_H

#include <string>

namespace sys {

// Where the kernel lists the network interfaces, one folder per interface.
extern const char* const kNetInterfaceFolder;

// The hardware address of the machine's primary network interface, read from a folder
// laid out like /sys/class/net (tests give a tree of their own). Loopback, non-Ethernet
// and all-zero addresses are skipped; interfaces backed by a device come before virtual
// ones, then the first name in byte order wins, so a machine always picks the same one.
// False, with out untouched, when no interface qualifies.
bool PrimaryHardwareAddress(unsigned char out[6], const std::string& folder = kNetInterfaceFolder);

}  // namespace sys

#endif
