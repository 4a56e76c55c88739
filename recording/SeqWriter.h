#pragma once
// Writer of the sequential text form shared by the recording, commentary and setup files.

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"
#include "runtime/OutputFile.h"

namespace seq {

// One value in the form its type is written in.
class Field {
 public:
  Field(std::string_view text) : kind_(Kind::Text), text_(text) {}
  Field(const char* text) : kind_(Kind::Text), text_(text) {}
  Field(const std::string& text) : kind_(Kind::Text), text_(text) {}
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Field(I value) : kind_(Kind::Integer), integer_(static_cast<std::int64_t>(value)) {}
  Field(bool value) : kind_(Kind::Boolean), integer_(value ? 1 : 0) {}
  Field(double value) : kind_(Kind::Double), real_(value) {}
  Field(float value) : kind_(Kind::Single), real_(value) {}
  Field(rt::DateTime value) : kind_(Kind::Date), real_(value.oleDate()) {}

  // Appends the written form (Windows-1252) to out.
  void appendTo(std::string& out) const;

 private:
  enum class Kind { Text, Integer, Boolean, Double, Single, Date };
  Kind kind_;
  std::string_view text_;
  std::int64_t integer_ = 0;
  double real_ = 0;
};

class Writer {
 public:
  using FileFactory = std::function<std::unique_ptr<rt::OutputFile>(const std::string& path)>;

  // Creates the file (through the factory tests may install; else safely beside the target).
  explicit Writer(const std::string& path);
  explicit Writer(std::unique_ptr<rt::OutputFile> file);
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // A writer that was not closed leaves the target as it was.
  ~Writer();

  // One record statement: the values separated by commas, then a line end; without it the
  // statement ends with a comma and the next one continues the line.
  // 61 when the disk is full: nothing of this statement is kept, so repeating the call is safe.
  void write(std::initializer_list<Field> values, bool lineEnd = true);
  // A statement without values: only the line end.
  void writeLineEnd();
  // Writes what is buffered and completes the file; 61 may be answered by calling close again.
  void close();
  // Closes without completing the file; the target stays as it was.
  void abandon() noexcept;
  bool isOpen() const { return file_ != nullptr; }

  // Tests replace the files that writers open by path; an empty factory restores safe saving.
  static void setFileFactory(FileFactory factory);

 private:
  void append(std::string_view record);
  void flush();

  std::unique_ptr<rt::OutputFile> file_;
  std::string buffer_;
  std::string record_;
};

}  // namespace seq
