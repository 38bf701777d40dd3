/*
 * Keeps preferences as groups of numbered slots of key and value pairs, each group named by an
 * install key, and stores them all in one file. Load picks the active group, then reads the file
 * either as a legacy document or as a run of chunks into mGroups. Getters and setters work on
 * mActive alone, while Save writes the groups back as chunks. Slot 0 belongs to user -1 and slot n
 * + 1 to user n. mActive points into mGroups, so the group it refers to must not be removed.
 */
#include "core/io/prefs.h"

#include <cstring>

#include "core/base/config.h"
#include "core/io/file.h"
#include "core/io/replacefile.h"
#include "core/io/savedfile.h"
#include "core/io/xmlnode.h"
#include "core/base/log.h"

namespace {

// Largest chunk body the loader accepts; SetStr refuses values that could exceed it.
const uint32_t kMaxChunk = 4u * 1024u * 1024u;
// As for the hiscore file: far more than the game ever stores, so anything larger is not ours.
const unsigned long kMaxFileBytes = 16ul << 20;
// Highest slot index, not a count: user 1023 lands in slot 1024 and is the last that can be
// stored.
const unsigned kMaxSlot = 1024;

str EncryptionKeyText()
{
  return TConfig::Get("encryptionkey", str());
}

str Lower(str s)
{
  s.downcase();
  return s;
}

uint32_t ReadLE32(const char* p)
{
  // Plain char may be signed, and a byte of 0x80 or more would then spread its sign over the
  // higher bytes.
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

unsigned ReadLE16(const char* p)
{
  const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] | (unsigned(u[1]) << 8);
}

void PutLE32(std::vector<char>& out, uint32_t v)
{
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutLE16(std::vector<char>& out, unsigned v)
{
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// Text of bytes up to their first NUL.
str Text(const char* p, size_t n)
{
  return str(p, static_cast<unsigned>(strnlen(p, n)));
}

std::vector<char> TextBytes(const str& s)
{
  const char* p = s.c_str();
  // The ending NUL is stored too, so even an empty text yields one byte and never an empty chunk
  // body.
  return std::vector<char>(p, p + strlen(p) + 1);
}

// The whole file, or false when it does not open.
bool ReadWhole(const char* name, int mode, std::vector<char>* out)
{
  TFile* f = hb_open(name, mode);
  if (!f)
    return false;
  long size = f->Size();
  out->assign(size > 0 ? static_cast<size_t>(size) : 0, 0);
  unsigned long got = size > 0 ? f->Read(out->data(), static_cast<unsigned long>(size)) : 0;
  // Text mode drops carriage returns, so fewer bytes than the file's size may arrive.
  out->resize(got);
  hb_close(f);
  return true;
}

// The check value of the legacy file: each byte, signed, shifted into one of four lanes.
int32_t LegacyCheck(const char* text)
{
  // "AB" gives 0x41 ^ 0x4200 = 16961; a fifth byte would fall into the first lane again.
  uint32_t check = 0;
  for (size_t i = 0; text[i]; ++i)
    check ^= static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(text[i])))
             << (8 * (i % 4));
  return static_cast<int32_t>(check);
}

enum TChunkRead
{
  kChunkRead,
  kChunkEnd,
  kChunkFailed
};

}  // namespace

TPrefs::TPrefs(bool save)
    : mCipher(EncryptionKeyText()),
      mActive(nullptr),
      mKeyText(EncryptionKeyText()),
      mFileName("user:prefs.dat"),
      mSave(save),
      mKeepAside(false)
{
  if (mKeyText.length() == 0)
    WriteDbg("ERROR: No encryption key set before TPrefs construction!");
  mInstallKey = TConfig::Get("installkey", str());
  if (mInstallKey.length() == 0)
    mInstallKey = "unknown";
  Load();
  if (!mActive)
    mActive = &Group(mInstallKey);
}

TPrefs::~TPrefs() {}

TPrefs::TGroup& TPrefs::Group(str key)
{
  // Lower-casing makes group names case-insensitive. An unknown key creates an empty group.
  key.downcase();
  return mGroups[key];
}

