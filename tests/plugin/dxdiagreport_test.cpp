/*
 * Feeds hardware reports to a session log and checks the two lines the log writes as it is
 * destroyed: one of names, one of values. ReportOf puts the content into a fresh folder, lets the
 * log go out of scope and splits vantora.txt into fields, while Report does the same from a
 * fixture. Expected lines come from two parallel tables, cut to a range by Expected or filtered
 * row by row. The folder has to be set before the report is written, because setting it removes a
 * dxdiag.xml already there.
 */
#include "sessionlog.h"

#include <gtest/gtest.h>

#include "plugintestutil.h"

namespace {

// Row i names the value in kFullValues[i], so both tables must change together. Rows 8 to 23
// belong to the display and 24 to 29 to the sound device. Names repeat (Processor in rows 4 and 7,
// DriverDate in 17 and 26), so rows are told apart by position and not by name.
const char* const kAllNames[30] = {
  "MachineName", "OperatingSystem", "Language", "PageFile", "Processor", "Memory",
  "DirectXVersion", "Processor", "CardName", "Manufacturer", "ChipType", "DACType",
  "DeviceKey", "DisplayMemory", "CurrentMode", "MonitorMaxRes", "DriverVersion", "DriverDate",
  "DriverSize", "DDIVersion", "DeviceIdentifier", "VendorID", "DeviceID", "RevisionID",
  "Description", "HardwareID", "DriverDate", "DriverSize", "DriverProvider", "PrimaryBuffers"};

// Some values hold commas or quotes, such as 1280,1024 and TG 100 "GS". They match only if the log
// quotes them and SplitRecord undoes the quoting.
const char* const kFullValues[30] = {
  "KITCHEN-PC", "Test OS 1.0 (Build 100)", "English (Regional Setting: English)",
  "312MB used, 1154MB available", "Test CPU 100 @ 2.00GHz (2 CPUs)", "1024MB RAM",
  "1.0 (1.00.0000.0001)", "Test CPU 100 @ 2.00GHz (2 CPUs)", "Test Graphics 100",
  "Test Graphics Maker", "TG 100 \"GS\"", "Built-in converter", "Enum\\PCI\\VEN_1234&DEV_0391",
  "256.0 MB", "1280 x 1024 (32 bit) (60Hz)", "1280,1024", "1.2.3.4",
  "12/20/2006 22:35:00", "4680704", "9 (or higher)", "{00000000-1111-2222-3333-444455556666}",
  "0x1234", "0x0391", "0x00A1", "Test Audio", "HDAUDIO\\FUNC_01&VEN_ABCD", "3/2/2007 12:00:00",
  "4484608", "Test Sound Maker", "1"};

// Both vectors stay empty when the log did not hold exactly two lines. Otherwise each starts with
// four header fields: record name, date, time and play time.
struct TReport
{
  std::vector<std::string> nameLine;
  std::vector<std::string> valueLine;
};

// Ends a session log whose folder holds a report of the given content (none for null);
// label names the case in a failure.
TReport ReportOf(const std::string* content, const std::string& label)
{
  auto state = std::make_shared<TFakeOsState>();
  TFakeOsLayer os(state);
  TTempDir dir;
  {
    // The log writes its report lines in its destructor, so this block has to close before
    // vantora.txt is read.
    TSessionLog log(os);
    log.SetDataDirectory(dir.Path());
    // Written after SetDataDirectory, which would otherwise delete it as a stale report. The fake
    // layer starts no tool, so nothing else creates the file.
    if (content) WriteFile(dir.File("dxdiag.xml"), *content);
  }
  std::vector<std::string> lines = ReadLines(dir.File("vantora.txt"));
  TReport report;
  // ADD_FAILURE is used because gtest's ASSERT macros return void and cannot stand in a function
  // with a result.
  if (lines.size() != 2) {
    ADD_FAILURE() << label << " gave " << lines.size() << " lines";
    return report;
  }
  report.nameLine = SplitRecord(lines[0]);
  report.valueLine = SplitRecord(lines[1]);
  return report;
}

// The same for a fixture file (none for "").
TReport Report(const std::string& fixture)
{
  if (fixture.empty()) return ReportOf(nullptr, fixture);
  std::string content = ReadFile(std::string(VANTORA_FIXTURE_DIR) + "/dxdiag/" + fixture);
  return ReportOf(&content, fixture);
}

// Builds a whole line: four header fields, then rows first up to but not including last. A range
// of 0 to 30 gives 34 fields, 0 to 0 just the header. Date and time are those of TFakeOsState, and
// the play time is 0 because these tests never move the clock.
std::vector<std::string> Expected(const char* record, const char* const* texts, int first,
                                  int last)
{
  std::vector<std::string> fields = {record, "07.03.2008", "14:05:09", "0"};
  for (int i = first; i < last; ++i) fields.push_back(texts[i]);
  return fields;
}

}  // namespace

