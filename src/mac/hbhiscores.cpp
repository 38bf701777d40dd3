/*
 * Keeps the local scores, medals and remembered accounts in memory and mirrors them in one
 * enciphered file. The constructor loads that file, then lets the settings and the server address
 * file override its defaults. SetProperty picks the player and the game mode, which decide the row
 * name and the table that RecordScore writes to, so set both first. RecordScore keeps the table in
 * descending order, ranks it and saves; the getters copy rows out of the same tables.
 * SavePreferences and LoadFileImage have to agree on the layout: enciphered XML text, then an
 * eight-byte enciphered checksum.
 */
#include "mac/hbhiscores.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/io/file.h"
#include "core/io/replacefile.h"
#include "core/io/savedfile.h"
#include "core/io/xmlnode.h"
#include "mac/debug.h"
#include "mac/hbhiscoresdata.h"
#include "mac/identity.h"
#include "sys/privatefile.h"

const char* const THbHiscores::kFileName = "user:hiscore.dat";

namespace {

// A hiscore file holds a few thousand rows at most; anything far larger is not ours.
const unsigned long kMaxFileBytes = 16ul << 20;

const char kXmlHeader[] = "<?xml version=\"1.0\"?>\n";

// Read as the tables always were: a missing key is entered with the empty value.
str ConfigValue(const char* key)
{
  return TConfig::ConfigMap()[key];
}

// XORs byte i into check[i % 4], so bytes 1, 2, 3, 4, 5 give 4, 2, 3, 4: the fifth byte lands on
// the first, and 1 ^ 5 is 4. No bytes give four zeros.
void Checksum(const unsigned char* bytes, size_t n, unsigned char check[4])
{
  memset(check, 0, 4);
  for (size_t i = 0; i < n; ++i) check[i % 4] ^= bytes[i];
}

// Asks the cipher for the size with a null buffer, then enciphers into a buffer of that size. A
// failure in either call gives an empty vector, which SavePreferences takes as a reason not to
// write.
std::vector<unsigned char> Encipher(TEncrypt& cipher, const void* data, unsigned n)
{
  int need = cipher.EncryptBinary(data, n, nullptr, 0, false);
  std::vector<unsigned char> out(need > 0 ? need : 0);
  if (need <= 0 || cipher.EncryptBinary(data, n, out.data(), need, false) != 0) out.clear();
  return out;
}

std::vector<char> Decipher(TEncrypt& cipher, const void* data, unsigned n)
{
  int need = cipher.DecryptBinary(data, n, nullptr, 0, false);
  std::vector<char> out(need > 0 ? need : 0);
  if (need > 0 && cipher.DecryptBinary(data, n, out.data(), need, false) == 0)
    out.resize(cipher.GetLastSize());
  else
    out.clear();
  return out;
}

bool IsTrueCount(const str& text)
{
  return text.to_int() > 0;
}

}  // namespace

void hbCopyText(char* buffer, unsigned int size, const str& text)
{
  if (!buffer || size == 0) return;
  unsigned n = text.length();
  // One byte stays free for the zero: size 4 and "abcdef" give "abc". The check for size 0 above
  // keeps size - 1 from wrapping round.
  if (n > size - 1) n = size - 1;
  memcpy(buffer, text.c_str(), n);
  buffer[n] = 0;
}

// The order matters: the cipher is built from the key and LoadPreferences needs it, and the two
// readers come after the default language and the configured address because they replace them.
THbHiscores::THbHiscores(bool save) : mData(nullptr)
{
  str key = ConfigValue("encryptionkey");
  if (key.length() == 0) WriteDbg("ERROR: No encryption key set before THbHiscores construction!");
  mData = new THbHiscoresData(key, save);
  mData->encryptionKey = key;
  mData->serverAddress = TConfig::Get(kServerUrlKey, str());
  mData->gameHandle = ConfigValue("hbgamehandle");
  if (mData->gameHandle.length() == 0) mData->gameHandle = ConfigValue("gamename");
  mData->version = ConfigValue("version");
  mData->language = "en";
  LoadPreferences();
  ReadServiceSettings();
  ReadServerOverride();
  if (mData->serverAddress.length() > 0)
    WriteDbg("HiScore server: %s", mData->serverAddress.c_str());
  else
    WriteDbg("HiScore server: none set; on-line hiscores are off");
}

THbHiscores::~THbHiscores()
{
  delete mData;
}

