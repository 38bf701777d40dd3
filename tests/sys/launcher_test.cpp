#include "sys/launcher.h"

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
