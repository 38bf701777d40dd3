#ifndef QUILLON_MAC_HBHISCORESDATA_H
#define QUILLON_MAC_HBHISCORESDATA_H

#include <map>
#include <memory>
#include <vector>

#include "core/base/encrypt.h"
#include "core/base/str.h"
#include "mac/hbhiscoretable.h"
#include "mac/simplehttp.h"

// What the pending request was, deciding how its reply is read.
enum EHbPendingRequest
{
  kHbSubmit = 0,
  kHbScores = 1,
  kHbTables = 2
};

struct THbCategory
{
  str tableId;
  str name;
};

// The private state of THbHiscores, shared by its local and on-line halves.
struct THbHiscoresData
{
  explicit THbHiscoresData(const str& key, bool saveFile) : cipher(key), save(saveFile) {}

  str gameHandle;
  str encryptionKey;
  str language = "en";
  str version;
  str currentUser;
  str tableType;
  int pendingRequest = kHbSubmit;
  TSimpleHttp http;
  std::vector<THbCategory> categories;
  str serverAddress;
  str message;
  str reply;
  str accountName;
  THbHiscoreTable serverTable;
  int ownServerRow = -1;
  std::map<str, std::unique_ptr<THbHiscoreTable>> tables;
  std::map<str, std::unique_ptr<THbMedalsTable>> medals;
  std::map<str, std::unique_ptr<THbHiscoreUserInfo>> accounts;
  THbHiscoreTable* submittedTable = nullptr;
  THbMedalsTable* pendingMedals = nullptr;
  bool languageFixed = false;
  str defaultError;
  TEncrypt cipher;
  bool save;
  // The file on disk did not load: it is kept aside before the first save replaces it.
  bool keepAside = false;

  THbHiscoreTable* CurrentTable()
  {
    auto it = tables.find(tableType);
    return it == tables.end() ? nullptr : it->second.get();
  }
};

// Copies text into a caller's buffer, cut to size - 1 bytes and zero-terminated;
// nothing for a null buffer or a size of 0.
void hbCopyText(char* buffer, unsigned int size, const str& text);

#endif
