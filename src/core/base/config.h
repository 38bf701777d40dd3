#ifndef QUILLON_CORE_CONFIG_H
#define QUILLON_CORE_CONFIG_H

#include <map>

#include "core/base/str.h"

// Decides whether a developer code is valid on this machine.
typedef bool (*TCheatCodeCheck)(const str& cheatCode, const str& encryptionKey,
                                const str& computerId);

// The one table of string settings shared by the game, the platform and the
// framework. Reached through TPlatform's static GetConfig, SetConfig and IsEnabled,
// which work before the platform object exists. Main thread only.
class TConfig
{
public:
  typedef std::map<str, str> TConfigMap;

  // Built on first use, so settings made during static initialisation are safe.
  static TConfigMap& ConfigMap();

  static str Get(str key, str defaultValue);
  static void Set(str key, str value);
  // Whether the key was set, whatever its value.
  static bool Has(str key);
  static bool IsEnabled(str key);
  static void Clear();

  // Installs the machine check of developer codes and returns the one it replaces.
  static TCheatCodeCheck SetCheatCodeCheck(TCheatCodeCheck check);

private:
  static void UpdateCheatMode();
};

#endif
