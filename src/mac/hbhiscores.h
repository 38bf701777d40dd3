#ifndef QUILLON_MAC_HBHISCORES_H
#define QUILLON_MAC_HBHISCORES_H

#include <cstddef>

#include "core/base/str.h"

struct THbHiscoresData;
class TXmlNode;

// The hiscore keeper: local score tables by table type (game mode), medal lists per
// player, the on-line accounts players chose to remember, all in the enciphered
// "user:hiscore.dat"; and the client of the on-line hiscore service. Main thread only.
class THbHiscores
{
public:
  enum EProperty : int
  {
    kLanguage = 0,
    kUserName = 1,
    kGameMode = 2
  };
  enum EUserScore : int
  {
    kEligibleLocal = 0,
    kServerRow = 1
  };

  // The configuration key of the built-in service address (empty: no service).
  static const char* const kServerUrlKey;
  static const char* const kServerFile;
  static const char* const kSettingsFile;
  static const char* const kFileName;
  static const int kMaxRows = 500;

  // With save false the hiscore file is never written.
  explicit THbHiscores(bool save);
  ~THbHiscores();

  void SetProperty(EProperty property, str value);

  // Local tables.
  void LogScore(int score, bool bestOnly, const char* gameData, const char* serverData);
  void RecordScore(int score, bool bestOnly, const char* gameData, const char* serverData);
  int GetScoreCount(bool local);
  bool GetScore(bool local, int index, int* rank, char* name, unsigned int nameSize, bool* anonymous,
                int* score, char* gameData, unsigned int gameDataSize);
  bool GetUserEligibleScore(int* score, int* rank, char* gameData, unsigned int size);
  bool GetUserBestScore(EUserScore which, int* score, int* rank, char* gameData, unsigned int size);
  bool GetRememberedUserInfo(str* name, str* pass);
  int GetNumMedalsToSubmit();
  void SavePreferences();
  void LoadPreferences();
  // The loader's work on a whole file image; false when it does not load (also for the
  // fuzz target).
  bool LoadFileImage(const char* bytes, size_t length);

  // The on-line service.
  void RequestCategoryInformation();
  void RequestScores(int category);
  int GetCategoryCount();
  bool GetCategoryName(int index, char* buffer, unsigned int size);
  // 0 done, 1 busy, 2 failed with the error text in the buffer.
  int GetServerRequestStatus(char* error, unsigned int size, bool* confirmed);
  bool GetUserGlobalScore(int* score, int* rank, char* gameData, unsigned int size);
  bool SubmitScore(str account, str password, bool remember);
  bool SubmitDataToServer(const char* account, const char* password, bool remember, bool withMedals);
  bool SubmitMedals(const char* medals, str account, str password, bool remember);
  bool SubmitMedalsToServer(const char* medals, const char* account, const char* password,
                            bool remember);
  bool ParseReturnForErrors(const char* reply);
  bool ParseCategoryData(const char* reply);
  bool ParseScoreData(const char* reply);
  void FillInErrorMessage(char* buffer, int size, str defaultError, str message);

  // The service address in use.
  str GetServerAddress() const;

private:
  THbHiscores(const THbHiscores&) = delete;
  THbHiscores& operator=(const THbHiscores&) = delete;

  void ReadServiceSettings();
  void ReadServerOverride();
  void StartRequest(int pending);
  void RememberAccount(const char* account, const char* password, bool remember);
  // The reply readers on its "hiscore" element (null when the reply has none), so that a
  // reply is parsed once however many of them look at it.
  bool CheckReplyForErrors(TXmlNode* hiscore);
  bool ReadCategories(TXmlNode* hiscore);
  bool ReadScores(TXmlNode* hiscore);

  THbHiscoresData* mData;
};

#endif
