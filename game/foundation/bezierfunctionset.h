#ifndef GASTROVA_FOUNDATION_BEZIERFUNCTIONSET_H
#define GASTROVA_FOUNDATION_BEZIERFUNCTIONSET_H

#include <map>

#include "core/base/str.h"

class TBezierFunction;
class TXmlNode;

// The curves of one curve file by lower-cased name, with the smallest and largest argument
// over all of them. The file's tree comes from the resource manager by path, so Init
// re-reads whatever tree is registered now. Owned by the resource manager, which keeps
// it at one address for as long as it lives.
class TBezierFunctionSet
{
public:
  // More curves than this in one file are ignored.
  static const int kMaxCurves = 64;
  // The range of a set without curves.
  static constexpr float kEmptyMin = 100000.0f;
  static constexpr float kEmptyMax = -100000.0f;

  explicit TBezierFunctionSet(str path);
  virtual ~TBezierFunctionSet();

  // Deletes every curve and reads the file's curves again; the first curve of a name wins.
  void Init();
  // Reads the curves from a document root (its Curves element); null empties the set.
  void Init(TXmlNode* root);

  // The named curve's value at x, or def when the set has no such curve.
  float getValue(str name, float x, float def) const;
  bool HasCurve(str name) const;
  float GetMinArgument() const { return mMinArgument; }
  float GetMaxArgument() const { return mMaxArgument; }
  const str& GetPath() const { return mPath; }
  unsigned GetCurveCount() const { return unsigned(mCurves.size()); }
  // Null when the set has no curve of that name.
  const TBezierFunction* GetCurve(str name) const;

private:
  TBezierFunctionSet(const TBezierFunctionSet&) = delete;
  TBezierFunctionSet& operator=(const TBezierFunctionSet&) = delete;

  void Clear();

  str mPath;
  float mMinArgument;
  float mMaxArgument;
  std::map<str, TBezierFunction*> mCurves;
};

#endif
