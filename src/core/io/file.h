#ifndef QUILLON_CORE_FILE_H
#define QUILLON_CORE_FILE_H

#include <map>
#include <set>
#include <string>

#include "core/io/filedata.h"
#include "core/base/str.h"

// A handle on a virtual file name. Names are case-insensitive and take the forms
//   a name of the resource map (images/bg.png; "assets/" or "assets\" may lead it),
//   "user:", "common:", "desktop:" + a path below that folder,
//   "::" + a native path (relative to the working folder unless absolute).
// The handle owns its back end while it is open. Main thread only.
class TFile
{
public:
  typedef std::map<str, str> TResourceMap;

  TFile() : mData(nullptr) {}
  ~TFile();

  // Translates the name and opens it; a handle that is still open is closed first.
  bool Open(str name, eFileMode mode);
  // 0 when nothing was open, else the back end's close result.
  int Close();
  unsigned long Read(void* buffer, unsigned long count);
  unsigned long Write(const void* data, unsigned long count);
  void Seek(long offset, eFileSeek origin);
  long Tell();
  long Size();
  // Steps back over the last byte read.
  void Unget();
  // True when closed or when the back end is at its end.
  bool AtEOF();
  bool IsOpen() const { return mData != nullptr; }
  // Pushes written bytes through to the disk (flush and fsync); false when closed or failed.
  bool Flush();

  // Reads the mask list and scans the assets, user and common folders.
  static void ScanForResources();
  static void ScanFolderForResources(str folder, str prefix);
  // Adds (or removes) the names of a mask text; true when it held the clearing token "-*".
  static bool InternalAddFileMask(const char* text, bool add);
  // The location of a virtual name; "" when it is missing (or, when checked, masked or
  // inaccessible).
  static str TranslateResource(str name, bool check);
  static bool Exists(str name);

  enum EKind
  {
    kMissing,
    kRegular,
    kFolder,
    kOther  // a pipe, device or socket
  };
  // What a name leads to, found without opening it (opening a pipe waits for a writer).
  // Archive entries and memory blocks are regular files; *size gets a file's size.
  static EKind Kind(str name, unsigned long long* size);
  // Walks the names of the resource map below a folder, starting after *name
  // (empty to start); false at the end.
  static bool GetNextFile(str folder, str* name, bool subfolders);
  // Registers a memory block under a name; a null pointer removes it.
  static void AddMemoryFile(str name, void* data, unsigned int size);
  static void ShutDownFileSystem();

  // Puts the file of one virtual name in place of another, replacing it in one step
  // (the way to save without a window where a crash leaves half a file). Both names
  // must translate to native files of the same folder tree; true on success.
  static bool Rename(str from, str to);
  // The same without replacing: kNameTaken, and nothing moved, when the target exists.
  enum EMove
  {
    kMoved,
    kNameTaken,
    kNotMoved
  };
  static EMove MoveToFreeName(str from, str to);

  // The folder roots, given by the platform at start-up; an empty root matches nothing.
  static void SetFolders(str userDir, str commonDir, str desktopDir);
  // Switches the mask list to "vantora.txt".
  static void SetVantora(bool on) { mVantora = on; }

  static TResourceMap mResourceMap;
  static std::set<str> mIgnoredFiles;
  static str mUserDir;
  static str mCommonDir;
  static str mDesktopDir;
  static bool mVantora;

private:
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  static void ScanFolder(str folder, str prefix, std::set<std::string>& visited);

  TFileData* mData;
};

// The flat file functions of the image, sound and script libraries.
extern "C" {
TFile* hb_open(const char* name, int mode);
void hb_close(TFile* f);
int hb_read(TFile* f, void* buffer, int count);
int hb_write(TFile* f, const void* data, int count);
int hb_seek(TFile* f, long offset, int origin);
long hb_tell(TFile* f);
// The next byte as 0-255, -1 at the end or when closed.
int hb_getc(TFile* f);
// Steps back over the last byte read.
void hb_ungetc(TFile* f);
// Reads one line (its line end kept) of at most size - 1 bytes and a NUL. Null when
// nothing was stored and the file is at its end, or when the handle is closed;
// otherwise the terminating NUL in the buffer.
char* hb_gets(TFile* f, char* buffer, int size);
int hb_eof(TFile* f);
int hb_error(TFile* f);
}

#endif