TEST(DxDiagReport, FullReportGivesThirtyNamesAndValues)
{
  TReport report = Report("full.xml");
  EXPECT_EQ(report.nameLine, Expected("DxDiagNames", kAllNames, 0, 30));
  EXPECT_EQ(report.valueLine, Expected("DxDiag", kFullValues, 0, 30));
}

// A missing element and an empty one differ only in the names line: the missing one loses its name
// there, while both read "none" among the values. For nosound.xml that makes 4 + 24 = 28 name
// fields against 34 value fields.
TEST(DxDiagReport, MissingSectionsReadNone)
{
  struct Case {
    const char* fixture;
    std::vector<int> missing;  // rows (0-based) without an element
    std::vector<int> empty;    // rows whose element has no content
  };
  std::vector<int> display, sound;
  for (int i = 8; i < 24; ++i) display.push_back(i);
  for (int i = 24; i < 30; ++i) sound.push_back(i);
  std::vector<int> noDisplay = display;
  noDisplay.insert(noDisplay.begin(), 2);  // the fixture also lacks the language
  const Case cases[] = {
    {"nosound.xml", sound, {}},
    {"nodisplay.xml", noDisplay, {6}},
  };
  for (const Case& c : cases) {
    TReport report = Report(c.fixture);
    std::vector<std::string> names = {"DxDiagNames", "07.03.2008", "14:05:09", "0"};
    std::vector<std::string> values = {"DxDiag", "07.03.2008", "14:05:09", "0"};
    for (int i = 0; i < 30; ++i) {
      bool missing = std::count(c.missing.begin(), c.missing.end(), i) > 0;
      bool empty = std::count(c.empty.begin(), c.empty.end(), i) > 0;
      if (!missing) names.push_back(kAllNames[i]);
      values.push_back(missing || empty ? "none" : kFullValues[i]);
    }
    EXPECT_EQ(report.nameLine, names) << c.fixture;
    EXPECT_EQ(report.valueLine, values) << c.fixture;
  }
}

TEST(DxDiagReport, UnreadableReportStillGivesBothLinesWithoutValues)
{
  for (const char* fixture : {"broken.xml", ""}) {
    TReport report = Report(fixture);
    EXPECT_EQ(report.nameLine, Expected("DxDiagNames", kAllNames, 0, 0)) << fixture;
    // The range is empty, so no row of the table is read and either table would do here.
    EXPECT_EQ(report.valueLine, Expected("DxDiag", kAllNames, 0, 0)) << fixture;
  }
}

