#include "runtime/WaveFile.h"

#include <gtest/gtest.h>

#include "ErrorOf.h"

namespace {

using namespace std::string_literals;
using rt::WaveFormat;

std::string le(std::uint32_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  return bytes;
}

std::string chunk(const std::string& id, const std::string& body) { return id + le(std::uint32_t(body.size()), 4) + body; }

std::string fmt(int encoding, int channels, int rate, int bits) {
  const int frame = channels * bits / 8;
  return chunk("fmt ", le(encoding, 2) + le(channels, 2) + le(rate, 4) + le(rate * frame, 4) + le(frame, 2) + le(bits, 2));
}

std::string riff(const std::string& chunks) { return "RIFF" + le(std::uint32_t(4 + chunks.size()), 4) + "WAVE" + chunks; }

TEST(WaveFile, TheWrittenFileReadsBack) {
  const std::vector<std::int16_t> samples{0, 1, -1, 32767, -32768};
  const std::string bytes = rt::waveFileBytes(samples, 22050);
  EXPECT_EQ(bytes, riff(fmt(1, 1, 22050, 16) + chunk("data", "\x00\x00\x01\x00\xff\xff\xff\x7f\x00\x80"s)));
  EXPECT_EQ(rt::readWaveFormat(bytes), (WaveFormat{rt::WavePcm, 1, 22050, 16, 10}));
  EXPECT_EQ(rt::readWaveFormat(rt::waveFileBytes({}, 8000)), (WaveFormat{rt::WavePcm, 1, 8000, 16, 0}));
  EXPECT_EQ(testing_support::errorOf([] { rt::waveFileBytes({1}, 0); }), rt::err::InvalidArgument);
}

TEST(WaveFile, OnlyCompleteFilesPass) {
  const std::string mono16 = fmt(1, 1, 8000, 16);
  const std::string four = chunk("data", "abcd");
  struct Row {
    const char* name;
    std::string bytes;
    std::optional<WaveFormat> format;
  };
  const Row rows[] = {
      {"plain", riff(mono16 + four), WaveFormat{1, 1, 8000, 16, 4}},
      {"a chunk before the samples", riff(mono16 + chunk("LIST", "INFO") + four), WaveFormat{1, 1, 8000, 16, 4}},
      {"a longer format chunk", riff(chunk("fmt ", mono16.substr(8) + "\0\0"s) + four), WaveFormat{1, 1, 8000, 16, 4}},
      {"stereo bytes", riff(fmt(1, 2, 44100, 8) + four), WaveFormat{1, 2, 44100, 8, 4}},
      {"trailing bytes", riff(mono16 + four) + "junk", WaveFormat{1, 1, 8000, 16, 4}},
      {"a wrong size in the file head", "RIFF" + le(3, 4) + "WAVE" + mono16 + four, WaveFormat{1, 1, 8000, 16, 4}},
      {"empty", "", std::nullopt},
      {"no wave", "RIFF" + le(4, 4) + "AVI " + mono16 + four, std::nullopt},
      {"big-endian form", "RIFX" + riff(mono16 + four).substr(4), std::nullopt},
      {"samples before the format", riff(four + mono16), std::nullopt},
      {"no samples chunk", riff(mono16), std::nullopt},
      {"fewer samples than declared", riff(mono16 + four).substr(0, 47), std::nullopt},
      {"a part of a frame", riff(mono16 + chunk("data", "abc")), std::nullopt},
      {"a chunk of odd size before the samples", riff(mono16 + chunk("LIST", "abc") + "\0"s + four), std::nullopt},
      {"a chunk running past the end", riff(mono16 + chunk("LIST", "INFO").substr(0, 10)), std::nullopt},
      {"a short format chunk", riff(chunk("fmt ", mono16.substr(8, 14)) + four), std::nullopt},
      {"floating point", riff(fmt(3, 1, 8000, 32) + four), std::nullopt},
      {"no channels", riff(fmt(1, 0, 8000, 16) + four), std::nullopt},
      {"no sample rate", riff(fmt(1, 1, 0, 16) + four), std::nullopt},
      {"12 bits", riff(fmt(1, 1, 8000, 12) + four), std::nullopt},
      {"a huge declared size", riff(mono16 + "data" + le(0xFFFFFFFF, 4) + "abcd"), std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(rt::readWaveFormat(row.bytes), row.format);
  }
  const std::string whole = riff(mono16 + four);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(rt::readWaveFormat(whole.substr(0, n)), std::nullopt) << "cut after " << n << " bytes";
  }
}

}  // namespace
