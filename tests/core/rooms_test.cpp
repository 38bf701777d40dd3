// The rooms of src/core as the build lays them out: sources only inside rooms, includes
// by room, and each room including only the rooms below it.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Bottom up; a room may include the rooms before it.
const std::vector<std::string> kRooms = {"base", "io", "asset", "lua", "gfx", "text", "ui", "app"};

// Windows reach the window manager, string table, sound and clipboard through the
// platform facade, which in turn makes the screen and the window manager.
bool IsKnownUpwardEdge(const std::string& room, const std::string& header)
{
  return room == "ui" && header == "app/platform.h";
}

bool IsSource(const fs::path& path)
{
  std::string ext = path.extension().string();
  return ext == ".h" || ext == ".cpp";
}

std::vector<fs::path> SourcesBelow(const fs::path& dir)
{
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(CoreRooms, SourcesLieInRoomsOnly)
{
  const fs::path core = fs::path(QUILLON_SOURCE_DIR) / "src/core";
  for (const fs::directory_entry& entry : fs::directory_iterator(core))
  {
    std::string name = entry.path().filename().string();
    if (entry.is_directory())
      EXPECT_NE(std::find(kRooms.begin(), kRooms.end(), name), kRooms.end())
          << "src/core/" << name << " is not a room";
    else
      EXPECT_FALSE(IsSource(entry.path())) << "src/core/" << name << " lies outside the rooms";
  }
}

TEST(CoreRooms, IncludesNameTheRoomAndRunDownward)
{
  const fs::path top = QUILLON_SOURCE_DIR;
  const std::regex include("^\\s*#\\s*include\\s*\"core/([^\"]*)\"");
  const std::regex roomed("([a-z]+)/[^/]+\\.h");
  std::vector<std::string> folders = {"src",  "tests", "game",  "plugin",
                                      "fuzz", "bench", "tools", "scriptengine"};
  for (const std::string& folder : folders)
  {
    for (const fs::path& file : SourcesBelow(top / folder))
    {
      std::string where = fs::relative(file, top).string();
      // The room of a file of src/core, else none: it may include every room.
      std::string room;
      if (where.rfind("src/core/", 0) == 0) room = where.substr(9, where.find('/', 9) - 9);
      auto own = std::find(kRooms.begin(), kRooms.end(), room);
      std::ifstream in(file);
      std::string line;
      for (int number = 1; std::getline(in, line); ++number)
      {
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        std::string header = m[1];
        std::smatch r;
        if (!std::regex_match(header, r, roomed))
        {
          ADD_FAILURE() << where << ":" << number << " includes core/" << header << " by no room";
          continue;
        }
        auto target = std::find(kRooms.begin(), kRooms.end(), r[1].str());
        if (target == kRooms.end())
        {
          ADD_FAILURE() << where << ":" << number << " includes core/" << header
                        << ", an unknown room";
          continue;
        }
        if (own == kRooms.end() || target <= own || IsKnownUpwardEdge(room, header)) continue;
        ADD_FAILURE() << where << ":" << number << " includes core/" << header << ": " << room
                      << " lies below " << *target;
      }
    }
  }
}
