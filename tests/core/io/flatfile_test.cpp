/*
 * Writes small archives and loose files into a test folder, lets TFile::ScanForResources build the
 * shared resource map, and reads the entries back through TFile. Tests that call
 * TFlatFile::ReadFlatFile themselves pick the map to fill, so they can look at the parsed names
 * without a scan. Each accepted archive is appended to the static TFlatFile::mFlatFiles, and an
 * entry's location string is '@' plus the archive's index in that list and two numbers. The order
 * in which archives are accepted therefore decides what a location means.
 */
#include "core/io/flatfile.h"

#include <string>

#include "../vfsfixture.h"

namespace {

TEST_F(VfsTest, ArchiveEntriesAreReadAndLooseFilesReplaceThem)
{
  Put("assets/pack.hbp", Archive({{"Images/A.png", "archived-a"},
                                  {"images/b.png", "archived-b"},
                                  {"empty.txt", ""}}));
  Put("assets/images/b.png", "loose-b");
  TFile::ScanForResources();
  EXPECT_EQ(TFlatFile::mFlatFiles, (std::vector<str>{"::assets/pack.hbp"}));
  // The archive spells this name "Images/A.png"; entry names are matched without regard to case.
  EXPECT_EQ(ReadAll("images/a.png"), "archived-a");
  EXPECT_EQ(ReadAll("images/b.png"), "loose-b");
  EXPECT_EQ(ReadAll("empty.txt"), "");
  EXPECT_EQ(TFile::TranslateResource("images/a.png", true).c_str()[0], '@');
}

TEST_F(VfsTest, ArchiveEntriesPassTheMaskList)
{
  // Both names are in final.txt, yet only the loose file disappears: the list filters loose files
  // and leaves archive entries alone.
  Put("final.txt", "images/secret.png images/gone.png");
  Put("assets/pack.hbp", Archive({{"images/secret.png", "packed"}}));
  Put("assets/images/gone.png", "loose");
  TFile::ScanForResources();
  EXPECT_EQ(ReadAll("images/secret.png"), "packed");
  EXPECT_FALSE(TFile::Exists("images/gone.png"));
}

TEST_F(VfsTest, LaterArchivesWinInNameOrder)
{
  // Listed in byte order, so the result is the same on every machine.
  Put("assets/b.HBP", Archive({{"Images/A.png", "from-b"}}));
  Put("assets/a.hbp", Archive({{"images/a.png", "from-a"}, {"only-a", "x"}}));
  Put("assets/bad.hbp", "HBPX-not-an-archive");
  // The ".old" ending does not keep this archive out, and as the last in order it supplies the
  // winning images/a.png.
  Put("assets/c.hbp.old", Archive({{"images/a.png", "from-c"}}));
  TFile::ScanForResources();
  // bad.hbp is absent because its fourth byte breaks the magic. Entries that no later archive
  // repeats, such as only-a, survive.
  EXPECT_EQ(TFlatFile::mFlatFiles,
            (std::vector<str>{"::assets/a.hbp", "::assets/b.HBP", "::assets/c.hbp.old"}));
  EXPECT_EQ(ReadAll("images/a.png"), "from-c");
  EXPECT_EQ(ReadAll("only-a"), "x");
}

TEST_F(VfsTest, BadMagicTakesNoIndex)
{
  // Three bytes cannot hold the four-byte magic. x.hbp sorts before y.hbp, so if it took an index,
  // y would be found under '1' instead of '0'.
  Put("assets/x.hbp", "HBP");
  Put("assets/y.hbp", Archive({{"y", "yy"}}));
  TFile::ScanForResources();
  ASSERT_EQ(TFlatFile::mFlatFiles.size(), 1u);
  EXPECT_EQ(TFile::TranslateResource("y", true).c_str()[1], '0');
  EXPECT_EQ(ReadAll("y"), "yy");
}

TEST_F(VfsTest, EntryCountsAndTruncatedTables)
{
  std::map<str, str> map;
  std::string zero = "HBPK";
  U32(zero, 0);
  std::string negative = "HBPK";
  U32(negative, 0xffffffffu);
  // Cut inside the second record: the first (pointing at the magic) stays.
  std::string cut = "HBPK";
  U32(cut, 2);
  cut += char(3);
  cut += "one";
  U32(cut, 0);
  U32(cut, 4);
  cut += char(3);
  cut += "tw";
  Put("zero.hbp", zero);
  Put("negative.hbp", negative);
  Put("cut.hbp", cut);
  // The count field has only one of its four bytes. The magic alone decides the return value, so
  // this still counts as an archive, with no entries.
  Put("nocount.hbp", "HBPK\x01");
  EXPECT_TRUE(TFlatFile::ReadFlatFile(map, "::zero.hbp"));
  EXPECT_TRUE(TFlatFile::ReadFlatFile(map, "::negative.hbp"));
  EXPECT_TRUE(TFlatFile::ReadFlatFile(map, "::nocount.hbp"));
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(TFlatFile::ReadFlatFile(map, "::cut.hbp"));
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.count("one"), 1u);
  EXPECT_FALSE(TFlatFile::ReadFlatFile(map, "::missing.hbp"));
  // The four files with a good magic are listed even when they gave no entries; the missing one is
  // not.
  EXPECT_EQ(TFlatFile::mFlatFiles.size(), 4u);
}

