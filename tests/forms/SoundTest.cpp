/*
 * Checks playing sounds, first through a recording service that stands in for the speakers and
 * then with the Qt implementation. playSound goes to the service of the innermost scope, and
 * leaving that scope brings back the one before. The Qt tests pass in their own beep, a counter,
 * and use a temporary folder, so they can tell a playable file from a missing or broken one
 * without anybody listening.
 */
#include "forms/Sound.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSoundEffect>
#include <QTest>
#include <optional>

#include "TempDir.h"
#include "runtime/WaveFile.h"

namespace {

using testing_support::TempDir;
using testing_support::writeBytes;

// A tenth of a second of silence.
std::string silentWave() { return rt::waveFileBytes(std::vector<std::int16_t>(800), 8000); }

// A sound effect loads in the background, so its status is polled while events are processed, for
// up to five seconds. Returns as soon as the condition holds.
bool eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

TEST(Sound, TheRecordingFakeTakesThePlaceOfTheSpeakers) {
  forms::RecordingSound outer;
  forms::ScopedSoundService outerScope(outer);
  std::vector<std::string> journal;
  {
    forms::RecordingSound inner;
    forms::ScopedSoundService innerScope(inner);
    // The callback runs during playSound, which lets the journal show the order of sounds among
    // other steps: the first sound, then "box", then the second sound.
    inner.whilePlaying([&](const std::string& path) { journal.push_back("sound " + path); });
    forms::playSound("/opt/fv/WhistleBlow.wav");
    journal.push_back("box");
    forms::playSound("Torjubel.wav");
    EXPECT_EQ(inner.played(), (std::vector<std::string>{"/opt/fv/WhistleBlow.wav", "Torjubel.wav"}));
    EXPECT_EQ(inner.fileNames(), (std::vector<std::string>{"WhistleBlow.wav", "Torjubel.wav"}));
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"sound /opt/fv/WhistleBlow.wav", "box", "sound Torjubel.wav"}));
  forms::playSound("WhistleShort.wav");
  EXPECT_EQ(outer.played(), std::vector<std::string>{"WhistleShort.wav"}) << "the scopes nest";
}

TEST(Sound, ProgramFilesLieBesideTheProgram) {
  EXPECT_EQ(forms::programFilePath("WhistleBlow.wav"),
            QCoreApplication::applicationDirPath().toStdString() + "/WhistleBlow.wav");
}

// A file must be complete to count as playable: one lacking its last 10 bytes beeps just like text
// that merely begins with RIFF.
TEST(Sound, MissingOrUnplayableFilesBeepInstead) {
  struct Row {
    const char* name;
    std::optional<std::string> contents;  // none: no file
    bool playable;
  };
  const std::string wave = silentWave();
  const Row rows[] = {
      {"a wave file", wave, true},
      {"no file", std::nullopt, false},
      {"not a sound", std::string("RIFF this is no wave file"), false},
      {"empty", std::string(), false},
      {"cut short", wave.substr(0, wave.size() - 10), false},
      {"only its header", wave.substr(0, 30), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    const std::string path = dir.file("sound.wav");
    if (row.contents) writeBytes(path, *row.contents);
    int beeps = 0;
    forms::QtSound sound([&] { ++beeps; });
    sound.play(path);
    if (row.playable) {
      EXPECT_TRUE(eventually([&] { return sound.status(path) == QSoundEffect::Ready; }));
      // Playing again once the file is ready must not beep either; the first call was made before
      // loading had finished.
      sound.play(path);
      EXPECT_EQ(beeps, 0);
    } else {
      // Checked straight after play(), with no events processed in between. The file is therefore
      // judged before any background loading starts.
      EXPECT_EQ(beeps, 1) << "the beep comes at once, not after a wait";
      EXPECT_EQ(sound.status(path), int(QSoundEffect::Null));
    }
  }
}

// The two failures beep once each, and neither is remembered against the path: once the file
// exists, the same QtSound object loads it and the count stays at 2.
TEST(Sound, AFileThatFailedIsTriedAgain) {
  TempDir dir;
  const std::string path = dir.file("Torjubel.wav");
  int beeps = 0;
  forms::QtSound sound([&] { ++beeps; });
  sound.play(path);
  sound.play(path);
  EXPECT_EQ(beeps, 2);
  writeBytes(path, silentWave());
  sound.play(path);
  EXPECT_TRUE(eventually([&] { return sound.status(path) == QSoundEffect::Ready; }));
  EXPECT_EQ(beeps, 2);
}

}  // namespace
