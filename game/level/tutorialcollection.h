#ifndef GASTROVA_LEVEL_TUTORIALCOLLECTION_H
#define GASTROVA_LEVEL_TUTORIALCOLLECTION_H

#include <memory>

#include "core/base/str.h"

class TTutorial;

// One object of each tutorial class, made together and owned for the collection's life;
// each hint window holds one collection. Main thread only.
class TTutorialCollection
{
public:
  static constexpr int kCount = 8;
  // The names the file and the level window use, in the order the objects are made.
  static const char* const kNames[kCount];

  TTutorialCollection();
  virtual ~TTutorialCollection();

  // The tutorial of that exact name, set to step 0 over its element of the tutorial file
  // (none when the file has none); null for a name no tutorial carries.
  TTutorial* GetTutorial(const str& name);

private:
  TTutorialCollection(const TTutorialCollection&) = delete;
  TTutorialCollection& operator=(const TTutorialCollection&) = delete;

  std::unique_ptr<TTutorial> mTutorials[kCount];
};

#endif