TEST_F(VfsTest, EntriesPastTheEndAreDropped)
{
  std::string a = Archive({{"inside", "abcd"}, {"outside", "efgh"}});
  // Point the second entry four bytes beyond the end.
  size_t sizeField = 8 + 1 + 6 + 8 + 1 + 7 + 4;
  // The index is 35: 8 bytes of magic and count, 15 for the record "inside" (length byte, 6
  // letters, offset and size), then length byte, 7 letters and offset of "outside". Only the low
  // byte changes, so the size goes from 4 to 8.
  a[sizeField] = 8;
  std::string huge = Archive({{"huge", "x"}});
  // Offset 0xffffffff plus size 1 wraps to 0 in 32 bits, so a bounds check that adds them in that
  // width would let this entry in.
  for (int i = 0; i < 4; ++i) huge[8 + 1 + 4 + i] = char(0xff);  // offset 0xffffffff
  Put("a.hbp", a);
  Put("huge.hbp", huge);
  // Filling TFile's own map makes the entries visible to TFile without a scan.
  EXPECT_TRUE(TFlatFile::ReadFlatFile(TFile::mResourceMap, "::a.hbp"));
  EXPECT_TRUE(TFlatFile::ReadFlatFile(TFile::mResourceMap, "::huge.hbp"));
  EXPECT_EQ(ReadAll("inside"), "abcd");
  EXPECT_FALSE(TFile::Exists("outside"));
  EXPECT_FALSE(TFile::Exists("huge"));
}

TEST_F(VfsTest, ArchiveEntryReadsSeeksAndEnd)
{
  // The neighbours would show up in the result if a read ran over either edge of "ten".
  Put("assets/p.hbp", Archive({{"before", "xx"}, {"ten", "0123456789"}, {"after", "yy"}}));
  TFile::ScanForResources();
  TFile f;
  ASSERT_TRUE(f.Open("ten", kFileRead));
  EXPECT_EQ(f.Size(), 10);
  char buf[32];
  EXPECT_EQ(f.Read(buf, 10), 10u);
  EXPECT_FALSE(f.AtEOF()) << "a read ending exactly at the end";
  f.Seek(0, kSeekStart);
  // Asking for more than is left gives a short count, and that is what sets the end flag; seeking
  // clears it again.
  EXPECT_EQ(f.Read(buf, 20), 10u);
  EXPECT_EQ(std::string(buf, 10), "0123456789");
  EXPECT_TRUE(f.AtEOF());
  EXPECT_EQ(f.Read(buf, 20), 0u);
  f.Seek(0, kSeekStart);
  EXPECT_FALSE(f.AtEOF());
  f.Seek(5, kSeekEnd);
  EXPECT_EQ(f.Tell(), 10);
  // Four back from 10 is position 6. Reading "67" moves to 8, and two steps back return to 6.
  f.Seek(-4, kSeekEnd);
  EXPECT_EQ(f.Read(buf, 2), 2u);
  EXPECT_EQ(std::string(buf, 2), "67");
  f.Unget();
  f.Unget();
  EXPECT_EQ(f.Tell(), 6);
  EXPECT_EQ(f.Read(buf, 1), 1u);
  EXPECT_EQ(buf[0], '6') << "two steps back land on the right byte";
  EXPECT_EQ(hb_getc(&f), '7');
}

