// Console reporter for benchmarks run in pairs: each row of ours is followed by the
// reference row it is measured against, and the ratio ours / reference is printed
// after the pair.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

class TRatioReporter : public benchmark::ConsoleReporter
{
public:
  // Rows whose name starts with refPrefix are references; any other row is ours.
  explicit TRatioReporter(const char* refPrefix = "BM_Ref") : mRefPrefix(refPrefix) {}

  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
      std::string name = run.benchmark_name();
      double ns = run.GetAdjustedRealTime();
      if (name.rfind(mRefPrefix, 0) == 0 && mHaveOurs)
      {
        printf("  ratio %s / %s: %.2f\n", mOurs.c_str(), name.c_str(), ns > 0 ? mOursNs / ns : 0);
        mHaveOurs = false;
      }
      else
      {
        mOurs = name;
        mOursNs = ns;
        mHaveOurs = true;
      }
    }
  }

private:
  std::string mRefPrefix;
  std::string mOurs;
  double mOursNs = 0;
  bool mHaveOurs = false;
};
