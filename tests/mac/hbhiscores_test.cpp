/*
 * Logs scores into THbHiscores, reads them back row by row and checks both the ranks in memory and
 * the file left on disk. A test sets the game mode, then the player, then logs, since a score is
 * filed under the mode and player set at that moment. Rows and Ranks turn a table into something
 * comparable, while Spit, Slurp and Document reach the file behind it. The constructor does the
 * loading, and its argument decides about saving: with true a logged score is written out at once,
 * with false the file stays as it was. The last test works on a medal table alone.
 */
#include "mac/hbhiscores.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hiscoretestutil.h"
#include "mac/hbhiscoretable.h"

namespace {

using namespace hstest;

struct TRowView
{
  int rank;
  std::string name;
  int score;
};

// Walks the indexes from 0 to GetScoreCount - 1, so the rows come out in table order. With local
// false it reads the rows fetched from the server instead.
std::vector<TRowView> Rows(THbHiscores& h, bool local = true)
{
  std::vector<TRowView> out;
  for (int i = 0; i < h.GetScoreCount(local); ++i)
  {
    TRowView r{};
    char name[64];
    EXPECT_TRUE(h.GetScore(local, i, &r.rank, name, sizeof name, nullptr, &r.score, nullptr, 0));
    r.name = name;
    out.push_back(r);
  }
  return out;
}

// Flattens the local table to text such as "1:bob:900 2:ann:800 ", so that one comparison covers
// order, ranks, names and scores. The space after the last row stays and belongs in the expected
// text.
std::string Ranks(THbHiscores& h)
{
  std::string out;
  for (const TRowView& r : Rows(h)) out += std::to_string(r.rank) + ":" + r.name + ":" + std::to_string(r.score) + " ";
  return out;
}

class HbHiscoresTest : public HiscoreFolderTest
{
protected:
  // The name has to be set before LogScore, which takes the player from the property. It stays set
  // afterwards, so later queries about the user mean the player logged last.
  void Log(THbHiscores& h, const char* player, int score, bool bestOnly = false)
  {
    h.SetProperty(THbHiscores::kUserName, player);
    h.LogScore(score, bestOnly, nullptr, nullptr);
  }
};

TEST_F(HbHiscoresTest, ScoresStandInOrderWithSharedRanks)
{
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kGameMode, "story");
  EXPECT_EQ(h.GetScoreCount(true), 0);
  Log(h, "ann", 800);
  Log(h, "bob", 900);
  Log(h, "cid", 700);
  Log(h, "dan", 800);
  // A rank is one more than the number of rows with a higher score: ann and dan share 2, and cid,
  // with three rows above him, gets 4. Among equals the earlier row stands first.
  EXPECT_EQ(Ranks(h), "1:bob:900 2:ann:800 2:dan:800 4:cid:700 ");
  Log(h, "eve", 700);
  Log(h, "fay", 1000);
  EXPECT_EQ(Ranks(h), "1:fay:1000 2:bob:900 3:ann:800 3:dan:800 5:cid:700 5:eve:700 ");
}

TEST_F(HbHiscoresTest, BestOnlyKeepsOneRowPerPlayer)
{
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kGameMode, "story");
  Log(h, "zed", 1000, true);
  Log(h, "ann", 700, true);
  Log(h, "bob", 600, true);
  h.SetProperty(THbHiscores::kUserName, "ann");
  int score = 0, rank = 0;
  ASSERT_TRUE(h.GetUserEligibleScore(&score, &rank, nullptr, 0));
  EXPECT_EQ(score, 700);
  std::string guid = Document();
  // Cuts out 40 characters from the first guid= behind the score 700, enough to recognise ann's
  // row again after it has been improved.
  guid = guid.substr(guid.find("guid=", guid.find("700")), 40);

  // With the file gone, its return can only come from the next call. The row itself keeps 700, as
  // 500 is no improvement.
  fs::remove(File());
  Log(h, "ann", 500, true);
  EXPECT_TRUE(fs::exists(File())) << "a lower score still rewrites the file";
  EXPECT_EQ(Ranks(h), "1:zed:1000 2:ann:700 3:bob:600 ");

  // 1200 beats 700, so ann's row takes the new score and moves to the front. The old score must be
  // gone from the file, but not the id noted above.
  Log(h, "ann", 1200, true);
  EXPECT_EQ(Ranks(h), "1:ann:1200 2:zed:1000 3:bob:600 ");
  std::string doc = Document();
  EXPECT_NE(doc.find(guid), std::string::npos) << "the better row keeps the row id";
  EXPECT_EQ(doc.find("700"), std::string::npos);
}

