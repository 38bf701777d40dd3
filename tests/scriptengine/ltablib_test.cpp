// The table library's sort, which reaches its table directly between comparisons.
#include <string>

#include <gtest/gtest.h>

#include "run_support.h"

namespace {

using SortTest = runtest::LibTest;

// A comparison that grows the table moves both of its parts; the sort reads the table
// anew after every call and still orders the range it was given.
TEST_F(SortTest, ComparisonThatGrowsTheTable) {
  EXPECT_EQ(runtest::Run(L,
                         "local t, x = {}, 0\n"
                         "for i = 1, 200 do x = x + 71 if x > 200 then x = x - 200 end t[i] = x end\n"
                         "local calls = 0\n"
                         "table.sort(t, function(a, b)\n"
                         "  calls = calls + 1\n"
                         "  if calls == 10 then\n"
                         "    for k = 201, 1000 do t[k] = -k end\n"
                         "    for k = 1, 300 do t['k' .. k] = k end\n"
                         "  end\n"
                         "  return a > b\n"
                         "end)\n"
                         "local ok = true\n"
                         "for i = 1, 200 do ok = ok and t[i] == 201 - i end\n"
                         "result = tostring(ok) .. ' ' .. t[1000] .. ' ' .. t.k300\n",
                         "=sort"),
            "");
  EXPECT_EQ(runtest::GlobalString(L, "result"), "true -1000 300");
}

}  // namespace
