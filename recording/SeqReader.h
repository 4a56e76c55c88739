#pragma once
// Reader of the sequential text form: fields one after the other, each converted to the type asked for.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"

namespace seq {

class Reader {
 public:
  // 53 when the file does not exist, 70 when it may not be read, 75 when it is no regular file.
  explicit Reader(const std::string& path);
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  ~Reader();

  // The next field's bytes (Windows-1252) without quotes and surrounding blanks, valid until the next read.
  // 62 when the file has no further field, or when the field runs beyond 1 MiB.
  std::string_view rawField();
  // Conversions: 13 when the field is not of the type, 6 when the number is too large for it.
  std::string readText();
  std::int16_t readInt16();
  std::int32_t readInt32();
  double readDouble();
  // The next out.size() fields as readDouble reads them one by one, the common ones without a call per field.
  void readDoubles(std::span<double> out);
  float readSingle();
  bool readBool();
  rt::DateTime readDate();

  // True when nothing but blanks and line ends is left.
  bool atEnd();
  void close();
  const std::string& path() const { return path_; }

 private:
  bool fill();  // reads more of the file after what is buffered; false at its end
  bool ensure(std::size_t n);
  void skipBlanks();
  void consumeDelimiter();
  std::size_t findDelimiter(std::size_t from);
  const char* plainField();
  bool endPlainField(const char* fieldEnd);

  std::string path_;
  int fd_ = -1;
  std::string buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool eof_ = false;
  std::size_t chunk_ = 0;
};

}  // namespace seq
