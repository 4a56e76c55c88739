// The viewer's work per tick on the demo match, offscreen: the screen update with 22 players and their names, alone
// and with the paint it causes, as a share of the fastest timer interval; and the tick rate at the fastest speed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "MatchGenerator.h"
#include "MatchViewer.h"
#include "Speed.h"
#include "TempDir.h"
#include "forms/MessageBox.h"
#include "forms/Sound.h"

namespace {

constexpr double kFastestMs = 6;

// The demo match loaded and shown, with boxes answered and sounds kept quiet.
struct LoadedViewer {
  testing_support::TempDir dir;
  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService boxScope{boxes};
  forms::RecordingSound sounds;
  forms::ScopedSoundService soundScope{sounds};
  MatchViewer viewer;

  explicit LoadedViewer(bool pseudo3D) {
    const auto match = matchgen::generateMatch(matchgen::Options{});
    matchgen::writeMatch(*match, dir.file("Demo.fvr"));
    viewer.SetRecordingFile(dir.file("Demo.fvr"));
    viewer.showModeless();
    if (pseudo3D) viewer.MenuViewPseudo3D->trigger();
    viewer.GameTick.enabled(false);
  }
};

// With `painted`, the events the update leaves pending (the repaint of what moved) are processed inside the time.
void measureScreenUpdate(benchmark::State& state, bool painted) {
  LoadedViewer v(state.range(0) == 1);
  auto& rec = *v.viewer.FormRecording;
  rec.FindTickScene(rec.MinTick());
  std::vector<double> times;
  for (auto _ : state) {
    rec.ShowNextTick();
    if (!rec.CurrentScene() || rec.CurrentAbsTickNo() >= rec.MaxTick()) rec.FindTickScene(rec.MinTick());
    const auto start = std::chrono::steady_clock::now();
    v.viewer.ScreenUpdate();
    if (painted) QCoreApplication::processEvents();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times.push_back(seconds);
    state.SetIterationTime(seconds);
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  const double median = times[times.size() / 2] * 1000;
  state.counters["median_ms"] = median;
  state.counters["median_share_of_6ms"] = median / kFastestMs;
}

void ScreenUpdate(benchmark::State& state) { measureScreenUpdate(state, false); }
void ScreenUpdate_painted(benchmark::State& state) { measureScreenUpdate(state, true); }

void TickRate_fastest(benchmark::State& state) {
  LoadedViewer v(state.range(0) == 1);
  v.viewer.sldGameSpeed->setValue(v.viewer.sldGameSpeed->maximum());
  const GameSpeed fastest = GameSpeedFor(4);
  for (auto _ : state) {
    constexpr int kTicks = 2000;
    int ticks = 0;
    QEventLoop loop;
    v.viewer.GameTick.interval(fastest.interval);
    rt::ScopedConnection counting = v.viewer.GameTick.Timer.connect([&] {
      if (++ticks == kTicks) loop.quit();
    });
    QElapsedTimer clock;
    clock.start();
    v.viewer.GameTick.enabled(true);
    loop.exec();
    v.viewer.GameTick.enabled(false);
    const double elapsedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    state.SetIterationTime(elapsedMs / 1000);
    state.counters["achieved_share_of_nominal_rate"] = kTicks * fastest.interval / elapsedMs;
  }
}

void bothViews(benchmark::internal::Benchmark* b) {
  b->ArgName("pseudo3D")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);
}

}  // namespace

BENCHMARK(ScreenUpdate)->Apply(bothViews);
BENCHMARK(ScreenUpdate_painted)->Apply(bothViews);
BENCHMARK(TickRate_fastest)
    ->ArgName("pseudo3D")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing_support::TempDir registry;
  ::setenv("FV_REGISTRY_DIR", registry.path().c_str(), 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName("FVMV");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
