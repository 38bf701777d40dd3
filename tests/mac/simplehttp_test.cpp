/*
 * Runs TSimpleHttp against a local THiscoreTestServer and checks status, contents, response code
 * and what the server received. A test calls Init, then AddArg, then DoRequest, and polls with
 * Wait, because a transfer moves on only while it is polled. What was sent is read back through a
 * second request to the server's /last address. The time-outs and the TFile folders are shared by
 * the whole process, so tests that change them are followed by a reset. The last test drives
 * sys::THttpTransfer directly, because there it can name the certificate file to trust.
 */
#include "mac/simplehttp.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <netinet/in.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/io/file.h"
#include "sys/httptransfer.h"
#include "hiscoreserver.h"

namespace {

const char kKey[] = "Gastrova1234";

// Polls as the main loop would until the request leaves the running state.
int Wait(TSimpleHttp& http, int* polls = nullptr)
{
  // The deadline keeps a stuck request from hanging the run: kRunning is then returned, which
  // matches neither kDone nor kFailed, so the caller's check fails.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int status = TSimpleHttp::kRunning;
  int n = 0;
  while ((status = http.GetStatus()) == TSimpleHttp::kRunning &&
         std::chrono::steady_clock::now() < deadline)
  {
    // Counts only the polls that found the request still running, so a request finished at the
    // first poll reports 0.
    ++n;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (polls) *polls = n;
  return status;
}

// A port on which nothing listens.
int ClosedPort()
{
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in the address is still 0 here, which lets the system choose a free one.
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  // bind does not write the chosen port back, so it has to be asked for before the socket is
  // closed.
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// The tests share one server, which remembers only its latest request. A test must therefore call
// Last() right after its own request, with no other request in between.
class SimpleHttpTest : public testing::Test
{
protected:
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
  // SetTimeouts is static, so the short limits of FailuresAreNeverDone would otherwise carry over
  // into the tests that run after it.
  void TearDown() override { TSimpleHttp::SetTimeouts(10000, 30000); }

  // What the server saw last: the query string or body, then the user agent.
  static std::string Last()
  {
    // A separate object leaves the status and contents of the request under test alone.
    TSimpleHttp http;
    http.Init((sServer->Base() + "/last").c_str(), false, nullptr);
    http.DoRequest(1);
    // No expectation matches this text, so a failed lookup shows up as a plain mismatch.
    if (Wait(http) != TSimpleHttp::kDone) return "<no answer>";
    return http.GetContents();
  }

  static THiscoreTestServer* sServer;
};

THiscoreTestServer* SimpleHttpTest::sServer = nullptr;

// Escaping works byte by byte with upper-case hex digits: the two UTF-8 bytes C3 A9 of one letter
// become %C3%A9. Marks such as ! * ' ( ) are escaped as well, and a null value gives the same
// empty text as "".
TEST(SimpleHttpEncoding, EveryByteOutsideTheUnreservedSetIsEscaped)
{
  struct
  {
    const char* value;
    const char* sent;
  } cases[] = {
      {"x y", "x%20y"},
      {"a&b=c", "a%26b%3Dc"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"!*'()", "%21%2A%27%28%29"},
      {"+/=?#%", "%2B%2F%3D%3F%23%25"},
      {"\xC3\xA9", "%C3%A9"},
      {"\x01\x7F", "%01%7F"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(TSimpleHttp::EncodeValue(c.value).c_str(), c.sent) << c.value;
  EXPECT_STREQ(TSimpleHttp::EncodeValue(nullptr).c_str(), "");
}

TEST_F(SimpleHttpTest, GetSendsTheArgumentsAfterTheAddress)
{
  TSimpleHttp http;
  // An object that has not been given a request reads as failed, not as running or done.
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
  http.Init(sServer->Service().c_str(), false, nullptr);
  http.AddArg("a", "x y");
  http.AddArg("b", 5);
  // A null value still sends its name, which gives "c=" at the end of the query.
  http.AddArg("c", nullptr);
  http.DoRequest(1);
  // There is no text to read while the request is still running.
  EXPECT_EQ(http.GetContents(), nullptr);
  ASSERT_EQ(Wait(http), TSimpleHttp::kDone);
  ASSERT_NE(http.GetContents(), nullptr);
  EXPECT_NE(std::string(http.GetContents()).find("<protocolError>"), std::string::npos);
  EXPECT_EQ(Last(), "a=x%20y&b=5&c=\nrezod/Mac\n");
}

TEST_F(SimpleHttpTest, PostSendsTheArgumentsAsTheBody)
{
  TSimpleHttp http;
  http.Init((sServer->Base() + "/form").c_str(), true, nullptr);
  http.AddArg("a", "x y");
  http.AddArg("b", 5);
  http.DoRequest(1);
  ASSERT_EQ(Wait(http), TSimpleHttp::kDone);
  EXPECT_STREQ(http.GetContents(), "<posted></posted>");
  EXPECT_EQ(Last(), "a=x%20y&b=5\nrezod/Mac\n");
}

TEST_F(SimpleHttpTest, EmptyReplyIsAnEmptyText)
{
  TSimpleHttp http;
  http.Init(sServer->Service("empty").c_str(), false, nullptr);
  http.DoRequest(1);
  ASSERT_EQ(Wait(http), TSimpleHttp::kDone);
  // An empty reply must differ from no reply: null stands for "no text available", so a finished
  // request gives an empty string instead.
  ASSERT_NE(http.GetContents(), nullptr);
  EXPECT_STREQ(http.GetContents(), "");
}

// kDone only says that a whole reply arrived. A caller has to look at GetResponseCode to tell a
// 500 from a 200; the code stays 0 until the reply is in.
TEST_F(SimpleHttpTest, ErrorStatusIsDoneWithItsCode)
{
  TSimpleHttp http;
  EXPECT_EQ(http.GetResponseCode(), 0);
  http.Init(sServer->Service("status500").c_str(), false, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(http.GetResponseCode(), 0);
  ASSERT_EQ(Wait(http), TSimpleHttp::kDone);
  EXPECT_EQ(http.GetResponseCode(), 500);
  ASSERT_NE(http.GetContents(), nullptr) << "the reply may still carry a message";
  // The object is used again on purpose: Init has to clear the 500 of the first request before the
  // second one starts.
  http.Init(sServer->Service().c_str(), false, nullptr);
  EXPECT_EQ(http.GetResponseCode(), 0);
  http.DoRequest(1);
  ASSERT_EQ(Wait(http), TSimpleHttp::kDone);
  EXPECT_EQ(http.GetResponseCode(), 200);
}

TEST_F(SimpleHttpTest, InitLetsGoOfARunningRequest)
{
  TSimpleHttp http;
  http.Init(sServer->Service("slow").c_str(), false, nullptr);
  http.DoRequest(1);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
  // Init in the middle of a transfer takes the object back to its unstarted state, failed and
  // without contents, and a new request can follow at once.
  http.Init(sServer->Service().c_str(), false, nullptr);
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
  EXPECT_EQ(http.GetContents(), nullptr);
  http.DoRequest(1);
  EXPECT_EQ(Wait(http), TSimpleHttp::kDone);
}

TEST_F(SimpleHttpTest, RequestLetGoOfStillReachesTheServer)
{
  {
    // The object is destroyed right after DoRequest, without a single poll of its own.
    TSimpleHttp http;
    http.Init((sServer->Base() + "/form").c_str(), true, nullptr);
    http.AddArg("orphan", "1");
    http.DoRequest(1);
  }
  // Later requests drive the one let go of until it is through.
  std::string last;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Each Last() is a request of its own, and its polls also move the abandoned one along. Early
  // answers may still show an older request, hence the repeated tries for up to ten seconds.
  while ((last = Last()) != "orphan=1\nrezod/Mac\n" && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(last, "orphan=1\nrezod/Mac\n");
}

TEST_F(SimpleHttpTest, TransferAdvancesOnlyInsideThePolls)
{
  TSimpleHttp http;
  http.Init(sServer->Service("slow").c_str(), false, nullptr);
  http.DoRequest(1);
  int polls = 0;
  EXPECT_EQ(Wait(http, &polls), TSimpleHttp::kDone);
  // The server held the reply back for seconds; every poll came back at once meanwhile.
  EXPECT_GT(polls, 100);
}

TEST_F(SimpleHttpTest, FailuresAreNeverDone)
{
  // These limits are shorter than the ones TearDown restores, so the "slow" service, which
  // finishes in the test above, now runs into the time-out.
  TSimpleHttp::SetTimeouts(2000, 1000);
  struct
  {
    std::string url;
    const char* what;
  } cases[] = {
      {sServer->Service("slow"), "time-out"},
      {sServer->Service("truncated"), "truncated reply"},
      {sServer->Service("oversized"), "reply above the cap, length announced"},
      {sServer->Service("endless"), "reply above the cap, no length announced"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/go/hiscore", "connection refused"},
      {"ftp://127.0.0.1/go/hiscore", "not http"},
      {"", "no address"},
  };
  for (const auto& c : cases)
  {
    TSimpleHttp http;
    http.Init(c.url.c_str(), false, nullptr);
    http.DoRequest(1);
    EXPECT_EQ(Wait(http), TSimpleHttp::kFailed) << c.what;
    // The part of a truncated or oversized reply that did arrive is not handed out.
    EXPECT_EQ(http.GetContents(), nullptr) << c.what;
  }
}

TEST_F(SimpleHttpTest, ReplyCanGoToAFile)
{
  std::string folder = testing::TempDir() + "simplehttp_XXXXXX";
  // mkdtemp replaces the XXXXXX inside the string itself, so the folder name is final only after
  // this call.
  ASSERT_NE(mkdtemp(&folder[0]), nullptr);
  // The first folder is the one behind "user:", so "user:reply.xml" ends up as reply.xml in the
  // temporary folder.
  TFile::SetFolders(folder.c_str(), "", "");
  std::string path = folder + "/reply.xml";
  TSimpleHttp http;
  http.Init((sServer->Base() + "/form").c_str(), true, "user:reply.xml");
  http.DoRequest(1);
  ASSERT_EQ(Wait(http), TSimpleHttp::kDone);
  // With an output file the text goes there only, and the contents stay null although the request
  // is done.
  EXPECT_EQ(http.GetContents(), nullptr);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
            "<posted></posted>");
  std::remove(path.c_str());

  // A folder stands where the file should go.
  ASSERT_EQ(mkdir((folder + "/blocked").c_str(), 0755), 0);
  http.Init(sServer->Service().c_str(), false, "user:blocked");
  http.DoRequest(1);
  // The output file is opened by DoRequest itself, so this failure shows at once and needs no
  // polling.
  EXPECT_EQ(http.GetStatus(), TSimpleHttp::kNoOutputFile);
  rmdir((folder + "/blocked").c_str());
  // rmdir removes only an empty folder, so the reply file and the blocking folder have to go
  // first.
  rmdir(folder.c_str());
  TFile::SetFolders("", "", "");
}

// The server presents a certificate that the client has no reason to trust, so the request has to
// fail instead of delivering the reply.
TEST(SimpleHttpTls, UntrustedCertificateIsRefused)
{
  THiscoreTestServer server;
  ASSERT_TRUE(server.Start(kKey, true));
  TSimpleHttp http;
  http.Init(server.Service("", true).c_str(), false, nullptr);
  http.AddArg("ver", "1.0");
  http.DoRequest(1);
  EXPECT_EQ(Wait(http), TSimpleHttp::kFailed);
}

// Polls one transfer as the main loop would until it leaves the running state.
sys::THttpTransfer::EState WaitTransfer(sys::THttpTransfer& transfer)
{
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  sys::THttpTransfer::EState state;
  while ((state = transfer.Poll()) == sys::THttpTransfer::kRunning &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return state;
}

// Both cases use the same server and the same trusted file, and only the host in the address
// differs. The failure for localhost therefore comes from the name check, not from a missing trust
// in the certificate.
TEST(SimpleHttpTls, TrustedCertificateIsAcceptedOnlyForItsOwnHost)
{
  char folder[] = "/tmp/quillon-tls-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  std::string cert = std::string(folder) + "/server.pem";
  THiscoreTestServer server;
  ASSERT_TRUE(server.Start(kKey, true, 5.0, cert));
  struct TCase
  {
    const char* what;
    std::string url;
    sys::THttpTransfer::EState expected;
  };
  const TCase cases[] = {
      {"the certificate's own address", server.Service("", true) + "?ver=1.0", sys::THttpTransfer::kDone},
      {"a host name the certificate does not name",
       "https://localhost:" + std::to_string(server.Port()) + "/go/hiscore?ver=1.0",
       sys::THttpTransfer::kFailed},
  };
  for (const TCase& c : cases)
  {
    sys::THttpRequest request;
    request.url = c.url;
    request.trustFile = cert;
    // The data callback writes into this string by reference, so it is declared before the
    // transfer and outlives it.
    std::string reply;
    std::string error;
    std::unique_ptr<sys::THttpTransfer> transfer = sys::THttpTransfer::Start(
        request, [&](const char* data, size_t length) {
          reply.append(data, length);
          return true;
        },
        &error);
    ASSERT_TRUE(transfer) << c.what << ": " << error;
    EXPECT_EQ(WaitTransfer(*transfer), c.expected) << c.what << ": " << transfer->Error();
    if (c.expected == sys::THttpTransfer::kDone)
    {
      EXPECT_FALSE(reply.empty()) << c.what;
    }
  }
  unlink(cert.c_str());
  rmdir(folder);
}

}  // namespace
