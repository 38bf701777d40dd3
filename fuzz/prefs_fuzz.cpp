// The preferences loader, read-only, over a memory file in place of "user:prefs.dat".
// A first byte 'S' asks for the rest to be sealed first: records of a tag byte,
// a length byte and plain bytes are enciphered into chunks, so that the loader's
// rules past the cipher are reached too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/base/config.h"
#include "core/base/encrypt.h"
#include "core/io/file.h"
#include "core/io/prefs.h"

namespace {

const char kKey[] = "FuzzKey12345";

void PutChunk(std::vector<char>& out, const char* tag, const char* body, uint32_t n)
{
  out.insert(out.end(), tag, tag + 4);
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
  out.insert(out.end(), body, body + n);
}

std::vector<char> Seal(const uint8_t* data, size_t size)
{
  static TEncrypt cipher(kKey);
  static const char* const kTags[] = {"IKEY", "USER", "KVPR", "XTRA"};
  std::vector<char> out;
  size_t pos = 0;
  while (pos + 2 <= size)
  {
    const char* tag = kTags[data[pos] & 3];
    size_t n = data[pos + 1];
    pos += 2;
    if (n > size - pos)
      n = size - pos;
    const char* body = reinterpret_cast<const char*>(data + pos);
    pos += n;
    if (tag[0] == 'U')
    {
      PutChunk(out, tag, body, static_cast<uint32_t>(n));
      continue;
    }
    int need = cipher.EncryptBinary(body, static_cast<unsigned>(n), nullptr, 0, false);
    std::vector<char> sealed(need);
    cipher.EncryptBinary(body, static_cast<unsigned>(n), sealed.data(), need, false);
    PutChunk(out, tag, sealed.data(), static_cast<uint32_t>(sealed.size()));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size > 0xFFFFFFFFu)
    return 0;
  TConfig::Set("encryptionkey", kKey);
  std::vector<char> file;
  if (size > 0 && data[0] == 'S')
    file = Seal(data + 1, size - 1);
  else
    file.assign(data, data + size);
  file.push_back(0);  // a block of its own, never empty
  TFile::AddMemoryFile("user:prefs.dat", file.data(), static_cast<unsigned>(file.size() - 1));
  {
    TPrefs prefs(false);
    int users = prefs.GetNumUsers();
    for (int u = -1; u < users && u < 8; ++u)
      prefs.GetStr("name", "", u);
    prefs.SetStr("k", "v", 2, false);
    prefs.DeleteUser(0);
  }
  TFile::AddMemoryFile("user:prefs.dat", nullptr, 0);
  return 0;
}
