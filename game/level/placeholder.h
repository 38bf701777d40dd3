#ifndef GASTROVA_LEVEL_PLACEHOLDER_H
#define GASTROVA_LEVEL_PLACEHOLDER_H

#include <vector>

class TGVCustomerPlace;

// Knows every seat of the level in the level's order and, whenever the seating changes,
// tells each seated customer who sits on its left and on its right. The level creates it
// before it builds the seats and deletes it with the scene; users create it when missing.
// The seats are not owned. Main thread only.
class TPlaceHolder
{
public:
  static TPlaceHolder* Create();
  // Clears the instance pointer too.
  static void Delete();
  // The instance, created first when there is none.
  static TPlaceHolder* Get();

  // Null before Create and after Delete.
  static TPlaceHolder* mInstance;

  void AddPlace(TGVCustomerPlace* seat);
  // A customer leaving (states 22 to 25), a free seat and a row's end give null.
  void UpdateCustomerLinks();
  const std::vector<TGVCustomerPlace*>& GetPlaces() const { return mPlaces; }

private:
  TPlaceHolder();
  TPlaceHolder(const TPlaceHolder&) = delete;
  TPlaceHolder& operator=(const TPlaceHolder&) = delete;

  std::vector<TGVCustomerPlace*> mPlaces;
};

#endif
