#ifndef QUILLON_CORE_PREFS_H
#define QUILLON_CORE_PREFS_H

#include <map>
#include <vector>

#include "core/base/encrypt.h"
#include "core/base/str.h"

// The players' preferences in one enciphered file, "user:prefs.dat": text
// values by key, per install group, in slot 0 for the global settings (user
// -1) and slot i + 1 for player i. Main thread only.
class TPrefs
{
public:
  // Loads at once; with save false nothing is ever written.
  explicit TPrefs(bool save);
  ~TPrefs();
  TPrefs(const TPrefs&) = delete;
  TPrefs& operator=(const TPrefs&) = delete;

  str GetStr(str key, str defaultValue, int user);
  int GetInt(str key, int defaultValue, int user);
  // Grows the active group to hold the user; with save true rewrites the file.
  void SetStr(str key, str value, int user, bool save);
  void SetInt(str key, int value, int user, bool save);
  int GetNumUsers();
  // Later players move down one index; the global slot stays.
  void DeleteUser(unsigned int user);

private:
  typedef std::map<str, std::vector<char>> TSlot;
  typedef std::vector<TSlot> TGroup;

  TGroup& Group(str key);
  void Load();
  // Each returns false when the file did not load to its end.
  bool LoadChunks(const std::vector<char>& file, bool useSavedGroup);
  bool LoadLegacy(const std::vector<char>& file, bool useSavedGroup);
  void Save();

  TEncrypt mCipher;
  std::map<str, TGroup> mGroups;
  TGroup* mActive;
  str mKeyText;
  str mFileName;
  str mInstallKey;
  bool mSave;
  // The file on disk did not load whole: it is kept aside before the first save replaces it.
  bool mKeepAside;
};

#endif
