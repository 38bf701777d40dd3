/*
 * Fetches HTTP replies with libcurl's multi interface, without waiting. Start sets up an easy
 * handle and registers it with the one shared agent; each Poll or PollAll lets the agent drive all
 * registered transfers, during which curl passes reply bytes to OnData and from there to the sink.
 * When curl reports an end, the agent calls Finish, which settles state and error text. Nothing
 * moves unless someone polls.
 */
#include "sys/httptransfer.h"

#include <set>

#include <curl/curl.h>

namespace sys {

// The one multi handle of the process. Never freed: transfers let go of late in the run
// may still be removed from it during static destruction.
struct THttpTransfer::TAgent
{
  CURLM* multi = nullptr;
  // The transfers now attached to multi, not owned. Finish and the destructor take a transfer out
  // of both together.
  std::set<THttpTransfer*> running;

  TAgent()
  {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
  }

  static TAgent& Get()
  {
    static TAgent* agent = new TAgent;
    return *agent;
  }

  void Perform()
  {
    if (!multi || running.empty()) return;
    int still = 0;
    curl_multi_perform(multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    {
      if (msg->msg != CURLMSG_DONE) continue;
      char* owner = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
      THttpTransfer* t = reinterpret_cast<THttpTransfer*>(owner);
      // Only registered transfers are finished. The result is passed by value because Finish
      // removes the handle, and curl's message is not valid after that.
      if (t && running.count(t)) t->Finish(msg->data.result);
    }
  }
};

std::unique_ptr<THttpTransfer> THttpTransfer::Start(const THttpRequest& request, TSink sink,
                                                    std::string* error)
{
  TAgent& agent = TAgent::Get();
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return std::unique_ptr<THttpTransfer>();
  };
  if (!agent.multi) return fail("the transfer engine is not available");
  // The comparison is case-sensitive, so a scheme in capitals is refused as well.
  if (request.url.compare(0, 7, "http://") != 0 && request.url.compare(0, 8, "https://") != 0)
    return fail("only http and https addresses are fetched");
  CURL* easy = curl_easy_init();
  if (!easy) return fail("no transfer handle");

  std::unique_ptr<THttpTransfer> t(new THttpTransfer);
  t->mEasy = easy;
  t->mSink = std::move(sink);
  t->mMaxBytes = request.maxReplyBytes;

  // Signals stay curl's to manage: it ignores SIGPIPE while it works, so a peer that hangs
  // up cannot end the program, and host names resolve on its own resolver thread.
  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same schemes, so a reply cannot lead the transfer to a file address,
  // for example.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, request.userAgent.c_str());
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.transferTimeoutMs);
  // Lets curl stop early when the server announces its length; OnData enforces the limit for
  // replies that do not.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!request.trustFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, request.trustFile.c_str());
  // curl keeps these pointers into the object, which therefore has to outlive the easy handle; the
  // destructor frees the handle first.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->mErrorBuffer);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &THttpTransfer::OnData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<char*>(t.get()));
  if (request.post)
  {
    // The size must be set before the copy: curl then copies that many bytes, and zero bytes in
    // the body do not cut it short.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  }
  else
  {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  // On failure t is not yet registered, so its destructor only frees the easy handle.
  if (curl_multi_add_handle(agent.multi, easy) != CURLM_OK) return fail("the transfer did not start");
  agent.running.insert(t.get());
  return t;
}

THttpTransfer::~THttpTransfer()
{
  TAgent& agent = TAgent::Get();
  // A running transfer must leave the multi handle before its easy handle is freed; a finished one
  // has already left.
  if (agent.running.erase(this)) curl_multi_remove_handle(agent.multi, mEasy);
  if (mEasy) curl_easy_cleanup(mEasy);
}

THttpTransfer::EState THttpTransfer::Poll()
{
  PollAll();
  return mState;
}

void THttpTransfer::PollAll()
{
  TAgent::Get().Perform();
}

// Returning anything other than n makes curl abort the transfer. The flags record why, since curl
// itself reports just a write error.
size_t THttpTransfer::OnData(char* data, size_t size, size_t count, void* self)
{
  THttpTransfer* t = static_cast<THttpTransfer*>(self);
  size_t n = size * count;
  // mReceived never passes mMaxBytes, so the subtraction cannot wrap. With a limit of 100 and 90
  // received, 10 more bytes fit and 11 are refused.
  if (n > t->mMaxBytes - t->mReceived)
  {
    t->mTooLarge = true;
    return 0;
  }
  if (t->mSink && !t->mSink(data, n))
  {
    t->mRefused = true;
    return 0;
  }
  t->mReceived += n;
  return n;
}

// Success means that the exchange completed, whatever the status code: a whole 404 reply ends as
// kDone, and callers must look at ResponseCode.
void THttpTransfer::Finish(int code)
{
  TAgent& agent = TAgent::Get();
  agent.running.erase(this);
  curl_multi_remove_handle(agent.multi, mEasy);
  curl_easy_getinfo(mEasy, CURLINFO_RESPONSE_CODE, &mResponseCode);
  CURLcode result = static_cast<CURLcode>(code);
  if (result == CURLE_OK)
  {
    mState = kDone;
    return;
  }
  mState = kFailed;
  // The own flags come before curl's text, which would hide the real cause.
  if (mTooLarge || result == CURLE_FILESIZE_EXCEEDED)
    mError = "the reply is larger than " + std::to_string(mMaxBytes) + " bytes";
  else if (mRefused)
    mError = "the reply could not be stored";
  else
    mError = mErrorBuffer[0] ? mErrorBuffer : curl_easy_strerror(result);
}

}  // namespace sys
