/*
 * Measures the generated match sounds by their samples: length, peak level, quiet edges and the
 * spread of their power over frequency. It then compares the wave files made from them byte by
 * byte and has Qt load them. generated() keeps one copy of each sound for the tests to share, and
 * spectrum() runs powerAt() over a grid of frequencies. The measured limits are ranges, so a sound
 * can be tuned within them, but repeated runs must give identical samples.
 */
#include "SoundSynth.h"

#include <gtest/gtest.h>

#include <QSoundEffect>
#include <QTest>

#include <algorithm>
#include <map>
#include <cmath>
#include <numbers>

#include "ErrorOf.h"
#include "TempDir.h"
#include "forms/Sound.h"
#include "runtime/WaveFile.h"

namespace {

using soundgen::Samples;
using testing_support::TempDir;

// Each sound made once for all the tests that only look at it.
const Samples& generated(const char* fileName) {
  // A map keeps its elements in place when others are added, so a reference returned earlier stays
  // valid after a call for another sound.
  static std::map<std::string, Samples> made;
  auto& samples = made[fileName];
  if (samples.empty())
    for (const auto& sound : soundgen::matchSounds())
      if (std::string(sound.fileName) == fileName) samples = sound.make();
  // An unknown name gives an empty sound, on which the length checks fail.
  return samples;
}

// The signal's power at one frequency, summed over frames of 1024 samples under a Hann window (Goertzel's
// filter on each frame).
double powerAt(const Samples& s, double frequency) {
  constexpr std::size_t kFrame = 1024;
  // The filter's one coefficient: with it, the recursion below picks out this frequency without a
  // full Fourier transform.
  const double c = 2 * std::cos(2 * std::numbers::pi * frequency / soundgen::kSampleRate);
  double power = 0;
  // Samples after the last full frame are left out, so a signal shorter than 1024 samples has
  // power 0.
  for (std::size_t start = 0; start + kFrame <= s.size(); start += kFrame) {
    double s1 = 0, s2 = 0;
    for (std::size_t n = 0; n < kFrame; ++n) {
      // Fades each frame to zero at its start and end, which keeps a tone's power from leaking
      // into distant frequencies.
      const double window = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * n / kFrame);
      const double s0 = window * s[start + n] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    // The squared magnitude, taken from the filter's last two states. Adding squares ignores
    // phase, so frames can't cancel each other.
    power += s1 * s1 + s2 * s2 - c * s1 * s2;
  }
  return power;
}

// Power per frequency with its sum. The shares are fractions of total, so total has to be above 0.
struct Spectrum {
  double strongest = 0;  // the frequency of the strongest bin
  double share(double low, double high) const {
    double inside = 0;
    for (const auto& [f, p] : bins)
      if (f >= low && f <= high) inside += p;
    return inside / total;
  }
  double largestShare() const {
    double largest = 0;
    for (const auto& bin : bins) largest = std::max(largest, bin.second);
    return largest / total;
  }
  std::vector<std::pair<double, double>> bins;
  double total = 0;
};

Spectrum spectrum(const Samples& s) {
  Spectrum out;
  double best = -1;
  // The grid is 50 Hz wide, while a Hann window's main lobe at 22050 Hz spans 4 * 22050 / 1024,
  // about 86 Hz. A tone between two grid points therefore still shows at a neighbouring one.
  for (double f = 100; f <= 8000; f += 50) {
    const double p = powerAt(s, f);
    out.bins.emplace_back(f, p);
    out.total += p;
    if (p > best) best = p, out.strongest = f;
  }
  return out;
}

// Looks at the samples from "from" up to but not including "to"; an empty range gives 0.
int peakOf(const Samples& s, std::size_t from, std::size_t to) {
  int peak = 0;
  for (std::size_t n = from; n < to; ++n) peak = std::max(peak, std::abs(int(s[n])));
  return peak;
}

TEST(SoundGenerator, EachSoundSoundsAsItShould) {
  struct Row {
    const char* name;
    const char* fileName;
    double shortest, longest;    // seconds
    double lowPitch, highPitch;  // where its strongest frequency lies
    double band[2];              // a band that holds most of its power ...
    double bandShare;            // ... at least this share
    double largestBin;           // no single 50 Hz bin holds more than this share
  };
  const Row rows[] = {
      {"short whistle", "WhistleShort.wav", 0.2, 0.5, 2750, 3000, {2500, 3300}, 0.9, 1.0},
      {"long whistle", "WhistleBlow.wav", 1.2, 2.0, 2750, 3000, {2500, 3300}, 0.9, 1.0},
      {"cheering crowd", "Torjubel.wav", 2.5, 5.0, 150, 1500, {150, 2500}, 0.9, 0.2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Samples& s = generated(row.fileName);
    const double seconds = double(s.size()) / soundgen::kSampleRate;
    EXPECT_GE(seconds, row.shortest);
    EXPECT_LE(seconds, row.longest);
    const int peak = peakOf(s, 0, s.size());
    EXPECT_GT(peak, 0.6 * 32767) << "loud enough";
    EXPECT_LT(peak, 0.9 * 32767) << "never clipped";
    // 22050 / 1000 is cut to 22 samples. Each edge of that length must stay below a twentieth of
    // the sound's own peak.
    const std::size_t edge = soundgen::kSampleRate / 1000;  // 1 ms
    EXPECT_LT(peakOf(s, 0, edge), 0.05 * peak) << "fades in without a click";
    EXPECT_LT(peakOf(s, s.size() - edge, s.size()), 0.05 * peak) << "fades out without a click";
    const Spectrum sp = spectrum(s);
    EXPECT_GE(sp.strongest, row.lowPitch);
    EXPECT_LE(sp.strongest, row.highPitch);
    EXPECT_GT(sp.share(row.band[0], row.band[1]), row.bandShare);
    // The limit of 1.0 lets a whistle put nearly its whole power into one bin, whereas 0.2 demands
    // that the crowd is spread out like noise.
    EXPECT_LT(sp.largestShare(), row.largestBin);
  }
  EXPECT_LT(generated("WhistleShort.wav").size(), generated("WhistleBlow.wav").size());
}

TEST(SoundGenerator, TheSameSamplesAtEveryRun) {
  for (const auto& [name, make] : soundgen::matchSounds()) {
    SCOPED_TRACE(name);
    // make() runs afresh here and is compared with the kept copy, so hidden state carried from one
    // run to the next would show.
    EXPECT_EQ(make(), generated(name));
  }
}

TEST(SoundGenerator, WritesTheViewersThreeFiles) {
  TempDir dir;
  soundgen::writeMatchSounds(dir.path().string());
  int beeps = 0;
  // The callback just counts; it must not have been called once the three files have been played.
  forms::QtSound speakers([&] { ++beeps; });
  for (const auto& [name, make] : soundgen::matchSounds()) {
    SCOPED_TRACE(name);
    const std::string bytes = testing_support::readBytes(dir.file(name));
    EXPECT_EQ(bytes, rt::waveFileBytes(generated(name), soundgen::kSampleRate));
    const auto format = rt::readWaveFormat(bytes);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->channels, 1);
    EXPECT_EQ(format->sampleRate, 22050u);
    EXPECT_EQ(format->bitsPerSample, 16);
    speakers.play(dir.file(name));
    // QSoundEffect loads in the background, so the test lets events run for up to five seconds
    // until the file is ready.
    EXPECT_TRUE(QTest::qWaitFor([&] { return speakers.status(dir.file(name)) == QSoundEffect::Ready; }, 5000))
        << "the sound layer takes it";
  }
  EXPECT_EQ(beeps, 0);
  const std::vector<std::string> names{"WhistleBlow.wav", "WhistleShort.wav", "Torjubel.wav"};
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(soundgen::matchSounds()[k].fileName, names[k]);
  // The folder doesn't exist, and writing must report that instead of creating it.
  EXPECT_EQ(testing_support::errorOf([&] { soundgen::writeMatchSounds(dir.file("missing")); }), rt::err::PathNotFound);
}

// The build generates them beside the viewer program, which plays them from its own folder.
TEST(SoundGenerator, TheBuildPutsThemBesideTheViewer) {
  for (const auto& [name, make] : soundgen::matchSounds()) {
    SCOPED_TRACE(name);
    // Comparing the whole file also catches an outdated one left in the program's folder by an
    // earlier build.
    EXPECT_EQ(testing_support::readBytes(std::string(FVMV_FOLDER) + "/" + name),
              rt::waveFileBytes(generated(name), soundgen::kSampleRate));
  }
}

}  // namespace
