#pragma once
// The keyed collections a tactical setup is made of and those its callers hand it.

#include <cstdint>
#include <memory>
#include <string>

#include "ClassCoordinates.h"
#include "runtime/Collection.h"

namespace tactics {

// One point per ball-grid cell, keyed by CellKey ("3#2").
using CellCollection = rt::Collection<std::shared_ptr<ClassCoordinates>>;
// One cell collection per position, keyed by the position number as text ("1".."11").
using PositionCollection = rt::Collection<CellCollection>;
// One point per position, taken in enumeration order as positions 1, 2, ...; the editor's copy buffer.
using PosCollection = rt::Collection<std::shared_ptr<ClassCoordinates>>;
// The selected positions of a paste, keyed by the position number as text.
using PosToCopyCollection = rt::Collection<std::int16_t>;
// The mirror partner of a position, keyed by the position number as text; -1 means no partner.
using MirrorSettings = rt::Collection<std::int16_t>;

// The decimal text of a number without blanks, as every key and count of the tactics model is written.
inline std::string text(std::int64_t n) { return std::to_string(n); }

// The key of a cell: column, "#", row ("-1#2" for a cell outside the grid, which names no cell).
inline std::string cellKey(std::int32_t column, std::int32_t row) { return text(column) + "#" + text(row); }

}  // namespace tactics