void TPrefs::Load()
{
  bool useSavedGroup = false;
  std::vector<char> install;
  if (ReadWhole("install.txt", kFileReadText, &install))
  {
    // Without install.txt the configured key stays; an empty one selects the key saved in the
    // preferences file; otherwise its text is the key.
    if (install.empty())
      useSavedGroup = true;
    else
      mInstallKey = Text(install.data(), install.size());
  }
  mInstallKey.downcase();
  // Set before the file is read, so that every early return below leaves a usable active group.
  mActive = &Group(mInstallKey);

  std::vector<char> file;
  str why;
  eSavedFile read = ReadSavedFile(mFileName, kMaxFileBytes, &file, &why);
  if (read == kSavedDamaged)
  {
    WriteDbg("Preferences: %s %s; defaults used, kept aside when saving",
             mFileName.c_str(), why.c_str());
    // Nothing is written now; the next Save moves the damaged file aside before replacing it.
    mKeepAside = true;
    return;
  }
  if (read == kSavedEmpty)
    WriteDbg("Preferences: %s is empty; defaults used", mFileName.c_str());
  if (read != kSavedRead)
    return;

  // A legacy document opens with "<>", whereas a chunk file must start with the tag letter 'I'.
  if (file.size() >= 2 && file[0] == '<' && file[1] == '>')
  {
    if (!LoadLegacy(file, useSavedGroup))
    {
      WriteDbg("Preferences: %s is an old document that does not read; kept aside when saving",
               mFileName.c_str());
      mKeepAside = true;
    }
    // Rewrites the legacy document in the chunk form straight away, or, if it did not read, sets
    // it aside first.
    Save();
    return;
  }
  if (!LoadChunks(file, useSavedGroup))
  {
    WriteDbg("Preferences: %s is damaged and loaded only in part; kept aside when saving",
             mFileName.c_str());
    mKeepAside = true;
  }
}

bool TPrefs::LoadChunks(const std::vector<char>& file, bool useSavedGroup)
{
  size_t pos = 0;
  char tag = 0;
  std::vector<char> data;
  // Takes one chunk: a four-byte tag of which only the first letter counts, a four-byte length,
  // then the body. Only stopping exactly at the file's end is a clean end; a remainder too short
  // for a header is a failure.
  auto next = [&]() -> TChunkRead {
    if (pos == file.size())
      return kChunkEnd;
    if (file.size() - pos < 8)
      return kChunkFailed;
    const char* head = file.data() + pos;
    uint32_t length = ReadLE32(head + 4);
    // The header test above guarantees that 8 bytes remain, so this subtraction cannot wrap.
    if (length == 0 || length > kMaxChunk || file.size() - pos - 8 < length)
      return kChunkFailed;
    tag = head[0];
    const char* body = head + 8;
    pos += 8 + length;
    // Slot chunks are stored plain, matching the one call in Save that does not encipher.
    if (tag == 'U')
    {
      data.assign(body, body + length);
      return kChunkRead;
    }
    // The plain bytes are never longer than the enciphered ones.
    data.resize(length);
    if (mCipher.DecryptBinary(body, length, data.data(), length, false) != 0 ||
        mCipher.GetLastSize() == 0)
      return kChunkFailed;
    data.resize(mCipher.GetLastSize());
    return kChunkRead;
  };

  // The first chunk names the group that was chosen at the time of saving; it decides the active
  // group only when install.txt was empty.
  if (next() != kChunkRead || tag != 'I')
    return false;
  str saved = Lower(Text(data.data(), data.size()));
  if (useSavedGroup)
    mInstallKey = saved;
  mActive = &Group(mInstallKey);
  // The group being filled is tracked apart from mActive, since the file holds the groups of other
  // install keys too.
  TGroup* current = &Group(saved);
  unsigned slot = 0;

  for (;;)
  {
    TChunkRead r = next();
    if (r == kChunkEnd)
      return true;
    if (r == kChunkFailed)
      return false;
    switch (tag)
    {
      case 'K':
      {
        if (data.size() < 2)
          return false;
        // The stored length includes the key's NUL: key "a" is 02 00 'a' 00, and the value takes
        // the rest of the body.
        unsigned keyLength = ReadLE16(data.data());
        if (data.size() < keyLength + 2)
          return false;
        str key = Text(data.data() + 2, keyLength);
        // A pair whose slot the group lacks is skipped. An 'I' chunk does not reset slot, so Save
        // must write a 'U' chunk before each slot's pairs.
        if (slot < current->size())
          (*current)[slot][key] = std::vector<char>(data.begin() + 2 + keyLength, data.end());
        break;
      }
      case 'U':
      {
        if (data.size() < 2)
          return false;
        slot = ReadLE16(data.data());
        // Checked before resizing, as a 16-bit number could otherwise ask for 65536 slots.
        if (slot > kMaxSlot)
          return false;
        if (current->size() < slot + 1)
          current->resize(slot + 1);
        break;
      }
      case 'I':
        current = &Group(Text(data.data(), data.size()));
        break;
      default:
        return false;
    }
  }
}

