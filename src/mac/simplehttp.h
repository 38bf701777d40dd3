#ifndef QUILLON_MAC_SIMPLEHTTP_H
#define QUILLON_MAC_SIMPLEHTTP_H

#include "core/base/str.h"

class THttpData;

// A minimal HTTP client: set a URL and form arguments, start the request, then poll
// its status from the main loop. The transfer advances inside those polls and never
// blocks the loop. The reply goes to memory, or to a virtual file when one is named.
class TSimpleHttp
{
public:
  // What GetStatus answers.
  enum EStatus
  {
    kRunning = 0,
    kDone = 1,
    kFailed = 2,
    kNoOutputFile = 3
  };

  static const char* const kUserAgent;
  // Replies above this size fail.
  static const unsigned kMaxReplyBytes = 4u << 20;

  TSimpleHttp();
  virtual ~TSimpleHttp();

  // Lets go of any request; a null output file means the reply stays in memory.
  void Init(const char* url, bool post, const char* outputFile);
  // Appends name=value, the value percent-encoded byte by byte.
  void AddArg(const char* name, const char* value);
  void AddArg(const char* name, int value);
  // The argument has no effect.
  void DoRequest(int unused);
  // kFailed when there is no request; otherwise advances the transfer first.
  int GetStatus();
  // The zero-terminated reply once the status is kDone (memory replies only), else null.
  // Valid until the next Init, DoRequest or destruction.
  const char* GetContents();
  // The HTTP status code of the reply once the status is kDone (200, 404, 500 ...), else 0.
  // A done request only says that a reply arrived whole; the code says what it is.
  long GetResponseCode();

  // The time-outs of requests started from now on (the connection, the whole exchange).
  static void SetTimeouts(long connectMs, long transferMs);

  // The value encoded as the arguments carry it.
  static str EncodeValue(const char* value);

private:
  TSimpleHttp(const TSimpleHttp&) = delete;
  TSimpleHttp& operator=(const TSimpleHttp&) = delete;

  void LetGo();

  str mUrl;
  str mArguments;
  str mOutputFile;
  str mReserved;
  bool mFirstArgument;
  bool mPost;
  THttpData* mRequest;
};

#endif
