// Loads the input as a recording file, then plays, seeks, counts and unloads whatever was read: no input may crash
// the cursor, and a seek must always leave it on a tick of the scene it names.
#include <cstdint>
#include <cstdlib>

#include "ClassMatchRecording.h"
#include "FuzzFile.h"
#include "runtime/Error.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkCursorOnItsTick(const ClassMatchRecording& rec) {
  const auto& scene = rec.CurrentScene();
  check(scene && scene == rec.Scenes().item(rec.CurrentSceneNo()));
  check(rec.CurrentTick() == scene->ReplayTicks()->item(rec.CurrentTickNo()));
  check(rec.CurrentAbsTickNo() == rec.CurrentTick()->tick());
}

// Every player of the tick, by number and by key; the four views agree.
void readPlayers(const ClassReplayTick& tick) {
  for (std::int16_t s = 0; s < 2; ++s) {
    const auto& ids = tick.PlayerID(s);
    const auto coords = tick.PlayerCoord(s);
    const auto vectors = tick.PlayerVector(s);
    const auto prone = tick.PlayerProne(s);
    check(coords.count() == ids.count() && vectors.count() == ids.count() && prone.count() == ids.count());
    for (int i = 1; i <= ids.count(); ++i) {
      check(coords.item(ids.item(i)).Equals(coords.item(i)));
      check(vectors.item(i).l() >= 0 || vectors.item(i).l() != vectors.item(i).l());
      (void)prone.item(ids.item(i));
    }
  }
}

void play(ClassMatchRecording& rec) {
  for (std::int32_t target : {rec.MinTick(), rec.MaxTick(), (rec.MinTick() + rec.MaxTick()) / 2, rec.MinTick() + 1,
                              rec.MaxTick() + 1, 2147483647, -2147483647 - 1, rec.MinTick()}) {
    try {
      rec.FindTickScene(target);
    } catch (const rt::Error& e) {
      check(e.number() == rt::err::SubscriptOutOfRange);  // nothing to place the cursor on
      return;
    }
    checkCursorOnItsTick(rec);
    readPlayers(*rec.CurrentTick());
  }
  for (int step = 0; step < 3000 && rec.CurrentSceneNo() <= rec.LastSceneNo(); ++step) {
    rec.ShowNextTick();
    readPlayers(*rec.CurrentTick());
  }
  rec.ShowTickNo(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFile file(data, size);
  ClassMatchRecording rec;
  try {
    rec.LoadFromFile(file.path());
  } catch (const rt::Error&) {
  }
  play(rec);
  try {
    (void)rec.BallPos();
  } catch (const rt::Error& e) {
    check(e.number() == 2009);
  }
  rec.Unload();
  return 0;
}
