/*
 * Ties the running game to the services of the system: product data and folders, the drawing
 * context, the clock and the cursor. The constructor takes over the system object, enters the
 * resources folder and creates the managers, but no window. The first SetDisplay creates the
 * context and does the one-time drawing set-up; later calls resize that same context. Each frame
 * then passes through BeginDraw and EndDraw, which finishes a pending capture before it swaps. The
 * display size, the full-screen flag and the context are shared by these methods, so a change to
 * one has to keep them in step.
 */
#include "mac/platformdata.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include "core/asset/assetmanager.h"
#include "core/io/file.h"
#include "core/text/fontdata.h"
#include "core/text/hbminivecdraw.h"
#include "core/app/platform.h"
#include "core/lua/scriptdeadline.h"
#include "core/gfx/renderer.h"
#include "core/io/stringtable.h"
#include "core/gfx/texture.h"
#include "core/gfx/texturedata.h"
#include "core/gfx/vertexset.h"
#include "core/ui/windowmanager.h"
#include "gl/gldisplayhandler.h"
#include "mac/debug.h"
#include "mac/systemcursor.h"
#include "mac/soundmanager.h"
#include "sys/glcontext.h"
#include "sys/quitsignals.h"
#include "sys/system.h"

namespace {

// The version of a program that names none of its own.
const char* const kDefaultVersion = "1.0";

// Window titles are ISO Latin-1 bytes; the window system takes UTF-8.
std::string Latin1ToUtf8(const char* text)
{
  std::string out;
  // Bytes below 0x80 stay as they are and the rest become two bytes: 0xE9 gives 0xC3 0xA9. A null
  // text gives an empty string.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p)
  {
    if (*p < 0x80)
    {
      out += char(*p);
    }
    else
    {
      out += char(0xC0 | (*p >> 6));
      out += char(0x80 | (*p & 0x3F));
    }
  }
  return out;
}

// Without its drawing context the program has nothing to draw with: the run ends.
[[noreturn]] void ContextFailed(const std::string& error, const char* file, int line)
{
  // The message is written first because std::exit does not return; it also skips the destructors
  // of the callers' local objects.
  WriteDbg("aglGetError %s in file %s at line %d", error.c_str(), file, line);
  std::exit(-2);
}

}  // namespace

TPlatformData* TPlatformData::mInstance = nullptr;

TPlatformData::TPlatformData(int argc, char** argv, bool, std::unique_ptr<sys::TSystem> system)
  : mFontData(nullptr),
    mMiniVecDraw(nullptr),
    mWindowManager(nullptr),
    mAssetManager(nullptr),
    mSoundManager(nullptr),
    mStringTable(nullptr),
    mCursorMode(0),
    mSystem(std::move(system)),
    mStartTime(0),
    mForeground(true),
    mFullscreen(false),
    mShowCursor(true),
    mQuitPending(false),
    mWidth(0),
    mHeight(0),
    mCursorHotSpot{0, 0}
{
  mDisplayMade = false;
  mLastFpsLog = 0;
  // Set before the managers are created, so the instance pointer is already valid while their
  // constructors run.
  mInstance = this;
  mFontData = new TFontData;
  // Everything below reads the clock, the product or the folders from mSystem, so an empty pointer
  // is replaced here first.
  if (!mSystem) mSystem = sys::TSystem::CreateDesktop(argc, argv, kDefaultVersion);
  mStartTime = mSystem->Time().Milliseconds();
  // Seeds the rand() sequence that hbGenerateGUIDStr draws on for the last eight digits of a row
  // id.
  srand(unsigned(time(nullptr)));
  TScriptDeadline::SetQuitSignalSource(&sys::QuitSignalCount);

  const sys::TProductInfo& product = mSystem->Product();
  mProductName = product.name.c_str();
  mWindowTitle = mProductName;
  // The working folder changes before the scan below, so relative paths used there start from the
  // resources folder. A failure is logged and start-up goes on.
  if (!product.resourcesFolder.empty() && !sys::SetWorkingFolder(product.resourcesFolder))
    WriteDbg("Cannot enter the resources folder %s", product.resourcesFolder.c_str());

  // The first scan sees the mask list, the archives and the assets folder only: the
  // folders below are still unknown.
  TFile::ScanForResources();
  mWindowManager = new TWindowManager;
  mAssetManager = new TAssetManager;
  mStringTable = new TStringTable;

  // The folder names are built from the lower-cased product name, while the window title keeps its
  // original spelling.
  std::string app = GetProductName().c_str();
  mUserFolder = mSystem->Folders().UserFolder(app).c_str();
  mCommonFolder = mSystem->Folders().CommonFolder(app).c_str();
  mDesktopFolder = mSystem->Folders().DesktopFolder().c_str();
  if (mUserFolder.length() == 0) WriteDbg("No user folder: settings and saves stay unwritten");
  mVersion = product.version.c_str();
}

