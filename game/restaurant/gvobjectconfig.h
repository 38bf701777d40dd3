#ifndef GASTROVA_RESTAURANT_GVOBJECTCONFIG_H
#define GASTROVA_RESTAURANT_GVOBJECTCONFIG_H

#include "core/base/str.h"

class TXmlNode;

// How the restaurant's objects read their placement files: the current restaurant's file
// by pattern, its elements by name, attributes as numbers. A missing file or element
// reads as an element without attributes (every number 0) and is logged once per file
// and element for the run, so an object built many times does not repeat the line.
// Never returns a node it did not find; every reader takes null. Main thread only.
class TGVObjectConfig
{
public:
  // The player's current restaurant, 1 to 5; 1 when there is no player record or the
  // number lies outside.
  static int CurrentWorld();
  // pattern formatted with the current restaurant ("config/%d/o_trashbin.xml").
  static str WorldPath(const char* pattern);

  // The element top of the file's document; null, logged once, when absent.
  static TXmlNode* Element(const str& file, const char* top);
  // The child name of parent; null, logged once, when parent or the child is absent. file
  // names the place in the log line.
  static TXmlNode* Child(TXmlNode* parent, const str& file, const str& name);

  // 0 for a null node, an absent attribute or a value that is not a finite number.
  static float Float(TXmlNode* node, const char* name);
  // 0 for a null node or an absent attribute; values past the range of int are clamped.
  static int Int(TXmlNode* node, const char* name);

  // Forgets which misses were logged, so a test can watch for the line again.
  static void ResetLog();

  // A document that stands for the file's loaded one from now on (not owned; null gives
  // the loaded one back): how a test lays out an object without touching the game's data.
  static void SetDocument(const str& file, TXmlNode* root);
  static void ClearDocuments();

private:
  static void LogMissing(const str& file, const str& element);
  TGVObjectConfig() = delete;
};

#endif
