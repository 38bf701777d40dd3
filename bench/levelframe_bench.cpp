// One frame of a running level with the room full (every seat taken, the entrance queue
// full, the waitress walking) on the off-screen display: the level's step and the play
// field's drawing, against a plain loop that draws the same number of textured quads of
// the same sizes with raw GL. Restaurant 1's fullest level, then restaurant 2's with its
// birds and a car always driving past, then the studio's with its audience clapping and
// throwing hats. Each pair is measured in CPU time; the ratio ours / reference is printed
// after it. Needs the generated resources folder.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>

#include "core/app/platform.h"
#include "core/asset/assetmanager.h"
#include "core/base/tasklist.h"
#include "core/gfx/renderer.h"
#include "core/gfx/sprite.h"
#include "core/gfx/texture.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "foundation/audiomanager.h"
#include "foundation/resourcemanager.h"
#include "foundation/settings.h"
#include "foundation/spriteholder.h"
#include "foundation/statistics.h"
#include "foundation/userdata.h"
#include "foundation/utils.h"
#include "level/gvcustomer.h"
#include "level/gvcustomergroup.h"
#include "level/gvcustomerplace.h"
#include "level/gvcustomerqueue.h"
#include "level/gvlevel.h"
#include "level/gvroomcontract.h"
#include "level/gvscoresys.h"
#include "level/gvvessa.h"
#include "mac/platformdata.h"
#include "restaurant/gvfxbird.h"
#include "restaurant/gvfxcar.h"
#include "restaurant/gvfxhat.h"
#include "restaurant/gvfxhumanofcrowd.h"
#include "restaurant/gvrestaurantcontract.h"
#include "restaurant/gvroom02.h"
#include "restaurant/storage.h"
#include "sys/system.h"
#include "sys/timesource.h"

namespace {

namespace fs = std::filesystem;

// The fullest level of a restaurant (its tenth): the most and largest parties.
const unsigned kLevelInRestaurant = 10;
// Frames between two ovations of the studio audience.
const int kOvationFrames = 60;
const unsigned kFrameMs = 20;
const unsigned kSeed = 20240611;

std::string ResourcesDir()
{
  const char* env = std::getenv("GASTROVA_RESOURCES_DIR");
  std::string dir = env && *env ? env : std::string();
#ifdef GASTROVA_RESOURCES_DIR
  if (dir.empty()) dir = GASTROVA_RESOURCES_DIR;
#endif
  return dir;
}

// A running level over the whole game, made once for the run.
struct TLevelRun
{
  TLevelRun()
  {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    user = fs::temp_directory_path() / ("gastrova-bench-" + std::to_string(getpid()));
    fs::create_directories(user);
    std::unique_ptr<sys::TSystem> system(new sys::TSystem(
      std::unique_ptr<sys::TTimeSource>(new sys::TFakeTimeSource),
      std::unique_ptr<sys::TFolders>(new sys::TFixedFolders(user.string())),
      sys::TProductInfo{"gastrova", "1.0", ""}));
    TPlatform::SetConfig("encryptionkey", "LevelBenchKey");
    data = new TPlatformData(0, nullptr, false, std::move(system));
    platform = new TPlatform(data);
    data->mRandom.Seed(kSeed);
    if (!TAssetManager::GetInstance()) assets.reset(new TAssetManager);
    TRenderer::GetInstance()->SetOption("texture_rectangle", "1");
    data->SetDisplay(800, 600, false);

    const std::string resources = ResourcesDir();
    ok = !resources.empty() && fs::is_directory(fs::path(resources) / "assets");
    if (!ok) return;
    TFile::ScanFolderForResources((fs::path(resources) / "assets").string().c_str(), ".");
    TFile::ScanFolderForResources((std::string(QUILLON_SOURCE_DIR) + "/assets").c_str(), ".");
    platform->GetStringTable()->LoadStringTable("strings.xml");
    TResourceManager::Create();
    TSettings::CreateSettings();
    TUtils::Create();
    TSpriteHolder::Create();
    TAudioManager::Create(nullptr, [] { return (TPrefs*)nullptr; });
    TGVRoomContract::Install(std::unique_ptr<TGVRoomContract>(new TGVRestaurantContract));
    TResourceManager::GetInstance()->LoadCursors();
    TGVScoreSys::Create();
    Open(1);
  }

