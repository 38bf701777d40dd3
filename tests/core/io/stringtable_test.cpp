/*
 * Feeds spreadsheet XML to TStringTable, from files, compressed blocks or memory, and checks the
 * looked-up strings together with what is written to stderr. Sheet builds the documents, Put
 * stores them and returns a virtual name, and Get runs the lookup. The log matters as much as the
 * result, because many faults leave the return value unchanged and are only reported there. Tests
 * that expect a miss or a fault capture stderr just before the call and must fetch it again before
 * the next capture.
 */
#include "core/io/stringtable.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../zxmlblock.h"

namespace {

namespace fs = std::filesystem;

// A spreadsheet saved as XML, the way the localisation sheets come.
std::string Sheet(const std::vector<std::pair<std::string, std::string>>& rows)
{
  std::string out =
      "<?xml version=\"1.0\"?>\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
      " <Worksheet ss:Name=\"Strings\">\n  <Table>\n";
  for (auto& r : rows)
  {
    out += "   <Row ss:AutoFitHeight=\"0\">\n    <Cell><Data ss:Type=\"String\">" + r.first +
           "</Data></Cell>\n";
    // An empty value leaves the second cell out altogether, which gives a row with a label only.
    if (!r.second.empty())
      out += "    <Cell ss:StyleID=\"s1\"><Data ss:Type=\"String\">" + r.second + "</Data></Cell>\n";
    out += "   </Row>\n";
  }
  out += "  </Table>\n </Worksheet>\n</Workbook>\n";
  return out;
}

using zxmltest::Zxml;

class StringTableTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    mDir = fs::temp_directory_path() / ("stringtable_test_" + std::to_string(std::random_device()()));
    fs::create_directories(mDir);
  }
  void TearDown() override { fs::remove_all(mDir); }

  // The virtual name of a native file holding the bytes.
  std::string Put(const std::string& name, const std::string& bytes)
  {
    fs::path p = mDir / name;
    FILE* f = fopen(p.string().c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    // The "::" prefix marks the rest as a native path, so the table reads exactly this file.
    return "::" + p.string();
  }

  // Passes five arguments on every call, so %1% to %5% can be filled, and %0% and %6% are misses.
  std::string Get(const char* label, const char* a1 = "", const char* a2 = "")
  {
    return mTable.GetString(label, a1, a2, "", "", "").c_str();
  }

  fs::path mDir;
  TStringTable mTable;
};

// Some rows exist only for others to refer to: SCORE pulls in "points", an argument names "title",
// and the label " there" starts with a space because it has to match the text behind the percent
// sign in LEAD.
const std::vector<std::pair<std::string, std::string>> kRows = {
    {"HELLO", "Hello %1%, you have %2% coins"},
    {"PERCENT", "100%%"},
    {"SCORE", "Score: %points%"},
    {"points", "42 pts"},
    {"title", "The Diner"},
    {"WRAP", "%1%"},
    {"SIXTH", "%6%"},
    {"ZERO", "%0%"},
    {"DANGLING", "See %nolabel%"},
    {"SALE", "50% off"},
    {"TRAIL", "at the end%"},
    {"LEAD", "Go% there"},
    {" there", "[there]"},
    {"ENTITIES", "&lt;b&gt; &amp; line&#10;two"},
    {"MARKUP", "Bold <B>x</B> rest"},
    {"ONLYLABEL", ""},
};

}  // namespace

