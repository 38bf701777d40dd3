/*
 * Runs THbHiscores against a running test server, from the request to the marks left in the score
 * file. A test first writes the server's address and the saved scores to their files, since both
 * are read when THbHiscores is constructed. It then starts one request at a time, waits in Poll
 * for its end and asks the same server through Last what arrived there. One server serves the
 * whole suite, and the mode in its address picks the kind of reply. The last test hands its texts
 * straight to the parsers instead.
 */
#include "mac/hbhiscores.h"

#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "hiscoreserver.h"
#include "hiscoretestutil.h"
#include "mac/simplehttp.h"

namespace {

using namespace hstest;

// How a request ended. The status is 1 while it runs, 0 after success and 2 after a failure. A
// submission can end with 0 and still not be confirmed, so the two are checked separately.
struct TOutcome
{
  int status;
  std::string error;
  bool confirmed;
};

// Asks for the status every millisecond until it is no longer 1. After 30 seconds it gives up and
// returns the 1, so a request that hangs fails the test instead of blocking it.
TOutcome Poll(THbHiscores& h)
{
  TOutcome o{1, "", false};
  // A text no reply contains: if it comes back, the request left the error buffer alone.
  char error[256] = "untouched";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while ((o.status = h.GetServerRequestStatus(error, sizeof error, &o.confirmed)) == 1 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  o.error = error;
  return o;
}

class HiscoreServiceTest : public HiscoreFolderTest
{
protected:
  // Runs once before the first test of the suite, so the tests share one server and what it has
  // stored.
  static void SetUpTestSuite()
  {
    sServer = new THiscoreTestServer;
    ASSERT_TRUE(sServer->Start(kKey, false, 3.0));
  }
  static void TearDownTestSuite()
  {
    delete sServer;
    sServer = nullptr;
  }
  void TearDown() override
  {
    // The timeouts are static and outlive a test. ServerErrorsBecomeTexts lowers them, and without
    // this line the tests after it would run with the short ones.
    TSimpleHttp::SetTimeouts(10000, 30000);
    HiscoreFolderTest::TearDown();
  }

  // Points the next THbHiscores at the server through the override file.
  void UseServer(const std::string& mode = "")
  {
    // Has to be called before the object is constructed; one that already exists keeps its
    // address.
    Spit(mRoot / "hiscoreserver.txt", sServer->Service(mode) + "\n");
  }

  // The server's view of the last request: the query, the user agent, the payload.
  static std::string Last()
  {
    // Uses a connection of its own, so the state of the THbHiscores under test is not touched.
    // Call it after Poll, when the request in question has reached the server.
    TSimpleHttp http;
    http.Init((sServer->Base() + "/last").c_str(), false, nullptr);
    http.DoRequest(1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (http.GetStatus() == TSimpleHttp::kRunning && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const char* text = http.GetContents();
    return text ? text : "<no answer>";
  }
  static std::string LastQuery()
  {
    std::string last = Last();
    // The query is the first line. Without a line break find gives npos, and the whole answer is
    // returned.
    return last.substr(0, last.find('\n'));
  }
  static std::string LastPayload()
  {
    std::string last = Last();
    size_t first = last.find('\n');
    // The payload starts behind the second line break and may contain more of them. If the answer
    // has no break at all, first + 1 wraps to 0, the second search fails too and the result is
    // empty.
    size_t second = last.find('\n', first + 1);
    return second == std::string::npos ? "" : last.substr(second + 1);
  }

  // A hiscore file with one row per player, medals for ann.
  void SeedFile(const std::string& extra = "")
  {
    // Leaves one unsent row each for ann (900) and bob (500) and one unsent medal for ann. Known
    // ids and escaped values let the tests recognise them in the payload.
    Spit(File(), SealFile("<?xml version=\"1.0\"?>\n"
                          "<score name=\"story\">"
                          "<row rank=\"1\" score=\"900\" submit=\"0\" guid=\"guid-ann-900\" name=\"ann\""
                          " gameData=\"q&quot;&lt;x\" serverData=\"&lt;extra a=&quot;1&quot;/&gt;\"></row>"
                          "<row rank=\"2\" score=\"500\" submit=\"0\" guid=\"guid-bob-500\" name=\"bob\"></row>"
                          "</score>"
                          "<medals user=\"ann\"><medal medalname=\"gold\" type=\"type\" mode=\"story\""
                          " gameData=\"\" submit=\"0\"></medal></medals>" +
                          extra));
  }

  static THiscoreTestServer* sServer;
};

THiscoreTestServer* HiscoreServiceTest::sServer = nullptr;

TEST_F(HiscoreServiceTest, ServiceAddressComesFromTheSettingOrTheOverrideFile)
{
  {
    testing::internal::CaptureStderr();
    THbHiscores h(false);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(h.GetServerAddress().c_str(), "");
    EXPECT_NE(log.find("HiScore server: none set"), std::string::npos);
    // Without an address the request can still be made; it ends as a failure with the built-in
    // text.
    h.RequestCategoryInformation();
    TOutcome o = Poll(h);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.error, "Unable to connect to server. Please try again later.");
  }
  TConfig::Set(THbHiscores::kServerUrlKey, "https://scores.example.invalid/go/hiscore");
  // What counts is the first line of the file without its line ending. A missing file, an empty
  // line, another scheme, an address without a host or one with a space leaves the setting in
  // force.
  struct
  {
    std::string file;
    std::string used;
  } cases[] = {
      {"", "https://scores.example.invalid/go/hiscore"},
      {sServer->Service() + "\r\n", sServer->Service()},
      {sServer->Service(), sServer->Service()},
      {sServer->Service() + "\nhttp://second.line/\n", sServer->Service()},
      {"file:///etc/passwd\n", "https://scores.example.invalid/go/hiscore"},
      {"http://\n", "https://scores.example.invalid/go/hiscore"},
      {"http://host/a b\n", "https://scores.example.invalid/go/hiscore"},
      {"\n", "https://scores.example.invalid/go/hiscore"},
  };
  for (const auto& c : cases)
  {
    // Clears the file of the case before, so that the first case, with an empty text, really runs
    // without one.
    fs::remove(mRoot / "hiscoreserver.txt");
    if (!c.file.empty()) Spit(mRoot / "hiscoreserver.txt", c.file);
    testing::internal::CaptureStderr();
    THbHiscores h(false);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(h.GetServerAddress().c_str(), c.used) << c.file;
    EXPECT_NE(log.find("HiScore server: " + c.used), std::string::npos) << c.file;
  }
}

TEST_F(HiscoreServiceTest, SettingsFileFixesLanguageAndDefaultError)
{
  // Values from this file win over the program: the language set below as "fr" is still sent as
  // "de", and the error text replaces the built-in one.
  Spit(mRoot / "hiscore.xml",
       "<hiscore><language>de</language><defaulterror>Kein Server</defaulterror></hiscore>");
  Spit(mRoot / "hiscoreserver.txt", sServer->Service("truncated") + "\n");
  THbHiscores h(false);
  h.SetProperty(THbHiscores::kLanguage, "fr");
  h.RequestCategoryInformation();
  TOutcome o = Poll(h);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.error, "Kein Server");
  EXPECT_EQ(LastQuery(), "lang=de&ver=1.0&action=tables&game=gastrova");
}

TEST_F(HiscoreServiceTest, FetchesTablesAndScores)
{
  UseServer();
  SeedFile();
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kUserName, "bob");
  h.SetProperty(THbHiscores::kGameMode, "story");
  h.SetProperty(THbHiscores::kLanguage, "en");

  // No tables have been fetched yet, so index 0 names none and the query goes out without a table
  // parameter.
  h.RequestScores(0);
  TOutcome o = Poll(h);
  EXPECT_EQ(o.status, 0) << o.error;
  EXPECT_EQ(LastQuery(), "lang=en&ver=1.0&action=get&game=gastrova&type=story&numScores=500");

  h.RequestCategoryInformation();
  o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  ASSERT_EQ(h.GetCategoryCount(), 2);
  char name[32];
  ASSERT_TRUE(h.GetCategoryName(1, name, sizeof name));
  EXPECT_STREQ(name, "This week & more");
  // With two tables, index 2 is one past the end. A null buffer is refused too, even for a valid
  // index.
  EXPECT_FALSE(h.GetCategoryName(2, name, sizeof name));
  EXPECT_FALSE(h.GetCategoryName(0, nullptr, 4));

  // bob submits anonymously; the table then holds his row.
  ASSERT_TRUE(h.SubmitScore("", "", false));
  o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  EXPECT_TRUE(o.confirmed);
  // Now that the tables are known, index 1 is turned into the id "t-week" and added to the query.
  h.RequestScores(1);
  o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  EXPECT_EQ(LastQuery(), "lang=en&ver=1.0&action=get&game=gastrova&type=story&table=t-week&numScores=500");
  ASSERT_GE(h.GetScoreCount(false), 1);
  int rank = 0, score = 0;
  bool anonymous = false;
  bool found = false;
  // Looks for bob's row by its score, 500, rather than by its place, as other tests send rows to
  // the same server.
  for (int i = 0; i < h.GetScoreCount(false); ++i)
  {
    ASSERT_TRUE(h.GetScore(false, i, &rank, name, sizeof name, &anonymous, &score, nullptr, 0));
    if (score == 500)
    {
      found = true;
      EXPECT_STREQ(name, "Anonymous");
      EXPECT_TRUE(anonymous);
    }
  }
  EXPECT_TRUE(found);
  // No own row is marked and no server row carries bob's name.
  EXPECT_FALSE(h.GetUserBestScore(THbHiscores::kServerRow, &score, &rank, nullptr, 0));
}

TEST_F(HiscoreServiceTest, AnonymousSubmissionMarksThePlayersRowsAndSaves)
{
  UseServer();
  SeedFile();
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kUserName, "ann");
  h.SetProperty(THbHiscores::kGameMode, "story");
  // The account has a name but no password. That makes the submission anonymous, yet the last
  // argument still has the name remembered, as the end of this test checks.
  ASSERT_TRUE(h.SubmitScore("ann.online", "", true));
  TOutcome o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  EXPECT_TRUE(o.confirmed);

