/*
 * Reads the format of a WAVE file held in memory and builds such files from 16-bit mono samples.
 * The reader walks the chunks in order, needs "fmt " before "data", and stops at the data chunk
 * with its size filled in; whatever it does not accept yields nullopt. The writer emits one fixed
 * header followed by the samples. Both rely on the same little-endian helpers for their numbers.
 */
#include "WaveFile.h"

#include <limits>

#include "Error.h"

namespace rt {
namespace {

// Goes from the last byte to the first, so the bytes 2C 01 give 0x012C, or 300. The caller must
// make sure that size bytes exist at that position, and size may be at most 4.
std::uint32_t little(std::string_view bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void putLittle(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

constexpr std::size_t kChunkHead = 8;  // identifier and size

// Positive channels and at least 8 bits also keep the sample frame size above zero, which
// readWaveFormat divides by. Two channels of 16 bits make 4 bytes per frame, so 12 data bytes pass
// and 10 do not.
bool plausible(const WaveFormat& f) {
  return f.encoding == WavePcm && f.channels > 0 && f.sampleRate > 0 &&
         (f.bitsPerSample == 8 || f.bitsPerSample == 16 || f.bitsPerSample == 24 || f.bitsPerSample == 32);
}

}  // namespace

std::optional<WaveFormat> readWaveFormat(std::string_view bytes) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return std::nullopt;
  std::optional<WaveFormat> format;
  // The subtraction cannot wrap: at starts at 12 in a text of at least 12 bytes, and each chunk is
  // checked to end within the bytes before at moves past it.
  for (std::size_t at = 12; bytes.size() - at >= kChunkHead;) {
    const std::string_view id = bytes.substr(at, 4);
    const std::uint64_t size = little(bytes, at + 4, 4);
    const std::size_t body = at + kChunkHead;
    if (size > bytes.size() - body) return std::nullopt;
    if (id == "fmt ") {
      // The fields read below reach up to byte 15 of the chunk.
      if (size < 16) return std::nullopt;
      format = WaveFormat{static_cast<std::uint16_t>(little(bytes, body, 2)),
                          static_cast<std::uint16_t>(little(bytes, body + 2, 2)), little(bytes, body + 4, 4),
                          static_cast<std::uint16_t>(little(bytes, body + 14, 2)), 0};
      if (!plausible(*format)) return std::nullopt;
    } else if (id == "data") {
      // Players wait for the rest of a sample frame that never comes.
      if (!format || size % (std::uint64_t{format->channels} * format->bitsPerSample / 8) != 0) return std::nullopt;
      format->dataBytes = static_cast<std::uint32_t>(size);
      return format;
    }
    // The padding byte after a chunk of odd size is not skipped by every player.
    if (size % 2 != 0) return std::nullopt;
    at = static_cast<std::size_t>(body + size);
  }
  return std::nullopt;
}

std::string waveFileBytes(const std::vector<std::int16_t>& samples, std::uint32_t sampleRate) {
  // What the RIFF size counts besides the samples: 4 bytes of "WAVE", 24 of the format chunk and 8
  // of the data chunk's head. For 100 samples it is 36 + 200 = 236.
  constexpr std::uint64_t kHeader = 36;
  const std::uint64_t dataBytes = 2 * std::uint64_t{samples.size()};
  // The rate is limited to half the 32-bit range because the header also stores twice its value as
  // bytes per second.
  if (sampleRate == 0 || sampleRate > std::numeric_limits<std::uint32_t>::max() / 2 ||
      kHeader + dataBytes > std::numeric_limits<std::uint32_t>::max())
    raise(err::InvalidArgument, "waveFileBytes");
  std::string bytes = "RIFF";
  putLittle(bytes, static_cast<std::uint32_t>(kHeader + dataBytes), 4);
  bytes += "WAVEfmt ";
  putLittle(bytes, 16, 4);
  putLittle(bytes, WavePcm, 2);
  putLittle(bytes, 1, 2);  // channels
  putLittle(bytes, sampleRate, 4);
  putLittle(bytes, sampleRate * 2, 4);  // bytes per second
  putLittle(bytes, 2, 2);               // bytes per sample frame
  putLittle(bytes, 16, 2);              // bits per sample
  bytes += "data";
  putLittle(bytes, static_cast<std::uint32_t>(dataBytes), 4);
  // Negative samples are stored in two's complement: -2 becomes 0xFFFE, written as FE FF.
  for (std::int16_t s : samples) putLittle(bytes, static_cast<std::uint16_t>(s), 2);
  return bytes;
}

}  // namespace rt
