#include "SeqReader.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>

#include "runtime/Convert.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"
#include "runtime/InputFile.h"

namespace seq {
namespace {

constexpr std::size_t kMaxChunk = 256 * 1024;
constexpr std::size_t kMinChunk = 4096;
constexpr const char* kSource = "seq::Reader";

constexpr std::size_t kLookahead = 64;  // bytes a plain field is looked for in without refilling

// The longest field read, quotes included: far above any real one (a sentence of commentary), and a bound on what
// the buffer holds, so that a file without separators (zeros left by a crash) is refused before it fills the memory.
constexpr std::size_t kMaxField = 1 << 20;

// A longer field is taken for a file that ends in the middle of one, as a text without its closing quote is.
void refuseLongField(std::size_t length) {
  if (length > kMaxField) rt::raise(rt::err::InputPastEnd, kSource);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

constexpr auto kDelimiters = [] {
  std::array<bool, 256> table{};
  table[static_cast<unsigned char>(',')] = table[static_cast<unsigned char>('\r')] =
      table[static_cast<unsigned char>('\n')] = true;
  return table;
}();
bool isDelimiter(char c) { return kDelimiters[static_cast<unsigned char>(c)]; }

constexpr std::size_t kNoDelimiter = static_cast<std::size_t>(-1);

// The bytes of the delimiter at the end of a plain field - comma, LF, CR LF or CR, none at the end of the file -
// or kNoDelimiter when the field does not end there or the buffer ends before that can be told.
std::size_t delimiterAt(const char* fieldEnd, const char* last, bool eof) {
  if (fieldEnd == last) return eof ? 0 : kNoDelimiter;
  if (*fieldEnd == ',' || *fieldEnd == '\n') return 1;
  if (*fieldEnd != '\r') return kNoDelimiter;
  if (fieldEnd + 1 == last) return eof ? 1 : kNoDelimiter;
  return fieldEnd[1] == '\n' ? 2 : 1;
}

// The first quote among the eight bytes at p, or nullptr: most texts of a file, identifiers, are that short. A byte
// equal to the quote becomes zero, and the lowest zero byte of a word is the lowest one flagged.
const char* quoteInWord(const char* p) {
  std::uint64_t v = 0;
  std::memcpy(&v, p, sizeof v);
  v ^= 0x2222222222222222u;
  const std::uint64_t zero = (v - 0x0101010101010101u) & ~v & 0x8080808080808080u;
  return zero ? p + std::countr_zero(zero) / 8 : nullptr;
}

std::string_view trimTrailing(std::string_view v) {
  while (!v.empty() && isBlank(v.back())) v.remove_suffix(1);
  return v;
}

}  // namespace

Reader::Reader(const std::string& path) : path_(path) {
  struct stat st {};
  fd_ = rt::openInputFile(path, kSource, st);
  // Small files need no large buffer.
  chunk_ = std::clamp(static_cast<std::size_t>(st.st_size) + 1, kMinChunk, kMaxChunk);
}

Reader::~Reader() { close(); }

void Reader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  eof_ = true;
}

bool Reader::fill() {
  if (eof_ || fd_ < 0) return false;
  // Keep the unread part at the front and read into the rest; the buffer grows only when unread bytes fill it,
  // for a field longer than a chunk.
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  if (end_ == buffer_.size()) buffer_.resize(std::max(chunk_, 2 * buffer_.size()));
  for (;;) {
    const ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
    if (n > 0) {
      end_ += static_cast<std::size_t>(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) rt::raise(rt::err::PathFileAccess, kSource);
    eof_ = true;
    return false;
  }
}

bool Reader::ensure(std::size_t n) {
  while (end_ - pos_ < n)
    if (!fill()) return false;
  return true;
}

void Reader::skipBlanks() {
  for (;;) {
    while (pos_ < end_ && isBlank(buffer_[pos_])) ++pos_;
    if (pos_ < end_ || !fill()) return;
  }
}

// After a field: the comma or the line end (CR LF, CR or LF) that ends it.
void Reader::consumeDelimiter() {
  if (!ensure(1)) return;
  const char c = buffer_[pos_];
  if (c == ',' || c == '\n') {
    ++pos_;
  } else if (c == '\r') {
    ++pos_;
    if (ensure(1) && buffer_[pos_] == '\n') ++pos_;
  }
}

std::size_t Reader::findDelimiter(std::size_t from) {
  std::size_t d = from;
  for (;;) {
    while (pos_ + d < end_ && !isDelimiter(buffer_[pos_ + d])) ++d;
    refuseLongField(d);
    if (pos_ + d < end_) {
      // With a CR, look at the byte after it now, so that taking the delimiter never refills the buffer.
      if (buffer_[pos_ + d] == '\r' && pos_ + d + 1 >= end_) fill();
      return d;
    }
    if (!fill()) return d;
  }
}

std::string_view Reader::rawField() {
  // The common text field: quoted, closed within the lookahead and followed by a comma at once.
  if (end_ - pos_ >= kLookahead && buffer_[pos_] == '"') {
    const char* const open = buffer_.data() + pos_ + 1;
    const char* close = quoteInWord(open);
    if (!close) close = static_cast<const char*>(std::memchr(open, '"', kLookahead - 2));
    if (close && close[1] == ',') {
      pos_ = static_cast<std::size_t>(close + 2 - buffer_.data());
      return {open, static_cast<std::size_t>(close - open)};
    }
  }
  skipBlanks();
  if (pos_ >= end_) rt::raise(rt::err::InputPastEnd, kSource);
  std::string_view field;
  std::size_t delimiter = 0;
  if (buffer_[pos_] == '"') {
    // Offsets count from pos_, which stays valid when fill() moves the unread bytes to the front.
    std::size_t closing = 1;
    for (;;) {
      const void* q = std::memchr(buffer_.data() + pos_ + closing, '"', end_ - pos_ - closing);
      if (q) {
        closing = static_cast<std::size_t>(static_cast<const char*>(q) - (buffer_.data() + pos_));
        break;
      }
      closing = end_ - pos_;
      refuseLongField(closing);
      // A text without its closing quote runs past the end of the file.
      if (!fill()) rt::raise(rt::err::InputPastEnd, kSource);
    }
    // Anything between the closing quote and the delimiter is dropped.
    delimiter = findDelimiter(closing + 1);
    field = std::string_view(buffer_.data() + pos_ + 1, closing - 1);
  } else {
    delimiter = findDelimiter(0);
    field = trimTrailing(std::string_view(buffer_.data() + pos_, delimiter));
  }
  pos_ += delimiter;
  consumeDelimiter();
  return field;
}

std::string Reader::readText() { return rt::fromCp1252(rawField()); }

std::int16_t Reader::readInt16() { return rt::parseInt16(rawField()); }

std::int32_t Reader::readInt32() { return rt::parseInt32(rawField()); }

// The common case, read straight from the buffer: the field starts right at the position and its delimiter follows
// it at once. Anything else - blanks, quotes, a field that runs past what is buffered - goes the general way.
const char* Reader::plainField() {
  if (end_ - pos_ < kLookahead && !eof_) fill();
  return buffer_.data() + pos_;
}

bool Reader::endPlainField(const char* fieldEnd) {
  const std::size_t delimiter = delimiterAt(fieldEnd, buffer_.data() + end_, eof_);
  if (delimiter == kNoDelimiter) return false;
  pos_ = static_cast<std::size_t>(fieldEnd - buffer_.data()) + delimiter;
  return true;
}

double Reader::readDouble() {
  const char* const p = plainField();
  double value = 0;
  const std::size_t n = rt::scanShortDecimal(p, buffer_.data() + end_, value);
  if (n > 0 && endPlainField(p + n)) return value;
  return rt::parseDouble(rawField());
}

void Reader::readDoubles(std::span<double> out) {
  if (end_ - pos_ < kLookahead * out.size() && !eof_) fill();
  const char* p = buffer_.data() + pos_;
  const char* const last = buffer_.data() + end_;
  std::size_t i = 0;
  // Each number ended as readDouble's plain fields end; anything else is left to readDouble.
  for (; i < out.size(); ++i) {
    const std::size_t n = rt::scanShortDecimal(p, last, out[i]);
    const std::size_t delimiter = n == 0 ? kNoDelimiter : delimiterAt(p + n, last, eof_);
    if (delimiter == kNoDelimiter) break;
    p += n + delimiter;
  }
  pos_ = static_cast<std::size_t>(p - buffer_.data());
  for (; i < out.size(); ++i) out[i] = readDouble();
}

float Reader::readSingle() { return rt::toSingle(rt::parseDouble(rawField())); }

bool Reader::readBool() {
  const char* const p = plainField();
  const std::string_view rest(p, static_cast<std::size_t>(buffer_.data() + end_ - p));
  if (rest.starts_with("#TRUE#") && endPlainField(p + 6)) return true;
  if (rest.starts_with("#FALSE#") && endPlainField(p + 7)) return false;
  const std::string_view f = rawField();
  if (f == "#TRUE#") return true;
  if (f == "#FALSE#") return false;
  return rt::parseDouble(f) != 0.0;
}

rt::DateTime Reader::readDate() {
  std::string_view f = rawField();
  if (f.size() >= 2 && f.front() == '#' && f.back() == '#') f = f.substr(1, f.size() - 2);
  const auto d = rt::DateTime::parse(f);
  if (!d) rt::raise(rt::err::TypeMismatch, kSource);
  return *d;
}

bool Reader::atEnd() {
  for (;;) {
    while (pos_ < end_ && (isBlank(buffer_[pos_]) || isLineEnd(buffer_[pos_]))) ++pos_;
    if (pos_ < end_) return false;
    if (!fill()) return true;
  }
}

}  // namespace seq
