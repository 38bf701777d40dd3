#include "core/base/config.h"

namespace {

// No code is valid until the machine identity check is installed.
bool RejectAllCodes(const str&, const str&, const str&)
{
  return false;
}

TCheatCodeCheck gCheatCodeCheck = RejectAllCodes;

}  // namespace

TConfig::TConfigMap& TConfig::ConfigMap()
{
  static TConfigMap map;
  return map;
}

str TConfig::Get(str key, str defaultValue)
{
  const TConfigMap& map = ConfigMap();
  auto it = map.find(key);
  return it == map.end() ? defaultValue : it->second;
}

void TConfig::Set(str key, str value)
{
  ConfigMap()[key] = value;
  if (key == "encryptionkey" || key == "cheatcode") UpdateCheatMode();
}

bool TConfig::Has(str key)
{
  return ConfigMap().count(key) != 0;
}

bool TConfig::IsEnabled(str key)
{
  return Get(key, str()).to_int() != 0;
}

void TConfig::Clear()
{
  ConfigMap().clear();
}

TCheatCodeCheck TConfig::SetCheatCodeCheck(TCheatCodeCheck check)
{
  TCheatCodeCheck old = gCheatCodeCheck;
  gCheatCodeCheck = check ? check : RejectAllCodes;
  return old;
}

void TConfig::UpdateCheatMode()
{
  TConfigMap& map = ConfigMap();
  // Reading through operator[] creates missing entries empty; later readers rely on
  // "cheatcode" existing once the encryption key is set.
  str code = map["cheatcode"];
  str key = map["encryptionkey"];
  if (code.length() == 0 || key.length() == 0) return;
  str id = map["computerid"];
  map["cheatmode"] = gCheatCodeCheck(code, key, id) ? "1" : "0";
}