bool TPrefs::LoadLegacy(const std::vector<char>& file, bool useSavedGroup)
{
  TXmlNode outer;
  outer.ParseString(file.data(), file.size());
  TXmlNode decoded;
  TXmlNode* inner = &outer;
  if (mKeyText.length() > 0)
  {
    // With a key set, data1 holds the enciphered inner document and data2 the decimal check value
    // of its plain text; without one, the outer document is read directly.
    TXmlNode* data1 = outer.GetChild("data1");
    TXmlNode* data2 = outer.GetChild("data2");
    if (!data1 || !data2)
      return false;
    str text = mCipher.DecryptStr(data1->GetAttribute("data"));
    if (LegacyCheck(text.c_str()) != data2->GetAttribute("data").to_int())
      return false;
    decoded.ParseString(text.c_str());
    inner = &decoded;
  }

  TXmlNode* first = inner->GetChild("install");
  if (!first)
    return false;
  if (useSavedGroup)
    mInstallKey = first->GetAttribute("hbinstallkey");
  mInstallKey.downcase();

  inner->ResetChildren();
  str name;
  TXmlNode* install = nullptr;
  while (inner->GetNextChild(&name, &install))
  {
    if (name != "install")
      continue;
    TGroup& group = Group(install->GetAttribute("hbinstallkey"));
    install->ResetChildren();
    TXmlNode* user = nullptr;
    while (install->GetNextChild(nullptr, &user))
    {
      // Legacy users carry no number here: their order gives the slot, and a repeated install key
      // appends to the same group.
      group.emplace_back();
      TSlot& slot = group.back();
      user->ResetAttributes();
      str key, value;
      while (user->GetNextAttribute(&key, &value))
        slot[key] = TextBytes(value);
    }
  }
  mActive = &Group(mInstallKey);
  return true;
}