TEST_F(StringTableTest, SubstitutionsAndMisses)
{
  ASSERT_TRUE(mTable.LoadStringTable(Put("strings.xml", Sheet(kRows)).c_str()));

  EXPECT_EQ(Get("HELLO", "Ann", "5"), "Hello Ann, you have 5 coins");
  // A doubled percent sign stands for a single one.
  EXPECT_EQ(Get("PERCENT"), "100%");
  EXPECT_EQ(Get("SCORE"), "Score: 42 pts");
  EXPECT_EQ(Get("WRAP", "%%"), "%");
  // Arguments are resolved too: one that is a label between percent signs is replaced by that
  // label's string.
  EXPECT_EQ(Get("WRAP", "%title%"), "The Diner");
  // Here the percent sign comes later in the argument and is copied as it is. "%bad" below, which
  // begins with one, is a miss.
  EXPECT_EQ(Get("WRAP", "plain %text"), "plain %text");
  EXPECT_EQ(Get("ENTITIES"), "<b> & line\ntwo");
  // The value ends at the first tag inside the cell, so the bold text and the rest are lost.
  EXPECT_EQ(Get("MARKUP"), "Bold ");
  // A row without a value is still a known label; it gives an empty string, not a miss.
  EXPECT_EQ(Get("ONLYLABEL"), "");
  // The text after a lone percent sign is a label here, then copied as plain text.
  EXPECT_EQ(Get("LEAD"), "Go[there] there");

  struct
  {
    const char* label;
    const char* arg;
    // Tells whether the miss also logs a lone percent sign. In SALE the text after the sign, "
    // off", is tried as a label and not found.
    bool unmatchedLine;
  } misses[] = {
      {"SIXTH", "", false},        {"ZERO", "", false},       {"DANGLING", "", false},
      {"NO_SUCH_LABEL", "", false}, {"WRAP", "%missing%", false}, {"WRAP", "%bad", false},
      {"SALE", "", true},
  };
  for (auto& m : misses)
  {
    testing::internal::CaptureStderr();
    // One unresolved part turns the whole string into the marker; the "See " of DANGLING is not
    // kept.
    EXPECT_EQ(Get(m.label, m.arg), "#####") << m.label;
    std::string log = testing::internal::GetCapturedStderr();
    // The message names the label that was asked for, not the inner one that could not be
    // resolved.
    EXPECT_NE(log.find(std::string(" ##### : Missing string for label '") + m.label + "'"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Non-matched percent (%) escape found in string") != std::string::npos,
              m.unmatchedLine)
        << log;
  }

  testing::internal::CaptureStderr();
  // Nothing follows the percent sign here, so no label can be missing: the text comes back
  // unchanged and only the log mentions it.
  EXPECT_EQ(Get("TRAIL"), "at the end%");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Non-matched percent (%) escape found in string TRAIL, 'at the end%'"),
            std::string::npos)
      << log;

  // The general form with fewer arguments.
  str one[1] = {str("Bo")};
  // The count is the limit. With one argument the %2% in HELLO has nothing to stand for.
  EXPECT_STREQ(mTable.GetString("HELLO", 1, one).c_str(), "#####");
  str two[2] = {str("Bo"), str("7")};
  EXPECT_STREQ(mTable.GetString("HELLO", 2, two).c_str(), "Hello Bo, you have 7 coins");
}

