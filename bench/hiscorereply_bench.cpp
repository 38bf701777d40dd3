// Reading a scores reply of 500 rows (what every finished scores request costs) against
// one parse of the same text by the XML reader: a ratio near 1 means the reply is parsed
// once, the rest being the rows themselves.
#include <benchmark/benchmark.h>

#include <string>

#include "core/base/config.h"
#include "core/io/xmlnode.h"
#include "mac/hbhiscores.h"
#include "ratioreporter.h"

namespace {

const std::string& Reply()
{
  static std::string reply;
  if (!reply.empty()) return reply;
  reply = "<?xml version=\"1.0\"?>\n<hiscore><scores>";
  for (int i = 0; i < 500; ++i)
    reply += "<score name=\"player" + std::to_string(i) + "\" data=\"\" serverData=\"\" ver=\"1.2\""
             " guid=\"guid-" + std::to_string(i) + "\" anonymous=\"false\" score=\"" +
             std::to_string(90000 - i * 7) + "\" rank=\"" + std::to_string(i + 1) +
             "\" account=\"false\"></score>";
  reply += "</scores></hiscore>\n";
  return reply;
}

THbHiscores& Hiscores()
{
  static THbHiscores* hiscores = [] {
    TConfig::Set("encryptionkey", "BenchKey1234");
    return new THbHiscores(false);
  }();
  return *hiscores;
}

void BM_ParseScoreData(benchmark::State& state)
{
  THbHiscores& h = Hiscores();
  for (auto _ : state) benchmark::DoNotOptimize(h.ParseScoreData(Reply().c_str()));
  state.counters["rows"] = h.GetScoreCount(false);
}

void BM_RefOneXmlParse(benchmark::State& state)
{
  for (auto _ : state)
  {
    TXmlNode doc;
    doc.ParseString(Reply().c_str(), Reply().size());
    benchmark::DoNotOptimize(doc.GetChild("hiscore"));
  }
}

BENCHMARK(BM_ParseScoreData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RefOneXmlParse)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
