/*
 * Builds a GET or POST request from a URL and encoded arguments and follows its transfer by
 * polling. DoRequest creates a THttpData, which owns the transfer and collects the reply in memory
 * or in a file; GetStatus drives the shared transfer engine and then has the request read its own
 * state. A client holds one request at a time, and one dropped while still running moves to the
 * orphan list, to be freed by a later Advance. Arguments belong between Init, which clears them,
 * and DoRequest, which uses them.
 */
#include "mac/simplehttp.h"

#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/io/file.h"
#include "mac/debug.h"
#include "sys/httptransfer.h"

const char* const TSimpleHttp::kUserAgent = "rezod/Mac";

namespace {

// Read when a request is constructed, so a later SetTimeouts does not change requests already
// running.
long gConnectTimeoutMs = 10000;
long gTransferTimeoutMs = 30000;

bool IsUnreserved(unsigned char c)
{
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

// One request. Once its owner lets go it lives on the orphan list until its transfer
// ends, and never touches the owner again.
class THttpData
{
public:
  THttpData(const str& url, const str& outputFile, const str& arguments, bool post)
    : mUrl(url), mStatus(TSimpleHttp::kRunning), mFile(nullptr), mBuffer(1, 0), mReceived(0)
  {
    sys::THttpRequest request;
    // For GET the arguments, which already start with '?', become part of the URL; for POST they
    // travel as the body.
    request.url = post ? std::string(url.c_str()) : std::string(url.c_str()) + arguments.c_str();
    request.post = post;
    if (post) request.body = arguments.c_str();
    request.userAgent = TSimpleHttp::kUserAgent;
    request.connectTimeoutMs = gConnectTimeoutMs;
    request.transferTimeoutMs = gTransferTimeoutMs;
    request.maxReplyBytes = TSimpleHttp::kMaxReplyBytes;
    std::string error;
    mTransfer = sys::THttpTransfer::Start(
        request, [this](const char* data, size_t n) { return Store(data, n); }, &error);
    bool connected = mTransfer != nullptr;
    // The file is opened even if the transfer did not start; when both fail, kFailed takes
    // precedence over kNoOutputFile.
    if (outputFile.length() > 0)
    {
      mFile = hb_open(outputFile.c_str(), kFileWrite);
      if (!mFile)
      {
        mStatus = connected ? TSimpleHttp::kNoOutputFile : TSimpleHttp::kFailed;
        WriteDbg("HTTP reply file %s does not open for writing", outputFile.c_str());
        mTransfer.reset();
        return;
      }
    }
    if (!connected)
    {
      mStatus = TSimpleHttp::kFailed;
      WriteDbg("HTTP request to %s did not start: %s", mUrl.c_str(), error.c_str());
      CloseFile();
    }
  }

  ~THttpData() { CloseFile(); }

  // Takes in what the transfer engine did since the last look.
  int Update()
  {
    // A final status sticks, so Update may be called again at no cost after the transfer has been
    // dropped.
    if (mStatus != TSimpleHttp::kRunning || !mTransfer) return mStatus;
    sys::THttpTransfer::EState state = mTransfer->State();
    if (state == sys::THttpTransfer::kRunning) return mStatus;
    // A finished transfer counts as done only if the reply file also flushes and closes without
    // error.
    if (state == sys::THttpTransfer::kDone && CloseFile())
    {
      mStatus = TSimpleHttp::kDone;
      mResponseCode = mTransfer->ResponseCode();
    }
    else
    {
      mStatus = TSimpleHttp::kFailed;
      WriteDbg("HTTP request to %s failed: %s", mUrl.c_str(),
               state == sys::THttpTransfer::kDone ? "the reply file could not be written"
                                                  : mTransfer->Error().c_str());
      CloseFile();
    }
    // Dropped last, since the response code and the error text are read from it above.
    mTransfer.reset();
    return mStatus;
  }

  int Status() const { return mStatus; }
  long ResponseCode() const { return mResponseCode; }
  // CloseFile sets mFile to null, so mWroteFile is what still marks a file reply after the end.
  bool ToFile() const { return mFile != nullptr || mWroteFile; }
  const char* Contents() const { return mBuffer.data(); }

private:
  bool Store(const char* data, size_t n)
  {
    if (mFile)
      return hb_write(mFile, data, static_cast<int>(n)) == static_cast<int>(n);
    // Doubles from 1 so the text always ends in a zero byte.
    size_t capacity = mBuffer.size();
    while (capacity < mReceived + n + 1) capacity *= 2;
    // The extra 1 leaves room for the zero: a first block of 5 bytes needs 6 and grows the buffer
    // from 1 to 8, and 3 more need 9 and make it 16.
    if (capacity != mBuffer.size()) mBuffer.resize(capacity);
    memcpy(mBuffer.data() + mReceived, data, n);
    mReceived += n;
    mBuffer[mReceived] = 0;
    return true;
  }

  bool CloseFile()
  {
    if (!mFile) return true;
    mWroteFile = true;
    bool ok = mFile->Flush();
    // Close stands left of && so that it runs even after a failed flush.
    ok = mFile->Close() == 0 && ok;
    hb_close(mFile);
    mFile = nullptr;
    return ok;
  }

  str mUrl;
  int mStatus;
  TFile* mFile;
  bool mWroteFile = false;
  std::vector<char> mBuffer;
  size_t mReceived;
  long mResponseCode = 0;
  // Declared last and so destroyed first, while the buffer its callback writes to still exists.
  std::unique_ptr<sys::THttpTransfer> mTransfer;
};

namespace {

// Requests whose owners let go while they ran; they finish unseen. Reached through a
// leaked pointer so late destructors never meet a destroyed list.
std::list<THttpData*>& Orphans()
{
  static std::list<THttpData*>* orphans = new std::list<THttpData*>;
  return *orphans;
}

// Advances every transfer once and frees the orphans that have ended.
void Advance()
{
  // Polling comes before the loop, so orphans that end in this poll are freed in the same pass.
  sys::THttpTransfer::PollAll();
  std::list<THttpData*>& orphans = Orphans();
  for (auto it = orphans.begin(); it != orphans.end();)
  {
    if ((*it)->Update() != TSimpleHttp::kRunning)
    {
      delete *it;
      it = orphans.erase(it);
    }
    else
    {
      ++it;
    }
  }
}

}  // namespace

TSimpleHttp::TSimpleHttp() : mFirstArgument(true), mPost(false), mRequest(nullptr) {}

TSimpleHttp::~TSimpleHttp()
{
  LetGo();
}

void TSimpleHttp::LetGo()
{
  if (!mRequest) return;
  // The update catches a request that has already ended, which can be deleted at once. An orphan
  // moves on only while some client keeps calling Advance.
  if (mRequest->Update() == kRunning)
    Orphans().push_back(mRequest);
  else
    delete mRequest;
  mRequest = nullptr;
  Advance();
}

void TSimpleHttp::Init(const char* url, bool post, const char* outputFile)
{
  mUrl = url ? url : "";
  mOutputFile = outputFile ? outputFile : "";
  mPost = post;
  mArguments = str();
  mFirstArgument = true;
  LetGo();
}

str TSimpleHttp::EncodeValue(const char* value)
{
  str out;
  if (!value) return out;
  static const char kHex[] = "0123456789ABCDEF";
  // Bytes are read as unsigned so that those above 127 index kHex correctly: a space becomes %20,
  // and the UTF-8 bytes C3 A9 become %C3%A9.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(value); *p; ++p)
  {
    if (IsUnreserved(*p))
    {
      out += static_cast<char>(*p);
    }
    else
    {
      out += '%';
      out += kHex[*p >> 4];
      out += kHex[*p & 15];
    }
  }
  return out;
}

void TSimpleHttp::AddArg(const char* name, const char* value)
{
  // Adding a=1 and then b with the value "x y" gives ?a=1&b=x%20y for GET and the same without '?'
  // for POST. The name is added unencoded.
  if (!mFirstArgument)
    mArguments += "&";
  else if (!mPost)
    mArguments += "?";
  mArguments += name ? name : "";
  mArguments += "=";
  mArguments += EncodeValue(value);
  mFirstArgument = false;
}

void TSimpleHttp::AddArg(const char* name, int value)
{
  AddArg(name, str::getFormatted("%d", value).c_str());
}

void TSimpleHttp::DoRequest(int)
{
  // The arguments are kept, so a second call sends the same request again while a running first
  // one finishes as an orphan.
  LetGo();
  mRequest = new THttpData(mUrl, mOutputFile, mArguments, mPost);
  Advance();
}

int TSimpleHttp::GetStatus()
{
  if (!mRequest) return kFailed;
  // Advance updates only the orphans, so this client's own request needs the Update below.
  Advance();
  return mRequest->Update();
}

const char* TSimpleHttp::GetContents()
{
  // This does not poll the engine; progress comes from GetStatus. The text carries no length, so a
  // zero byte inside the reply looks like its end.
  if (!mRequest || mRequest->Update() != kDone || mRequest->ToFile()) return nullptr;
  return mRequest->Contents();
}

long TSimpleHttp::GetResponseCode()
{
  if (!mRequest || mRequest->Update() != kDone) return 0;
  return mRequest->ResponseCode();
}

void TSimpleHttp::SetTimeouts(long connectMs, long transferMs)
{
  gConnectTimeoutMs = connectMs;
  gTransferTimeoutMs = transferMs;
}
