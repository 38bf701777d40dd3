/*
 * Loads an animation description and its image, then draws and measures whichever frame is
 * current. TAnimatedTexture::Get is the way in: it asks the asset registry first, and on a miss
 * registers a new texture, parses the ".xml" or ".anm" file into the TAnimatedTextureData the
 * texture owns, and loads the image. Parsing has to precede loading because it supplies the image
 * names and the directory. The drawing and measuring methods then share mCurrentFrame, and
 * DrawSprite turns that frame into a source rectangle, centre and transform for the base texture.
 */
#include "core/gfx/animatedtexture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/gfx/animatedtexturedata.h"
#include "core/asset/assetmanager.h"
#include "core/gfx/drawspec.h"
#include "core/io/file.h"
#include "core/io/filedata.h"
#include "core/gfx/texturedata.h"
#include "core/io/xmlnode.h"
#include "core/base/log.h"

namespace {

// Animation files are small; anything past this is not one.
const size_t kMaxAnmBytes = 64u << 20;

// The smallest ".anm" frame record (no alpha, name or anchors) and anchor record, so
// that a count can be checked against the bytes left before anything is allocated.
const size_t kMinFrameBytes = 6 * 4 + 6 * 4 + 4 + 4;
// Two coordinates and a name length make 12 bytes; the frame minimum above comes to 56.
const size_t kMinAnchorBytes = 2 * 4 + 4;

// May return null, which each caller checks: Get then still loads a texture, but nothing is
// shared.
TAssetManager* Registry()
{
  return TAssetManager::GetInstance();
}

// Bounds-checked reading of the little-endian ".anm" fields; the first read past the
// end clears ok and every later read yields zero.
struct TAnmReader
{
  // Borrowed, not copied, so the bytes must outlive the reader.
  const unsigned char* data;
  size_t size;
  size_t pos = 0;
  bool ok = true;

  // Zero after a failed read, so a count tested against it cannot pass unless it is zero.
  size_t Left() const { return ok ? size - pos : 0; }

  bool Take(void* out, size_t n)
  {
    // pos never passes size, so this subtraction cannot wrap, whereas pos + n could.
    if (!ok || n > size - pos)
    {
      ok = false;
      // Word combines its four bytes without looking at the result, so they must be defined even
      // on failure.
      std::memset(out, 0, n);
      return false;
    }
    std::memcpy(out, data + pos, n);
    pos += n;
    return true;
  }

  uint32_t Word()
  {
    unsigned char b[4];
    Take(b, 4);
    // Built by shifts, so the host's byte order does not matter: bytes 10 27 00 00 (hex) give
    // 0x2710, which is 10000.
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }

  int Int() { return int(int32_t(Word())); }

  float Float()
  {
    uint32_t w = Word();
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
  }

  // A wrong tag still consumes its four bytes and leaves ok set, so callers must test the result
  // itself.
  bool Tag(const char* tag)
  {
    char b[4];
    return Take(b, 4) && std::memcmp(b, tag, 4) == 0;
  }

  // A length word followed by that many bytes. A zero or negative length is an empty string, not
  // an error.
  str String()
  {
    int n = Int();
    if (n <= 0) return str();
    if (size_t(n) > Left())
    {
      ok = false;
      return str();
    }
    const char* text = reinterpret_cast<const char*>(data + pos);
    // Steps over the full stored length even when the text is shorter: 8 stored bytes holding
    // "walk" and a zero yield 4 characters but advance pos by 8.
    pos += size_t(n);
    // The text ends at its first zero byte.
    const void* zero = std::memchr(text, 0, size_t(n));
    unsigned length = zero ? unsigned(static_cast<const char*>(zero) - text) : unsigned(n);
    return str(text, length);
  }
};

bool ReadWholeFile(str file, std::string* out)
{
  TFile* f = hb_open(file.c_str(), kFileRead);
  if (!f) return false;
  char block[16384];
  bool ok = true;
  while (true)
  {
    int n = hb_read(f, block, int(sizeof block));
    if (n <= 0) break;
    out->append(block, size_t(n));
    // Tested after the append, so the buffer can pass the limit by at most one block. The bytes
    // left in out let ParseFromANM tell an oversized file from one that did not open.
    if (out->size() > kMaxAnmBytes)
    {
      ok = false;
      break;
    }
  }
  hb_close(f);
  return ok;
}

bool IsEmpty(const str& s)
{
  return s.length() == 0;
}

// "1 0 0 1 5 5": up to six numbers; entries not given keep their values.
void ReadTransform(const str& text, float* transform)
{
  const char* p = text.c_str();
  for (int i = 0; i < 6; ++i)
  {
    while (*p == ' ') ++p;
    if (!*p) return;
    // atof stops at the space by itself; the loop below then moves p past the number.
    transform[i] = float(atof(p));
    while (*p && *p != ' ') ++p;
  }
}

}  // namespace

