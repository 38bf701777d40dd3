/*
 * Writes state commands to a log file and compares the whole text, then checks when the
 * environment yields a log. Each command is a key, a tab, a value and a line end.
 */
#include "sys/statelog.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

TEST(StateLog, AppendsOneLinePerCommandEvenForTextWithTabsAndLineEnds)
{
  std::string path = testing::TempDir() + "statelog_test.txt";
  // Logs append, so a file left by an earlier run would spoil the exact comparison.
  remove(path.c_str());
  {
    std::unique_ptr<sys::TStateLog> log = sys::TStateLog::Open(path);
    ASSERT_NE(log, nullptr);
    log->Write("begin-session", "SessionData");
    // The tab, the line feed and the carriage return each become one space, hence the blank ending
    // "two lines ".
    log->Write("odd\tkey", "two\nlines\r");
    log->Write("empty", nullptr);
  }
  // A second log on the same file adds to it.
  sys::TStateLog::Open(path)->Write("again", "1");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "begin-session\tSessionData\nodd key\ttwo lines \nempty\t\nagain\t1\n");
  remove(path.c_str());
}

TEST(StateLog, ComesFromTheEnvironmentOnlyWhenNamed)
{
  unsetenv("QUILLON_STATELOG");
  EXPECT_EQ(sys::TStateLog::FromEnvironment(), nullptr);
  // An empty setting counts as none.
  setenv("QUILLON_STATELOG", "", 1);
  EXPECT_EQ(sys::TStateLog::FromEnvironment(), nullptr);
  setenv("QUILLON_STATELOG", "/nonexistent-folder/log.txt", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(sys::TStateLog::FromEnvironment(), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("/nonexistent-folder/log.txt"), std::string::npos);
  unsetenv("QUILLON_STATELOG");
}
