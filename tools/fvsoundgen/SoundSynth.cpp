#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "runtime/Error.h"
#include "runtime/SaveFile.h"
#include "runtime/WaveFile.h"

namespace soundgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kDt = 1.0 / kSampleRate;

// A small generator of its own, so that the noise is the same on every run and every library.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  // Uniform in [0, 1).
  double next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
  }
  double between(double low, double high) { return low + (high - low) * next(); }
  // Uniform in [-1, 1).
  double white() { return 2 * next() - 1; }

 private:
  std::uint64_t state_;
};

// A second-order filter (the usual biquad design), low-pass or high-pass at a corner frequency.
class Biquad {
 public:
  enum class Kind { LowPass, HighPass };
  Biquad(Kind kind, double corner, double q = std::numbers::sqrt2 / 2) {
    const double w = kTwoPi * corner * kDt;
    const double alpha = std::sin(w) / (2 * q);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    const double k = kind == Kind::LowPass ? (1 - c) / 2 : (1 + c) / 2;
    b0_ = k / a0;
    b1_ = (kind == Kind::LowPass ? 2 * k : -2 * k) / a0;
    b2_ = k / a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }
  double operator()(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double b0_, b1_, b2_, a1_, a2_;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// 0 before start, rising over attack, 1, falling over release to 0 at end (raised-cosine edges, no clicks).
double envelope(double t, double start, double attack, double end, double release) {
  if (t <= start || t >= end) return 0;
  auto edge = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0)); };
  return edge((t - start) / attack) * edge((end - t) / release);
}

// Scales the signal to the given peak and turns it into 16-bit samples.
Samples toSamples(const std::vector<double>& signal, double peak) {
  double highest = 0;
  for (double v : signal) highest = std::max(highest, std::abs(v));
  const double gain = highest > 0 ? peak * 32767 / highest : 0;
  Samples out;
  out.reserve(signal.size());
  for (double v : signal) out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(v * gain, -32767.0, 32767.0))));
  return out;
}

std::size_t sampleCount(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

// A pea whistle: a bright tone near 2.9 kHz whose pitch and loudness flutter as the pea spins, a breathy
// hiss, a quick scoop up to pitch at the start.
Samples whistle(double seconds, std::uint64_t seed) {
  constexpr double kPitch = 2900;
  constexpr double kFlutter = 27;  // turns of the pea per second
  Noise noise(seed);
  Biquad hiss(Biquad::Kind::HighPass, 3500);
  std::vector<double> signal(sampleCount(seconds));
  double phase = 0;
  for (std::size_t n = 0; n < signal.size(); ++n) {
    const double t = n * kDt;
    const double flutter = std::sin(kTwoPi * kFlutter * t);
    const double scoop = 1 - 0.08 * std::exp(-t / 0.02);
    phase += kTwoPi * kPitch * scoop * (1 + 0.025 * flutter) * kDt;
    const double tone = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
    const double loudness = 1 - 0.4 * (0.5 + 0.5 * flutter);
    signal[n] = envelope(t, 0, 0.012, seconds, 0.035) * (loudness * tone + 0.08 * hiss(noise.white()));
  }
  return toSamples(signal, 0.7);
}

// One voice of the crowd: a sung vowel between "o" and "a" that slides up into its note and wavers.
struct Voice {
  double pitch, start, end, attack, vibratoRate, vibratoPhase, gain;
};

constexpr int kHarmonics = 6;

double harmonicWeight(int k, double pitch) {
  const double f = k * pitch;
  auto bump = [f](double centre, double width) { return std::exp(-std::pow((f - centre) / width, 2)); };
  return (0.25 + bump(650, 250) + 0.7 * bump(1150, 300)) / k;
}

}  // namespace

Samples shortWhistle() { return whistle(0.32, 11); }

Samples longWhistle() { return whistle(1.5, 12); }

Samples cheeringCrowd() {
  constexpr double kSeconds = 3.5;
  constexpr int kVoices = 40;
  Noise noise(2024);
  std::vector<Voice> voices;
  for (int v = 0; v < kVoices; ++v) {
    Voice voice;
    voice.pitch = noise.between(170, 420);
    voice.start = noise.between(0, 0.45);
    voice.end = std::min(kSeconds, voice.start + noise.between(1.6, 3.1));
    voice.attack = noise.between(0.08, 0.25);
    voice.vibratoRate = noise.between(4.5, 6.5);
    voice.vibratoPhase = noise.between(0, kTwoPi);
    voice.gain = noise.between(0.4, 1.0);
    voices.push_back(voice);
  }
  // The roar: noise in the band of many distant voices, swelling slowly.
  Biquad low(Biquad::Kind::HighPass, 250);
  Biquad high(Biquad::Kind::LowPass, 2200);
  const double swellPhase[3] = {noise.between(0, kTwoPi), noise.between(0, kTwoPi), noise.between(0, kTwoPi)};
  std::vector<double> signal(sampleCount(kSeconds));
  for (std::size_t n = 0; n < signal.size(); ++n) {
    const double t = n * kDt;
    const double swell = 1 + 0.15 * std::sin(kTwoPi * 0.7 * t + swellPhase[0]) +
                         0.1 * std::sin(kTwoPi * 1.9 * t + swellPhase[1]) +
                         0.08 * std::sin(kTwoPi * 3.1 * t + swellPhase[2]);
    signal[n] = 2.5 * swell * high(low(noise.white()));
  }
  for (const Voice& voice : voices) {
    double phase = 0;
    for (std::size_t n = sampleCount(voice.start); n < std::min(signal.size(), sampleCount(voice.end)); ++n) {
      const double t = n * kDt;
      const double slide = 1 - 0.1 * std::exp(-(t - voice.start) / 0.15);
      const double vibrato = 1 + 0.02 * std::sin(kTwoPi * voice.vibratoRate * t + voice.vibratoPhase);
      const double pitch = voice.pitch * slide * vibrato;
      phase += kTwoPi * pitch * kDt;
      double sound = 0;
      for (int k = 1; k <= kHarmonics; ++k) sound += harmonicWeight(k, voice.pitch) * std::sin(k * phase);
      signal[n] += voice.gain * envelope(t, voice.start, voice.attack, voice.end, 0.4) * sound;
    }
  }
  for (std::size_t n = 0; n < signal.size(); ++n) signal[n] *= envelope(n * kDt, 0, 0.25, kSeconds, 1.2);
  return toSamples(signal, 0.8);
}

const std::vector<MatchSound>& matchSounds() {
  static const std::vector<MatchSound> sounds{
      {"WhistleBlow.wav", longWhistle}, {"WhistleShort.wav", shortWhistle}, {"Torjubel.wav", cheeringCrowd}};
  return sounds;
}

void writeMatchSounds(const std::string& folder) {
  for (const MatchSound& sound : matchSounds()) {
    rt::SaveFile file(folder + "/" + sound.fileName);
    const std::string bytes = rt::waveFileBytes(sound.make(), kSampleRate);
    std::string_view rest = bytes;
    while (!rest.empty()) rest.remove_prefix(file.writeSome(rest));
    file.commit();
  }
}

}  // namespace soundgen
