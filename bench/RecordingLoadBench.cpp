// Load and unload of a recording file, with the heap's peak during the load.
// The file comes from the environment: FV_BENCH_RECORDING=path/to/match.fvr (bench/recording_load.py sets it).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "ClassMatchRecording.h"

namespace {

// Both counters are shared by the replaced operators at the end and by BM_Load. They are
// constant-initialised, so allocations made before main are counted too.
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

// Adds a new block to the live total and raises the peak if needed. It counts the usable size,
// which can exceed the requested one, because released can ask for that same figure again.
void counted(void* p) {
  if (!p) throw std::bad_alloc();
  // The atomic += returns the new total, so each thread compares the total that its own allocation
  // produced.
  const std::size_t now = liveBytes += malloc_usable_size(p);
  std::size_t peak = peakBytes.load();
  // A failed exchange reloads peak with the stored value, so the loop also ends when another
  // thread has meanwhile recorded a higher one.
  while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
  }
}

void released(void* p) {
  // The size must be read before the free, as the block may not be queried afterwards.
  if (p) liveBytes -= malloc_usable_size(p);
  std::free(p);
}

std::string recordingPath() {
  const char* path = std::getenv("FV_BENCH_RECORDING");
  return path ? path : "";
}

// Adds up the sizes of both PlayerID lists over the ticks of all scenes: a tick with 11 and 11
// counts as 22.
std::int64_t playerTicks(const ClassMatchRecording& rec) {
  std::int64_t n = 0;
  for (const auto& scene : rec.Scenes())
    for (const auto& tick : *scene->ReplayTicks()) n += tick->PlayerID(0).count() + tick->PlayerID(1).count();
  return n;
}

void BM_Load(benchmark::State& state) {
  const std::string path = recordingPath();
  if (path.empty()) return state.SkipWithError("FV_BENCH_RECORDING is not set");
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  double peakPerPlayerTick = 0;
  std::int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rec = std::make_unique<ClassMatchRecording>();
    // The baseline is taken after the empty recording exists, and the peak is set back to it, so
    // what earlier iterations or benchmarks used does not count.
    const std::size_t before = liveBytes;
    peakBytes = before;
    state.ResumeTiming();
    rec->LoadFromFile(path);
    // Counting and releasing happen with the clock stopped, so the time covers LoadFromFile alone.
    state.PauseTiming();
    ticks = playerTicks(*rec);
    // Memory above the baseline, per player tick: 48,000,000 bytes over 1,000,000 player ticks
    // give 48. The counters report the last iteration.
    peakPerPlayerTick = static_cast<double>(peakBytes - before) / static_cast<double>(ticks);
    // Released here so that the next iteration's baseline does not include this recording.
    rec.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["player_ticks"] = static_cast<double>(ticks);
  state.counters["peak_bytes_per_player_tick"] = peakPerPlayerTick;
}

// Unload with its progress events, then the release of the recording.
void BM_Unload(benchmark::State& state) {
  const std::string path = recordingPath();
  if (path.empty()) return state.SkipWithError("FV_BENCH_RECORDING is not set");
  for (auto _ : state) {
    state.PauseTiming();
    auto rec = std::make_unique<ClassMatchRecording>();
    rec->LoadFromFile(path);
    double last = 0;
    // The handler makes the delivery of the progress events part of the measured time;
    // DoNotOptimize below keeps its result in use.
    auto c = rec->FreeMem.connect([&](double& p) { last = p; });
    state.ResumeTiming();
    rec->Unload();
    rec.reset();
    benchmark::DoNotOptimize(last);
  }
}

// What fresh memory costs on this machine: every page a first load fills is new to the process.
void BM_FreshPages(benchmark::State& state) {
  // 64 MiB, which is 16,384 pages where a page has 4,096 bytes.
  constexpr std::size_t kBytes = 64u << 20;
  const long page = ::sysconf(_SC_PAGESIZE);
  for (auto _ : state) {
    void* p = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return state.SkipWithError("mmap failed");
    // Private anonymous memory gets its pages on first touch, so one byte per page is enough to
    // bring them all in. The volatile access keeps the compiler from dropping the writes.
    for (std::size_t i = 0; i < kBytes; i += static_cast<std::size_t>(page)) static_cast<volatile char*>(p)[i] = 1;
    ::munmap(p, kBytes);
  }
  state.counters["pages"] = static_cast<double>(kBytes / static_cast<std::size_t>(page));
}

}  // namespace

BENCHMARK(BM_FreshPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unload)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();

void* operator new(std::size_t n) {
  // malloc(0) may return null, which counted would report as lack of memory, so at least one byte
  // is requested.
  void* p = std::malloc(n ? n : 1);
  counted(p);
  return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at alignment 64
  // become 128.
  void* p = std::aligned_alloc(static_cast<std::size_t>(a), (n + static_cast<std::size_t>(a) - 1) &
                                                                ~(static_cast<std::size_t>(a) - 1));
  counted(p);
  return p;
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// All the delete forms end in released, since memory from malloc and from aligned_alloc is both
// returned with free. The sized forms ignore their size, as the counters work with the usable one.
void operator delete(void* p) noexcept { released(p); }
void operator delete[](void* p) noexcept { released(p); }
void operator delete(void* p, std::size_t) noexcept { released(p); }
void operator delete[](void* p, std::size_t) noexcept { released(p); }
void operator delete(void* p, std::align_val_t) noexcept { released(p); }
void operator delete[](void* p, std::align_val_t) noexcept { released(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { released(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { released(p); }
