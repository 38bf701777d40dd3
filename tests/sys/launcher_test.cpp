/*
 * Checks which addresses count as web addresses and that an accepted one reaches the opener
 * program unchanged. The opener is a script named xdg-open, put first on PATH, that writes its
 * arguments to a file the test then reads.
 */
#include "sys/launcher.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

TEST(Launcher, OnlyWebAddressesAreOpened)
{
  struct TCase
  {
    const char* url;
    bool ok;
  } cases[] = {
    {"http://example.org/", true},
    {"https://example.org/a?b=c&d", true},
    {"HTTPS://EXAMPLE.ORG", true},
    {"http://", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"-http://x", false},
    {"http://x y", false},
    {"http://x\n--help", false},
    {"", false},
    {"ftp://example.org", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(sys::IsWebAddress(c.url), c.ok) << c.url;
  EXPECT_FALSE(sys::OpenWebAddress("file:///etc/passwd"));
}

TEST(Launcher, TheOpenerGetsTheAddressAsOneArgumentWithoutAShell)
{
  std::string dir = testing::TempDir() + "launcher_XXXXXX";
  ASSERT_NE(mkdtemp(&dir[0]), nullptr);
  // A stand-in opener that writes down its arguments, one a line.
  std::string opener = dir + "/xdg-open";
  {
    std::ofstream out(opener);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << dir << "/args.txt\"\n";
  }
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  const char* oldPath = getenv("PATH");
  std::string saved = oldPath ? oldPath : "";
  setenv("PATH", (dir + ":" + saved).c_str(), 1);
  // A shell given this text unquoted would run touch and id and split at the ampersand; the marker
  // file x would then appear.
  const std::string url = "https://example.org/?q=$(touch%20" + dir + "/x);`id`&a=1";
  bool opened = sys::OpenWebAddress(url);
  // PATH is put back before the assertion, which may leave the test early.
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(opened);
  // The opener runs detached; wait for its note.
  std::string args;
  // Polls for up to 200 * 10 ms, about two seconds. The newline is awaited because the file
  // exists, still empty, before the script has written to it.
  for (int i = 0; i < 200 && args.find('\n') == std::string::npos; ++i)
  {
    std::ifstream in(dir + "/args.txt");
    std::stringstream s;
    s << in.rdbuf();
    args = s.str();
    if (args.find('\n') == std::string::npos) usleep(10000);
  }
  EXPECT_EQ(args, url + "\n");
  EXPECT_NE(access((dir + "/x").c_str(), F_OK), 0);
  unlink((dir + "/args.txt").c_str());
  unlink(opener.c_str());
  rmdir(dir.c_str());
}
