/*
 * Leads from a file path through its document and an element down to a number. Each step accepts
 * the null that the one before may return, so callers can chain them and end up with 0. Documents
 * set by hand are consulted before the resource manager, and misses are remembered until ResetLog.
 */
#include "restaurant/gvobjectconfig.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "core/io/xmlnode.h"
#include "foundation/configreader.h"
#include "foundation/resourcemanager.h"
#include "foundation/userdata.h"
#include "mac/debug.h"

namespace {

std::set<str>& LoggedMisses()
{
  static std::set<str> logged;
  return logged;
}

// Holds bare pointers, so a node put here must outlive its entry; erasing or clearing an entry
// does not delete the node.
std::map<str, TXmlNode*>& Documents()
{
  static std::map<str, TXmlNode*> documents;
  return documents;
}

}  // namespace

int TGVObjectConfig::CurrentWorld()
{
  TUserData* user = TUserData::GetInstance();
  if (!user || user->mWorld < 1 || user->mWorld > unsigned(TUserData::kWorldCount)) return 1;
  return int(user->mWorld);
}

str TGVObjectConfig::WorldPath(const char* pattern)
{
  return str::getFormatted(pattern, CurrentWorld());
}

TXmlNode* TGVObjectConfig::Element(const str& file, const char* top)
{
  std::map<str, TXmlNode*>::const_iterator standIn = Documents().find(file);
  TResourceManager* resources = TResourceManager::GetInstance();
  TXmlNode* root = standIn != Documents().end() ? standIn->second : resources ? resources->GetXml(file) : nullptr;
  TXmlNode* element = root ? root->GetChild(top) : nullptr;
  if (!element) LogMissing(file, top);
  return element;
}

TXmlNode* TGVObjectConfig::Child(TXmlNode* parent, const str& file, const str& name)
{
  // A missing parent is logged under the child's name, so one absent element can give a line for
  // each different child asked of it.
  TXmlNode* child = parent ? parent->GetChild(name.c_str()) : nullptr;
  if (!child) LogMissing(file, name);
  return child;
}

float TGVObjectConfig::Float(TXmlNode* node, const char* name)
{
  if (!TConfigReader::HasAttribute(node, name)) return 0.0f;
  const str text = node->GetAttribute(name);
  // atof reads "12px" as 12 and text without a leading number as 0, but it also accepts "inf" and
  // "nan", which the check below turns into 0.
  const double value = std::atof(text.c_str());
  // Beyond float range a position would be infinite, so such a value reads as 0.
  if (!std::isfinite(value) || std::fabs(value) > 1e30)
  {
    WriteDbg("Attribute %s=\"%s\" is not a usable number; 0 is used", name, text.c_str());
    return 0.0f;
  }
  return float(value);
}

int TGVObjectConfig::Int(TXmlNode* node, const char* name)
{
  if (!TConfigReader::HasAttribute(node, name)) return 0;
  return TConfigReader::ParseInt(node->GetAttribute(name));
}

void TGVObjectConfig::ResetLog()
{
  LoggedMisses().clear();
}

void TGVObjectConfig::LogMissing(const str& file, const str& element)
{
  // The parent is not part of the key, so children of one name under different parents in a file
  // share a single log line.
  const str key = file + "#" + element;
  if (!LoggedMisses().insert(key).second) return;
  WriteDbg("%s: element %s is missing; it reads as one without attributes", file.c_str(), element.c_str());
}

void TGVObjectConfig::SetDocument(const str& file, TXmlNode* root)
{
  if (root)
    Documents()[file] = root;
  else
    Documents().erase(file);
}

void TGVObjectConfig::ClearDocuments()
{
  Documents().clear();
}