void THbHiscores::SetProperty(EProperty property, str value)
{
  switch (property)
  {
    case kLanguage:
      // A language from the settings file wins over the game's.
      if (!mData->languageFixed) mData->language = value;
      break;
    case kUserName:
      mData->currentUser = value;
      // The account name came from a submission by the previous player and must not go out with
      // this player's requests.
      mData->accountName = str();
      break;
    case kGameMode:
      mData->tableType = value;
      break;
    default:
      break;
  }
}

void THbHiscores::LogScore(int score, bool bestOnly, const char* gameData, const char* serverData)
{
  RecordScore(score, bestOnly, gameData, serverData);
}

// Adds a row for the current player to the table of the current mode and saves, even when the
// tables stay as they were. With bestOnly the player's first row, the best one in a descending
// table, is replaced only by a higher score; an equal score changes nothing.
void THbHiscores::RecordScore(int score, bool bestOnly, const char* gameData, const char* serverData)
{
  THbHiscoreRow row;
  row.rank = 1;
  row.score = score;
  row.name = mData->currentUser;
  row.gameData = gameData ? gameData : "";
  row.serverData = serverData ? serverData : "";
  row.version = mData->version;
  row.anonymous = true;
  row.submitted = false;
  row.guid = hbGenerateGUIDStr();

  THbHiscoreTable* table = mData->CurrentTable();
  if (!table)
  {
    std::unique_ptr<THbHiscoreTable> made(new THbHiscoreTable);
    made->name = mData->tableType;
    made->rows.push_back(row);
    mData->tables[mData->tableType] = std::move(made);
    SavePreferences();
    return;
  }

  std::vector<THbHiscoreRow>& rows = table->rows;
  if (bestOnly)
  {
    for (size_t i = 0; i < rows.size(); ++i)
    {
      if (rows[i].name != mData->currentUser) continue;
      if (rows[i].score >= score)
      {
        SavePreferences();
        return;
      }
      // The improved row takes over the old guid, by which GetUserGlobalScore can still find the
      // row on the server, but starts as not submitted.
      row.guid = rows[i].guid;
      rows.erase(rows.begin() + i);
      break;
    }
  }

  // A tie goes below the earlier rows: 80 entered into 90, 80, 70 gets index 2.
  size_t at = 0;
  while (at < rows.size() && rows[at].score >= score) ++at;
  // In a full table a score no better than the last row gets index 500 and is dropped; otherwise
  // the last row makes way.
  if (at < size_t(kMaxRows))
  {
    rows.insert(rows.begin() + at, row);
    if (rows.size() > size_t(kMaxRows)) rows.resize(kMaxRows);
  }

  // Equal scores share a rank and the next lower score skips ahead: 90, 80, 80, 70 rank 1, 2, 2,
  // 4. The whole table is recounted because an insertion moves the rows below it.
  int previous = -1;
  for (size_t i = 0; i < rows.size(); ++i)
  {
    if (i > 0 && rows[i].score == previous)
      rows[i].rank = rows[i - 1].rank;
    else
      rows[i].rank = int(i) + 1;
    previous = rows[i].score;
  }
  SavePreferences();
}

int THbHiscores::GetScoreCount(bool local)
{
  if (!local) return int(mData->serverTable.rows.size());
  THbHiscoreTable* table = mData->CurrentTable();
  return table ? int(table->rows.size()) : 0;
}

// Null output pointers are skipped, and on false no output is written. The index counts from 0,
// and the server table is the one filled by the last score reply.
bool THbHiscores::GetScore(bool local, int index, int* rank, char* name, unsigned int nameSize,
                           bool* anonymous, int* score, char* gameData, unsigned int gameDataSize)
{
  THbHiscoreTable* table = local ? mData->CurrentTable() : &mData->serverTable;
  if (!table || index < 0 || size_t(index) >= table->rows.size()) return false;
  const THbHiscoreRow& row = table->rows[index];
  if (rank) *rank = row.rank;
  hbCopyText(name, nameSize, row.name);
  if (anonymous) *anonymous = row.anonymous;
  if (score) *score = row.score;
  hbCopyText(gameData, gameDataSize, row.gameData);
  return true;
}

// Gives the first row of the current player that is not yet submitted, the same row
// SubmitDataToServer sends.
bool THbHiscores::GetUserEligibleScore(int* score, int* rank, char* gameData, unsigned int size)
{
  THbHiscoreTable* table = mData->CurrentTable();
  if (!table) return false;
  for (const THbHiscoreRow& row : table->rows)
  {
    if (row.name != mData->currentUser || row.submitted) continue;
    if (score) *score = row.score;
    if (rank) *rank = row.rank;
    hbCopyText(gameData, size, row.gameData);
    return true;
  }
  return false;
}

