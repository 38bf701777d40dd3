// Ogg Vorbis loader: the input is a memory file decoded whole through the virtual
// file system, then read back through the memory spooler.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "mac/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  TFile::ShutDownFileSystem();
  std::vector<uint8_t> copy(data, data + size);
  TFile::AddMemoryFile("fuzz.ogg", copy.empty() ? (void*)"" : copy.data(), (unsigned)size);
  {
    TAssetManager registry;
    boost::shared_ptr<TSound> sound = TSound::Get("fuzz.ogg", true, 0);
    if (sound)
    {
      TMemSpooler spooler(sound->GetData());
      std::vector<uint8_t> buffer(4096);
      unsigned int written = 0;
      spooler.StreamToBuffer(int(buffer.size()), buffer.data(), &written, true);
      spooler.SetPosition(spooler.GetLength() / 2);
      spooler.StreamToBuffer(int(buffer.size()), buffer.data(), &written, false);
    }
  }
  TFile::ShutDownFileSystem();
  return 0;
}