TAnimatedTexture::TAnimatedTexture(str anim) : mAnim(new TAnimatedTextureData)
{
  mAnim->mFileName = anim;
}

TAnimatedTexture::~TAnimatedTexture()
{
  delete mAnim;
}

// Built from the names as requested, before the file is read: "walk" without image or mask gives
// "walk::", and naming the image explicitly gives a separate entry even if the file names the same
// one.
str TAnimatedTexture::GetHandle(str anim, str image, str mask)
{
  return anim + ":" + image + ":" + mask;
}

// Empty when there is no registry, no live asset under the handle, or the cast to this type yields
// nothing.
boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalGet(str handle)
{
  if (!Registry()) return boost::shared_ptr<TAnimatedTexture>();
  boost::shared_ptr<TAsset> asset = Registry()->GetAsset(handle);
  if (!asset) return boost::shared_ptr<TAnimatedTexture>();
  return asset->GetCast<TAnimatedTexture>();
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::InternalNew(str anim, str image, str mask)
{
  boost::shared_ptr<TAnimatedTexture> texture(new TAnimatedTexture(anim));
  if (Registry()) Registry()->AddAsset(GetHandle(anim, image, mask), texture);
  return texture;
}

boost::shared_ptr<TAnimatedTexture> TAnimatedTexture::Get(str anim, str image, str mask)
{
  str handle = GetHandle(anim, image, mask);
  boost::shared_ptr<TAnimatedTexture> texture = InternalGet(handle);
  if (texture) return texture;
  texture = InternalNew(anim, image, mask);
  // Short-circuits, so no image is loaded for a description that failed to parse.
  if (texture->ParseAnimation(image, mask) && texture->LoadTextures())
  {
    texture->MarkMemoryUsed();
    return texture;
  }
  texture.reset();
  // The entry named the texture just dropped; a later Get tries again.
  if (Registry() && !Registry()->GetAsset(handle)) Registry()->RemoveAsset(handle);
  return texture;
}

// Tries the name as given, then with ".xml", then with ".anm". The parser is chosen by finding the
// extension in the name regardless of case; a file with neither is rejected.
bool TAnimatedTexture::ParseAnimation(str image, str mask)
{
  str file = mAnim->mFileName;
  if (!TFile::Exists(file))
  {
    if (TFile::Exists(file + ".xml"))
      file = file + ".xml";
    else if (TFile::Exists(file + ".anm"))
      file = file + ".anm";
    else
      return false;
  }
  bool parsed = false;
  if (file.find(".xml", kStrNoCase) >= 0)
    parsed = ParseFromXML(file);
  else if (file.find(".anm", kStrNoCase) >= 0)
    parsed = ParseFromANM(file);
  if (!parsed) return false;

  str dir = mAnim->mFileName;
  unsigned n = dir.length();
  while (n > 0 && dir[n - 1] != '/' && dir[n - 1] != '\\') --n;
  // Keeps the trailing separator so that names can be appended directly: "anims/walk" gives
  // "anims/", and a bare "walk" gives an empty directory.
  mAnim->mDirectory = dir.substr(0, int(n));

  // Applied after parsing, because the parsers write the file's own names into these same fields.
  if (!IsEmpty(image)) mAnim->mImage = image;
  if (!IsEmpty(mask)) mAnim->mMask = mask;
  return true;
}

bool TAnimatedTexture::LoadTextures()
{
  TTextureData* data = GetData();
  if (!data) return false;
  data->SetFlag(TTextureData::kAlpha, true);
  data->SetFlag(TTextureData::kAlphaFromFile, false);
  str dir = mAnim->mDirectory;
  if (!IsEmpty(mAnim->mMask))
  {
    // Names are tried beside the animation file first and then as they stand, so a description may
    // use either form. Image and mask move together; the two places are not mixed.
    if (data->LoadFile((dir + mAnim->mImage).c_str(), (dir + mAnim->mMask).c_str())) return true;
    return data->LoadFile(mAnim->mImage.c_str(), mAnim->mMask.c_str());
  }
  if (data->LoadFile((dir + mAnim->mImage).c_str(), nullptr)) return true;
  return data->LoadFile(mAnim->mImage.c_str(), nullptr);
}

bool TAnimatedTexture::ParseFromXML(str file)
{
  TXmlNode root;
  root.ParseFile(file.c_str());
  const char* name = mAnim->mFileName.c_str();
  TXmlNode* sequence = root.GetChild("sequence");
  if (!sequence)
  {
    WriteDbg("Animation %s does not contain a sequence node", name);
    return false;
  }
  mAnim->mSequenceName = sequence->GetAttribute("name");
  mAnim->mSource = sequence->GetAttribute("source");

  // A missing image or frame list only clears this flag, so that one run logs each of these
  // problems before the file is rejected.
  bool ok = true;
  TXmlNode* img = sequence->GetChild("img");
  if (img)
  {
    if (!IsEmpty(img->GetAttribute("regx")))
    {
      mAnim->mImageRegX = img->GetAttribute("regx").to_int();
      mAnim->mImageRegY = img->GetAttribute("regy").to_int();
    }
    mAnim->mImageWidth = img->GetAttribute("w").to_int();
    mAnim->mImageHeight = img->GetAttribute("h").to_int();
    mAnim->mImage = img->GetAttribute("name");
    mAnim->mMask = img->GetAttribute("mask");
  }
  else
  {
    WriteDbg("Animation %s does not contain an img node", name);
    ok = false;
  }

  TXmlNode* list = sequence->GetChild("framelist");
  if (!list)
  {
    WriteDbg("Animation %s does not contain a framelist node", name);
    ok = false;
  }
  else
  {
    // Frames are counted first so the vector gets its final size once; the references into it and
    // the look-back to the previous frame rely on it not growing during the second pass.
    int count = 0;
    str childName;
    TXmlNode* child = nullptr;
    list->ResetChildren();
    while (list->GetNextChild(&childName, &child))
      if (childName == "frame") ++count;
    if (count == 0)
    {
      WriteDbg("Animation %s does not contain any frames!", name);
      ok = false;
    }
    mAnim->mFrames.assign(size_t(count), TAnimationFrame());
    mAnim->mFrameCount = count;
    int i = 0;
    list->ResetChildren();
    while (i < count && list->GetNextChild(&childName, &child))
    {
      if (childName != "frame") continue;
      TAnimationFrame& frame = mAnim->mFrames[size_t(i)];
      frame.mX = child->GetAttribute("x").to_int();
      frame.mY = child->GetAttribute("y").to_int();
      frame.mW = child->GetAttribute("w").to_int();
      frame.mH = child->GetAttribute("h").to_int();
      frame.mName = child->GetAttribute("name");
      str alpha = child->GetAttribute("alpha");
      // Unlike the registration point and transform, alpha is not carried over from the previous
      // frame: left out, it is 1.
      frame.mAlpha = IsEmpty(alpha) ? 1.0f : alpha.to_float();
      // regx decides for both coordinates: without it, both come from the previous frame and a
      // lone regy is not read. After a frame at (10, 20), a frame with no regx is also at (10,
      // 20); the first frame falls back to (0, 0).
      if (!IsEmpty(child->GetAttribute("regx")))
      {
        frame.mRegX = child->GetAttribute("regx").to_int();
        frame.mRegY = child->GetAttribute("regy").to_int();
      }
      else if (i > 0)
      {
        frame.mRegX = mAnim->mFrames[size_t(i - 1)].mRegX;
        frame.mRegY = mAnim->mFrames[size_t(i - 1)].mRegY;
      }
      // A transform also carries forward until another frame gives one. A partial one is completed
      // from the frame's defaults, not from the previous frame.
      str xform = child->GetAttribute("xform");
      if (!IsEmpty(xform))
        ReadTransform(xform, frame.mTransform);
      else if (i > 0)
        std::memcpy(frame.mTransform, mAnim->mFrames[size_t(i - 1)].mTransform, sizeof frame.mTransform);

      str anchorName;
      TXmlNode* anchor = nullptr;
      int anchors = 0;
      child->ResetChildren();
      while (child->GetNextChild(&anchorName, &anchor))
        if (anchorName == "anchor") ++anchors;
      frame.mAnchors.reserve(size_t(anchors));
      child->ResetChildren();
      while (child->GetNextChild(&anchorName, &anchor))
      {
        if (anchorName != "anchor") continue;
        TAnimationAnchor a;
        a.mName = anchor->GetAttribute("name");
        a.mX = anchor->GetAttribute("x").to_int();
        a.mY = anchor->GetAttribute("y").to_int();
        frame.mAnchors.push_back(a);
      }
      ++i;
    }
  }

  TXmlNode* script = sequence->GetChild("script");
  if (script)
  {
    mAnim->mScript = script->GetAttribute("luascript");
    if (IsEmpty(mAnim->mScript)) mAnim->mScript = script->GetContent();
  }
  else
  {
    // Builds its list from mFrameCount, so the frame list must have been read by now.
    SetDefaultScript();
  }
  return ok;
}

bool TAnimatedTexture::ParseFromANM(str file)
{
  std::string bytes;
  if (!ReadWholeFile(file, &bytes))
  {
    if (!bytes.empty()) WriteDbg("Animation %s is too large", file.c_str());
    return false;
  }
  // The reader points into bytes, which must stay unchanged while it is in use.
  TAnmReader in{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  TAnimatedTextureData& a = *mAnim;

  if (!in.Tag("ANIM")) return false;
  // Read only to step over it.
  in.Int();
  int version = in.Int();
  a.mSequenceName = in.String();
  a.mSource = in.String();
  if (!in.Tag("IMGN")) return false;
  a.mImageRegX = in.Int();
  a.mImageRegY = in.Int();
  a.mImageWidth = in.Int();
  a.mImageHeight = in.Int();
  // Only version 1 stores these four words; they are skipped to keep the following strings
  // aligned.
  if (version == 1)
    for (int i = 0; i < 4; ++i) in.Int();
  a.mImage = in.String();
  a.mMask = in.String();
  if (!in.Tag("FRMS")) return false;
  int count = in.Int();
  // Checked once here, since reads after a failure yield zeros and a failed count would otherwise
  // pass for an empty animation.
  if (!in.ok) return false;
  if (count < 0) count = 0;
  // Every frame needs its fixed fields, so a count the bytes cannot hold is damage.
  size_t frameBytes = kMinFrameBytes + (version >= 2 ? 4 : 0);
  // Dividing the bytes left avoids an overflowing product. In version 2 a frame takes at least 60
  // bytes, so 1000 bytes left allow at most 16 frames.
  if (size_t(count) > in.Left() / frameBytes)
  {
    WriteDbg("Animation %s is damaged: %d frames in %u bytes", file.c_str(), count,
             unsigned(in.Left()));
    return false;
  }
  a.mFrames.assign(size_t(count), TAnimationFrame());
  a.mFrameCount = count;
  for (int f = 0; f < count && in.ok; ++f)
  {
    TAnimationFrame& frame = a.mFrames[size_t(f)];
    frame.mRegX = in.Int();
    frame.mRegY = in.Int();
    frame.mX = in.Int();
    frame.mY = in.Int();
    frame.mW = in.Int();
    frame.mH = in.Int();
    frame.mAlpha = version >= 2 ? in.Float() : 1.0f;
    for (int k = 0; k < 6; ++k) frame.mTransform[k] = in.Float();
    frame.mName = in.String();
    int anchors = in.Int();
    if (anchors < 0) anchors = 0;
    // The same test as for frames, made before resize so that a damaged count cannot ask for a
    // huge allocation.
    if (size_t(anchors) > in.Left() / kMinAnchorBytes)
    {
      in.ok = false;
      break;
    }
    frame.mAnchors.resize(size_t(anchors));
    for (TAnimationAnchor& anchor : frame.mAnchors)
    {
      anchor.mX = in.Int();
      anchor.mY = in.Int();
      anchor.mName = in.String();
    }
  }
  // Drops the partly filled frames, so Frame returns null for every index afterwards.
  if (!in.ok)
  {
    WriteDbg("Animation %s is damaged: its frames end early", file.c_str());
    a.mFrames.clear();
    a.mFrameCount = 0;
    return false;
  }

  // The script section is optional: too few bytes or another tag here means the default script,
  // while a script cut short rejects the file.
  if (in.Left() >= 4 && in.Tag("SCRP"))
  {
    a.mScript = in.String();
    if (!in.ok)
    {
      WriteDbg("Animation %s is damaged: its script ends early", file.c_str());
      return false;
    }
  }
  else
  {
    SetDefaultScript();
  }
  return true;
}

// Writes a DoAnim that sets a delay of 60 and lists the frames in order. Three frames give
// "frames{1,2,3};", numbered from 1 although mFrames is indexed from 0; with no frames the list is
// left out.
void TAnimatedTexture::SetDefaultScript()
{
  str script = "function DoAnim()\n";
  script += "    delay(60);\n";
  if (mAnim->mFrameCount > 0)
  {
    script += "    frames{";
    script += str::getFormatted("%d", 1);
    for (int i = 2; i <= mAnim->mFrameCount; ++i) script += str::getFormatted(",%d", i);
    script += "};\n";
  }
  script += "end\n";
  mAnim->mScript = script;
}

int TAnimatedTexture::GetNumFrames()
{
  return mAnim->mFrameCount;
}

void TAnimatedTexture::SetCurrentFrame(int frame)
{
  // -1 is let through on purpose: Frame returns null for it, so nothing is drawn and the size is 0
  // by 0.
  if (frame < -1 || frame >= mAnim->mFrameCount) return;
  mAnim->mCurrentFrame = frame;
}

int TAnimatedTexture::GetCurrentFrame()
{
  return mAnim->mCurrentFrame;
}

TPoint TAnimatedTexture::GetRegistrationPoint(int frame)
{
  const TAnimationFrame* f = mAnim->Frame(frame);
  if (!f) return TPoint{0, 0};
  return TPoint{f->mRegX, f->mRegY};
}

TPoint TAnimatedTexture::GetFrameSize(int frame)
{
  const TAnimationFrame* f = mAnim->Frame(frame);
  if (!f) return TPoint{0, 0};
  return TPoint{f->mW, f->mH};
}

// The first anchor with the name wins. Either output pointer may be null, and both targets stay
// untouched when the result is false.
bool TAnimatedTexture::GetAnchorPoint(int frame, str name, int* x, int* y)
{
  const TAnimationFrame* f = mAnim->Frame(frame);
  if (!f) return false;
  for (const TAnimationAnchor& anchor : f->mAnchors)
  {
    if (!(anchor.mName == name)) continue;
    if (x) *x = anchor.mX;
    if (y) *y = anchor.mY;
    return true;
  }
  return false;
}

str TAnimatedTexture::GetScript()
{
  return mAnim->mScript;
}

unsigned int TAnimatedTexture::GetWidth()
{
  const TAnimationFrame* f = mAnim->Frame(mAnim->mCurrentFrame);
  // A negative width from the file would turn into a huge unsigned value, so it counts as 0.
  return f && f->mW > 0 ? unsigned(f->mW) : 0;
}

unsigned int TAnimatedTexture::GetHeight()
{
  const TAnimationFrame* f = mAnim->Frame(mAnim->mCurrentFrame);
  return f && f->mH > 0 ? unsigned(f->mH) : 0;
}

void TAnimatedTexture::Restore()
{
  TTexture::Restore();
}

void TAnimatedTexture::CopyPixels(int x, int y, const TRect* source, boost::shared_ptr<TTexture> target)
{
  // The coordinates go on unchanged: source is not shifted to the current frame.
  TTexture::CopyPixels(x, y, source, target);
}

void TAnimatedTexture::DrawSprite(const TDrawSpec& spec)
{
  // Also covers an animation without frames.
  const TAnimationFrame* frame = mAnim->Frame(mAnim->mCurrentFrame);
  if (!frame) return;

  TDrawSpec s = spec;
  // A centre set by the caller wins; otherwise the frame's registration point is used.
  if (!(s.mFlags & TDrawSpec::kDrawCenter))
  {
    s.mFlags |= TDrawSpec::kDrawCenter;
    s.mCenter = TVec2(float(frame->mRegX), float(frame->mRegY));
    // Mirroring moves the registration point to the other side: at 10 in a frame 64 wide it
    // becomes 54. The subtraction is done in 64 bits because the file's values could overflow an
    // int.
    if (s.mFlags & TDrawSpec::kDrawFlipH) s.mCenter.x = float(int64_t(frame->mW) - frame->mRegX);
    if (s.mFlags & TDrawSpec::kDrawFlipV) s.mCenter.y = float(int64_t(frame->mH) - frame->mRegY);
  }
  if (frame->HasTransform())
  {
    const float* t = frame->mTransform;
    TMat3 own(t[0], t[1], 0, t[2], t[3], 0, t[4], t[5], 1);
    // The frame's own matrix stands on the left so that it applies before the caller's placement.
    s.mMatrix = own * s.mMatrix;
  }
  if (frame->mW <= 0 || frame->mH <= 0) return;

  // Worked out wide: the file's numbers may be anything.
  int64_t left = frame->mX, top = frame->mY;
  int64_t right = left + frame->mW, bottom = top + frame->mH;
  if (s.mFlags & TDrawSpec::kDrawSourceRect)
  {
    // The caller's rectangle is relative to the frame and is clipped to it. For a frame at x 100
    // that is 64 wide, a request for 10 to 80 becomes 110 to 164.
    left = std::max(left, int64_t(s.mSourceRect.left) + frame->mX);
    top = std::max(top, int64_t(s.mSourceRect.top) + frame->mY);
    right = std::min(right, int64_t(s.mSourceRect.right) + frame->mX);
    bottom = std::min(bottom, int64_t(s.mSourceRect.bottom) + frame->mY);
  }
  // Set only after the test above, which needs to know whether the caller gave a rectangle.
  s.mFlags |= TDrawSpec::kDrawSourceRect;
  // Corners outside the unsigned source rectangle's range cannot name image pixels.
  if (left < 0 || top < 0 || right <= left || bottom <= top || right > INT32_MAX || bottom > INT32_MAX)
    return;
  s.mSourceRect = TURect{uint32_t(left), uint32_t(top), uint32_t(right), uint32_t(bottom)};
  s.mAlpha *= frame->mAlpha;
  // Named explicitly to reach the base drawing; a plain call would come back to this override.
  TTexture::DrawSprite(s);
}

void TAnimatedTexture::DrawSprite(float x, float y, float alpha, float scale, float angle, unsigned int flags)
{
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.mMatrix.Rotate(angle);
  // Goes through the other overload, so both forms get the same frame handling.
  DrawSprite(spec);
}
