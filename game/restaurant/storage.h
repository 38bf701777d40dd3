#ifndef GASTROVA_RESTAURANT_STORAGE_H
#define GASTROVA_RESTAURANT_STORAGE_H

#include <set>

// The registry of the live objects of one short-lived effect type T, all static: an
// effect inserts itself into mHolder when made and into mRemoveHolder when it has played
// out, and its owner (the level, a room, the shop screen) walks the registry once a frame
// and prunes it right after, so an effect never deletes itself inside its own update.
// Objects are deleted only by Remove and DestroyAll, through T's virtual destructor. The
// two sets live for the whole run; objects still registered at exit are not deleted. N
// tells apart registries of one type (the game uses 0 only). Main thread only.
template <class T, int N>
class TStorage
{
public:
  typedef void (T::*TMember)();

  // Calls member on every live object in address order. The member may ask for any
  // object's removal and make effects of other types, never erase or delete here.
  static void ForEach(TMember member)
  {
    for (typename std::set<T*>::iterator it = mHolder.begin(); it != mHolder.end(); ++it) ((*it)->*member)();
  }

  // Deletes the objects that asked, after all of them have left the live set. A request
  // for an object that is not live is dropped, so nothing is ever deleted twice.
  static void Remove()
  {
    if (mRemoveHolder.empty()) return;
    std::set<T*> asked;
    asked.swap(mRemoveHolder);
    std::set<T*> gone;
    for (T* object : asked)
      if (mHolder.erase(object)) gone.insert(object);
    for (T* object : gone) delete object;
  }

  // Deletes every live object; pending requests are for live objects, so none goes twice.
  static void DestroyAll()
  {
    std::set<T*> live;
    live.swap(mHolder);
    mRemoveHolder.clear();
    for (T* object : live) delete object;
  }

  static std::set<T*> mHolder;
  static std::set<T*> mRemoveHolder;

private:
  TStorage() = delete;
};

template <class T, int N>
std::set<T*> TStorage<T, N>::mHolder;
template <class T, int N>
std::set<T*> TStorage<T, N>::mRemoveHolder;

#endif
