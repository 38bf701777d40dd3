// The campaign program: the real game (its Main, scripts, resources and save files in the
// XDG folders of the environment) on a clock that moves one fixed step a frame and an event
// source fed by the campaign driver, which the game's frame hook calls.
//   gastrova_campaign campaign|restart FOLDER [LAST_LEVEL]
// FOLDER receives the map's picture and "campaign.txt" or "restart.txt": the summary and
// the player's record as read back at the end.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "campaigndriver.h"
#include "campaignevents.h"
#include "foundation/gameloop.h"
#include "sys/folders.h"
#include "sys/productinfo.h"
#include "sys/system.h"
#include "sys/timesource.h"

// The game's own entry on given OS services (game/foundation/main.cpp).
int RunGastrova(int argc, char** argv, std::unique_ptr<sys::TSystem> system);

namespace {

TCampaignDriver* gDriver = nullptr;

void OnFrame(TGameLoop& loop)
{
  if (gDriver) gDriver->OnFrame(loop);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 3)
  {
    std::fprintf(stderr, "usage: %s campaign|restart FOLDER [LAST_LEVEL]\n", argv[0]);
    return 2;
  }
  const std::string mode = argv[1];
  const std::string folder = argv[2];
  const unsigned lastLevel = argc > 3 ? unsigned(std::atoi(argv[3])) : 50;
  const TCampaignDriver::eRun run = mode == "restart" ? TCampaignDriver::kRestart : TCampaignDriver::kCampaign;

  sys::TProductInfo product;
  product.name = "gastrova";
  product.version = "1.0";
  product.resourcesFolder = GASTROVA_RESOURCES_DIR;
  // The clock starts where a real one would stand, not at zero.
  sys::TFakeTimeSource* clock = new sys::TFakeTimeSource(1000);
  TCampaignEvents* events = new TCampaignEvents;
  std::unique_ptr<sys::TSystem> system(new sys::TSystem(std::unique_ptr<sys::TTimeSource>(clock),
                                                        std::unique_ptr<sys::TFolders>(new sys::TXdgFolders),
                                                        product, nullptr, std::unique_ptr<sys::TEventSource>(events)));

  TCampaignDriver driver(run, events, clock, lastLevel, folder);
  gDriver = &driver;
  gGameFrameHook = &OnFrame;
  const auto started = std::chrono::steady_clock::now();
  char* args[] = {argv[0], nullptr};
  const int code = RunGastrova(1, args, std::move(system));
  gGameFrameHook = nullptr;
  gDriver = nullptr;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  std::ostringstream summary;
  int won = 0, expert = 0;
  for (const TCampaignDriver::sLevelResult& r : driver.GetResults())
  {
    won += r.won ? 1 : 0;
    expert += r.expert ? 1 : 0;
  }
  std::string record = driver.GetRecordAtEnd();
  auto value = [&](const std::string& key) {
    const std::string needle = "\n" + key + " ";
    size_t at = ("\n" + record).find(needle);
    if (at == std::string::npos) return std::string("?");
    size_t end = record.find('\n', at);
    const size_t from = at + key.size() + 1;
    return record.substr(from, end == std::string::npos ? std::string::npos : end - from);
  };
  std::string endless;
  for (int score : driver.GetEndlessScores()) endless += (endless.empty() ? "" : " ") + std::to_string(score);
  std::printf("campaign %s: levels won %d of %zu played (story ends at %u), expert levels %d, cash %s, medals %s,"
              " upgrades %s, comics %d, purchases %d, tutorials skipped %d, endless scores (%s), story score %s,"
              " game time %.0f s, %llu frames, time %.1f s\n",
              mode.c_str(), won, driver.GetResults().size(), lastLevel, expert, value("cash").c_str(),
              value("medals").c_str(), value("upgrades").c_str(), driver.GetComics(), driver.GetPurchases(),
              driver.GetTutorialsSkipped(), endless.empty() ? "none" : endless.c_str(), value("score").c_str(),
              driver.GetFrames() * TCampaignDriver::kFrameMs / 1000.0, (unsigned long long)driver.GetFrames(),
              seconds);
  for (const std::string& note : driver.GetNotes()) std::printf("campaign: %s\n", note.c_str());
  std::fflush(stdout);

  std::ofstream out(folder + "/" + mode + ".txt");
  out << "finished " << (driver.Finished() ? 1 : 0) << "\n";
  out << "played " << driver.GetResults().size() << "\n";
  out << "wonplayed " << won << "\n";
  out << "comics " << driver.GetComics() << "\n";
  out << "purchases " << driver.GetPurchases() << "\n";
  out << "endlessgames " << driver.GetEndlessScores().size() << "\n";
  for (size_t i = 0; i < driver.GetEndlessScores().size(); ++i)
    out << "endlessscore" << i + 1 << " " << driver.GetEndlessScores()[i] << "\n";
  out << record;
  return code;
}
