/*
 * Keeps rows in three growing arrays: a row names its first cell and its count, and a text cell
 * names an offset and length in the shared arena. Filling goes startRow first, then the add
 * members, which append cells to the last row. Because positions are stored as numbers and not
 * pointers, the arrays may regrow freely. Replacing or removing values leaves the old cells and
 * text bytes in place.
 */
#include "RowTable.h"

#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace zol {

RowTable::Cell RowTable::Cell::integer(std::int16_t v) {
  Cell c;
  c.kind = rt::VarType::Integer;
  c.i = v;
  return c;
}

RowTable::Cell RowTable::Cell::longValue(std::int32_t v) {
  Cell c;
  c.kind = rt::VarType::Long;
  c.i = v;
  return c;
}

// Double and Date share the d member, so kind alone tells value() which one to rebuild.
RowTable::Cell RowTable::Cell::real(rt::VarType kind, double v) {
  Cell c;
  c.kind = kind;
  c.d = v;
  return c;
}

rt::Variant RowTable::value(int row, int column) const {
  // With first = 6, column 2 is cell 7. The column is not checked against the row's size, so a
  // larger one would read a cell of another row.
  const Cell& c = cells_[rows_[index(row)].first + static_cast<std::size_t>(column - 1)];
  switch (c.kind) {
    case rt::VarType::Integer: return rt::Variant(static_cast<std::int16_t>(c.i));
    case rt::VarType::Long: return rt::Variant(c.i);
    case rt::VarType::Double: return rt::Variant(c.d);
    case rt::VarType::Date: return rt::Variant(rt::DateTime(c.d));
    default: return rt::Variant(std::string_view(texts_).substr(c.offset, c.length));
  }
}

// The row begins at the next free cell with size 0. It must exist before any value is added,
// because push counts into rows_.back().
void RowTable::startRow() { rows_.push_back(Row{cells_.size(), 0}); }

RowTable::Cell RowTable::text(std::string_view utf8) {
  Cell c;
  c.offset = texts_.size();
  texts_.append(utf8);
  c.length = static_cast<std::uint32_t>(texts_.size() - c.offset);
  return c;
}

void RowTable::addText(std::string_view utf8) { push(text(utf8)); }

void RowTable::addTextFromCp1252(std::string_view bytes) {
  Cell c;
  c.offset = texts_.size();
  rt::appendFromCp1252(texts_, bytes);
  // Measured after the conversion, since one code page byte can become several in UTF-8: é grows
  // from one to two.
  c.length = static_cast<std::uint32_t>(texts_.size() - c.offset);
  push(c);
}

RowTable::Cell RowTable::cellOf(const rt::Variant& v) {
  switch (v.type()) {
    case rt::VarType::Integer: return Cell::integer(v.toInt16());
    case rt::VarType::Long: return Cell::longValue(v.toInt32());
    case rt::VarType::Double: return Cell::real(rt::VarType::Double, v.toDouble());
    case rt::VarType::Date: return Cell::real(rt::VarType::Date, v.toDate().oleDate());
    default: return text(v.toString());
  }
}

void RowTable::add(const rt::Variant& v) { push(cellOf(v)); }

// Both counts are in addition to what is already stored.
void RowTable::reserve(std::size_t rows, std::size_t values) {
  rows_.reserve(rows_.size() + rows);
  cells_.reserve(cells_.size() + rows * values);
}

// A new text goes to the end of the arena. The column must be one the row arrived with, or a
// neighbouring row's cell is overwritten.
void RowTable::set(int row, int column, const rt::Variant& v) {
  cells_[rows_[index(row)].first + static_cast<std::size_t>(column - 1)] = cellOf(v);
}

void RowTable::remove(int row) {
  if (row < 1 || row > count()) rt::raise(rt::err::InvalidArgument);
  // Only the row entry goes; later rows move down by one number.
  rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index(row)));
}

void RowTable::append(const RowTable& other) {
  const std::uint64_t cellBase = cells_.size();
  const std::uint64_t textBase = texts_.size();
  cells_.reserve(cells_.size() + other.cells_.size());
  for (Cell c : other.cells_) {
    // In other kinds the same eight bytes hold a number, which the shift would corrupt. With 50
    // bytes already in the arena, offset 5 becomes 55.
    if (c.kind == rt::VarType::String) c.offset += textBase;
    cells_.push_back(c);
  }
  for (Row r : other.rows_) {
    // With 10 cells already stored, a row that began at cell 0 now begins at 10.
    r.first += cellBase;
    rows_.push_back(r);
  }
  texts_.append(other.texts_);
}

std::size_t RowTable::memoryBytes() const {
  return cells_.capacity() * sizeof(Cell) + rows_.capacity() * sizeof(Row) + texts_.capacity();
}

}  // namespace zol
