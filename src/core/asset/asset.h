#ifndef QUILLON_CORE_ASSET_H
#define QUILLON_CORE_ASSET_H

#include <cstdint>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

// Run-time class identity of assets: an address unique to each class, so it has
// pointer width.
typedef intptr_t TClassId;

// Gives a class its own identity: the address of a static object of its ClassId.
#define QUILLON_CLASS_ID_BODY              \
  {                                        \
    static const char kIdentity = 0;       \
    return reinterpret_cast<TClassId>(&kIdentity); \
  }

// A loadable resource shared through boost::shared_ptr. Each derived class gives
// its own ClassId and an IsKindOf that accepts it and every base's id.
class TAsset : public boost::enable_shared_from_this<TAsset>
{
public:
  TAsset() {}
  virtual const char* GetTypeName() const { return "TAsset"; }
  virtual bool IsKindOf(TClassId classId) const { return classId == ClassId(); }
  virtual ~TAsset() {}
  // Give up and rebuild device-dependent resources.
  virtual void Release() {}
  virtual void Restore() {}

  static TClassId ClassId() QUILLON_CLASS_ID_BODY

  // This asset as a T sharing ownership with its owners; empty when it is no T or
  // when no shared pointer owns it.
  template <class T>
  boost::shared_ptr<T> GetCast()
  {
    if (!IsKindOf(T::ClassId())) return boost::shared_ptr<T>();
    boost::shared_ptr<TAsset> self = weak_from_this().lock();
    if (!self) return boost::shared_ptr<T>();
    return boost::static_pointer_cast<T>(self);
  }

private:
  TAsset(const TAsset&) = delete;
  TAsset& operator=(const TAsset&) = delete;
};

typedef boost::shared_ptr<TAsset> TAssetRef;

#endif
