/*
 * Turns typed values into one text record at a time and collects the records in a memory buffer,
 * which goes to the output file when the next record would overfill it or on close. A record is
 * built completely before it is buffered, so a failing disk cannot leave half of it in the buffer.
 * Only close commits the file; a writer destroyed earlier discards it.
 */
#include "SeqWriter.h"

#include <utility>

#include "runtime/Convert.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"
#include "runtime/SaveFile.h"

namespace seq {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

Writer::FileFactory& fileFactory() {
  static Writer::FileFactory factory;
  return factory;
}

// An installed factory decides alone; the SaveFile is used only while the factory is empty.
std::unique_ptr<rt::OutputFile> openFile(const std::string& path) {
  if (const auto& factory = fileFactory()) return factory(path);
  return std::make_unique<rt::SaveFile>(path);
}

}  // namespace

void Field::appendTo(std::string& out) const {
  switch (kind_) {
    case Kind::Text: {
      // The form has no escape for a double quote; an apostrophe takes its place.
      std::string text = rt::toCp1252(text_);
      for (char& c : text)
        if (c == '"') c = '\'';
      out += '"';
      out += text;
      out += '"';
      break;
    }
    case Kind::Integer: out += rt::formatInt(integer_); break;
    case Kind::Boolean: out += integer_ ? "#TRUE#" : "#FALSE#"; break;
    case Kind::Double: out += rt::formatDouble(real_); break;
    case Kind::Single: out += rt::formatSingle(static_cast<float>(real_)); break;
    case Kind::Date:
      out += '#';
      out += rt::DateTime(real_).fileText();
      out += '#';
      break;
  }
}

Writer::Writer(const std::string& path) : file_(openFile(path)) {}

Writer::Writer(std::unique_ptr<rt::OutputFile> file) : file_(std::move(file)) {}

Writer::~Writer() { abandon(); }

void Writer::setFileFactory(FileFactory factory) { fileFactory() = std::move(factory); }

void Writer::write(std::initializer_list<Field> values, bool lineEnd) {
  record_.clear();
  bool first = true;
  for (const Field& f : values) {
    if (!first) record_ += ',';
    f.appendTo(record_);
    first = false;
  }
  record_ += lineEnd ? "\r\n" : ",";
  append(record_);
}

void Writer::writeLineEnd() { append("\r\n"); }

void Writer::append(std::string_view record) {
  if (!file_) rt::raise(rt::err::BadFileName, "seq::Writer");
  // Flush before taking the record, so that a failure leaves the record out and a repeat adds it once.
  if (buffer_.size() + record.size() > kBufferSize) flush();
  // The buffer size is a threshold, not a cap: a record longer than 64 KiB is added whole to the
  // emptied buffer.
  buffer_ += record;
}

void Writer::flush() {
  std::size_t done = 0;
  try {
    while (done < buffer_.size()) done += file_->writeSome(std::string_view(buffer_).substr(done));
  } catch (...) {
    // Drop only the bytes already written: after 40 of 100 the other 60 stay, and the next flush
    // starts with them.
    buffer_.erase(0, done);
    throw;
  }
  buffer_.clear();
}

void Writer::close() {
  if (!file_) return;
  flush();
  // The file is released last, so a throw from flush or commit leaves it open and close can be
  // repeated.
  file_->commit();
  file_.reset();
}

void Writer::abandon() noexcept {
  if (file_) file_->discard();
  file_.reset();
  buffer_.clear();
}

}  // namespace seq
