// XML parsing: the framework's reader against TinyXML on the same generated
// document; prints the time ratio at the end.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <map>
#include <string>

#include "core/io/xmlnode.h"

namespace {

// A level-pack-like document of about 6 MB: nested elements, quoted
// attributes, text with entities and a comment now and then.
const std::string& Document()
{
  static std::string doc;
  // The first call builds the text and later calls return the same string, so both parsers get
  // identical bytes.
  if (!doc.empty())
    return doc;
  doc = "<?xml version=\"1.0\"?>\n<levels version=\"3\">\n";
  // Roomy enough for the longest piece below, a station of under 200 characters. snprintf would
  // cut a longer one short and leave its tags unclosed.
  char buf[512];
  for (int level = 0; level < 2000; ++level)
  {
    // Level 7, for example, gets goal 1049, expert 1563 and room diner2.
    snprintf(buf, sizeof(buf), "  <level id=\"%d\" goal=\"%d\" expert=\"%d\" room=\"diner%d\">\n",
             level, 1000 + level * 7, 1500 + level * 9, level % 5);
    doc += buf;
    for (int c = 0; c < 12; ++c)
    {
      // The arrival joins two whole numbers with a dot: customer 11 of level 7 gets "7.11", with
      // kind type4, patience 31 and colour c3.
      snprintf(buf, sizeof(buf),
               "    <customer kind=\"type%d\" patience=\"%d\" arrive=\"%d.%d\" colour=\"c%d\"/>\n",
               c % 7, 20 + c, level, c, c % 4);
      doc += buf;
    }
    doc += "    <!-- stations of this level -->\n";
    for (int s = 0; s < 6; ++s)
    {
      snprintf(buf, sizeof(buf),
               "    <station name=\"stove%d\" speed=\"%d\" upgrades=\"%d\">\n"
               "      <hint>Cook the dish &amp; carry it to table %d &lt;fast&gt;</hint>\n"
               "    </station>\n",
               s, 3 + s, s % 3, s);
      doc += buf;
    }
    doc += "    <text>A long line of flavour text that the level shows at its start, with\n"
           "      several words on more than one line and a few numbers 12 34 56.</text>\n"
           "  </level>\n";
  }
  doc += "</levels>\n";
  return doc;
}

// Filled by the reporter while the benchmarks run and read by PrintRatio afterwards, in seconds
// per iteration.
std::map<std::string, double>& Seconds()
{
  static std::map<std::string, double> seconds;
  return seconds;
}

void BM_TXmlNode(benchmark::State& state)
{
  // Fetched before the loop, so generating the document is not timed.
  const std::string& doc = Document();
  for (auto _ : state)
  {
    // The tree lives for one pass, so the time covers building it and tearing it down as well as
    // parsing.
    TXmlNode root;
    root.ParseString(doc.data(), doc.size());
    benchmark::DoNotOptimize(root.GetChild("levels"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

void BM_TinyXml(benchmark::State& state)
{
  const std::string& doc = Document();
  for (auto _ : state)
  {
    TiXmlDocument root;
    root.Parse(doc.c_str());
    benchmark::DoNotOptimize(root.FirstChildElement("levels"));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}

// The document is parsed once before the loop; what is timed is turning the tree into text and
// freeing that text.
void BM_TXmlNodeWrite(benchmark::State& state)
{
  TXmlNode root;
  root.ParseString(Document().data(), Document().size());
  for (auto _ : state)
  {
    str text = root.AsString();
    benchmark::DoNotOptimize(text.c_str());
  }
}

void BM_TinyXmlWrite(benchmark::State& state)
{
  TiXmlDocument root;
  root.Parse(Document().c_str());
  for (auto _ : state)
  {
    // A printer appends to its own buffer, so each pass needs a new one or the output would grow
    // from pass to pass.
    TiXmlPrinter printer;
    root.Accept(&printer);
    benchmark::DoNotOptimize(printer.CStr());
  }
}

// The unit changes the console output but not the ratio, which is worked out from seconds.
BENCHMARK(BM_TXmlNode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TXmlNodeWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyXmlWrite)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each run for the ratio.
class TRatioReporter : public benchmark::ConsoleReporter
{
public:
  // The accumulated time covers the whole run: 2 seconds over 40 iterations are stored as 0.05.
  // Runs without iterations are left out, which also avoids dividing by zero.
  void ReportRuns(const std::vector<Run>& runs) override
  {
    for (const Run& r : runs)
      if (r.iterations > 0)
        Seconds()[r.benchmark_name()] = r.real_accumulated_time / static_cast<double>(r.iterations);
    ConsoleReporter::ReportRuns(runs);
  }
};

// With repetitions the mean stands for the benchmark.
std::map<std::string, double>::const_iterator Find(const std::string& name)
{
  // The plain name holds just the last repetition, so it is the fallback. The result is end() if
  // neither name was recorded, as when a filter left the benchmark out.
  auto it = Seconds().find(name + "_mean");
  return it != Seconds().end() ? it : Seconds().find(name);
}

// Prints nothing unless both times are there. For 0.03 against 0.06 seconds the ratio is 0.50;
// below 1 means TXmlNode was faster.
void PrintRatio(const char* what, const char* ours, const char* theirs)
{
  auto a = Find(ours), b = Find(theirs);
  if (a != Seconds().end() && b != Seconds().end() && b->second > 0)
    printf("%s: TXmlNode / TinyXML time ratio %.2f (%.1f ms against %.1f ms, %.1f MB)\n", what,
           a->second / b->second, a->second * 1e3, b->second * 1e3, Document().size() / 1e6);
}

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Has to follow the run, which fills the times.
  PrintRatio("parse", "BM_TXmlNode", "BM_TinyXml");
  PrintRatio("write", "BM_TXmlNodeWrite", "BM_TinyXmlWrite");
  benchmark::Shutdown();
  return 0;
}