  // The fullest level of restaurant world, its room filled; the level of another
  // restaurant goes first, with its pictures.
  void Open(int next)
  {
    if (!ok || next == world) return;
    level.reset();
    TUserData* record = TUserData::GetInstance();
    record->mGameMode = TUserData::kStory;
    record->SetCurrLevelNum(unsigned(next - 1) * 10 + kLevelInRestaurant);
    TResourceManager* manager = TResourceManager::GetInstance();
    manager->CreateGameData(next);
    while (!manager->GetLoadQueue().empty()) manager->LoadData();
    manager->UnLoadData();
    TGVScoreSys::GetInstance()->Init();
    level.reset(new TGVLevel);
    world = next;
    FillRoom();
  }

  // What keeps each restaurant's own life going through the measurement: a car always on
  // the garden restaurant's street, and the studio's ovation with its hats again and
  // again.
  void KeepLively()
  {
    ++frames;
    if (world == 2 && TStorage<TGVFXCar, 0>::mHolder.empty()) new TGVFXCar(TGVRoom02::CarColour(frames % 4));
    if (world == 5 && frames % kOvationFrames == 0)
    {
      TGVRoomContract::GetInstance()->CrowdExpertApplause();
      TGVRoomContract::GetInstance()->CrowdAddHat(6);
    }
  }

  ~TLevelRun()
  {
    level.reset();
    TGVScoreSys::Delete();
    TGVRoomContract::Install(nullptr);
    TAudioManager::Delete();
    TSpriteHolder::Delete();
    TUtils::Delete();
    TSettings::DeleteSettings();
    TResourceManager::Delete();
    TStatistics::Delete();
    std::error_code ec;
    fs::remove_all(user, ec);
  }

  sys::TFakeTimeSource& Time() { return static_cast<sys::TFakeTimeSource&>(data->System().Time()); }

  // The level's step of one frame, as the program runs it.
  void Step()
  {
    Time().Advance(kFrameMs);
    platform->GetTaskList()->DoAll(TTask::kEventLoopPass);
    platform->GetTaskList()->DoAll(TTask::kDrawPass);
    TUtils::GetInstance()->UpdateTimers();
    level->Update(TUtils::GetInstance()->mTimers[TUtils::kGameTimer].GetTickTime());
  }

  void Draw()
  {
    TRenderer* renderer = TRenderer::GetInstance();
    renderer->BeginDraw(false);
    renderer->Begin2d();
    TSpriteHolder::GetInstance()->Draw();
    renderer->End2d();
    renderer->EndDraw(false);
    glFinish();
  }

  // The first point near at that holds, nearest rings first.
  static bool FindPoint(const TVec2& at, int radius, const std::function<bool(const TPoint&)>& holds, TPoint* found)
  {
    for (int r = 0; r <= radius; r += 2)
      for (int dy = -r; dy <= r; dy += 2)
        for (int dx = -r; dx <= r; dx += 2)
        {
          if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
          TPoint p{int(at.x) + dx, int(at.y) + dy};
          if (p.x < 0 || p.y < 0 || p.x >= 800 || p.y >= 600) continue;
          if (holds(p))
          {
            *found = p;
            return true;
          }
        }
    return false;
  }

  int FreeSeats()
  {
    int n = 0;
    for (TGVCustomerPlace* seat : level->GetPlaces()) n += seat->GetCustomer() == nullptr;
    return n;
  }

  // Drags the waiting party of the entry slot onto the first free seat it fits; false when
  // it does not fit anywhere.
  bool SeatEntryParty()
  {
    TGVCustomerQueue* queue = level->GetQueue();
    TGVCustomerGroup* party = queue->GetSlots().empty() ? nullptr : queue->GetSlots()[0];
    if (!party || party->GetCustomers().empty()) return false;
    for (TGVCustomerPlace* seat : level->GetPlaces())
    {
      if (seat->GetCustomer()) continue;
      TPoint grab, drop;
      auto onParty = [&](const TPoint& q) {
        level->OnMouseMove(q);
        return party->IsHovered();
      };
      if (!FindPoint(party->GetCustomers().front()->GetPosition(), 150, onParty, &grab)) return false;
      level->OnMouseDown(grab);
      auto onSeat = [&](const TPoint& q) { return seat->HitTestBBoxSitting(q); };
      if (!FindPoint(seat->GetPosition(), 200, onSeat, &drop)) continue;
      level->OnMouseMove(drop);
      const bool fits = party->CustomersSeating(seat);
      level->OnMouseUp(drop);
      if (fits) return true;
    }
    return false;
  }