TPlatformData::~TPlatformData()
{
  // The source is unhooked first, so script deadlines no longer ask for the signal count while the
  // rest is taken down.
  TScriptDeadline::SetQuitSignalSource(nullptr);
  // Leaving full screen and the window manager go here once they exist.
  delete mMiniVecDraw;
  mMiniVecDraw = nullptr;
  delete mFontData;
  mFontData = nullptr;
  if (mContext)
  {
    bool current = mContext->MakeCurrent();
    // The error text is copied before the reset, because the context that holds it is gone by the
    // time it is reported.
    std::string error = mContext->LastError();
    mContext.reset();
    if (!current) ContextFailed(error, __FILE__, __LINE__);
  }
  delete mWindowManager;
  mWindowManager = nullptr;
  delete mSoundManager;
  mSoundManager = nullptr;
  mTaskList.DestroyAll();
  // Cleared only when it still points here, so destroying an older object leaves a newer instance
  // registered.
  if (mInstance == this) mInstance = nullptr;
}

void TPlatformData::Init() {}

void TPlatformData::SetWindowTitle(const char* title)
{
  mWindowTitle = title;
  // Before the first SetDisplay there is no context; the stored title is then used when the
  // context is created.
  if (mContext) mContext->SetTitle(Latin1ToUtf8(title));
}

void TPlatformData::CreateApplicationWindow()
{
  // The window itself is made by the first SetDisplay; the request is answered idle.
  QueueEvent(TEvent{TEvent::kEvIdle, 0, 0, 0, 0});
}

bool TPlatformData::IsForeground()
{
  return mForeground;
}

bool TPlatformData::SetFullscreen(bool fullscreen)
{
  // A display that exists is made again at its size in the new mode; a switch the
  // display refuses is reported, not taken for done.
  if (mContext && fullscreen != mFullscreen)
    SetDisplay(mWidth, mHeight, fullscreen);
  else
    mFullscreen = fullscreen;
  // SetDisplay writes the mode really reached into mFullscreen, so this is false when the display
  // refused the switch. Without a context the wish is just recorded and the result is true.
  return mFullscreen == fullscreen;
}

bool TPlatformData::IsFullscreen()
{
  return mFullscreen;
}

void TPlatformData::GetDisplay(unsigned* width, unsigned* height, bool* fullscreen)
{
  if (width) *width = mWidth;
  if (height) *height = mHeight;
  if (fullscreen) *fullscreen = mFullscreen;
}

