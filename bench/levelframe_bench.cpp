// One frame of a running level with the room full (every seat taken, the entrance queue
// full, the waitress walking) on the off-screen display: the level's step and the play
// field's drawing, against a plain loop that draws the same number of textured quads of
// the same sizes with raw GL, one GL texture for each image the play field draws, bound
// in the same order. The fullest level of every restaurant 1 to 5, with each one's own
// life going: the garden restaurant's birds and a car always driving past, the studio's
// audience clapping and throwing hats. Each pair is measured in CPU time and its ratio
// ours / reference printed after it; a closing table takes turns between the two in
// blocks of frames and keeps the minimum of each, which the machine's load disturbs
// least. Needs the generated resources folder. The set-up is the level tests' harness.
//
// GASTROVA_BENCH_FRAMES sets the frames of each row (default 500), GASTROVA_BENCH_BLOCKS
// the blocks the table splits them into (default 10).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <time.h>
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
#include "core/gfx/texturedata.h"
#include "core/io/file.h"
#include "core/io/stringtable.h"
#include "levelharness.h"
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
const unsigned kSeed = 20240611;

// A running level over the whole game, made once for the run.
struct TLevelRun
{
  TLevelRun()
  {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    user = fs::temp_directory_path() / ("gastrova-bench-" + std::to_string(getpid()));
    fs::create_directories(user);
    ok = !leveltest::ResourcesDir().empty();
    if (!ok) return;
    harness.Start(user, "LevelBenchKey", kSeed, true);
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
    harness.LoadGameSet(next);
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

  // The level's step of one frame, as the program runs it.
  void Step() { harness.Step(level.get()); }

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
      if (!leveltest::FindPoint(party->GetCustomers().front()->GetPosition(), 150, onParty, &grab)) return false;
      level->OnMouseDown(grab);
      auto onSeat = [&](const TPoint& q) { return seat->HitTestBBoxSitting(q); };
      if (!leveltest::FindPoint(seat->GetPosition(), 200, onSeat, &drop)) continue;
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
  leveltest::TLevelHarness harness;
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

int Frames()
{
  const char* text = getenv("GASTROVA_BENCH_FRAMES");
  int n = text ? atoi(text) : 0;
  return n > 0 ? n : 500;
}

// Texture changes in drawing order, as GL sees them: a bind of the texture already bound
// changes nothing.
template <class T>
int Binds(const std::vector<T>& names)
{
  int binds = 0;
  for (size_t i = 0; i < names.size(); ++i) binds += i == 0 || names[i] != names[i - 1];
  return binds;
}

// One frame of the level: the waitress kept walking, the restaurant's life kept going,
// the step and the drawing.
void OurFrame(TLevelRun& run)
{
  run.KeepWalking();
  run.KeepLively();
  run.Step();
  run.Draw();
}

// The play field's quads drawn by a plain loop of immediate-mode GL with alpha blending:
// one GL texture for each image, of its size, bound before each quad.
struct TRawQuads
{
  struct sQuad
  {
    GLuint name;
    float w, h, x, y, u, v;
  };

  explicit TRawQuads(const std::vector<TTexture*>& quads)
  {
    std::map<TTextureData*, GLuint> made;
    for (size_t i = 0; i < quads.size(); ++i)
    {
      TTextureData* data = quads[i]->GetData();
      GLuint& name = made[data];
      if (!name)
      {
        glGenTextures(1, &name);
        std::vector<uint32_t> pixels(size_t(data->mWidth) * data->mHeight, 0x80FFFFFFu);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(data->mWidth), GLsizei(data->mHeight), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, pixels.data());
        names.push_back(name);
      }
      // A frame of a sheet covers its part of the sheet's texture.
      float w = float(quads[i]->GetWidth()), h = float(quads[i]->GetHeight());
      plan.push_back(sQuad{name, w, h, float((i * 37) % 700), float((i * 53) % 500),
                           std::min(1.0f, w / float(std::max(1u, data->mWidth))),
                           std::min(1.0f, h / float(std::max(1u, data->mHeight)))});
    }
  }
  ~TRawQuads() { glDeleteTextures(GLsizei(names.size()), names.data()); }

  void Frame() const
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
      glTexCoord2f(q.u, 0);
      glVertex2f(q.x + q.w, q.y);
      glTexCoord2f(q.u, q.v);
      glVertex2f(q.x + q.w, q.y + q.h);
      glTexCoord2f(0, q.v);
      glVertex2f(q.x, q.y + q.h);
      glEnd();
    }
    glDisable(GL_TEXTURE_2D);
    glFinish();
  }

  int Binds() const
  {
    std::vector<GLuint> order;
    for (const sQuad& q : plan) order.push_back(q.name);
    return ::Binds(order);
  }

  std::vector<GLuint> names;
  std::vector<sQuad> plan;
};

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
  for (auto _ : state) OurFrame(run);
  std::vector<TTexture*> quads = run.Quads();
  std::vector<TTextureData*> images;
  for (TTexture* t : quads) images.push_back(t->GetData());
  state.counters["quads"] = double(quads.size());
  state.counters["binds"] = Binds(images);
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