  std::string payload = LastPayload();
  EXPECT_EQ(payload.compare(0, 22, "<?xml version=\"1.0\"?>\n"), 0) << payload;
  EXPECT_NE(payload.find("guid=\"guid-ann-900\""), std::string::npos) << payload;
  EXPECT_EQ(payload.find("password"), std::string::npos) << payload;
  EXPECT_EQ(payload.find("name="), std::string::npos) << "an empty password submits anonymously";
  EXPECT_NE(payload.find("data=\"q&quot;&lt;x\""), std::string::npos) << payload;
  // The row's server data goes in as it is, right before the closing tag.
  size_t extra = payload.find("<extra a=\"1\"/></score>");
  EXPECT_NE(extra, std::string::npos) << payload;
  // The closing tag must also be the end of the payload: nothing may follow it.
  EXPECT_EQ(payload.size(), extra + strlen("<extra a=\"1\"/></score>"));
  EXPECT_NE(LastQuery().find("&action=submit&score="), std::string::npos);

  int score = 0;
  EXPECT_FALSE(h.GetUserEligibleScore(&score, nullptr, nullptr, 0));
  // Keeps the last query the server saw. If it is still the same after the next call, the refused
  // submission sent nothing.
  std::string query = LastQuery();
  EXPECT_FALSE(h.SubmitScore("ann.online", "", true)) << "nothing left to send";
  EXPECT_EQ(LastQuery(), query);
  {
    // The marks were saved: a fresh start still finds only bob's row to send.
    THbHiscores again(false);
    // This second object knows just the file, so it shows what was really written and not what h
    // holds in memory.
    again.SetProperty(THbHiscores::kGameMode, "story");
    again.SetProperty(THbHiscores::kUserName, "ann");
    EXPECT_FALSE(again.GetUserEligibleScore(&score, nullptr, nullptr, 0));
    again.SetProperty(THbHiscores::kUserName, "bob");
    EXPECT_TRUE(again.GetUserEligibleScore(&score, nullptr, nullptr, 0));
  }
  str account;
  ASSERT_TRUE(h.GetRememberedUserInfo(&account, nullptr));
  EXPECT_STREQ(account.c_str(), "ann.online");
}