bool THbHiscores::GetUserBestScore(EUserScore which, int* score, int* rank, char* gameData,
                                   unsigned int size)
{
  if (which == kEligibleLocal) return GetUserEligibleScore(score, rank, gameData, size);
  if (which == kServerRow) return GetUserGlobalScore(score, rank, gameData, size);
  return false;
}

// Looks up by player but hands back the name and password of the on-line account, which may be
// named differently.
bool THbHiscores::GetRememberedUserInfo(str* name, str* pass)
{
  auto it = mData->accounts.find(mData->currentUser);
  if (it == mData->accounts.end()) return false;
  if (name) *name = it->second->name;
  if (pass) *pass = it->second->pass;
  return true;
}

int THbHiscores::GetNumMedalsToSubmit()
{
  auto it = mData->medals.find(mData->currentUser);
  return it == mData->medals.end() ? 0 : it->second->CountUnsubmitted();
}

// Writes accounts, tables and medals as sibling elements without a common root, which is how
// LoadFileImage walks them. Nothing reaches the disk until the text is enciphered and any damaged
// file is set aside.
void THbHiscores::SavePreferences()
{
  if (!mData->save) return;

  str text = kXmlHeader;
  for (const auto& entry : mData->accounts)
  {
    TXmlNode user("user");
    user.SetAttribute("player", entry.second->player.c_str());
    user.SetAttribute("name", entry.second->name.c_str());
    user.SetAttribute("pass", entry.second->pass.c_str());
    text += user.AsString();
  }
  for (const auto& entry : mData->tables)
  {
    TXmlNode score("score");
    score.SetAttribute("name", entry.second->name.c_str());
    for (const THbHiscoreRow& r : entry.second->rows)
    {
      TXmlNode* row = score.CreateChild("row");
      row->SetAttribute("rank", r.rank);
      row->SetAttribute("score", r.score);
      row->SetAttribute("submit", r.submitted ? 1 : 0);
      if (r.guid.length()) row->SetAttribute("guid", r.guid.c_str());
      if (r.name.length()) row->SetAttribute("name", r.name.c_str());
      if (r.gameData.length()) row->SetAttribute("gameData", r.gameData.c_str());
      if (r.serverData.length()) row->SetAttribute("serverData", r.serverData.c_str());
      if (r.version.length()) row->SetAttribute("version", r.version.c_str());
    }
    text += score.AsString();
  }
  for (const auto& entry : mData->medals)
  {
    TXmlNode medals("medals");
    medals.SetAttribute("user", entry.first.c_str());
    for (const THbMedalRecord& r : entry.second->mRecords)
    {
      TXmlNode* medal = medals.CreateChild("medal");
      medal->SetAttribute("medalname", r.medalName.c_str());
      medal->SetAttribute("type", r.per.c_str());
      medal->SetAttribute("mode", r.mode.c_str());
      medal->SetAttribute("gameData", r.gameData.c_str());
      medal->SetAttribute("submit", r.submitted ? 1 : 0);
    }
    text += medals.AsString();
  }

  // The terminating zero is enciphered too; LoadFileImage reads the text up to it.
  std::vector<unsigned char> out = Encipher(mData->cipher, text.c_str(), text.length() + 1);
  unsigned char check[4];
  Checksum(out.data(), out.size(), check);
  std::vector<unsigned char> sealedCheck = Encipher(mData->cipher, check, 4);
  // The loader cuts exactly eight bytes off the end, so a check of another size would make the
  // file unreadable.
  if (out.empty() || sealedCheck.size() != 8)
  {
    WriteDbg("HiScores not saved: the tables could not be enciphered");
    return;
  }
  out.insert(out.end(), sealedCheck.begin(), sealedCheck.end());

  // The flag falls only after the damaged file is kept, so a failed attempt stops this save and
  // the next one tries again.
  if (mData->keepAside)
  {
    if (!KeepDamagedFile(kFileName, "HiScores"))
    {
      WriteDbg("HiScores not saved: the damaged %s could not be kept aside", kFileName);
      return;
    }
    mData->keepAside = false;
  }

  // Written beside the old file and put in its place in one step, so a crash while
  // saving leaves the old tables whole; the tables and passwords are the owner's alone.
  str temp = str(kFileName) + ".tmp";
  str native = TFile::TranslateResource(temp, false);
  if (native.length() == 0 || !sys::CreatePrivateFile(native.c_str()))
  {
    WriteDbg("HiScores not saved: %s cannot be created", temp.c_str());
    return;
  }
  WriteAndReplace(temp, kFileName, out.data(), out.size(), "HiScores");
}