void TPrefs::Save()
{
  if (!mSave)
    return;

  std::vector<char> out;
  std::vector<char> sealed;
  // Appends one chunk in the layout LoadChunks reads. The length written is that of the body as
  // stored, so after enciphering.
  auto chunk = [&](const char* tag, const std::vector<char>& plain, bool encipher) {
    const std::vector<char>* body = &plain;
    if (encipher)
    {
      // The call without a buffer asks for the size needed; the second call fills it.
      int need = mCipher.EncryptBinary(plain.data(), static_cast<unsigned>(plain.size()), nullptr, 0,
                                       false);
      sealed.resize(need);
      mCipher.EncryptBinary(plain.data(), static_cast<unsigned>(plain.size()), sealed.data(), need,
                            false);
      body = &sealed;
    }
    out.insert(out.end(), tag, tag + 4);
    PutLE32(out, static_cast<uint32_t>(body->size()));
    out.insert(out.end(), body->begin(), body->end());
  };

  chunk("IKEY", TextBytes(mInstallKey), true);
  std::vector<char> plain;
  for (const auto& group : mGroups)
  {
    chunk("IKEY", TextBytes(group.first), true);
    for (size_t i = 0; i < group.second.size(); ++i)
    {
      plain.clear();
      PutLE16(plain, static_cast<unsigned>(i));
      chunk("USER", plain, false);
      for (const auto& pair : group.second[i])
      {
        const char* key = pair.first.c_str();
        size_t keyLength = strlen(key) + 1;
        plain.clear();
        PutLE16(plain, static_cast<unsigned>(keyLength));
        plain.insert(plain.end(), key, key + keyLength);
        plain.insert(plain.end(), pair.second.begin(), pair.second.end());
        chunk("KVPR", plain, true);
      }
    }
  }

  // Tested before the disk is touched, so the previous file survives a refusal.
  if (out.size() > kMaxFileBytes)
  {
    WriteDbg("Preferences not saved: %lu bytes would not load again", (unsigned long)out.size());
    return;
  }

  if (mKeepAside)
  {
    if (!KeepDamagedFile(mFileName, "Preferences"))
    {
      WriteDbg("Preferences not saved: the damaged %s could not be kept aside", mFileName.c_str());
      return;
    }
    // Cleared only after success, so a failed attempt is repeated at the next save instead of
    // overwriting the damaged file.
    mKeepAside = false;
  }

  // Replacing by rename ignores the old file's own write protection; honour it.
  TFile* old = hb_open(mFileName.c_str(), kFileAppend);
  if (!old)
  {
    WriteDbg("Preferences not saved: %s cannot be written", mFileName.c_str());
    return;
  }
  hb_close(old);

  // A crash while writing must leave the old file whole: write beside it, then replace it.
  str temp = mFileName + ".tmp";
  WriteAndReplace(temp, mFileName, out.data(), out.size(), "Preferences");
}

str TPrefs::GetStr(str key, str defaultValue, int user)
{
  if (user < -1 || static_cast<size_t>(user + 1) >= mActive->size())
    return defaultValue;
  const TSlot& slot = (*mActive)[user + 1];
  auto it = slot.find(key);
  if (it == slot.end())
    return defaultValue;
  return Text(it->second.data(), it->second.size());
}

int TPrefs::GetInt(str key, int defaultValue, int user)
{
  // The default travels as text, so a missing key comes back through the same conversion as a
  // stored value.
  return GetStr(key, str::getFormatted("%d", defaultValue), user).to_int();
}

void TPrefs::SetStr(str key, str value, int user, bool save)
{
  if (user < -1)
    return;
  // What the loader would refuse must not be written: the whole file would stop loading there.
  size_t keyLength = key.length() + 1;
  // Mirrors the pair chunk of Save: key length field, key with NUL, value with NUL. Key "vol" with
  // value "80" makes 2 + 4 + 3 = 9 bytes, which the test below rounds up to 16 to leave room for
  // padding; 16 itself would become 24.
  size_t recordLength = 2 + keyLength + value.length() + 1;
  if (static_cast<unsigned>(user + 1) > kMaxSlot || keyLength > 0xFFFF ||
      recordLength / 8 * 8 + 8 > kMaxChunk)
  {
    WriteDbg("Preferences: value %s of user %d is too large to store", key.c_str(), user);
    return;
  }
  // Also creates the slots in between: setting a value for user 3 in an empty group makes slots 0
  // to 4, after which GetNumUsers gives 4.
  if (mActive->size() < static_cast<size_t>(user + 2))
    mActive->resize(user + 2);
  (*mActive)[user + 1][key] = TextBytes(value);
  if (save)
    Save();
}

void TPrefs::SetInt(str key, int value, int user, bool save)
{
  SetStr(key, str::getFormatted("%d", value), user, save);
}

int TPrefs::GetNumUsers()
{
  // Slot 0, that of user -1, is not counted.
  return mActive->empty() ? 0 : static_cast<int>(mActive->size()) - 1;
}

void TPrefs::DeleteUser(unsigned int user)
{
  // Later users move down by one: deleting user 1 of three turns user 2 into user 1. Slot 0 cannot
  // be reached, and the change stays in memory until the next save.
  if (user < static_cast<unsigned>(GetNumUsers()))
    mActive->erase(mActive->begin() + user + 1);
}