TEST_F(HiscoreServiceTest, OnlyAnAcknowledgedSubmissionMarksTheRows)
{
  // A plain failure gives the built-in text, while the busy service's own message is passed on.
  // The third case is the subtle one: the request succeeds and sets no error, but without an
  // acknowledgement nothing may be marked.
  struct
  {
    const char* mode;
    int status;
    const char* error;
  } cases[] = {
      {"status500", 2, "Unable to connect to server. Please try again later."},
      {"busy503", 2, "The service is busy"},
      {"unacknowledged", 0, "untouched"},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.mode);
    UseServer(c.mode);
    SeedFile();
    // Taken after seeding, so that the comparison below shows any write, even one made while the
    // object is destroyed at the end of the block.
    std::string before = Slurp(File());
    {
      THbHiscores h(true);
      h.SetProperty(THbHiscores::kUserName, "ann");
      h.SetProperty(THbHiscores::kGameMode, "story");
      ASSERT_TRUE(h.SubmitDataToServer("annie", "pw1", false, true));
      TOutcome o = Poll(h);
      EXPECT_EQ(o.status, c.status);
      EXPECT_EQ(o.error, c.error);
      EXPECT_FALSE(o.confirmed);
      int score = 0;
      EXPECT_TRUE(h.GetUserEligibleScore(&score, nullptr, nullptr, 0)) << "still to be sent";
      EXPECT_EQ(score, 900);
      // The medals travel with the score and follow the same rule: they stay open until the
      // service confirms.
      EXPECT_EQ(h.GetNumMedalsToSubmit(), 1);
    }
    EXPECT_TRUE(Slurp(File()) == before) << "nothing marked in the file";
  }
  // The same rows go once the service acknowledges them.
  UseServer();
  // Starts from the file of the last failed pass, in which the row and the medal are still open.
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kUserName, "ann");
  h.SetProperty(THbHiscores::kGameMode, "story");
  ASSERT_TRUE(h.SubmitDataToServer("annie", "pw1", false, true));
  TOutcome o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  EXPECT_TRUE(o.confirmed);
  EXPECT_FALSE(h.GetUserEligibleScore(nullptr, nullptr, nullptr, 0));
  EXPECT_EQ(h.GetNumMedalsToSubmit(), 0);
}