void TPlatformData::SetDisplay(unsigned width, unsigned height, bool fullscreen)
{
  mWidth = width;
  mHeight = height;
  mFullscreen = fullscreen;
  // The context lives on through size and mode changes, and with it every texture.
  if (mContext)
  {
    // A failed resize is logged and not fatal, unlike a failed creation below, because the
    // existing context can still be used.
    if (!mContext->Resize(width, height, fullscreen))
      WriteDbg("Display of %ux%u could not be made: %s", width, height, mContext->LastError().c_str());
    // The requested mode was stored above; reading it back keeps the flag true to what the window
    // system granted.
    mFullscreen = mContext->IsFullscreen();
  }
  else
  {
    std::string error;
    // When full screen is refused, a context can still come back as a window, with the reason in
    // error; only an empty pointer ends the run.
    mContext = sys::TGLContext::Create(width, height, fullscreen, Latin1ToUtf8(mWindowTitle.c_str()),
                                       &error);
    if (!mContext) ContextFailed(error, __FILE__, __LINE__);
    if (fullscreen && !mContext->IsFullscreen())
      WriteDbg("Display of %ux%u stays a window: %s", width, height, error.c_str());
    mFullscreen = mContext->IsFullscreen();
  }
  // The handler and renderer calls below work on the current context, so this has to come first,
  // after a resize as well as after a creation.
  if (!mContext->MakeCurrent()) ContextFailed(mContext->LastError(), __FILE__, __LINE__);
  TRenderer* renderer = TRenderer::GetInstance();
  TGLDisplayHandler* handler = renderer->GetDisplayHandler();
  handler->SetAuxFramebuffer(mContext->AuxFramebuffer());
  handler->SetDisplay(width, height, false, false, false, false);
  if (!mDisplayMade)
  {
    // One-time work that needs a current context and a sized handler: the first clear, the cursor
    // texture and the calibration of the vector drawing. A resize keeps the context, so none of it
    // is repeated.
    mDisplayMade = true;
    ClearFirstFrame();
    // The image is registered under its name as an in-memory file first, since the texture is then
    // looked up by that name.
    TFile::AddMemoryFile(kSystemCursorName, kSystemCursorPng, kSystemCursorPngSize);
    boost::shared_ptr<TTexture> cursor = TTexture::GetSimple(kSystemCursorName);
    if (cursor)
      SetCursor(cursor, TPoint{1, 1}, false);
    else
      WriteDbg("The built-in cursor could not be loaded");
    mMiniVecDraw = new THbMiniVecDraw;
    mMiniVecDraw->Calibrate();
  }
  // The clipping rectangle of the old size is taken off before the new one goes on, so repeated
  // size changes do not pile up rectangles.
  renderer->PopClippingRectangle();
  renderer->SetClippingRectangle(TURect(0, 0, width, height));
}

void TPlatformData::ClearFirstFrame()
{
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->BeginDraw(false);
  renderer->Begin2d();
  renderer->FillRect(TRect{0, 0, int32_t(mWidth), int32_t(mHeight)}, TColor{0, 0, 0, 0},
                     boost::shared_ptr<TTexture>());
  renderer->End2d();
  renderer->EndDraw(true);
}

bool TPlatformData::BeginDraw(bool copyFront)
{
  // Another context may have become current since the last frame, so this one is selected again
  // before any drawing.
  if (mContext) mContext->MakeCurrent();
  return TRenderer::GetInstance()->GetDisplayHandler()->BeginDraw(copyFront);
}

void TPlatformData::EndDraw(bool swap)
{
  TRenderer* renderer = TRenderer::GetInstance();
  TGLDisplayHandler* handler = renderer->GetDisplayHandler();
  // A capture texture is set when a copy of the frame was asked for; it is handled before the
  // handler ends the frame and the buffers are swapped.
  boost::shared_ptr<TTexture> capture = renderer->GetCaptureTexture();
  if (capture)
  {
    // The copy lands upside down; drawing it over itself flipped turns it round.
    if (handler->BeginRenderTarget(capture, TRenderer::kRenderTargetOpaque)) handler->EndRenderTarget();
    if (handler->BeginRenderTarget(capture, TRenderer::kRenderTargetOpaqueOverlay))
    {
      handler->Begin2d();
      handler->SetBlendMode(TRenderer::kBlendOpaque);
      float w = float(capture->GetWidth()), h = float(capture->GetHeight());
      // The corners start at the bottom left and run round to the top left, while the texture
      // coordinates start at 0, 0; that pairing makes the vertical flip.
      TVec2 corners[4] = {TVec2(0, h), TVec2(w, h), TVec2(w, 0), TVec2(0, 0)};
      TTextureData* data = capture->GetData();
      // The surface may be larger than the image, so the coordinates stop at the used part: 800 by
      // 600 in a 1024 by 1024 surface ends at 0.78125 and 0.5859375.
      TVec2 uv[2] = {TVec2(0, 0), TVec2(w / float(data->mSurfaceWidth), h / float(data->mSurfaceHeight))};
      TTransformedLitVert verts[4];
      CreateVertsFromRect(TVec2(0, 0), verts, corners, uv, TMat3(), 1.0f, TColor{1, 1, 1, 1});
      // The texture bound before the flip is remembered and put back, so later drawing does not
      // pick up the capture by accident.
      TTextureData* previous = handler->GetTextureData();
      handler->SetTextureData(data);
      TVertexSet set(verts, 4);
      handler->DrawVertices(TRenderer::kTriangleFan, set);
      handler->SetTextureData(previous);
      handler->End2d();
      handler->EndRenderTarget();
    }
    // Clearing the request makes a capture last one frame, even when a render target could not be
    // opened.
    renderer->SetCaptureTexture(boost::shared_ptr<TTexture>());
  }
  handler->EndDraw(swap);
  if (swap && mContext) mContext->Swap();
  LogFrameRate();
}

