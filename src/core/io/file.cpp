/*
 * Resolves virtual file names to locations and opens them through the matching back end. A
 * location starting with "@" goes to TFlatFile, one with "&" to TMemoryFile, and the others are
 * disk paths. The static mResourceMap, shared by all TFile objects, links lower-cased names to
 * locations; ScanForResources fills it and TranslateResource consults it and adds to it.
 * SetFolders has to come before the scan, which passes over user and common folders that are still
 * empty. An open TFile owns one TFileData and forwards its calls there.
 */
#include "core/io/file.h"

#include <filesystem>
#include <string>

#include "core/base/config.h"
#include "core/io/directorysearch.h"
#include "core/io/diskfiledata.h"
#include "core/io/flatfile.h"
#include "core/io/memoryfile.h"
#include "core/base/log.h"
#include "sys/nativefs.h"

TFile::TResourceMap TFile::mResourceMap;
std::set<str> TFile::mIgnoredFiles;
str TFile::mUserDir;
str TFile::mCommonDir;
str TFile::mDesktopDir;
bool TFile::mVantora = false;

namespace {

// A mask list of this size or more is skipped whole, not cut short.
const long kMaxMaskFileSize = 100000;

bool StartsWith(const str& text, const char* prefix)
{
  for (unsigned i = 0; prefix[i]; ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

// A path that begins like an archive or memory location is read as a file name.
str Unambiguous(const str& path)
{
  if (path[0] == '&' || path[0] == '@') return str("./") + path;
  return path;
}

// True when a relative name would leave its folder through "..".
bool ClimbsOut(const str& rest)
{
  // Compares whole path parts, with either slash as separator: "a/../b" is caught, "a..b" is not.
  const char* p = rest.c_str();
  while (*p)
  {
    const char* end = p;
    while (*end && *end != '/' && *end != '\\') ++end;
    if (end - p == 2 && p[0] == '.' && p[1] == '.') return true;
    p = *end ? end + 1 : end;
  }
  return false;
}

// Virtual names are lower-cased but the disk keeps its case: use the file that
// matches regardless of case when the lower-cased path is missing.
str OnDisk(const str& path)
{
  std::string native(path.c_str(), path.length());
  if (sys::PathExists(native)) return path;
  std::string found = sys::FindCaseless(native);
  // With no match the path comes back unchanged, so a file yet to be created keeps its lower-cased
  // name.
  if (found.empty()) return path;
  return str(found.c_str(), (unsigned)found.size());
}

// The folders are later joined with "/" and compared by Below, which expects the slash right after
// the folder's name. A lone "/" is kept.
str NoTrailingSlash(str dir)
{
  while (dir.length() > 1 && dir[dir.length() - 1] == '/') dir.erase(dir.length() - 1);
  return dir;
}

bool Below(const str& path, const str& dir)
{
  unsigned n = dir.length();
  // The slash test keeps "/data/ab" from counting as below "/data/a"; the folder itself does not
  // count either.
  return n > 0 && path.length() > n && path.substr(0, n) == dir && path[n] == '/';
}

// Creates the folders on the way to a file about to be written.
void MakeFoldersFor(const str& path)
{
  str base, rest;
  unsigned mode = 0755;
  // Translated paths went through Unambiguous, so the folders need the same treatment for the
  // comparison to match.
  str userDir = Unambiguous(TFile::mUserDir), commonDir = Unambiguous(TFile::mCommonDir);
  if (Below(path, userDir))
  {
    base = userDir;
    rest = path.substr(userDir.length() + 1);
    // Folders under the user folder are open to their owner only.
    mode = 0700;
  }
  else if (Below(path, commonDir))
  {
    base = commonDir;
    rest = path.substr(commonDir.length() + 1);
  }
  else
  {
    rest = path;
  }
  int slash;
  // Takes one part per slash and leaves the file name in rest. For "/a/b/c.txt" base becomes "/",
  // "/a" and "/a/b", and "c.txt" is never made a folder.
  while ((slash = rest.find('/')) >= 0)
  {
    str part = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
    if (base.length() == 0 && part.length() == 0)
    {
      base = "/";
      continue;
    }
    if (base.length() == 0)
      base = part;
    else if (base == "/")
      base = str("/") + part;
    else
      base = base + "/" + part;
    if (part.length() == 0) continue;
    std::string native(base.c_str(), base.length());
    if (!sys::CanReadWrite(native)) sys::MakeFolder(native, mode);
  }
}

}  // namespace

TFile::~TFile()
{
  Close();
}

bool TFile::Open(str name, eFileMode mode)
{
  Close();
  // Relies on the order of eFileMode: modes before kFileWrite only read, so their file must exist,
  // while the others may name a new one.
  str location = TranslateResource(name, mode < kFileWrite);
  if (location.length() == 0) return false;
  TFileData* data;
  if (location[0] == '@')
  {
    data = new TFlatFile;
  }
  else if (location[0] == '&')
  {
    data = new TMemoryFile;
  }
  else
  {
    if (mode >= kFileWrite) MakeFoldersFor(location);
    data = new TDiskFileData;
  }
  if (!data->Open(location, mode))
  {
    delete data;
    return false;
  }
  // Set only after the back end has opened, so a failed Open leaves the object closed.
  mData = data;
  return true;
}

int TFile::Close()
{
  if (!mData) return 0;
  int result = mData->Close();
  delete mData;
  mData = nullptr;
  return result;
}

unsigned long TFile::Read(void* buffer, unsigned long count)
{
  return mData ? mData->Read(buffer, count) : 0;
}

unsigned long TFile::Write(const void* data, unsigned long count)
{
  return mData ? mData->Write(data, count) : 0;
}

void TFile::Seek(long offset, eFileSeek origin)
{
  if (mData) mData->Seek(offset, origin);
}

long TFile::Tell()
{
  // -1 tells a closed file from position 0.
  return mData ? mData->Tell() : -1;
}

long TFile::Size()
{
  return mData ? mData->Size() : 0;
}

void TFile::Unget()
{
  if (mData) mData->Unget();
}

bool TFile::AtEOF()
{
  return !mData || mData->AtEOF();
}

bool TFile::Flush()
{
  return mData && mData->Flush();
}

void TFile::SetFolders(str userDir, str commonDir, str desktopDir)
{
  mUserDir = NoTrailingSlash(userDir);
  mCommonDir = NoTrailingSlash(commonDir);
  mDesktopDir = NoTrailingSlash(desktopDir);
}

// Tries the sources in a fixed order: the map, a "::" path, the three folder prefixes, then the
// name without "assets/". An empty result means not found. A map entry is returned without looking
// at the disk or the ignore list, so the map has to be kept in step when files move. With check
// false the ignore list and the access test for prefixed names are left out, which lets a name for
// a new file resolve.
str TFile::TranslateResource(str name, bool check)
{
  name.downcase();
  auto found = mResourceMap.find(name);
  if (found != mResourceMap.end() && found->second.length() > 0) return found->second;

  if (StartsWith(name, "::"))
  {
    str path = name.substr(2);
    if (path.length() == 0) return str();
    path = OnDisk(Unambiguous(path));
    // Tested whatever check says, so the "::" form cannot name a file yet to be created. Its
    // result is not put in the map.
    if (!sys::CanRead(std::string(path.c_str(), path.length()))) return str();
    return path;
  }

  if (check && mIgnoredFiles.count(name)) return str();

  struct TRoot
  {
    // The length must equal the number of characters in the prefix, as it cuts the name right
    // behind it.
    const char* prefix;
    unsigned length;
    const str& dir;
  };
  const TRoot roots[] = {{"user:", 5, mUserDir}, {"common:", 7, mCommonDir},
                         {"desktop:", 8, mDesktopDir}};
  for (const TRoot& root : roots)
  {
    if (!StartsWith(name, root.prefix)) continue;
    // An unknown folder is no folder: never a path from the file system's root.
    if (root.dir.length() == 0) return str();
    str rest = name.substr(root.length);
    if (ClimbsOut(rest)) return str();
    str path = OnDisk(Unambiguous(root.dir + "/" + rest));
    if (check && !sys::CanReadWrite(std::string(path.c_str(), path.length()))) return str();
    // Stored even when check is false and the file may not exist yet; Rename counts on this for
    // the entry of its new name.
    mResourceMap[name] = path;
    return path;
  }

  // The scan stores asset keys without this prefix, so "assets/a.png" is looked up again as
  // "a.png".
  if (StartsWith(name, "assets/") || StartsWith(name, "assets\\"))
    return TranslateResource(name.substr(7), false);
  return str();
}

bool TFile::Exists(str name)
{
  return TranslateResource(name, true).length() > 0;
}

TFile::EKind TFile::Kind(str name, unsigned long long* size)
{
  if (size) *size = 0;
  str location = TranslateResource(name, true);
  if (location.length() == 0) return kMissing;
  if (location[0] == '@' || location[0] == '&')
  {
    // Archive and memory locations have no native path to ask about, so the file is opened to
    // learn its size; f closes it on return.
    TFile f;
    if (!f.Open(name, kFileRead)) return kMissing;
    long n = f.Size();
    if (size) *size = n > 0 ? (unsigned long long)n : 0;
    return kRegular;
  }
  switch (sys::PathKind(std::string(location.c_str(), location.length()), size))
  {
    case sys::kPathMissing:
      return kMissing;
    case sys::kPathFile:
      return kRegular;
    case sys::kPathFolder:
      return kFolder;
    default:
      return kOther;
  }
}

void TFile::ScanForResources()
{
  // Read straight from disk, because the map is not filled yet. It must come before the folder
  // scans, which leave out the ignored names.
  TDiskFileData masks;
  if (masks.Open(mVantora ? "vantora.txt" : "final.txt", kFileRead))
  {
    long size = masks.Size();
    if (size >= 0 && size < kMaxMaskFileSize)
    {
      std::string text((size_t)size, '\0');
      unsigned long got = size > 0 ? masks.Read(&text[0], (unsigned long)size) : 0;
      // Cuts the text to what was really read, so no zero padding is left behind.
      text.resize(got);
      InternalAddFileMask(text.c_str(), true);
    }
  }

  ScanFolderForResources("assets", "");
  if (TConfig::Get("activex", "") == "1") return;
  if (mUserDir.length() > 0) ScanFolderForResources(mUserDir, "user:");
  if (mCommonDir.length() > 0) ScanFolderForResources(mCommonDir, "common:");
}

void TFile::ScanFolderForResources(str folder, str prefix)
{
  // A fresh set for each call, so a folder already scanned under one prefix can be scanned again
  // under another.
  std::set<std::string> visited;
  ScanFolder(folder, prefix, visited);
}

void TFile::ScanFolder(str folder, str prefix, std::set<std::string>& visited)
{
  // A linked folder that leads back into the tree would be scanned without end.
  std::error_code error;
  std::filesystem::path real =
      std::filesystem::canonical(std::string(folder.c_str(), folder.length()), error);
  // If canonical fails, the folder is still scanned but not remembered.
  if (!error && !visited.insert(real.string()).second)
  {
    WriteDbg("TFile: folder %s was scanned already, passed over", folder.c_str());
    return;
  }
  // Comes before the loose files are entered, so a loose file replaces an entry already in the map
  // under the same key.
  if (folder == "assets" && prefix.length() == 0) TFlatFile::InitFlatFiles(folder, mResourceMap);

  TDirectorySearch search(folder.c_str());
  str lowerFolder = folder;
  lowerFolder.downcase();

  // Noted before "." is emptied, because "." also means that keys leave out the folder's name.
  // Without a prefix, "assets/Images" and "A.PNG" give the key "images/a.png"; with "user:", a
  // file in the subfolder "Save" gets a key starting "user:save/".
  bool prefixMode = prefix.length() > 0;
  str part;
  if (prefixMode)
  {
    if (prefix == ".") prefix = str();
  }
  else if (StartsWith(lowerFolder, "assets"))
  {
    part = lowerFolder.length() > 7 ? lowerFolder.substr(7) : str();
  }
  else
  {
    part = lowerFolder;
  }
  if (part.length() > 0) part += '/';
  prefix.downcase();

  str name;
  bool isFolder = false;
  while (search.GetNextFile(&name, &isFolder))
  {
    str lowerName = name;
    lowerName.downcase();
    str key = prefix + part + lowerName;
    // An ignored folder name drops everything below it as well, since the scan does not enter it.
    if (mIgnoredFiles.count(key)) continue;
    if (isFolder)
    {
      if (lowerName == ".svn") continue;
      // The folder keeps its case for the disk; only the key prefix is lower-cased.
      ScanFolder(folder + "/" + name, prefixMode ? prefix + lowerName + "/" : str(), visited);
    }
    else
    {
      // The location keeps the case on disk, so the file is found where case matters.
      mResourceMap[key] = Unambiguous(folder + "/" + name);
    }
  }
}

// Splits the text at white space and adds or removes each word as an exact name, not a pattern.
// "-*" empties the list at that point: "a.png -* b.png" with add true leaves only "b.png". Returns
// whether the list was emptied.
bool TFile::InternalAddFileMask(const char* text, bool add)
{
  bool cleared = false;
  if (!text) return false;
  const char* p = text;
  while (*p)
  {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') ++p;
    if (p == start) break;
    str token(start, (unsigned)(p - start));
    token.downcase();
    if (token == "-*")
    {
      mIgnoredFiles.clear();
      cleared = true;
    }
    else if (add)
    {
      mIgnoredFiles.insert(token);
    }
    else
    {
      mIgnoredFiles.erase(token);
    }
  }
  return cleared;
}

bool TFile::GetNextFile(str folder, str* name, bool subfolders)
{
  if (!name) return false;
  folder.downcase();
  str start = name->length() > 0 ? *name : folder;
  // The name from the last call is the cursor: upper_bound finds the next key after it, so the map
  // may change between calls. An empty name starts at the folder.
  auto it = mResourceMap.upper_bound(start);
  unsigned skip = folder.length() + 1;
  for (; it != mResourceMap.end(); ++it)
  {
    const str& key = it->first;
    // Keys are sorted, so the first one without the folder's text in front ends the search.
    if (key.length() < folder.length() || key.substr(0, folder.length()) != folder) return false;
    // Without subfolders, "images/a/b.png" is passed over for "images": the rest behind the
    // separator, "a/b.png", still has a slash.
    if (subfolders || key.length() <= skip || key.substr(skip).find('/') < 0) break;
  }
  if (it == mResourceMap.end()) return false;
  *name = it->first;
  return true;
}

void TFile::AddMemoryFile(str name, void* data, unsigned int size)
{
  TMemoryFile::AddFile(mResourceMap, name, data, size);
}

// Only the map and the memory files are dropped; the folders and the ignore list keep their
// values.
void TFile::ShutDownFileSystem()
{
  mResourceMap.clear();
  TMemoryFile::ForgetAll();
}

TFile::EMove TFile::MoveToFreeName(str from, str to)
{
  // Neither name is checked, as the target need not exist yet. Archive and memory locations are
  // refused because only disk paths can be moved.
  str source = TranslateResource(from, false);
  str target = TranslateResource(to, false);
  if (source.length() == 0 || target.length() == 0 || source[0] == '@' || source[0] == '&' ||
      target[0] == '@' || target[0] == '&')
  {
    WriteDbg("TFile::MoveToFreeName: %s or %s is no disk file", from.c_str(), to.c_str());
    return kNotMoved;
  }
  switch (sys::MoveToFreeName(std::string(source.c_str(), source.length()),
                              std::string(target.c_str(), target.length())))
  {
    case sys::kMoved:
      from.downcase();
      // The map answers before the disk is asked, so a leftover entry would make the old name
      // still seem to exist.
      mResourceMap.erase(from);
      return kMoved;
    case sys::kMoveTargetTaken:
      return kNameTaken;
    default:
      WriteDbg("TFile::MoveToFreeName: %s could not be moved to %s", from.c_str(), to.c_str());
      return kNotMoved;
  }
}

// Differs from MoveToFreeName in having no separate result for a taken name: the target is to be
// replaced, and every failure gives false.
bool TFile::Rename(str from, str to)
{
  str source = TranslateResource(from, false);
  str target = TranslateResource(to, false);
  if (source.length() == 0 || target.length() == 0 || source[0] == '@' || source[0] == '&' ||
      target[0] == '@' || target[0] == '&')
  {
    WriteDbg("TFile::Rename: %s or %s is no disk file", from.c_str(), to.c_str());
    return false;
  }
  if (!sys::ReplaceFile(std::string(source.c_str(), source.length()),
                        std::string(target.c_str(), target.length())))
  {
    WriteDbg("TFile::Rename: %s could not replace %s", from.c_str(), to.c_str());
    return false;
  }
  // The old name no longer has a file; the new one got its entry from the translation.
  from.downcase();
  mResourceMap.erase(from);
  return true;
}
