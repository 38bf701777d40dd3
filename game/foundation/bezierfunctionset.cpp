/*
 * Loads the named curves of one XML tree and answers look-ups by name. The constructor and the
 * path form of Init fetch the tree and hand it to the other Init, which empties the set, adds the
 * curves and then widens the argument range over them. Names are lower-cased both on loading and
 * on look-up, so case does not matter.
 */
#include "foundation/bezierfunctionset.h"

#include <algorithm>

#include "core/io/xmlnode.h"
#include "foundation/bezierfunction.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "mac/debug.h"

TBezierFunctionSet::TBezierFunctionSet(str path)
  : mPath(path), mMinArgument(kEmptyMin), mMaxArgument(kEmptyMax)
{
  Init();
}

TBezierFunctionSet::~TBezierFunctionSet()
{
  Clear();
}

void TBezierFunctionSet::Clear()
{
  for (auto& entry : mCurves) delete entry.second;
  mCurves.clear();
  // Init only widens the range, so without this reset a reload would keep the old limits.
  mMinArgument = kEmptyMin;
  mMaxArgument = kEmptyMax;
}

void TBezierFunctionSet::Init()
{
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = resources ? resources->GetXml(mPath) : nullptr;
  if (!root) WriteDbg("Curve file %s is not loaded; its set is empty", mPath.c_str());
  Init(root);
}

void TBezierFunctionSet::Init(TXmlNode* root)
{
  Clear();
  if (!root) return;
  TXmlNode* curves = TConfigReader::Child(root, "Curves", mPath);
  if (!curves) return;
  int count = TConfigReader::Int(curves, "count", mPath);
  if (count > kMaxCurves)
  {
    WriteDbg("%s: count %d is above %d, the rest is ignored", mPath.c_str(), count, kMaxCurves);
    count = kMaxCurves;
  }
  // Elements count from Curve1; a zero or negative count leaves the set empty.
  for (int i = 1; i <= count; ++i)
  {
    str element = str::getFormatted("Curve%d", i);
    str where = str::getFormatted("%s %s", mPath.c_str(), element.c_str());
    TXmlNode* node = TConfigReader::Child(curves, element.c_str(), mPath);
    if (!node) continue;
    str name = TConfigReader::Text(node, "name", where);
    if (name.length() == 0) continue;
    name.downcase();
    // Tested before the new below, because assigning over an existing entry would leak the curve
    // it owns.
    if (mCurves.count(name))
    {
      WriteDbg("%s: a second curve named %s is ignored", where.c_str(), name.c_str());
      continue;
    }
    mCurves[name] = new TBezierFunction(node, where);
  }
  // The range starts inverted, so a single curve over 0 to 2 sets both ends: min(100000, 0) = 0
  // and max(-100000, 2) = 2.
  for (const auto& entry : mCurves)
  {
    mMinArgument = std::min(mMinArgument, entry.second->getMinArgument());
    mMaxArgument = std::max(mMaxArgument, entry.second->getMaxArgument());
  }
}

const TBezierFunction* TBezierFunctionSet::GetCurve(str name) const
{
  name.downcase();
  auto it = mCurves.find(name);
  return it == mCurves.end() ? nullptr : it->second;
}

bool TBezierFunctionSet::HasCurve(str name) const
{
  return GetCurve(name) != nullptr;
}

float TBezierFunctionSet::getValue(str name, float x, float def) const
{
  const TBezierFunction* curve = GetCurve(name);
  return curve ? curve->getValue(x) : def;
}
