/*
 * Builds requests to the hiscore service, sends them through one shared HTTP object and turns the
 * replies into tables, score marks and error texts. A Request or Submit call starts a transfer and
 * records its kind; the caller then polls GetServerRequestStatus, which parses the finished reply
 * and picks the reader by that kind. Since the HTTP object, the kind and the pending pointers are
 * shared, one request has to finish before the next begins. Categories come first, as
 * RequestScores takes its table ids from them, and a submission marks rows and medals only once
 * the service has acknowledged them.
 */
#include <cstring>
#include <memory>
#include <vector>

#include "core/base/config.h"
#include "core/io/file.h"
#include "core/io/xmlnode.h"
#include "mac/debug.h"
#include "mac/hbhiscores.h"
#include "mac/hbhiscoresdata.h"

const char* const THbHiscores::kServerUrlKey = "hiscoreserverurl";
const char* const THbHiscores::kServerFile = "hiscoreserver.txt";
const char* const THbHiscores::kSettingsFile = "hiscore.xml";

namespace {

const char kXmlHeader[] = "<?xml version=\"1.0\"?>\n";
const char kConnectError[] = "Unable to connect to server. Please try again later.";
const int kScoresPerRequest = 500;
// A first line longer than this is cut there.
const int kServerLineBytes = 512;

// The reply as a document, and its "hiscore" element (null when it has none).
struct TReply
{
  explicit TReply(const char* text)
  {
    if (text) doc.ParseString(text, strlen(text));
    hiscore = doc.GetChild("hiscore");
  }
  TXmlNode doc;
  // Points into doc, so it must not be used after this TReply is gone.
  TXmlNode* hiscore;
};

bool StartsWithCaseless(const str& text, const char* prefix)
{
  size_t n = strlen(prefix);
  return text.length() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// An http or https address with a host, in plain printable characters.
bool IsServiceAddress(const str& text)
{
  // The prefix lengths 7 and 8 double as the index of the first host character; 0 means neither
  // scheme.
  size_t scheme = StartsWithCaseless(text, "http://") ? 7 : StartsWithCaseless(text, "https://") ? 8 : 0;
  if (scheme == 0 || text.length() <= scheme) return false;
  for (unsigned i = 0; i < text.length(); ++i)
  {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  // A slash straight after the scheme means the host is empty. The length check above makes this
  // index valid.
  return text[unsigned(scheme)] != '/';
}

// Puts the inserted fragments, as they are, in front of the element's closing tag.
str InsertBeforeClose(str text, const char* closeTag, const str& fragments)
{
  str tag = closeTag;
  int at = -1;
  // Each hit restarts the search one byte further on, so the last occurrence wins. Everything from
  // there on is cut, then the fragments and the tag are appended. Without the tag the text returns
  // unchanged and the fragments are not added.
  for (int next = text.find(tag); next >= 0; next = text.find(tag, 0, unsigned(next) + 1)) at = next;
  if (at < 0) return text;
  text.erase(unsigned(at));
  text += fragments;
  text += tag;
  return text;
}

str SealPayload(TEncrypt& cipher, const str& text)
{
  int need = cipher.EncryptBinary(text.c_str(), text.length(), nullptr, 0, true);
  if (need <= 0) return str();
  std::vector<char> out(need);
  if (cipher.EncryptBinary(text.c_str(), text.length(), out.data(), need, true) != 0) return str();
  // The result is read as text up to a zero, so the last byte is forced to be one.
  out.back() = 0;
  return str(out.data());
}

}  // namespace

str THbHiscores::GetServerAddress() const
{
  return mData->serverAddress;
}

void THbHiscores::ReadServiceSettings()
{
  // Both are reset first, so without the file or its hiscore element the default language stays
  // and SetProperty can still change it.
  mData->languageFixed = false;
  mData->defaultError = str();
  TXmlNode doc;
  doc.ParseFile((str("::") + kSettingsFile).c_str());
  TXmlNode* hiscore = doc.GetChild("hiscore");
  if (!hiscore) return;
  if (TXmlNode* language = hiscore->GetChild("language"))
  {
    mData->language = language->GetContent();
    mData->languageFixed = true;
  }
  if (TXmlNode* error = hiscore->GetChild("defaulterror")) mData->defaultError = error->GetContent();
}

// Lets the first line of the file replace the configured address; a missing file or an address
// that fails the check leaves it as it was.
void THbHiscores::ReadServerOverride()
{
  TFile* f = hb_open((str("::") + kServerFile).c_str(), kFileReadText);
  if (!f) return;
  char line[kServerLineBytes];
  char* end = hb_gets(f, line, sizeof line);
  hb_close(f);
  if (!end) line[0] = 0;
  str address = line;
  // Line ends and trailing blanks have to go, because IsServiceAddress refuses any byte up to
  // 0x20.
  while (address.length() > 0)
  {
    char last = address[address.length() - 1];
    if (last != '\n' && last != '\r' && last != ' ' && last != '\t') break;
    address.erase(address.length() - 1);
  }
  if (!IsServiceAddress(address))
  {
    WriteDbg("HiScore server: %s holds no http or https address; ignored", kServerFile);
    return;
  }
  mData->serverAddress = address;
}

void THbHiscores::StartRequest(int pending)
{
  if (mData->serverAddress.length() == 0) WriteDbg("HiScore request not sent: no service address set");
  mData->http.DoRequest(1);
  mData->pendingRequest = pending;
}

void THbHiscores::RequestCategoryInformation()
{
  TSimpleHttp& http = mData->http;
  http.Init(mData->serverAddress.c_str(), false, nullptr);
  http.AddArg("lang", mData->language.c_str());
  http.AddArg("ver", "1.0");
  http.AddArg("action", "tables");
  http.AddArg("game", mData->gameHandle.c_str());
  StartRequest(kHbTables);
}

void THbHiscores::RequestScores(int category)
{
  TSimpleHttp& http = mData->http;
  http.Init(mData->serverAddress.c_str(), false, nullptr);
  http.AddArg("lang", mData->language.c_str());
  http.AddArg("ver", "1.0");
  http.AddArg("action", "get");
  http.AddArg("game", mData->gameHandle.c_str());
  http.AddArg("type", mData->tableType.c_str());
  // An index outside the received categories sends no table argument; the request goes out all the
  // same.
  if (category >= 0 && size_t(category) < mData->categories.size())
    http.AddArg("table", mData->categories[category].tableId.c_str());
  http.AddArg("numScores", kScoresPerRequest);
  if (mData->accountName.length() > 0) http.AddArg("username", mData->accountName.c_str());
  StartRequest(kHbScores);
}

int THbHiscores::GetCategoryCount()
{
  return int(mData->categories.size());
}

bool THbHiscores::GetCategoryName(int index, char* buffer, unsigned int size)
{
  if (!buffer || index < 0 || size_t(index) >= mData->categories.size()) return false;
  hbCopyText(buffer, size, mData->categories[index].name);
  return true;
}

bool THbHiscores::ParseReturnForErrors(const char* reply)
{
  TReply r(reply);
  return CheckReplyForErrors(r.hiscore);
}

bool THbHiscores::ParseCategoryData(const char* reply)
{
  TReply r(reply);
  return ReadCategories(r.hiscore);
}

bool THbHiscores::ParseScoreData(const char* reply)
{
  TReply r(reply);
  return ReadScores(r.hiscore);
}

// Knows two kinds of refusal: a message is stored for the player, while a protocol error goes only
// to the debug log and leaves the message empty, so that FillInErrorMessage falls back to a
// default text. A null element counts as a parsing error, so after true the callers may use it
// unchecked.
bool THbHiscores::CheckReplyForErrors(TXmlNode* hiscore)
{
  mData->message = str();
  if (!hiscore)
  {
    WriteDbg("HiScore XML parsing error!");
    return false;
  }
  if (TXmlNode* message = hiscore->GetChild("message"))
  {
    mData->message = message->GetContent();
    WriteDbg("HiScore User Message: %s", mData->message.c_str());
    return false;
  }
  if (TXmlNode* error = hiscore->GetChild("protocolError"))
  {
    WriteDbg("HiScore Protocol Error: %s", error->GetContent().c_str());
    return false;
  }
  return true;
}

bool THbHiscores::ReadCategories(TXmlNode* hiscore)
{
  mData->categories.clear();
  if (!CheckReplyForErrors(hiscore)) return false;
  TXmlNode* tables = hiscore->GetChild("tables");
  if (!tables) return false;
  str name;
  TXmlNode* child = nullptr;
  tables->ResetChildren();
  while (tables->GetNextChild(&name, &child))
  {
    if (name != "table") continue;
    THbCategory c;
    c.tableId = child->GetAttribute("table");
    c.name = child->GetAttribute("name");
    mData->categories.push_back(c);
  }
  return true;
}

bool THbHiscores::ReadScores(TXmlNode* hiscore)
{
  mData->serverTable.rows.clear();
  // An index into the rows just cleared, so the two have to be reset together.
  mData->ownServerRow = -1;
  if (!CheckReplyForErrors(hiscore)) return false;
  TXmlNode* scores = hiscore->GetChild("scores");
  if (!scores)
  {
    WriteDbg("HiScores parsed incorrectly");
    return false;
  }
  str name;
  TXmlNode* child = nullptr;
  scores->ResetChildren();
  while (scores->GetNextChild(&name, &child))
  {
    if (name != "score") continue;
    // No more than were asked for: a service gone wrong must not fill the screens' table.
    if (mData->serverTable.rows.size() >= size_t(kScoresPerRequest))
    {
      WriteDbg("HiScores: the reply holds more than the %d scores asked for; the rest is ignored",
               kScoresPerRequest);
      break;
    }
    THbHiscoreRow row;
    row.name = child->GetAttribute("name");
    row.gameData = child->GetAttribute("data");
    row.serverData = child->GetAttribute("serverData");
    row.version = child->GetAttribute("ver");
    row.guid = child->GetAttribute("guid");
    row.anonymous = child->GetAttribute("anonymous") == "true";
    row.score = child->GetAttribute("score").to_int();
    row.rank = child->GetAttribute("rank").to_int();
    // The row is pushed below, so the present size is its index: with three rows stored it is 3.
    // Only the first marked row counts.
    if (mData->ownServerRow < 0 && child->GetAttribute("account") == "true")
      mData->ownServerRow = int(mData->serverTable.rows.size());
    mData->serverTable.rows.push_back(row);
  }
  return true;
}

void THbHiscores::FillInErrorMessage(char* buffer, int size, str defaultError, str message)
{
  if (size <= 0) return;
  // The service's message comes first, then the default from the settings file, then the built-in
  // text. The mixed operands make the result a temporary, which the reference keeps alive to the
  // end of the function.
  const str& text = message.length() ? message : defaultError.length() ? defaultError : str(kConnectError);
  hbCopyText(buffer, unsigned(size), text);
}

// Polled by the caller until it stops returning 1. A finished reply is read by the kind of the
// pending request; confirmed is written only when a submission passes the error check.
int THbHiscores::GetServerRequestStatus(char* error, unsigned int size, bool* confirmed)
{
  int status = mData->http.GetStatus();
  if (status == TSimpleHttp::kRunning) return 1;
  if (status != TSimpleHttp::kDone)
  {
    hbCopyText(error, size, mData->defaultError.length() ? mData->defaultError : str(kConnectError));
    return 2;
  }
  const char* contents = mData->http.GetContents();
  mData->reply = contents ? contents : "";
  const char* reply = mData->reply.c_str();
  // FillInErrorMessage takes an int and ignores sizes of 0 and below, so a size above 0x7FFFFFFF
  // is capped instead of turning negative.
  int limit = size > 0x7FFFFFFFu ? 0x7FFFFFFF : int(size);

  // Parsed once, whichever readers look at it.
  TReply r(reply);
  long code = mData->http.GetResponseCode();
  if (code >= 400)
  {
    // Whatever else the reply says, a failing service took nothing; only its message counts.
    WriteDbg("HiScore request failed: the service answered HTTP %ld", code);
    TXmlNode* message = r.hiscore ? r.hiscore->GetChild("message") : nullptr;
    mData->message = message ? message->GetContent() : str();
    FillInErrorMessage(error, limit, mData->defaultError, mData->message);
    // A refused login must not be offered again, so the remembered account goes.
    if (mData->pendingRequest == kHbSubmit &&
        mData->reply.find("hiscore.error.invalidUsernameOrPassword") >= 0)
      mData->accounts.erase(mData->currentUser);
    return 2;
  }

  if (mData->pendingRequest == kHbScores)
  {
    if (ReadScores(r.hiscore)) return 0;
    if (mData->reply.find("Missing required parameter: type") >= 0)
      mData->message = "Score request failed because game mode is not valid";
    else if (GetCategoryCount() <= 0)
      mData->message = "Score request failed because no category information has been received yet";
    FillInErrorMessage(error, limit, mData->defaultError, mData->message);
    return 2;
  }
  if (mData->pendingRequest == kHbTables)
  {
    if (ReadCategories(r.hiscore)) return 0;
    FillInErrorMessage(error, limit, mData->defaultError, mData->message);
    return 2;
  }

  if (CheckReplyForErrors(r.hiscore))
  {
    // The reply holds a score or a medals element for what the service took; a reply with neither
    // is no error but marks nothing.
    bool scoreTaken = r.hiscore->GetChild("score") != nullptr;
    bool medalsTaken = r.hiscore->GetChild("medals") != nullptr;
    // Only what the service acknowledged is marked; the rest is sent again next time.
    if (!medalsTaken)
    {
      if (scoreTaken)
      {
        // Marks the player's rows in the table that was current at sending, as the mode may have
        // changed since. GetUserEligibleScore then finds none there until a new score comes in.
        if (mData->submittedTable)
          for (THbHiscoreRow& row : mData->submittedTable->rows)
            if (row.name == mData->currentUser) row.submitted = true;
        SavePreferences();
      }
      else
      {
        WriteDbg("HiScore submission not acknowledged by the service; it stays to be sent");
      }
      if (confirmed) *confirmed = scoreTaken;
    }
    else if (confirmed)
    {
      *confirmed = false;
    }
    // Medals travel inside a score submission or on their own.
    if (mData->pendingMedals && (scoreTaken || medalsTaken))
      mData->pendingMedals->MarkAsSubmitted();
    mData->pendingMedals = nullptr;
    return 0;
  }
  FillInErrorMessage(error, limit, mData->defaultError, mData->message);
  if (mData->reply.find("hiscore.error.invalidUsernameOrPassword") >= 0)
    mData->accounts.erase(mData->currentUser);
  return 2;
}

// Prefers the row the service flagged as the account's own. Otherwise a server row must carry the
// account name and share its guid with a local row of at least its score.
bool THbHiscores::GetUserGlobalScore(int* score, int* rank, char* gameData, unsigned int size)
{
  const std::vector<THbHiscoreRow>& rows = mData->serverTable.rows;
  if (rows.empty()) return false;
  auto give = [&](const THbHiscoreRow& row) {
    if (rank) *rank = row.rank;
    if (score) *score = row.score;
    hbCopyText(gameData, size, row.gameData);
    return true;
  };
  if (mData->ownServerRow >= 0 && size_t(mData->ownServerRow) < rows.size())
    return give(rows[mData->ownServerRow]);

  str account;
  auto remembered = mData->accounts.find(mData->currentUser);
  if (remembered != mData->accounts.end() && remembered->second->name.length())
    account = remembered->second->name;
  else if (mData->accountName.length())
    account = mData->accountName;
  else
    account = mData->currentUser;
  THbHiscoreTable* local = mData->CurrentTable();
  if (!local) return false;
  for (const THbHiscoreRow& row : rows)
  {
    if (row.name != account) continue;
    for (const THbHiscoreRow& mine : local->rows)
    {
      // Local rows descend, so below the server's score the search can stop. A higher local score
      // still matches: a row improved from 80 to 90 keeps its guid, and 90 is not less than the 80
      // on the server.
      if (mine.score < row.score) break;
      if (mine.guid == row.guid) return give(row);
    }
  }
  return false;
}

// Changes only the list in memory; the file follows with the next SavePreferences. With remember
// false an account stored earlier for this player is forgotten.
void THbHiscores::RememberAccount(const char* account, const char* password, bool remember)
{
  auto it = mData->accounts.find(mData->currentUser);
  if (!remember)
  {
    if (it != mData->accounts.end()) mData->accounts.erase(it);
    return;
  }
  if (it == mData->accounts.end())
  {
    std::unique_ptr<THbHiscoreUserInfo> info(new THbHiscoreUserInfo);
    info->player = mData->currentUser;
    it = mData->accounts.emplace(mData->currentUser, std::move(info)).first;
  }
  it->second->name = account ? account : "";
  it->second->pass = password ? password : "";
}

bool THbHiscores::SubmitScore(str account, str password, bool remember)
{
  return SubmitDataToServer(account.c_str(), password.c_str(), remember, false);
}

// Sends the player's first unsubmitted row of the current mode, with medals if asked, or the
// medals alone when no such row exists. False means nothing was sent; true means only that the
// request was started, and the result comes from GetServerRequestStatus.
bool THbHiscores::SubmitDataToServer(const char* account, const char* password, bool remember,
                                     bool withMedals)
{
  mData->pendingMedals = nullptr;
  // Kept for the reply. RecordScore changes rows inside this table and does not replace it, so the
  // pointer holds while scores are added meanwhile.
  mData->submittedTable = mData->CurrentTable();
  const THbHiscoreRow* row = nullptr;
  if (mData->submittedTable)
    for (const THbHiscoreRow& r : mData->submittedTable->rows)
      if (r.name == mData->currentUser && !r.submitted)
      {
        row = &r;
        break;
      }

  auto medals = mData->medals.find(mData->currentUser);
  THbMedalsTable* list = medals == mData->medals.end() ? nullptr : medals->second.get();
  bool hasMedals = list && list->CountUnsubmitted() > 0;
  if (!row)
  {
    if (!withMedals || !hasMedals) return false;
    mData->pendingMedals = list;
    return SubmitMedalsToServer(list->GenerateServerString(true).c_str(), account, password, remember);
  }

  str pass = password ? password : "";
  // Without a password the score goes out with no account name, and later score requests carry
  // none either.
  mData->accountName = pass.length() ? str(account ? account : "") : str();

  TXmlNode element("score");
  element.SetAttribute("guid", row->guid.c_str());
  if (mData->accountName.length()) element.SetAttribute("name", mData->accountName.c_str());
  if (pass.length()) element.SetAttribute("password", pass.c_str());
  element.SetAttribute("type", mData->tableType.c_str());
  if (mData->gameHandle.length()) element.SetAttribute("game", mData->gameHandle.c_str());
  element.SetAttribute("score", row->score);
  if (row->gameData.length()) element.SetAttribute("data", row->gameData.c_str());
  if (row->version.length()) element.SetAttribute("ver", row->version.c_str());
  str text = str(kXmlHeader) + element.AsString();
  str inserted = row->serverData;
  // Medals join a score only when a password is given; pendingMedals lets the reply mark them.
  if (withMedals && pass.length() && hasMedals)
  {
    inserted += list->GenerateServerString(false);
    mData->pendingMedals = list;
  }
  if (inserted.length()) text = InsertBeforeClose(text, "</score>", inserted);

  TSimpleHttp& http = mData->http;
  http.Init(mData->serverAddress.c_str(), false, nullptr);
  http.AddArg("lang", mData->language.c_str());
  http.AddArg("ver", "1.0");
  http.AddArg("game", mData->gameHandle.c_str());
  http.AddArg("action", "submit");
  http.AddArg("score", SealPayload(mData->cipher, text).c_str());
  StartRequest(kHbSubmit);
  // Stored before the outcome is known; a refused login takes it out again in
  // GetServerRequestStatus.
  RememberAccount(account, password, remember);
  return true;
}

bool THbHiscores::SubmitMedals(const char* medals, str account, str password, bool remember)
{
  // The medals text is the caller's own, so no list is marked when the reply comes.
  mData->pendingMedals = nullptr;
  return SubmitMedalsToServer(medals, account.c_str(), password.c_str(), remember);
}

// Serves both SubmitMedals and the medals-only case of SubmitDataToServer, which has set
// pendingMedals beforehand; that is why the pointer is not reset here.
bool THbHiscores::SubmitMedalsToServer(const char* medals, const char* account, const char* password,
                                       bool remember)
{
  if (!medals || !account || !password) return false;
  TXmlNode element("medals");
  element.SetAttribute("name", account);
  element.SetAttribute("password", password);
  if (mData->gameHandle.length()) element.SetAttribute("game", mData->gameHandle.c_str());
  str text = InsertBeforeClose(str(kXmlHeader) + element.AsString(), "</medals>", medals);

  TSimpleHttp& http = mData->http;
  http.Init(mData->serverAddress.c_str(), false, nullptr);
  http.AddArg("lang", mData->language.c_str());
  http.AddArg("ver", "1.0");
  http.AddArg("game", mData->gameHandle.c_str());
  http.AddArg("action", "medals");
  http.AddArg("medals", SealPayload(mData->cipher, text).c_str());
  mData->accountName = account;
  StartRequest(kHbSubmit);
  RememberAccount(account, password, remember);
  return true;
}
