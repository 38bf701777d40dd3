/*
 * Captures stderr and checks the exact bytes WriteDbg sends there: the formatted text, a newline,
 * and for long text a cut with a count of the lost bytes.
 */
#include "core/base/log.h"

#include <gtest/gtest.h>

#include <string>

TEST(WriteDbg, WritesOneLineToStderrWithNoPrefix)
{
  testing::internal::CaptureStderr();
  WriteDbg("value %d of %s", 42, "x");
  WriteDbg("%s", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "value 42 of x\n\n");
}

// A message from outside (a server's, say) cannot turn into a line of megabytes.
TEST(WriteDbg, LongLinesAreCutWithANote)
{
  std::string fits(1000, 'a');
  std::string huge = "HiScore User Message: " + std::string(4 << 20, 'm');
  // The two-byte character occupies bytes 999 and 1000, so a cut at 1000 would split it. The cut
  // moves back to 999, losing 2 + 4 = 6 bytes.
  std::string accented = std::string(999, 'x') + "\xC3\xA9tail";
  testing::internal::CaptureStderr();
  WriteDbg("%s", fits.c_str());
  WriteDbg("%s", huge.c_str());
  WriteDbg("%s", accented.c_str());
  std::string log = testing::internal::GetCapturedStderr();
  size_t first = log.find('\n');
  size_t second = log.find('\n', first + 1);
  EXPECT_EQ(log.substr(0, first), fits);
  EXPECT_EQ(log.substr(first + 1, second - first - 1),
            huge.substr(0, 1000) + " [" + std::to_string(huge.size() - 1000) + " more bytes cut]");
  // Never half a character.
  EXPECT_EQ(log.substr(second + 1), std::string(999, 'x') + " [6 more bytes cut]\n");
}