void TPlatformData::LogFrameRate()
{
  // The switch is read once, on the first frame.
  if (mFpsSwitch < 0) mFpsSwitch = getenv("QUILLON_SHOWFPS") ? 1 : 0;
  // A negative mFpsSwitch means not yet read, so the environment is looked up once and a disabled
  // log costs two comparisons a frame.
  if (!mFpsSwitch) return;
  unsigned now = Timer();
  mFpsTimes[mFpsNext] = now;
  mFpsNext = (mFpsNext + 1) % kFpsFrames;
  // A rate is considered only when the index wraps to 0, with every slot freshly filled, and more
  // than 1000 ms after the last report.
  if (mFpsNext != 0 || now - mLastFpsLog <= 1000) return;
  // The ring is full: the oldest entry is the one the next frame overwrites.
  unsigned span = now - mFpsTimes[0];
  // Frames that all fall in the same millisecond give a span of 0, which would divide by zero
  // below.
  if (span == 0) return;
  WriteDbg("fps: %f", double(float(1000 * kFpsFrames) / float(span)));
  mLastFpsLog = now;
}

unsigned TPlatformData::Timer()
{
  uint64_t now = mSystem->Time().Milliseconds();
  if (now <= mStartTime) return 0;
  uint64_t elapsed = now - mStartTime;
  // Milliseconds since construction, held at 0 if the clock steps back and at 0xFFFFFFFF after
  // about 49.7 days, so the result never wraps round.
  return elapsed > 0xFFFFFFFFu ? 0xFFFFFFFFu : unsigned(elapsed);
}

unsigned TPlatformData::QuitSignalCount()
{
  return sys::QuitSignalCount();
}

void TPlatformData::Exit(int)
{
  // Only marks the request; nothing is stopped here and the exit code is ignored.
  mQuitPending = true;
}

bool TPlatformData::StringToClipboard(str)
{
  return false;
}

str TPlatformData::StringFromClipboard()
{
  return str();
}

void TPlatformData::ShowCursor(bool show)
{
  // Over the content the software cursor stands for the system one.
  mShowCursor = show;
  if (show && !IsSystemCursorShown() && !IsMouseInContent()) ShowSystemCursor(true);
  if (!show && IsSystemCursorShown() && IsMouseInContent()) ShowSystemCursor(false);
}

bool TPlatformData::IsMouseInContent()
{
  TGLDisplayHandler* handler = TGLDisplayHandler::GetInstance();
  if (!handler) return false;
  TPoint mouse = handler->GetMouse();
  unsigned width = 0, height = 0;
  handler->GetDisplay(&width, &height, nullptr);
  // The far edges are outside: with a width of 800, x = 799 is in and x = 800 is not. The sign is
  // tested before the cast to unsigned.
  return mouse.x >= 0 && mouse.y >= 0 && unsigned(mouse.x) < width && unsigned(mouse.y) < height;
}

bool TPlatformData::GetDisplayReady()
{
  return true;
}

bool TPlatformData::SetCursor(boost::shared_ptr<TTexture> image, TPoint hotSpot, bool systemCursor)
{
  // System cursors and empty images are refused before anything is stored, so the previous cursor
  // stays in use.
  if (systemCursor || !image) return false;
  mCursorImage = image;
  mCursorHotSpot = hotSpot;
  // The system cursor is hidden over the content only, since there the image handed to the display
  // handler takes its place.
  if (IsSystemCursorShown() && IsMouseInContent()) ShowSystemCursor(false);
  TRenderer::GetInstance()->GetDisplayHandler()->SetCursor(image, hotSpot, systemCursor);
  return true;
}

str TPlatformData::GetProductName()
{
  // Lower-cases a copy, so mProductName keeps its spelling.
  str name = mProductName;
  name.downcase();
  return name;
}

str TPlatformData::GetVersion()
{
  return mVersion;
}
