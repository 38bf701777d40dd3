#ifndef GASTROVA_TESTS_FOUNDATION_CONFIGFIXTURE_H
#define GASTROVA_TESTS_FOUNDATION_CONFIGFIXTURE_H

// Configuration files as memory files and a resource manager made over them; the log of
// each test is captured so tests can look for the line a fault costs.

#include <list>
#include <string>

#include <gtest/gtest.h>

#include "core/io/file.h"
#include "foundation/resourcemanager.h"

// Runs f and returns what it wrote to the log.
template <class F>
std::string Logged(F f)
{
  testing::internal::CaptureStderr();
  f();
  return testing::internal::GetCapturedStderr();
}

inline int Lines(const std::string& log)
{
  int n = 0;
  for (char c : log) n += c == '\n';
  return n;
}

class TConfigTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    TResourceManager::Delete();
    for (const std::string& name : mNames) TFile::AddMemoryFile(name.c_str(), nullptr, 0);
    mNames.clear();
  }

  // Registers text as a virtual file; the fixture keeps it alive.
  void Put(const std::string& name, const std::string& text)
  {
    mBlocks.push_back(text);
    TFile::AddMemoryFile(name.c_str(), &mBlocks.back()[0], unsigned(text.size()));
    mNames.push_back(name);
  }

  // A new resource manager over the files put so far; its start-up log is dropped.
  TResourceManager* Create()
  {
    testing::internal::CaptureStderr();
    TResourceManager* manager = TResourceManager::Create();
    testing::internal::GetCapturedStderr();
    return manager;
  }

  std::list<std::string> mBlocks;
  std::list<std::string> mNames;
};

// One curve element of a curve file from its points, each (x, y, left x, left y,
// right x, right y).
struct TPointText
{
  float x, y, lx, ly, rx, ry;
};

inline std::string CurveXml(int index, const std::string& name, std::initializer_list<TPointText> points)
{
  std::string out = "<Curve" + std::to_string(index) + " name=\"" + name + "\" point_count=\"" +
                    std::to_string(points.size()) + "\">";
  int i = 1;
  for (const TPointText& p : points)
  {
    char buf[256];
    snprintf(buf, sizeof buf,
             "<Point%d position_x=\"%g\" position_y=\"%g\" left_anchor_x=\"%g\" left_anchor_y=\"%g\" "
             "right_anchor_x=\"%g\" right_anchor_y=\"%g\"/>",
             i++, p.x, p.y, p.lx, p.ly, p.rx, p.ry);
    out += buf;
  }
  return out + "</Curve" + std::to_string(index) + ">";
}

inline std::string CurvesXml(int count, const std::string& curves)
{
  return "<Curves count=\"" + std::to_string(count) + "\">" + curves + "</Curves>";
}

#endif