  void FillRoom()
  {
    TGVCustomerQueue* queue = level->GetQueue();
    for (int tries = 0; tries < 200 && FreeSeats() > 0; ++tries)
    {
      queue->ForceCustomer(1);
      for (int i = 0; i < 100; ++i) Step();
      if (!SeatEntryParty()) break;
      for (int i = 0; i < 10; ++i) Step();
    }
    queue->ForceCustomer(int(queue->GetSlotPositions().size()));
    for (int i = 0; i < 100; ++i) Step();
  }

  // Keeps the waitress walking between the two objects furthest apart on her grid.
  void KeepWalking()
  {
    TGVVessa* vessa = level->GetVessa();
    if (vessa->GetTarget() || !vessa->GetQueue().empty() || !vessa->GetPath().empty()) return;
    TGVGameObject* far = nullptr;
    float best = -1;
    for (TGVGameObject* object : level->GetObjects())
    {
      const TPoint cell = object->GetControlPoint();
      if (cell.x < 0 || object->GetObjectID() == kObjCustomerPlace) continue;
      const TVec2 at = TGVGameObject::CalcNetToScreen(cell);
      const float d = std::abs(at.x - vessa->GetPosition().x) + std::abs(at.y - vessa->GetPosition().y);
      if (d > best)
      {
        best = d;
        far = object;
      }
    }
    if (far) vessa->AddObject(far);
  }

  // The quads the play field draws: every visible sprite with an image, children too.
  void CountQuads(const TSpriteRef& sprite, std::vector<TTexture*>* quads)
  {
    if (!sprite->mVisible) return;
    if (sprite->mTexture) quads->push_back(sprite->mTexture.get());
    for (const TSpriteRef& child : sprite->mChildren) CountQuads(child, quads);
  }
  std::vector<TTexture*> Quads()
  {
    std::vector<TTexture*> quads;
    for (const TSpriteRef& sprite : TSpriteHolder::GetInstance()->mSprites) CountQuads(sprite, &quads);
    return quads;
  }

