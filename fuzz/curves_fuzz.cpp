// A curve set file through the resource manager: re-read, then a looping and a one-shot
// time cursor played over it while their channels are read.
#include <memory>

#include "configfuzz.h"
#include "foundation/bezierfunctionset.h"
#include "foundation/bezierfunctionunion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 1 << 20) return 0;
  static const char* const kPath = "config/curves/fx_blink.xml";
  TResourceManager* resources = FuzzResources();
  FuzzFile(kPath, data, size);
  // Nothing holds nodes here, so the old trees may go at once.
  resources->UnLoadXmls();
  resources->LoadXmls();
  ForgetFuzzFile(kPath);
  TBezierFunctionSet* set = resources->GetBSet(kPath);
  set->Init();
  for (bool loop : {true, false})
  {
    std::unique_ptr<TBezierFunctionUnion> cursor(resources->GetBezierUnion(kPath));
    cursor->Start(loop);
    for (int frame = 0; frame < 64 && !cursor->IsComplete(); ++frame)
    {
      cursor->Advance(0.05f);
      for (const char* channel : {"alpha", "scale", "off_x", "posY", "ALPHA"}) (void)cursor->getValue(channel, 0);
    }
  }
  (void)set->getValue("alpha", -1e30f, 0);
  (void)set->getValue("alpha", 1e30f, 0);
  return 0;
}
