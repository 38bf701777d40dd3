// The effect list config/sounds.xml through the resource manager: re-read, then the effect
// player built over it and each listed effect asked for by its path.
#include "configfuzz.h"
#include "core/io/xmlnode.h"
#include "foundation/soundplayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 1 << 20) return 0;
  static const char* const kPath = "config/sounds.xml";
  TResourceManager* resources = FuzzResources();
  FuzzFile(kPath, data, size);
  // Nothing holds nodes here, so the old trees may go at once.
  resources->UnLoadXmls();
  resources->LoadXmls();
  ForgetFuzzFile(kPath);
  TXmlNode* tree = resources->GetXml(kPath);
  TSoundPlayer player(tree, [] { return static_cast<TPrefs*>(nullptr); });
  TXmlNode* sounds = tree ? tree->GetChild("sounds") : nullptr;
  if (sounds)
  {
    str name;
    TXmlNode* element = nullptr;
    sounds->ResetChildren();
    while (sounds->GetNextChild(&name, &element)) (void)player.GetEffect(element->GetAttribute("path"));
  }
  return 0;
}
