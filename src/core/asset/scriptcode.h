#ifndef QUILLON_CORE_SCRIPTCODE_H
#define QUILLON_CORE_SCRIPTCODE_H

#include <boost/shared_ptr.hpp>

#include "core/asset/asset.h"
#include "core/base/str.h"

// The compiled chunk of a script file, shared through the asset registry so that each
// file is compiled once while someone holds it.
class TScriptCode : public TAsset
{
public:
  TScriptCode(const char* bytes, unsigned size) : mCode(bytes, size), mSize(size) {}

  const char* GetTypeName() const override { return "TScriptCode"; }
  bool IsKindOf(TClassId classId) const override
  {
    return classId == ClassId() || TAsset::IsKindOf(classId);
  }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&TScriptCode::ClassId); }

  const char* GetBytes() const { return mCode.c_str(); }
  unsigned GetSize() const { return mSize; }

  // The registered chunk of file, or a new compilation; empty when the file does not
  // compile (the message goes to *error).
  static boost::shared_ptr<TScriptCode> Get(str file, str path, str* error);

private:
  str mCode;
  unsigned mSize;
};

#endif