// A damaged file, or one that fails LoadFileImage, sets keepAside so that the next save preserves
// it first; an empty file is only reported. In each of these cases the game starts with no saved
// scores.
void THbHiscores::LoadPreferences()
{
  std::vector<char> bytes;
  str why;
  eSavedFile read = ReadSavedFile(kFileName, kMaxFileBytes, &bytes, &why);
  if (read == kSavedDamaged)
  {
    WriteDbg("HiScores: %s %s; no saved scores, kept aside when saving", kFileName, why.c_str());
    mData->keepAside = true;
    return;
  }
  if (read == kSavedEmpty) WriteDbg("HiScores: %s is empty; no saved scores", kFileName);
  if (read != kSavedRead) return;
  if (!LoadFileImage(bytes.data(), bytes.size()))
  {
    WriteDbg("HiScores: %s did not load; kept aside when saving", kFileName);
    mData->keepAside = true;
  }
}

bool THbHiscores::LoadFileImage(const char* bytes, size_t length)
{
  if (!bytes || length <= 8 || length > size_t(kMaxFileBytes)) return false;
  // A file of 108 bytes has 100 bytes of body and 8 of check. The limit of 16 MiB above keeps the
  // cast to unsigned in range.
  size_t body = length - 8;
  const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes);
  unsigned char check[4];
  Checksum(u, body, check);
  std::vector<char> text = Decipher(mData->cipher, bytes, unsigned(body));
  std::vector<char> stored = Decipher(mData->cipher, bytes + body, 8);
  // Compared before any parsing, so a mismatch leaves tables, medals and accounts untouched.
  if (stored.size() < 4 || memcmp(stored.data(), check, 4) != 0)
  {
    WriteDbg("HiScores: Checksum did not match! Ignoring saved score data.");
    return false;
  }
  size_t n = 0;
  while (n < text.size() && text[n]) ++n;

  TXmlNode doc;
  doc.ParseString(text.data(), n);
  str name;
  TXmlNode* child = nullptr;
  doc.ResetChildren();
  while (doc.GetNextChild(&name, &child))
  {
    if (name == "user")
    {
      std::unique_ptr<THbHiscoreUserInfo> info(new THbHiscoreUserInfo);
      info->player = child->GetAttribute("player");
      info->name = child->GetAttribute("name");
      info->pass = child->GetAttribute("pass");
      str player = info->player;
      mData->accounts[player] = std::move(info);
    }
    else if (name == "score")
    {
      std::unique_ptr<THbHiscoreTable> table(new THbHiscoreTable);
      table->name = child->GetAttribute("name");
      str rowName;
      TXmlNode* row = nullptr;
      child->ResetChildren();
      while (child->GetNextChild(&rowName, &row))
      {
        if (rowName != "row") continue;
        // A doctored file must not grow a table past what the game ever keeps.
        if (table->rows.size() >= size_t(kMaxRows)) break;
        THbHiscoreRow r;
        r.rank = row->GetAttribute("rank").to_int();
        r.score = row->GetAttribute("score").to_int();
        r.submitted = IsTrueCount(row->GetAttribute("submit"));
        r.guid = row->GetAttribute("guid");
        r.name = row->GetAttribute("name");
        r.gameData = row->GetAttribute("gameData");
        r.serverData = row->GetAttribute("serverData");
        r.version = row->GetAttribute("version");
        // The flag is not saved; local rows are anonymous from RecordScore on.
        r.anonymous = true;
        table->rows.push_back(r);
      }
      // An empty table is not kept: CurrentTable then gives null for that mode and RecordScore
      // makes a new one.
      if (table->rows.empty()) continue;
      str tableName = table->name;
      mData->tables[tableName] = std::move(table);
    }
    else if (name == "medals")
    {
      str user = child->GetAttribute("user");
      if (user.length() == 0) continue;
      std::unique_ptr<THbMedalsTable> list(new THbMedalsTable);
      str medalName;
      TXmlNode* medal = nullptr;
      child->ResetChildren();
      while (child->GetNextChild(&medalName, &medal))
      {
        if (medalName != "medal") continue;
        THbMedalRecord r;
        r.medalName = medal->GetAttribute("medalname");
        r.per = medal->GetAttribute("type");
        r.mode = medal->GetAttribute("mode");
        r.gameData = medal->GetAttribute("gameData");
        r.submitted = IsTrueCount(medal->GetAttribute("submit"));
        list->mRecords.push_back(r);
      }
      mData->medals[user] = std::move(list);
    }
  }
  return true;
}
