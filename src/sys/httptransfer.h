#ifndef QUILLON_SYS_HTTPTRANSFER_H
#define QUILLON_SYS_HTTPTRANSFER_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace sys {

// What one HTTP request sends and how long it may take.
struct THttpRequest
{
  std::string url;        // http or https only; https peers and host names are checked
  bool post = false;      // the body is sent as a form body; GET sends none
  std::string body;
  std::string userAgent;
  long connectTimeoutMs = 10000;
  long transferTimeoutMs = 30000;  // the whole exchange, connection included
  size_t maxReplyBytes = 4u << 20;
  std::string trustFile;  // PEM certificates trusted in place of the system's; empty: the system's
};

// One HTTP exchange on the process's shared transfer engine. Nothing runs on a thread
// of its own: every Poll advances all running transfers as far as they go without
// waiting, so the reply arrives in calls made from the main loop. A reply ends as done
// only when it arrived whole; a connection failure, a time-out, a truncated or
// oversized reply, or a sink that refuses bytes is a failure.
class THttpTransfer
{
public:
  enum EState
  {
    kRunning,
    kDone,
    kFailed
  };
  // Takes each piece of the reply as it arrives; false aborts the transfer.
  typedef std::function<bool(const char* data, size_t length)> TSink;

  // Null, with the reason in error, when the request cannot even start.
  static std::unique_ptr<THttpTransfer> Start(const THttpRequest& request, TSink sink,
                                              std::string* error);
  // Aborts the transfer when it is still running.
  ~THttpTransfer();

  // Advances every running transfer once, then reports this one.
  EState Poll();
  EState State() const { return mState; }
  // Why the transfer failed; empty otherwise.
  const std::string& Error() const { return mError; }
  size_t Received() const { return mReceived; }
  // The HTTP status code of the reply (200, 404, 500 ...); 0 before one arrived.
  long ResponseCode() const { return mResponseCode; }

  // Advances every running transfer once without waiting.
  static void PollAll();

private:
  THttpTransfer() = default;
  THttpTransfer(const THttpTransfer&) = delete;
  THttpTransfer& operator=(const THttpTransfer&) = delete;

  static size_t OnData(char* data, size_t size, size_t count, void* self);
  void Finish(int code);

  struct TAgent;
  friend struct TAgent;

  void* mEasy = nullptr;
  TSink mSink;
  size_t mReceived = 0;
  size_t mMaxBytes = 0;
  bool mTooLarge = false;
  bool mRefused = false;
  long mResponseCode = 0;
  EState mState = kRunning;
  std::string mError;
  char mErrorBuffer[256] = {0};
};

}  // namespace sys

#endif