TEST_F(HbHiscoresTest, FullTableDropsItsLowestRow)
{
  THbHiscores h(false);
  h.SetProperty(THbHiscores::kGameMode, "endless_easy");
  // Fills the table to the brim with falling scores: p0 has 1000 and p499, the last, has 501.
  for (int i = 0; i < THbHiscores::kMaxRows; ++i) Log(h, ("p" + std::to_string(i)).c_str(), 1000 - i);
  ASSERT_EQ(h.GetScoreCount(true), 500);
  // This score equals the lowest one, 501. A later row stands behind its equals, so the newcomer
  // is the one dropped and p499 stays.
  Log(h, "low", 501);
  Log(h, "lower", 3);
  ASSERT_EQ(h.GetScoreCount(true), 500);
  EXPECT_EQ(Rows(h).back().name, "p499");
  Log(h, "top", 5000);
  std::vector<TRowView> rows = Rows(h);
  ASSERT_EQ(rows.size(), 500u);
  EXPECT_EQ(rows.front().name, "top");
  // The new top row pushes out p499. What remains is top and p0 to p498, again 500 rows, with p498
  // and its 502 at rank 500.
  EXPECT_EQ(rows.back().name, "p498");
  EXPECT_EQ(rows.back().rank, 500);
}

TEST_F(HbHiscoresTest, QueriesFillOnlyWhatTheyAreGiven)
{
  THbHiscores h(false);
  h.SetProperty(THbHiscores::kGameMode, "story");
  h.SetProperty(THbHiscores::kUserName, "Annabel");
  h.LogScore(4200, false, "level=7", nullptr);
  // Both buffers start filled, so that a missing terminator or an unwritten buffer would show.
  char name[8] = "xxxxxxx";
  char data[5] = "xxxx";
  bool anonymous = false;
  int rank = 0, score = 0;
  // The sizes count the terminator: a name buffer of 1 holds just the empty string, and a data
  // buffer of 5 holds four letters of "level=7".
  ASSERT_TRUE(h.GetScore(true, 0, &rank, name, 1, &anonymous, &score, data, sizeof data));
  EXPECT_STREQ(name, "");
  EXPECT_STREQ(data, "leve");
  EXPECT_TRUE(anonymous);
  EXPECT_EQ(rank, 1);
  EXPECT_EQ(score, 4200);
  // Any of the outputs may be null; the result still tells whether the row exists.
  EXPECT_TRUE(h.GetScore(true, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0));
  // With one row, index 1 is already past the end. A negative index and a server table that was
  // never fetched are refused in the same way.
  EXPECT_FALSE(h.GetScore(true, 1, &rank, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_FALSE(h.GetScore(true, -1, &rank, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_FALSE(h.GetScore(false, 0, &rank, name, sizeof name, nullptr, nullptr, nullptr, 0));
  EXPECT_FALSE(h.GetUserBestScore(THbHiscores::EUserScore(7), &score, nullptr, nullptr, 0));

  // Tables are kept per game mode: the row logged under "story" is not seen from here, and there
  // is nothing for the player to submit.
  h.SetProperty(THbHiscores::kGameMode, "endless_hard");
  EXPECT_EQ(h.GetScoreCount(true), 0);
  EXPECT_FALSE(h.GetUserEligibleScore(&score, nullptr, nullptr, 0));
  EXPECT_FALSE(h.GetRememberedUserInfo(nullptr, nullptr));
  EXPECT_EQ(h.GetNumMedalsToSubmit(), 0);
}

TEST_F(HbHiscoresTest, FileRoundTripKeepsModesPlayersAccountsAndMedals)
{
  // Accounts and medals reach the tables only through the file.
  std::string doc =
      "<?xml version=\"1.0\"?>\n"
      "<user player=\"ann\" name=\"ann.online\" pass=\"p&amp;ss\"></user>"
      "<score name=\"story\"><row rank=\"1\" score=\"900\" submit=\"1\" guid=\"g1\" name=\"ann\""
      " gameData=\"lvl 3\" serverData=\"&lt;extra a=&quot;1&quot;/&gt;\" version=\"1.0\"></row>"
      "<row rank=\"2\" score=\"800\" submit=\"0\" guid=\"g2\" name=\"bob\"></row></score>"
      "<score name=\"empty\"></score>"
      "<medals user=\"ann\"><medal medalname=\"gold &lt;&quot;\" type=\"type\" mode=\"story\""
      " gameData=\"\" submit=\"0\"></medal><medal medalname=\"tips\" type=\"game\" mode=\"\""
      " gameData=\"\" submit=\"1\"></medal></medals>"
      "<medals user=\"\"><medal medalname=\"lost\"></medal></medals>";
  // The text has to be sealed first, because a file whose check does not match is ignored on
  // loading.
  Spit(File(), SealFile(doc));
  {
    // This first object loads the handmade file, adds rows and saves; the inner block ends its
    // life before the result is loaded again.
    THbHiscores h(true);
    h.SetProperty(THbHiscores::kUserName, "ann");
    str account, pass;
    ASSERT_TRUE(h.GetRememberedUserInfo(&account, &pass));
    EXPECT_STREQ(account.c_str(), "ann.online");
    EXPECT_STREQ(pass.c_str(), "p&ss");
    // Of ann's two medals "tips" is already marked as submitted, which leaves "gold".
    EXPECT_EQ(h.GetNumMedalsToSubmit(), 1);
    h.SetProperty(THbHiscores::kGameMode, "empty");
    EXPECT_EQ(h.GetScoreCount(true), 0);
    h.SetProperty(THbHiscores::kGameMode, "story");
    int score = 0;
    EXPECT_FALSE(h.GetUserEligibleScore(&score, nullptr, nullptr, 0)) << "ann's row was submitted";
    // Several players in several modes, names that need escaping.
    h.SetProperty(THbHiscores::kUserName, "Zoë & <Co>");
    // 850 falls between ann's 900 and bob's 800 from the file, so loaded and new rows have to be
    // merged in order. The quote in the data tests escaping inside an attribute.
    h.LogScore(850, true, "a\"b", nullptr);
    h.SetProperty(THbHiscores::kGameMode, "endless_easy");
    h.LogScore(50, true, nullptr, nullptr);
    h.SetProperty(THbHiscores::kUserName, "bob");
    h.LogScore(70, true, nullptr, nullptr);
  }
  std::string saved = Document();
  ASSERT_FALSE(saved.empty());
  // The declaration is 21 characters long and its line break makes 22; it must be the very start
  // of the document.
  EXPECT_EQ(saved.compare(0, 22, "<?xml version=\"1.0\"?>\n"), 0);
  // Accounts, then the tables by name, then the medal lists.
  size_t user = saved.find("<user"), easy = saved.find("\"endless_easy\""),
         story = saved.find("\"story\""), medals = saved.find("<medals");
  EXPECT_LT(user, easy);
  EXPECT_LT(easy, story);
  EXPECT_LT(story, medals);
  // A table without rows and a medal list without a player are not carried over into the saved
  // file.
  EXPECT_EQ(saved.find("\"empty\""), std::string::npos);
  EXPECT_EQ(saved.find("lost"), std::string::npos);

  // Loads what the first object wrote. Passing false makes sure that these checks do not change
  // the file.
  THbHiscores h(false);
  h.SetProperty(THbHiscores::kGameMode, "story");
  EXPECT_EQ(Ranks(h), "1:ann:900 2:Zoë & <Co>:850 3:bob:800 ");
  char data[16];
  ASSERT_TRUE(h.GetScore(true, 1, nullptr, nullptr, 0, nullptr, nullptr, data, sizeof data));
  EXPECT_STREQ(data, "a\"b");
  ASSERT_TRUE(h.GetScore(true, 0, nullptr, nullptr, 0, nullptr, nullptr, data, sizeof data));
  EXPECT_STREQ(data, "lvl 3");
  h.SetProperty(THbHiscores::kGameMode, "endless_easy");
  EXPECT_EQ(Ranks(h), "1:bob:70 2:Zoë & <Co>:50 ");
  h.SetProperty(THbHiscores::kUserName, "ann");
  EXPECT_EQ(h.GetNumMedalsToSubmit(), 1);
  // The server data is stored as escaped text inside an attribute and must not turn into an
  // element of the file.
  EXPECT_NE(saved.find("serverData=\"&lt;extra a=&quot;1&quot;/&gt;\""), std::string::npos);
  EXPECT_NE(saved.find("version=\"1.2\""), std::string::npos) << "new rows carry the game's version";
}

TEST_F(HbHiscoresTest, SavesAreAtomicAndPrivate)
{
  THbHiscores h(true);
  h.SetProperty(THbHiscores::kGameMode, "story");
  Log(h, "ann", 10);
  struct stat st;
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  // The mask leaves just the permission bits, without the file type that st_mode also holds. 0600
  // means reading and writing for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // A temporary file left here would mean that the save did not finish by renaming it.
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
  // An older, wider file is narrowed by the next save.
  fs::permissions(File(), fs::perms(0644));
  Log(h, "bob", 20);
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_NE(Document().find("bob"), std::string::npos);
}

TEST_F(HbHiscoresTest, WithoutSavingTheFileIsLeftAlone)
{
  std::string before = SealFile("<?xml version=\"1.0\"?>\n<score name=\"story\"><row rank=\"1\" score=\"5\" name=\"old\"></row></score>");
  Spit(File(), before);
  THbHiscores h(false);
  h.SetProperty(THbHiscores::kGameMode, "story");
  Log(h, "ann", 10);
  // Without saving, the table in memory still works in full: the old row is loaded and the new one
  // ranks above it.
  EXPECT_EQ(Ranks(h), "1:ann:10 2:old:5 ");
  EXPECT_EQ(Slurp(File()), before);
}

TEST_F(HbHiscoresTest, DamagedFileIsKeptAsideNotOverwritten)
{
  std::string good = SealFile("<?xml version=\"1.0\"?>\n<score name=\"story\"><row rank=\"1\" score=\"5\" name=\"old\"></row></score>");
  // Three ways to fail the check: the last eight bytes replaced, three bytes missing at the end,
  // and a file of five bytes, too short to hold a check and a document.
  struct
  {
    std::string bytes;
    const char* what;
  } cases[] = {
      {good.substr(0, good.size() - 8) + std::string(8, 'x'), "check altered"},
      {good.substr(0, good.size() - 3), "cut short"},
      {"short", "eight bytes or less"},
  };
  for (const auto& c : cases)
  {
    // The previous pass left its copy here. If it stayed, this pass would get another name, as the
    // next test shows.
    fs::remove(File().string() + ".bad");
    Spit(File(), c.bytes);
    // The file is read in the constructor, so the capture has to begin before it.
    testing::internal::CaptureStderr();
    THbHiscores h(true);
    std::string log = testing::internal::GetCapturedStderr();
    h.SetProperty(THbHiscores::kGameMode, "story");
    EXPECT_EQ(h.GetScoreCount(true), 0) << c.what;
    if (c.bytes.size() > 8)
    {
      size_t at = log.find("HiScores: Checksum did not match! Ignoring saved score data.\n");
      ASSERT_NE(at, std::string::npos) << c.what;
      EXPECT_EQ(log.find("\n\n"), std::string::npos) << "no blank line: " << log;
      // The word "Checksum" starts ten characters into the message, so a search from 20 on skips
      // it and finds just a second report.
      EXPECT_EQ(log.find("Checksum", at + 20), std::string::npos) << c.what;
    }
    EXPECT_EQ(Slurp(File()), c.bytes) << "loading alone changes nothing: " << c.what;
    // The first save is what moves the damaged file away, before the new one takes its place.
    Log(h, "ann", 10);
    EXPECT_EQ(Slurp(File().string() + ".bad"), c.bytes) << c.what;
    EXPECT_NE(Document().find("ann"), std::string::npos) << c.what;
    // By now a sound file stands there, so this save has nothing to keep aside and must leave the
    // first copy alone.
    Log(h, "bob", 20);
    EXPECT_EQ(Slurp(File().string() + ".bad"), c.bytes) << "kept aside once: " << c.what;
  }
}

TEST_F(HbHiscoresTest, SecondDamagedFileDoesNotReplaceTheFirstCopy)
{
  for (const char* damage : {"first damaged file", "second damaged file"})
  {
    // In the second pass this overwrites the good file saved by the first, while the copy under
    // .bad is still there.
    Spit(File(), damage);
    testing::internal::CaptureStderr();
    THbHiscores h(true);
    h.SetProperty(THbHiscores::kGameMode, "story");
    Log(h, "ann", 10);
    // The text is not needed, but the capture has to be ended: gtest allows one at a time, and the
    // next pass starts another.
    testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(Slurp(File().string() + ".bad"), "first damaged file");
  EXPECT_EQ(Slurp(File().string() + ".bad.1"), "second damaged file");
  EXPECT_NE(Document().find("ann"), std::string::npos);
}

// A pipe in the file's place would block the reader for ever and a folder reads as an
// endless size: neither is opened.
TEST_F(HbHiscoresTest, AnythingButARegularFileIsKeptAsideUnread)
{
  for (fs::file_type type : {fs::file_type::directory, fs::file_type::fifo})
  {
    SCOPED_TRACE(int(type));
    // remove_all rather than remove, as the pass before may have left a folder with contents; a
    // missing path is no error for it.
    fs::remove_all(File());
    fs::remove_all(File().string() + ".bad");
    if (type == fs::file_type::directory)
      fs::create_directory(File());
    else
      ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    THbHiscores h(true);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("HiScores: user:hiscore.dat"), std::string::npos) << log;
    // The type is compared because the contents of a pipe cannot be read without waiting for a
    // writer.
    EXPECT_EQ(fs::status(File()).type(), type) << "loading alone moves nothing";
    h.SetProperty(THbHiscores::kGameMode, "story");
    Log(h, "ann", 10);
    // The folder or pipe is renamed as it is, which frees the name for a regular file.
    EXPECT_EQ(fs::status(File().string() + ".bad").type(), type);
    EXPECT_NE(Document().find("ann"), std::string::npos);
  }
}

TEST_F(HbHiscoresTest, EmptyFileIsReportedAndTakenAsNone)
{
  Spit(File(), "");
  testing::internal::CaptureStderr();
  THbHiscores h(true);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("HiScores: user:hiscore.dat is empty; no saved scores\n"), std::string::npos) << log;
  h.SetProperty(THbHiscores::kGameMode, "story");
  Log(h, "ann", 10);
  // An empty file holds nothing worth keeping, so unlike a damaged one it is replaced without a
  // copy.
  EXPECT_FALSE(fs::exists(File().string() + ".bad"));
  EXPECT_NE(Document().find("ann"), std::string::npos);
}

TEST_F(HbHiscoresTest, MissingKeyIsReported)
{
  // Drops all settings, the encryption key among them, just before the constructor looks for it.
  TConfig::Clear();
  testing::internal::CaptureStderr();
  THbHiscores h(false);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: No encryption key set before THbHiscores construction!"), std::string::npos);
  // The constructor reports the missing key but goes on, and an entry for it exists afterwards.
  EXPECT_TRUE(TConfig::ConfigMap().count("encryptionkey"));
}

// Checks the text that is sent for a player's medals. Values are escaped, and records already
// submitted, here "bronze", are left out. The argument asks for the mode to be added.
TEST(HbMedalsTable, ServerStringEscapesTheRecordsValues)
{
  THbMedalsTable t;
  t.mRecords.push_back({"gold \"x\" <b>", "type", "story & more", "", false});
  t.mRecords.push_back({"silver", "game", "story", "", false});
  t.mRecords.push_back({"bronze", "type", "story", "", true});
  // Even with true the mode is added just to the record whose second value is "type"; "silver",
  // with "game", goes without it.
  EXPECT_STREQ(t.GenerateServerString(true).c_str(),
               "<medal name=\"gold &quot;x&quot; &lt;b&gt;\" per=\"type\" type=\"story &amp; more\"/>"
               "<medal name=\"silver\" per=\"game\"/>");
  EXPECT_STREQ(t.GenerateServerString(false).c_str(),
               "<medal name=\"gold &quot;x&quot; &lt;b&gt;\" per=\"type\"/><medal name=\"silver\" per=\"game\"/>");
  EXPECT_EQ(t.CountUnsubmitted(), 2);
  // Marks the two open records, after which the text is empty: nothing is left to send.
  t.MarkAsSubmitted();
  EXPECT_STREQ(t.GenerateServerString(true).c_str(), "");
}

}  // namespace