TEST_F(StringTableTest, MergeReplacesAndKeeps)
{
  ASSERT_TRUE(mTable.LoadStringTable(Put("strings.xml", Sheet({{"A", "first"}, {"B", "bee"}})).c_str()));
  // A occurs in both tables and takes the later text; B and C each occur in one and both stay.
  ASSERT_TRUE(mTable.MergeStringTable(Put("strings_de.xml", Sheet({{"A", "erste"}, {"C", "zeh"}})).c_str()));
  EXPECT_EQ(Get("A"), "erste");
  EXPECT_EQ(Get("B"), "bee");
  EXPECT_EQ(Get("C"), "zeh");

  // A missing file changes nothing.
  EXPECT_FALSE(mTable.MergeStringTable(("::" + (mDir / "none.xml").string()).c_str()));
  EXPECT_EQ(Get("B"), "bee");

  // Loading empties first.
  ASSERT_TRUE(mTable.LoadStringTable(Put("other.xml", Sheet({{"Z", "zed"}})).c_str()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(Get("A"), "#####");
  testing::internal::GetCapturedStderr();
}

TEST_F(StringTableTest, RowScanningRules)
{
  // The first row's value is its second Data, although ss:Index puts it in the third column. A row
  // without Data adds nothing, a third Data is ignored, and a row cut off inside its value is
  // dropped with its label.
  const std::string text =
      "<Row><Cell><Data>K1</Data></Cell><Cell ss:Index=\"3\"><Data>V1</Data></Cell></Row>"
      "<Row><Cell>no data here</Cell></Row>"
      "<Row><Data>K2</Data><Data>V2a</Data><Data>ignored third</Data></Row>"
      "<Row><Data>K3</Data><Data>unclosed value";
  mTable.MergeStringData(text.data(), text.size());
  EXPECT_EQ(Get("K1"), "V1");
  EXPECT_EQ(Get("K2"), "V2a");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Get("K3"), "#####");
  testing::internal::GetCapturedStderr();

  std::list<str> labels;
  TStringTable flash;
  const std::string withFlash = "<Row><Data>FLASH_B</Data></Row><Row><Data>flash01_01</Data></Row>"
                                "<Row><Data>FLASH_A</Data></Row><Row><Data>other</Data></Row>";
  flash.MergeStringData(withFlash.data(), withFlash.size());
  flash.GetFlashStrings(labels);
  std::vector<std::string> got;
  for (const str& s : labels)
    got.push_back(s.c_str());
  // Once labels beginning with FLASH_ exist, only those are returned, sorted and not in row order;
  // flash01_01 is left out.
  EXPECT_EQ(got, (std::vector<std::string>{"FLASH_A", "FLASH_B"}));

  TStringTable numbered;
  const std::string withoutFlash =
      "<Row><Data>flash01_01</Data></Row><Row><Data>flash7</Data></Row><Row><Data>other</Data></Row>";
  numbered.MergeStringData(withoutFlash.data(), withoutFlash.size());
  labels.clear();
  numbered.GetFlashStrings(labels);
  got.clear();
  for (const str& s : labels)
    got.push_back(s.c_str());
  // With no FLASH_ label in the table, the ones made of "flash" and a number are returned instead.
  EXPECT_EQ(got, (std::vector<std::string>{"flash01_01", "flash7"}));
}

TEST_F(StringTableTest, FaultyFilesAreNamedOnce)
{
  testing::internal::CaptureStderr();
  ASSERT_TRUE(mTable.LoadStringTable(Put("good.xml", Sheet(kRows)).c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "a sound file is read in silence";

  // A cell closed by the wrong tag: the rows up to it still count.
  std::string faulty = Sheet({{"BEFORE", "kept"}, {"BROKEN", "text</Cell>"}, {"AFTER", "also"}});
  std::string name = Put("faulty.xml", faulty);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(mTable.LoadStringTable(name.c_str()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("String table " + name + ": line 11: </Cell> closes <Data>; read as far as it goes\n"),
            std::string::npos)
      << log;
  // The surplus closing tags after the first fault cause no further lines.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_EQ(Get("BEFORE"), "kept");

  std::string packed = Put("packed.xml", Zxml("<Workbook><Table><Row><Data>K</Data></Row>"));
  testing::internal::CaptureStderr();
  mTable.LoadStringTable(packed.c_str());
  log = testing::internal::GetCapturedStderr();
  // Line numbers refer to the unpacked text. Workbook and Table are both left open, and the inner
  // one is named.
  EXPECT_NE(log.find(packed + ": line 1: <Table> is not closed"), std::string::npos) << log;

  std::string rowless = Put("rowless.xml", "these are no strings");
  testing::internal::CaptureStderr();
  mTable.LoadStringTable(rowless.c_str());
  log = testing::internal::GetCapturedStderr();
  // Plain text without any tag is no XML fault, so this is the only message.
  EXPECT_EQ(log, "String table " + rowless + " holds no rows\n");
}

TEST_F(StringTableTest, CompressedTables)
{
  std::string plain = Sheet(kRows);
  ASSERT_TRUE(mTable.LoadStringTable(Put("packed.xml", Zxml(plain)).c_str()));
  EXPECT_EQ(Get("HELLO", "Ann", "5"), "Hello Ann, you have 5 coins");

  // A damaged block merges nothing and keeps what the table held.
  std::string damaged = Zxml(Sheet({{"HELLO", "replaced"}, {"NEW", "new"}}));
  // Losing the last six bytes leaves the compressed data incomplete.
  damaged.resize(damaged.size() - 6);
  std::string lying = Zxml(Sheet({{"HELLO", "replaced"}}));
  lying[8] = lying[9] = lying[10] = '\x7F';  // plain size far beyond the data
  // The third block is the bare magic and one more byte, too short for a header.
  for (const std::string& bad : {damaged, lying, std::string("ZXML\x01")})
  {
    testing::internal::CaptureStderr();
    // The file was found and read, so the result is true even though nothing was merged; the log
    // is the only sign. A missing file gives false.
    EXPECT_TRUE(mTable.MergeStringTable(Put("bad.xml", bad).c_str()));
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("nothing merged"), std::string::npos) << log;
    // Every bad block is merged into the same table, so this also shows that none of the earlier
    // ones left anything behind.
    EXPECT_EQ(Get("HELLO", "Ann", "5"), "Hello Ann, you have 5 coins");
  }
}