TEST_F(VfsTest, ArchiveEntryInTextModeAndWriteMode)
{
  Put("assets/p.hbp", Archive({{"t", "a\r\nb\r"}}));
  TFile::ScanForResources();
  EXPECT_EQ(ReadAll("t", kFileReadText), "a\nb");
  TFile f;
  ASSERT_TRUE(f.Open("t", kFileReadText));
  char buf[8];
  // Two characters come out, 'a' and the newline, but three stored bytes are used up.
  EXPECT_EQ(f.Read(buf, 2), 2u);
  EXPECT_EQ(f.Tell(), 3) << "a text read consumes the carriage return";
  f.Close();
  // Opening an entry for writing succeeds; the refusal comes from Write, which takes 0 bytes.
  ASSERT_TRUE(TFlatFile().Open(TFile::TranslateResource("t", true), kFileWrite));
  TFlatFile w;
  ASSERT_TRUE(w.Open(TFile::TranslateResource("t", true), kFileWrite));
  EXPECT_EQ(w.Write("zz", 2), 0u);
}

TEST_F(VfsTest, ShortArchiveReportsTheBytesReallyRead)
{
  std::string a = Archive({{"e", "0123456789"}});
  Put("assets/p.hbp", a);
  TFile::ScanForResources();
  // The archive shrinks after the scan.
  Put("assets/p.hbp", a.substr(0, a.size() - 4));
  TFile f;
  ASSERT_TRUE(f.Open("e", kFileRead));
  char buf[16];
  // The map still says 10 bytes, but only 6 are left in the file. Count and position must follow
  // the real read.
  EXPECT_EQ(f.Read(buf, 10), 6u);
  EXPECT_EQ(f.Tell(), 6);
  EXPECT_TRUE(f.AtEOF());
}

TEST_F(VfsTest, EntryNamedLikeItsArchiveDoesNotRecurse)
{
  std::string bytes = Archive({{"self.hbp", "inner"}, {"other", "data"}});
  // The block is registered by address, so bytes has to stay alive and unchanged while it is in
  // use.
  TFile::AddMemoryFile("self.hbp", &bytes[0], unsigned(bytes.size()));
  std::map<str, str> entries;
  ASSERT_TRUE(TFlatFile::ReadFlatFile(entries, "self.hbp"));
  // The map now says that self.hbp is an entry inside self.hbp. Opening either name needs the
  // archive first, which leads back to the same record, so both must fail instead of looping.
  for (const auto& entry : entries) TFile::mResourceMap[entry.first] = entry.second;
  TFile file;
  EXPECT_FALSE(file.Open("self.hbp", kFileRead));
  EXPECT_FALSE(file.Open("other", kFileRead));
}

TEST_F(VfsTest, BadArchiveLocationsFailToOpen)
{
  Put("assets/p.hbp", Archive({{"e", "data"}}));
  TFile::ScanForResources();
  // In turn: an index past the single archive, no index, no numbers, one number, a letter as
  // index, the prefix of memory blocks, and nothing.
  for (const char* location : {"@1:0,1", "@:0,1", "@0", "@0:5", "@x:1,1", "&0:1,1", ""})
  {
    SCOPED_TRACE(location);
    EXPECT_FALSE(TFlatFile().Open(location, kFileRead));
  }
  EXPECT_TRUE(TFlatFile().Open("@0:0,4", kFileRead));
}

}  // namespace