TEST(DxDiagReport, ReportWithFarMoreMarkupThanAMachineCountsAsUnreadable)
{
  std::string full = ReadFile(std::string(VANTORA_FIXTURE_DIR) + "/dxdiag/full.xml");
  // The last closing root tag is the insertion point, so the added markup lands inside the root,
  // after the regular sections.
  size_t end = full.rfind("</DxDiag>");
  ASSERT_NE(end, std::string::npos);
  // Many more devices than the report reads still leave it readable.
  std::string many = full;
  std::string devices;
  for (int i = 0; i < 200; ++i) devices += "<Device><Name>x</Name></Device>";
  many.insert(end, devices);
  // Nested deep enough to overflow the parser's stack.
  std::string deep = full;
  std::string nested;
  for (int i = 0; i < 300000; ++i) nested += "<a>";
  deep.insert(end, nested);

  struct Case {
    const char* name;
    std::string content;
    // Number of rows expected in both lines: 30 when the report is read, 0 when it counts as
    // unreadable.
    int values;
  };
  const Case cases[] = {{"many devices", many, 30}, {"deeply nested", deep, 0}};
  for (const Case& c : cases) {
    TReport report = ReportOf(&c.content, c.name);
    EXPECT_EQ(report.nameLine, Expected("DxDiagNames", kAllNames, 0, c.values)) << c.name;
    EXPECT_EQ(report.valueLine, Expected("DxDiag", kFullValues, 0, c.values)) << c.name;
  }
}

// A readable report yields all 30 rows and an unreadable one none, even if the damage comes after
// intact rows. The cut case keeps the text through the 13 characters of <MachineName> and adds
// three bytes; its literal is split so that the 3 does not become part of the hex escape.
TEST(DxDiagReport, LineEndsZeroBytesAndCutCharactersAsTheParserReadsFiles)
{
  std::string full = ReadFile(std::string(VANTORA_FIXTURE_DIR) + "/dxdiag/full.xml");
  std::string crlf;
  for (char c : full) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::string zero = full;
  // The string carries its length, so WriteFile puts the zero byte and all that follows it into
  // the file.
  zero.insert(full.find("<DisplayDevices>"), 1, '\0');
  // A last byte that begins a two-byte character, as if the tool stopped mid-write.
  std::string cut = full.substr(0, full.find("<MachineName>") + 13) + "\xdc" "3\xdc";

  struct Case {
    const char* name;
    std::string content;
    int values;
  };
  const Case cases[] = {
      {"CR LF line ends", crlf, 30}, {"zero byte", zero, 0}, {"cut character", cut, 0}};
  for (const Case& c : cases) {
    TReport report = ReportOf(&c.content, c.name);
    EXPECT_EQ(report.nameLine, Expected("DxDiagNames", kAllNames, 0, c.values)) << c.name;
    EXPECT_EQ(report.valueLine, Expected("DxDiag", kFullValues, 0, c.values)) << c.name;
  }
}

// A well-formed file with another root is not treated like an unreadable one: the names line has
// only its four header fields, but the values line still carries 30 times "none".
TEST(DxDiagReport, OtherRootGivesNoneEverywhere)
{
  auto state = std::make_shared<TFakeOsState>();
  TFakeOsLayer os(state);
  TTempDir dir;
  {
    TSessionLog log(os);
    log.SetDataDirectory(dir.Path());
    WriteFile(dir.File("dxdiag.xml"), "<Other><SystemInformation><MachineName>x</MachineName>"
                                      "</SystemInformation></Other>");
  }
  std::vector<std::string> lines = ReadLines(dir.File("vantora.txt"));
  // Stops the test here, since the lines are indexed next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(SplitRecord(lines[0]).size(), 4u);
  std::vector<std::string> values = SplitRecord(lines[1]);
  ASSERT_EQ(values.size(), 34u);
  EXPECT_EQ(std::count(values.begin(), values.end(), "none"), 30);
}

TEST(DxDiagReport, NoDataDirectoryNoReport)
{
  auto state = std::make_shared<TFakeOsState>();
  TFakeOsLayer os(state);
  TTempDir dir;
  // A complete report lies ready, so the missing log can only come from the directory never being
  // set.
  WriteFile(dir.File("dxdiag.xml"), ReadFile(std::string(VANTORA_FIXTURE_DIR) + "/dxdiag/full.xml"));
  { TSessionLog log(os); }
  EXPECT_FALSE(FileExists(dir.File("vantora.txt")));
}
