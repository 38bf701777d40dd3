// The campaign as a player meets it: a new player in the real game plays the story levels in
// order with the shop between them and the comics after each restaurant, then one endless
// game of each difficulty; a restart of the program on the same save shows the same map
// and reads back the same record.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "../../pngread.h"

namespace {

std::map<std::string, std::string> ReadRecord(const std::string& path)
{
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
  {
    size_t blank = line.find(' ');
    if (blank != std::string::npos) values[line.substr(0, blank)] = line.substr(blank + 1);
  }
  return values;
}

int Number(const std::map<std::string, std::string>& values, const std::string& key)
{
  std::map<std::string, std::string>::const_iterator found = values.find(key);
  return found == values.end() ? -1 : std::atoi(found->second.c_str());
}

// Runs the campaign program over home; its output goes to the test's output.
int RunCampaign(const std::string& home, const std::string& mode, unsigned lastLevel)
{
  const std::string log = home + "/" + mode + ".log";
  const std::string command = "env HOME='" + home + "' XDG_CONFIG_HOME='" + home + "/config' XDG_DATA_HOME='" + home +
                              "/data' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" GASTROVA_CAMPAIGN "' " + mode +
                              " '" + home + "' " + std::to_string(lastLevel) + " >'" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("campaign", 0) == 0) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  return status;
}

// Pixels whose colour differs by more than a little.
int Differing(const TPngImage& a, const TPngImage& b)
{
  if (a.width != b.width || a.height != b.height) return int(a.width * a.height);
  int count = 0;
  for (unsigned y = 0; y < a.height; ++y)
    for (unsigned x = 0; x < a.width; ++x)
    {
      const unsigned char* p = a.At(x, y);
      const unsigned char* q = b.At(x, y);
      if (std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24) ++count;
    }
  return count;
}

}  // namespace

TEST(Campaign, TheStoryAndTheEndlessGamesArePlayedAndARestartShowsTheSameMap)
{
  // The build chooses how much of the story is played (all of it but in the slow sanitizer
  // flavour, which plays the first restaurant); CAMPAIGN_LEVELS overrides it.
  const char* limit = std::getenv("CAMPAIGN_LEVELS");
  const unsigned lastLevel = limit ? unsigned(std::atoi(limit)) : GASTROVA_CAMPAIGN_LEVELS;
  const bool whole = lastLevel >= 50;
  std::string home = testing::TempDir() + "gastrova_campaign_XXXXXX";
  ASSERT_NE(mkdtemp(&home[0]), nullptr);

  ASSERT_EQ(RunCampaign(home, "campaign", lastLevel), 0);
  const std::map<std::string, std::string> first = ReadRecord(home + "/campaign.txt");
  ASSERT_EQ(Number(first, "finished"), 1) << "the run did not reach the quit dialog; see " << home;
  const int played = Number(first, "played");
  const int won = Number(first, "won");
  EXPECT_GT(won, 0);
  EXPECT_EQ(Number(first, "wonplayed"), won) << "every level won in play is won in the record";
  EXPECT_EQ(Number(first, "highlevel"), won + 1);
  if (lastLevel >= 2)
  {
    EXPECT_GT(Number(first, "purchases"), 0);
    EXPECT_GT(Number(first, "upgrades"), 0);
  }
  // The intro comic comes before the first level, and a comic follows each restaurant's
  // last level won.
  EXPECT_EQ(Number(first, "comics"), 1 + int(won / 10));
  if (whole)
  {
    EXPECT_EQ(Number(first, "endlessgames"), 3);
  }
  // Each endless game's score is its difficulty's best in the restaurant it was played in.
  for (int d = 1; d <= 3; ++d)
  {
    bool stored = false;
    for (int w = 1; w <= 5; ++w)
      stored = stored || Number(first, "endless" + std::to_string(w) + "." + std::to_string(d)) ==
                             Number(first, "endlessscore" + std::to_string(d));
    EXPECT_TRUE(stored) << "the endless best of difficulty " << d;
  }
  // The local hiscore tables hold the story's total and each endless game's score under the
  // player's name.
  EXPECT_EQ(Number(first, "hiscore0"), Number(first, "score")) << "the story's table";
  for (int d = 1; d <= Number(first, "endlessgames"); ++d)
    EXPECT_EQ(Number(first, "hiscore" + std::to_string(d)), Number(first, "endlessscore" + std::to_string(d)))
      << "the table of endless difficulty " << d;
  // The first medal is the story's end.
  if (won == 50)
  {
    EXPECT_EQ(Number(first, "medal0"), 1);
  }
  EXPECT_GE(played, won);

  // The restart reads the same save.
  ASSERT_EQ(RunCampaign(home, "restart", lastLevel), 0);
  const std::map<std::string, std::string> again = ReadRecord(home + "/restart.txt");
  ASSERT_EQ(Number(again, "finished"), 1);
  for (const auto& entry : first)
  {
    const std::string& key = entry.first;
    if (key.rfind("level", 0) == 0 || key.rfind("medal", 0) == 0 || key.rfind("hiscore", 0) == 0 || (key.rfind("endless", 0) == 0 && key.find('.') != std::string::npos) ||
        key == "highlevel" || key == "won" || key == "expert" || key == "score" || key == "cash" || key == "upgrades")
    {
      EXPECT_EQ(again.count(key) ? again.at(key) : std::string("(none)"), entry.second) << key;
    }
  }
  // The whole campaign ends on the map, so both runs took its picture.
  TPngImage before, after;
  ASSERT_TRUE(ReadPng(home + "/map-restart.png", &after));
  if (whole)
  {
    ASSERT_TRUE(ReadPng(home + "/map-campaign.png", &before));
    EXPECT_LT(Differing(before, after), int(before.width * before.height / 100)) << "the map looks different";
  }
  if (!testing::Test::HasFailure()) std::filesystem::remove_all(home);
}
