#pragma once
// The rows of a record set held compactly: one 16-byte cell per received value, texts in one UTF-8 arena.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/DateTime.h"
#include "runtime/Variant.h"

namespace zol {

class RowTable {
 public:
  int count() const { return static_cast<int>(rows_.size()); }
  // How many values row `row` (from 1) arrived with; a row may lack its last columns.
  int valueCount(int row) const { return static_cast<int>(rows_[index(row)].size); }
  // The value in `column` (from 1) of `row`; both must exist.
  rt::Variant value(int row, int column) const;

  // Starts a new last row; the add members append values to it.
  void startRow();
  void addInteger(std::int16_t v) { push(Cell::integer(v)); }
  void addLong(std::int32_t v) { push(Cell::longValue(v)); }
  void addDouble(double v) { push(Cell::real(rt::VarType::Double, v)); }
  void addDate(rt::DateTime v) { push(Cell::real(rt::VarType::Date, v.oleDate())); }
  void addText(std::string_view utf8);
  void addTextFromCp1252(std::string_view bytes);
  // A typed value as the fields hold them (Integer, Long, Double, Date or String).
  void add(const rt::Variant& v);

  // Room for that many more rows of `values` values each, so that a large answer is stored without regrowing.
  void reserve(std::size_t rows, std::size_t values);
  void set(int row, int column, const rt::Variant& v);
  void remove(int row);
  // Appends the rows of `other` after the last row.
  void append(const RowTable& other);
  // Bytes held, capacity included.
  std::size_t memoryBytes() const;

 private:
  struct Cell {
    rt::VarType kind = rt::VarType::String;
    std::uint32_t length = 0;  // of a text
    union {
      std::uint64_t offset = 0;  // of a text in the arena
      std::int32_t i;
      double d;
    };
    static Cell integer(std::int16_t v);
    static Cell longValue(std::int32_t v);
    static Cell real(rt::VarType kind, double v);
  };
  static_assert(sizeof(Cell) == 16);
  struct Row {
    std::uint64_t first = 0;
    std::uint32_t size = 0;
  };

  std::size_t index(int row) const { return static_cast<std::size_t>(row - 1); }
  void push(const Cell& c) {
    cells_.push_back(c);
    ++rows_.back().size;
  }
  Cell text(std::string_view utf8);
  Cell cellOf(const rt::Variant& v);

  std::vector<Cell> cells_;
  std::vector<Row> rows_;
  std::string texts_;
};

}  // namespace zol