TEST_F(HiscoreServiceTest, AccountSubmissionCarriesMedalsAndFindsTheOwnRow)
{
  UseServer();
  SeedFile();
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kUserName, "ann");
  h.SetProperty(THbHiscores::kGameMode, "story");
  ASSERT_EQ(h.GetNumMedalsToSubmit(), 1);
  ASSERT_TRUE(h.SubmitDataToServer("annie", "pw1", true, true));
  TOutcome o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  EXPECT_TRUE(o.confirmed);
  std::string payload = LastPayload();
  EXPECT_NE(payload.find("name=\"annie\""), std::string::npos) << payload;
  EXPECT_NE(payload.find("password=\"pw1\""), std::string::npos) << payload;
  // The medals follow the row's own server data. They carry no type here, unlike medals sent
  // alone, which name their mode.
  EXPECT_NE(payload.find("<extra a=\"1\"/><medal name=\"gold\" per=\"type\"/></score>"), std::string::npos)
      << payload;
  EXPECT_EQ(h.GetNumMedalsToSubmit(), 0);

  // Index -1 asks for no particular table. The query names the account instead, so the server can
  // mark the player's own row.
  h.RequestScores(-1);
  o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  EXPECT_NE(LastQuery().find("&username=annie"), std::string::npos);
  EXPECT_EQ(LastQuery().find("table="), std::string::npos);
  int score = 0, rank = 0;
  char data[16];
  ASSERT_TRUE(h.GetUserBestScore(THbHiscores::kServerRow, &score, &rank, data, sizeof data));
  EXPECT_EQ(score, 900);
  // The data went out escaped and comes back as plain text.
  EXPECT_STREQ(data, "q\"<x");

  // Without the own-row mark the remembered account's row with the local row's id is it.
  h.SetProperty(THbHiscores::kUserName, "ann");
  h.RequestScores(0);
  o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  // No account is sent this time, so the reply holds no mark and the row has to be found by
  // comparing ids.
  EXPECT_EQ(LastQuery().find("username="), std::string::npos);
  score = rank = 0;
  ASSERT_TRUE(h.GetUserGlobalScore(&score, &rank, nullptr, 0));
  EXPECT_EQ(score, 900);
  EXPECT_GE(rank, 1);

  // A wrong password drops the remembered account so the screen asks again.
  h.SetProperty(THbHiscores::kUserName, "ann");
  // 950 replaces the submitted 900 and is open again, which gives the next submission something to
  // send.
  h.LogScore(950, true, nullptr, nullptr);
  ASSERT_TRUE(h.SubmitScore("annie", "wrong", true));
  o = Poll(h);
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.error, "hiscore.error.invalidUsernameOrPassword");
  EXPECT_FALSE(h.GetRememberedUserInfo(nullptr, nullptr));
  // The refused row stays open, so it can be sent again with the right password.
  EXPECT_TRUE(h.GetUserEligibleScore(&score, nullptr, nullptr, 0));
  EXPECT_EQ(score, 950);
}

