#ifndef QUILLON_MAC_FLASHHOSTDATA_H
#define QUILLON_MAC_FLASHHOSTDATA_H

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/base/str.h"

class TStringTable;

namespace sys {
class TMovieView;
}

// Set when the movie window cannot be made on this system: then no movie is ever shown.
extern bool gbMissingNIB;

// The loader movie: black, 3 frames, 30 frames a second (the integer part of the rate
// is byte kLoaderRateByte). The movie it loads plays at its rate.
extern const unsigned char kSwfData[];
extern const unsigned int kSwfDataSize;
const unsigned int kLoaderRateByte = 18;

// "file://" and the path, every byte but letters, digits, "-._~" and "/" percent-encoded,
// so that no name can end the page's attribute or the movie's parameters.
std::string AsFileURL(const std::string& path);
// A new file in the temporary folder with the suffix; null and one line on standard
// error when it cannot be made.
FILE* GetTempFile(const char* suffix, std::string* path);

// The movie window's state for one movie: whether it could be set up, the movie's file
// URL, the three temporary files of the page and the address the page reports. Every
// operation does nothing when the host is not set up. Owned by its TFlashHost.
class TFlashHostData
{
public:
  // Resolves the movie name once; the file found is the file the page plays.
  explicit TFlashHostData(const char* name);
  // When set up: brings the game window back, black in both buffers, and removes the
  // temporary files.
  ~TFlashHostData();

  bool Start(bool loop, bool strings, bool third);
  bool IsPlaying();
  void Stop();
  // The loader, strings and end-page files; false (and none left) when one cannot be made.
  bool CreateTempFiles();

  bool IsSetUp() const { return mSetUp; }
  const std::string& GetMovieURL() const { return mMovieURL; }
  const std::string& GetLoaderPath() const { return mLoaderPath; }
  const std::string& GetStringsPath() const { return mStringsPath; }
  const std::string& GetEndPagePath() const { return mEndPagePath; }

  // The loader for a movie URL: intro and outro play at 12 frames a second.
  static std::vector<unsigned char> LoaderFor(const std::string& movieURL);
  // The movie texts of the table, each key and text followed by the separator.
  static std::string FlashStringsText(TStringTable& table);
  // A "FLASH_" label loses its prefix; a "flash" one is kept whole.
  static std::string FlashStringKey(const str& label);
  // The page that plays the movie inside the loader; each URL as AsFileURL makes it.
  static std::string BuildPage(const std::string& loaderURL, const std::string& stringsURL,
                               const std::string& movieURL, const std::string& endURL, unsigned width,
                               unsigned height, bool loop);
  static const char* const kEndPage;
  static const char* const kBlankPage;

  // The program's movie window, made on first use; null (reported once) when this system
  // has none. A test puts its own in; null puts the system's back.
  static sys::TMovieView* GetMovieView();
  static void SetMovieView(std::unique_ptr<sys::TMovieView> view);

private:
  TFlashHostData(const TFlashHostData&) = delete;
  TFlashHostData& operator=(const TFlashHostData&) = delete;

  // Both frame buffers filled with black, so nothing from before the movie shows again.
  void ClearBothBuffers();
  void RemoveTempFiles();

  bool mSetUp;
  bool mLoop;
  bool mStrings;
  bool mThird;
  std::string mMovieURL;
  std::string mPageAddress;
  std::string mLoaderPath;
  std::string mStringsPath;
  std::string mEndPagePath;
};

#endif