void RefRawGLQuads(benchmark::State& state, int world)
{
  TLevelRun& run = Run();
  if (!run.ok)
  {
    state.SkipWithError("no generated resources folder; build the content first");
    return;
  }
  run.Open(world);
  TRawQuads raw(run.Quads());
  for (auto _ : state) raw.Frame();
  state.counters["quads"] = double(raw.plan.size());
  state.counters["binds"] = raw.Binds();
}

double ThreadSeconds()
{
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

int Blocks()
{
  const char* text = getenv("GASTROVA_BENCH_BLOCKS");
  int n = text ? atoi(text) : 0;
  return n > 0 ? n : 10;
}

// The table: per restaurant, blocks of frames of ours and of the reference in turns, the
// minimum CPU time per frame of each; beside ours, the share of it that is the level's
// step (the game's logic, which the reference does not have) in its fastest block.
void PrintTable()
{
  TLevelRun& run = Run();
  if (!run.ok) return;
  const int kBlocks = Blocks(), kFrames = std::max(20, Frames() / kBlocks);
  printf("\nrestaurant  level frame ms  of it step ms  raw GL ms  ratio   (CPU time, minimum of %d blocks of %d frames)\n",
         kBlocks, kFrames);
  for (int world = 1; world <= 5; ++world)
  {
    run.Open(world);
    TRawQuads raw(run.Quads());
    double ours = 1e9, step = 0, ref = 1e9;
    for (int b = 0; b < kBlocks; ++b)
    {
      double stepped = 0;
      double t0 = ThreadSeconds();
      for (int i = 0; i < kFrames; ++i)
      {
        const double s0 = ThreadSeconds();
        run.KeepWalking();
        run.KeepLively();
        run.Step();
        stepped += ThreadSeconds() - s0;
        run.Draw();
      }
      double t1 = ThreadSeconds();
      for (int i = 0; i < kFrames; ++i) raw.Frame();
      double t2 = ThreadSeconds();
      if ((t1 - t0) / kFrames < ours)
      {
        ours = (t1 - t0) / kFrames;
        step = stepped / kFrames;
      }
      ref = std::min(ref, (t2 - t1) / kFrames);
    }
    printf("%10d  %14.3f  %13.3f  %9.3f  %5.2f\n", world, ours * 1e3, step * 1e3, ref * 1e3, ours / ref);
  }
}

void Register()
{
  static const char* const kNames[6] = {"", "Cafe", "Garden", "Trattoria", "JapaneseHouse", "Studio"};
  for (int world = 1; world <= 5; ++world)
  {
    benchmark::RegisterBenchmark((std::string("BM_LevelFrame") + kNames[world]).c_str(), LevelFrame, world)
      ->Iterations(Frames())
      ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_RefRawGLQuads") + kNames[world]).c_str(), RefRawGLQuads, world)
      ->Iterations(Frames())
      ->Unit(benchmark::kMillisecond);
  }
}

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
  Register();
  benchmark::Initialize(&argc, argv);
  TCpuRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!getenv("GASTROVA_BENCH_NO_TABLE")) PrintTable();
  fflush(stdout);
  return 0;
}
