/*
 * Registers static byte arrays with TFile::AddMemoryFile and reads them back by name through
 * TFile, or by location string through TMemoryFile. A location carries the block's address and
 * size, so Open has to compare it with the registered blocks before using it. Replacing a block,
 * removing it or shutting the file system down must make its old locations useless.
 */
#include "core/io/memoryfile.h"

#include <string>

#include "../vfsfixture.h"

namespace {

TEST_F(VfsTest, MemoryBlockReadsInBothModes)
{
  static const char block[] = {'a', 13, 10, 'b'};
  TFile::AddMemoryFile("Crlf.TXT", (void*)block, 4);
  EXPECT_EQ(ReadAll("crlf.txt", kFileRead), std::string(block, 4));
  EXPECT_EQ(ReadAll("CRLF.txt", kFileReadText), "a\nb");
  TFile f;
  ASSERT_TRUE(f.Open("crlf.txt", kFileReadText));
  char buf[8];
  // Four bytes hold three characters in text mode, since the carriage return is dropped.
  EXPECT_EQ(f.Read(buf, 4), 3u);
  EXPECT_TRUE(f.AtEOF());
  EXPECT_EQ(f.Read(buf, 4), 0u);
}

TEST_F(VfsTest, MemoryBlockSeekUngetAndEnd)
{
  static const char block[] = "0123456789";
  TFile::AddMemoryFile("digits", (void*)block, 10);
  TFile f;
  ASSERT_TRUE(f.Open("digits", kFileRead));
  EXPECT_EQ(f.Size(), 10);
  char buf[16];
  EXPECT_EQ(f.Read(buf, 9), 9u);
  EXPECT_FALSE(f.AtEOF());
  EXPECT_EQ(f.Read(buf, 1), 1u);
  // This differs from an archive entry, where the end shows only after a read that came up short.
  EXPECT_TRUE(f.AtEOF()) << "at the end right after the last byte";
  f.Unget();
  // Two steps back from 10 give 8.
  f.Unget();
  EXPECT_EQ(f.Tell(), 8);
  f.Seek(5, kSeekEnd);
  EXPECT_EQ(f.Tell(), 10);
  f.Seek(-3, kSeekCurrent);
  EXPECT_EQ(f.Tell(), 7);
  f.Seek(-20, kSeekCurrent);
  EXPECT_EQ(f.Tell(), 0) << "moving before the start stops at the start";
  f.Unget();
  EXPECT_EQ(f.Tell(), 0);
  EXPECT_EQ(f.Write("x", 1), 0u);
}

TEST_F(VfsTest, MemoryBlocksAreReadOnlyAndRemovable)
{
  static const char block[] = "png";
  TFile::AddMemoryFile("Cursor.PNG", (void*)block, 3);
  EXPECT_FALSE(TFile().Open("cursor.png", kFileWrite));
  EXPECT_FALSE(TFile().Open("cursor.png", kFileAppend));
  EXPECT_TRUE(TFile::Exists("cursor.png"));
  // Null data removes the record, whatever the case of the name.
  TFile::AddMemoryFile("CURSOR.png", nullptr, 0);
  EXPECT_FALSE(TFile::Exists("cursor.png"));
  EXPECT_EQ(TFile::mResourceMap.size(), 0u);
}

TEST_F(VfsTest, OnlyRegisteredBlocksOpen)
{
  static const char block[] = "secret";
  str registered = TMemoryFile::Location(block, 6);
  TMemoryFile m;
  EXPECT_FALSE(m.Open(registered, kFileRead)) << "a block nobody registered";
  TFile::AddMemoryFile("s", (void*)block, 6);
  EXPECT_TRUE(m.Open(registered, kFileRead));
  // A null address, missing or unreadable parts, and strings without the '&' prefix.
  for (const char* location : {"&0,5", "&", "&12", "&abc,3", "x", ""})
  {
    SCOPED_TRACE(location);
    EXPECT_FALSE(m.Open(location, kFileRead));
  }
  // Bigger than registered.
  str grown = TMemoryFile::Location(block, 600);
  EXPECT_FALSE(m.Open(grown, kFileRead));
  TFile::AddMemoryFile("s", nullptr, 0);
  EXPECT_FALSE(m.Open(registered, kFileRead));

  // Emptying the resource map forgets every block.
  TFile::AddMemoryFile("s", (void*)block, 6);
  TFile::ShutDownFileSystem();
  EXPECT_FALSE(m.Open(registered, kFileRead));
}

TEST_F(VfsTest, ReplacingABlockForgetsTheOldOne)
{
  static const char first[] = "one";
  static const char second[] = "two";
  TFile::AddMemoryFile("b", (void*)first, 3);
  // The second registration must also drop the first block, or its location would still open
  // below.
  TFile::AddMemoryFile("b", (void*)second, 3);
  EXPECT_EQ(ReadAll("b"), "two");
  TMemoryFile m;
  EXPECT_FALSE(m.Open(TMemoryFile::Location(first, 3), kFileRead));
}

}  // namespace