  fs::path user;
  TPlatformData* data = nullptr;
  TPlatform* platform = nullptr;
  std::unique_ptr<TAssetManager> assets;
  std::unique_ptr<TGVLevel> level;
  bool ok = false;
  int world = 0;
  int frames = 0;
};

TLevelRun& Run()
{
  static TLevelRun* run = new TLevelRun;
  return *run;
}

void LevelFrame(benchmark::State& state, int world)
{
  TLevelRun& run = Run();
  if (!run.ok)
  {
    state.SkipWithError("no generated resources folder; build the content first");
    return;
  }
  run.Open(world);
  int seated = int(run.level->GetPlaces().size()) - run.FreeSeats();
  for (auto _ : state)
  {
    run.KeepWalking();
    run.KeepLively();
    run.Step();
    run.Draw();
  }
  state.counters["quads"] = double(run.Quads().size());
  state.counters["seated"] = seated;
  int waiting = 0;
  for (TGVCustomerGroup* party : run.level->GetQueue()->GetSlots()) waiting += party != nullptr;
  state.counters["queued_parties"] = waiting;
  if (world == 2)
  {
    state.counters["birds"] = double(TStorage<TGVFXBird, 0>::mHolder.size());
    state.counters["cars"] = double(TStorage<TGVFXCar, 0>::mHolder.size());
  }
  if (world == 5)
  {
    state.counters["audience"] = double(TStorage<TGVFXHumanOfCrowd, 0>::mHolder.size());
    state.counters["hats"] = double(TStorage<TGVFXHat, 0>::mHolder.size());
  }
}

// The same number of quads of the same sizes, each with its own texture bind, drawn by a
// plain loop of immediate-mode GL with alpha blending.
void RefRawGLQuads(benchmark::State& state, int world)
{
  TLevelRun& run = Run();
  if (!run.ok)
  {
    state.SkipWithError("no generated resources folder; build the content first");
    return;
  }
  run.Open(world);
  std::vector<TTexture*> quads = run.Quads();
  // One GL texture per distinct image, of its size.
  std::set<std::pair<unsigned, unsigned>> sizes;
  for (TTexture* t : quads) sizes.insert({t->GetWidth(), t->GetHeight()});
  std::vector<std::pair<unsigned, unsigned>> sizeList(sizes.begin(), sizes.end());
  std::vector<GLuint> names(sizeList.size());
  glGenTextures(GLsizei(names.size()), names.data());
  for (size_t i = 0; i < names.size(); ++i)
  {
    std::vector<uint32_t> pixels(size_t(sizeList[i].first) * sizeList[i].second, 0x80FFFFFFu);
    glBindTexture(GL_TEXTURE_2D, names[i]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(sizeList[i].first), GLsizei(sizeList[i].second), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, pixels.data());
  }
  struct sQuad
  {
    GLuint name;
    float w, h, x, y;
  };
  std::vector<sQuad> plan;
  for (size_t i = 0; i < quads.size(); ++i)
  {
    auto size = std::make_pair(quads[i]->GetWidth(), quads[i]->GetHeight());
    size_t k = size_t(std::lower_bound(sizeList.begin(), sizeList.end(), size) - sizeList.begin());
    plan.push_back(sQuad{names[k], float(size.first), float(size.second), float((i * 37) % 700),
                         float((i * 53) % 500)});
  }
  for (auto _ : state)
  {
    glViewport(0, 0, 800, 600);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 600, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const sQuad& q : plan)
    {
      glBindTexture(GL_TEXTURE_2D, q.name);
      glBegin(GL_QUADS);
      glTexCoord2f(0, 0);
      glVertex2f(q.x, q.y);
      glTexCoord2f(1, 0);
      glVertex2f(q.x + q.w, q.y);
      glTexCoord2f(1, 1);
      glVertex2f(q.x + q.w, q.y + q.h);
      glTexCoord2f(0, 1);
      glVertex2f(q.x, q.y + q.h);
      glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glFinish();
  }
  glDeleteTextures(GLsizei(names.size()), names.data());
  state.counters["quads"] = double(plan.size());
}

void BM_LevelFrame(benchmark::State& state) { LevelFrame(state, 1); }
BENCHMARK(BM_LevelFrame)->Iterations(500)->Unit(benchmark::kMillisecond);
void BM_RefRawGLQuads(benchmark::State& state) { RefRawGLQuads(state, 1); }
BENCHMARK(BM_RefRawGLQuads)->Iterations(500)->Unit(benchmark::kMillisecond);
void BM_LevelFrameBirdsAndCars(benchmark::State& state) { LevelFrame(state, 2); }
BENCHMARK(BM_LevelFrameBirdsAndCars)->Iterations(500)->Unit(benchmark::kMillisecond);
void BM_RefRawGLQuadsBirdsAndCars(benchmark::State& state) { RefRawGLQuads(state, 2); }
BENCHMARK(BM_RefRawGLQuadsBirdsAndCars)->Iterations(500)->Unit(benchmark::kMillisecond);
void BM_LevelFrameAudience(benchmark::State& state) { LevelFrame(state, 5); }
BENCHMARK(BM_LevelFrameAudience)->Iterations(500)->Unit(benchmark::kMillisecond);
void BM_RefRawGLQuadsAudience(benchmark::State& state) { RefRawGLQuads(state, 5); }
BENCHMARK(BM_RefRawGLQuadsAudience)->Iterations(500)->Unit(benchmark::kMillisecond);

// Prints ours / reference in CPU time after each pair.
class TCpuRatioReporter : public benchmark::ConsoleReporter
{
public:
  void ReportRuns(const std::vector<Run>& runs) override
  {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
      if (run.error_occurred) continue;
      if (run.benchmark_name().rfind("BM_Ref", 0) == 0 && mOursNs > 0)
      {
        const double ref = run.GetAdjustedCPUTime();
        printf("  ratio %s / %s (CPU time): %.2f\n", mOurs.c_str(), run.benchmark_name().c_str(),
               ref > 0 ? mOursNs / ref : 0);
        mOursNs = 0;
      }
      else
      {
        mOurs = run.benchmark_name();
        mOursNs = run.GetAdjustedCPUTime();
      }
    }
  }

private:
  std::string mOurs;
  double mOursNs = 0;
};

}  // namespace

int main(int argc, char** argv)
{
  benchmark::Initialize(&argc, argv);
  TCpuRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
