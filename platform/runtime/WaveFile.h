#pragma once
// Wave sound files (RIFF/WAVE with PCM samples): the format of a file that players can read to its end, and the
// bytes of a 16-bit file. A player waits for data that a file promises, so only a file that holds all of it, in
// whole sample frames, passes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct WaveFormat {
  std::uint16_t encoding = 0;  // 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint32_t dataBytes = 0;
  bool operator==(const WaveFormat&) const = default;
};

inline constexpr std::uint16_t WavePcm = 1;

// The format of a whole wave file, or none when the bytes are no such file: another or a truncated header, a
// chunk of odd size before the samples, another sample encoding or an impossible format, no samples chunk, or
// fewer sample bytes than it declares or a part of a sample frame.
std::optional<WaveFormat> readWaveFormat(std::string_view bytes);

// A wave file of 16-bit PCM samples, one channel; 5 for a sample rate of 0 or more samples than the format holds.
std::string waveFileBytes(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate);

}  // namespace rt
