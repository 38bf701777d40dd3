#ifndef QUILLON_TESTS_CORE_ANIMATIONFIXTURE_H
#define QUILLON_TESTS_CORE_ANIMATIONFIXTURE_H

// Animation files built in memory: ".anm" bytes, animation descriptions and strip
// images whose frames are told apart by colour.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "../gl/glrun.h"

namespace animfix {

// Little-endian ".anm" writer.
struct TAnm
{
  std::vector<unsigned char> bytes;

  TAnm& Tag(const char* t)
  {
    bytes.insert(bytes.end(), t, t + 4);
    return *this;
  }
  TAnm& Int(int32_t v)
  {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(u >> (8 * i)));
    return *this;
  }
  TAnm& Float(float f)
  {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    return Int(int32_t(u));
  }
  TAnm& String(const std::string& s)
  {
    Int(int32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
};

struct TAnmAnchor
{
  int x, y;
  std::string name;
};

struct TAnmFrame
{
  TAnmFrame(int rx, int ry, int fx, int fy, int fw, int fh)
    : regx(rx), regy(ry), x(fx), y(fy), w(fw), h(fh) {}
  int regx, regy, x, y, w, h;
  float alpha = 1;
  float xform[6] = {-10000000.0f, 0, 0, 0, 0, 0};
  std::string name;
  std::vector<TAnmAnchor> anchors;
};

// The header and image section of an ".anm" file up to and including the frame count.
inline TAnm AnmHead(int version, const std::string& image, const std::string& mask, int count)
{
  TAnm a;
  a.Tag("ANIM").Int(0).Int(version).String("seq").String("src");
  a.Tag("IMGN").Int(3).Int(4).Int(64).Int(32);
  if (version == 1) a.Int(11).Int(12).Int(13).Int(14);
  a.String(image).String(mask).Tag("FRMS").Int(count);
  return a;
}

inline void AnmFrame(TAnm& a, int version, const TAnmFrame& f)
{
  a.Int(f.regx).Int(f.regy).Int(f.x).Int(f.y).Int(f.w).Int(f.h);
  if (version >= 2) a.Float(f.alpha);
  for (float v : f.xform) a.Float(v);
  a.String(f.name).Int(int32_t(f.anchors.size()));
  for (const TAnmAnchor& an : f.anchors) a.Int(an.x).Int(an.y).String(an.name);
}

inline std::vector<unsigned char> Anm(int version, const std::string& image,
                                      const std::vector<TAnmFrame>& frames, const char* script)
{
  TAnm a = AnmHead(version, image, "", int(frames.size()));
  for (const TAnmFrame& f : frames) AnmFrame(a, version, f);
  if (script) a.Tag("SCRP").String(script);
  return a.bytes;
}

inline std::vector<unsigned char> Text(const std::string& s)
{
  return std::vector<unsigned char>(s.begin(), s.end());
}

// Frame colours of the strip images: frame i of a strip is filled with Shade(i).
inline TColor32 Shade(int i)
{
  static const uint32_t kColours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u,
                                      0xFF00FFFFu, 0xFFFF00FFu};
  return TColor32(kColours[i % 6]);
}

// A strip of n frames of w x h side by side, opaque.
inline void AddStrip(const std::string& name, int n, int w, int h)
{
  std::vector<TColor32> pixels(size_t(n) * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < n * w; ++x) pixels[size_t(y) * n * w + x] = Shade(x / w);
  glrun::AddFile(name, glrun::EncodePng(pixels, n * w, h, true));
}

// An animation description of a strip of n frames of w x h, registration point at the
// frame centre, with an optional script element.
inline std::string StripXml(const std::string& image, int n, int w, int h, const std::string& script)
{
  std::string xml = "<sequence name=\"strip\"><img name=\"" + image + "\" w=\"" +
                    std::to_string(n * w) + "\" h=\"" + std::to_string(h) + "\"/><framelist>";
  for (int i = 0; i < n; ++i)
    xml += "<frame x=\"" + std::to_string(i * w) + "\" y=\"0\" w=\"" + std::to_string(w) +
           "\" h=\"" + std::to_string(h) + "\" regx=\"" + std::to_string(w / 2) + "\" regy=\"" +
           std::to_string(h / 2) + "\"/>";
  xml += "</framelist>";
  if (!script.empty()) xml += "<script luascript=\"" + script + "\"/>";
  xml += "</sequence>";
  return xml;
}

}  // namespace animfix

#endif
