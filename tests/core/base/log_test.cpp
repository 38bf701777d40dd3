#include "core/base/log.h"

#include <gtest/gtest.h>

TEST(WriteDbg, WritesOneLineToStderrWithNoPrefix)
{
  testing::internal::CaptureStderr();
  WriteDbg("value %d of %s", 42, "x");
  WriteDbg("%s", "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "value 42 of x\n\n");
}