TEST_F(HiscoreServiceTest, MedalSubmissions)
{
  UseServer();
  SeedFile();
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kUserName, "ann");
  h.SetProperty(THbHiscores::kGameMode, "endless_easy");
  // No row in this mode: the medals go alone.
  ASSERT_TRUE(h.SubmitDataToServer("medalist", "pw", false, true));
  TOutcome o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  // Confirmation concerns scores. A medal request ends with 0 and without it, and the medals count
  // as submitted all the same.
  EXPECT_FALSE(o.confirmed);
  EXPECT_NE(LastQuery().find("&action=medals&medals="), std::string::npos);
  std::string payload = LastPayload();
  // Sent without a score, a medal has to name its mode itself, here "story", although the current
  // mode is another one.
  EXPECT_NE(payload.find("<medal name=\"gold\" per=\"type\" type=\"story\"/></medals>"), std::string::npos)
      << payload;
  EXPECT_EQ(h.GetNumMedalsToSubmit(), 0);
  EXPECT_FALSE(h.SubmitDataToServer("medalist", "pw", false, true)) << "nothing left to send";

  // The screens' own list goes in as it is.
  const char* list = "<medal name='tips' per='type' type='gastrova_story'/>";
  // The single quotes show that the list is not parsed and written anew: it must arrive letter for
  // letter.
  ASSERT_TRUE(h.SubmitMedals(list, "medalist", "pw", true));
  o = Poll(h);
  ASSERT_EQ(o.status, 0) << o.error;
  payload = LastPayload();
  EXPECT_NE(payload.find("name=\"medalist\""), std::string::npos) << payload;
  EXPECT_NE(payload.find(std::string(list) + "</medals>"), std::string::npos) << payload;
  EXPECT_TRUE(h.GetRememberedUserInfo(nullptr, nullptr));
  // A null list is refused at once, with no request to wait for.
  EXPECT_FALSE(h.SubmitMedalsToServer(nullptr, "a", "b", false));
}

TEST_F(HiscoreServiceTest, ServerErrorsBecomeTexts)
{
  Spit(mRoot / "hiscore.xml", "<hiscore><defaulterror>Service down</defaulterror></hiscore>");
  // One row per kind of failure. A message written for the player is shown as it is, while
  // technical faults become the default text from hiscore.xml. For scores, a missing mode and a
  // protocol error have texts of their own.
  struct
  {
    std::string mode;
    const char* tableType;
    int request;  // 0 tables, 1 scores
    std::string error;
  } cases[] = {
      {"message", "story", 0, "The service is closed for repairs"},
      {"protocol", "story", 0, "Service down"},
      {"garbage", "story", 0, "Service down"},
      {"", "", 1, "Score request failed because game mode is not valid"},
      {"protocol", "story", 1, "Score request failed because no category information has been received yet"},
      {"slow", "story", 1, "Service down"},
      {"truncated", "story", 0, "Service down"},
      {"oversized", "story", 1, "Service down"},
      {"status500", "story", 0, "Service down"},
      {"status500", "story", 1, "Service down"},
      {"busy503", "story", 0, "The service is busy"},
  };
  // Lets the "slow" case run into its limit soon instead of after the usual 30 seconds; TearDown
  // sets the old values again.
  TSimpleHttp::SetTimeouts(2000, 1000);
  for (const auto& c : cases)
  {
    UseServer(c.mode);
    // A new object for each case, so that no tables or errors from the case before remain.
    THbHiscores h(false);
    h.SetProperty(THbHiscores::kGameMode, c.tableType);
    if (c.request == 0)
      h.RequestCategoryInformation();
    else
      h.RequestScores(0);
    TOutcome o = Poll(h);
    EXPECT_EQ(o.status, 2) << c.mode;
    EXPECT_EQ(o.error, c.error) << c.mode;
  }
}

TEST_F(HiscoreServiceTest, ReplyParsers)
{
  THbHiscores h(false);
  // Each finding is one log line, without a blank one after it.
  testing::internal::CaptureStderr();
  // The parser returns false when the reply is an error or cannot be read, and it logs which of
  // these it was.
  EXPECT_FALSE(h.ParseReturnForErrors("no reply"));
  EXPECT_FALSE(h.ParseReturnForErrors("<hiscore><message>closed</message></hiscore>"));
  EXPECT_FALSE(h.ParseReturnForErrors("<hiscore><protocolError>bad</protocolError></hiscore>"));
  EXPECT_FALSE(h.ParseScoreData("<hiscore></hiscore>"));
  // Comparing the whole output proves the order of the four lines and that nothing else was
  // written between them.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "HiScore XML parsing error!\nHiScore User Message: closed\n"
            "HiScore Protocol Error: bad\nHiScores parsed incorrectly\n");

  EXPECT_FALSE(h.ParseScoreData("<nothing/>"));
  EXPECT_FALSE(h.ParseScoreData("<hiscore></hiscore>"));
  // The unknown element in the middle is skipped without ending the list. Two rows carry the
  // account mark, and the first of them, "b" with 20, is taken as the player's own.
  ASSERT_TRUE(h.ParseScoreData(
      "<hiscore><scores><score name=\"a\" score=\"30\" rank=\"1\" anonymous=\"true\"></score>"
      "<other></other><score name=\"b\" score=\"20\" rank=\"2\" account=\"true\"></score>"
      "<score name=\"c\" score=\"10\" rank=\"3\" account=\"true\"></score></scores></hiscore>"));
  EXPECT_EQ(h.GetScoreCount(false), 3);
  int score = 0, rank = 0;
  bool anonymous = false;
  ASSERT_TRUE(h.GetUserGlobalScore(&score, &rank, nullptr, 0));
  EXPECT_EQ(score, 20);
  EXPECT_EQ(rank, 2);
  ASSERT_TRUE(h.GetScore(false, 0, nullptr, nullptr, 0, &anonymous, nullptr, nullptr, 0));
  EXPECT_TRUE(anonymous);
  ASSERT_TRUE(h.GetScore(false, 1, nullptr, nullptr, 0, &anonymous, nullptr, nullptr, 0));
  EXPECT_FALSE(anonymous);
  // A message makes the whole reply an error, even with a list in it. The rows of the reply before
  // are dropped, and the own row with them.
  EXPECT_FALSE(h.ParseScoreData("<hiscore><message>no</message><scores></scores></hiscore>"));
  EXPECT_EQ(h.GetScoreCount(false), 0);
  EXPECT_FALSE(h.GetUserGlobalScore(&score, &rank, nullptr, 0));

  // No more rows than were asked for (500); an own row past them is not found.
  std::string many = "<hiscore><scores>";
  // Row i has the score 5000 - i and the rank i + 1. The last one kept is i = 499, with 4501 at
  // rank 500; the marked row, i = 700, lies behind the cut.
  for (int i = 0; i < 1000; ++i)
    many += "<score name=\"p" + std::to_string(i) + "\" score=\"" + std::to_string(5000 - i) +
            "\" rank=\"" + std::to_string(i + 1) + "\"" + (i == 700 ? " account=\"true\"" : "") +
            "></score>";
  many += "</scores></hiscore>";
  testing::internal::CaptureStderr();
  // Too many rows are no error: the surplus is logged and left out, and the call still succeeds.
  ASSERT_TRUE(h.ParseScoreData(many.c_str()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(h.GetScoreCount(false), 500);
  EXPECT_NE(log.find("more than the 500 scores asked for"), std::string::npos) << log;
  ASSERT_TRUE(h.GetScore(false, 499, &rank, nullptr, 0, nullptr, &score, nullptr, 0));
  EXPECT_EQ(rank, 500);
  EXPECT_EQ(score, 4501);
  EXPECT_FALSE(h.GetUserGlobalScore(&score, &rank, nullptr, 0));

  // An empty list of tables is a valid answer with a count of 0, but a reply without the list is
  // not.
  EXPECT_TRUE(h.ParseCategoryData("<hiscore><tables></tables></hiscore>"));
  EXPECT_EQ(h.GetCategoryCount(), 0);
  EXPECT_FALSE(h.ParseCategoryData("<hiscore></hiscore>"));

  // Room for seven characters and the terminator, so the built-in text is cut after "Unable ". The
  // calls below show the order of choice: the server's message, then the default text, then the
  // built-in one.
  char buffer[8];
  h.FillInErrorMessage(buffer, sizeof buffer, "", "");
  EXPECT_STREQ(buffer, "Unable ");
  h.FillInErrorMessage(buffer, sizeof buffer, "dflt", "");
  EXPECT_STREQ(buffer, "dflt");
  h.FillInErrorMessage(buffer, sizeof buffer, "dflt", "msg");
  EXPECT_STREQ(buffer, "msg");
}

}  // namespace
