#pragma once
// A position row's 70 cell columns, as both databases store them: read into a position's cells and written from
// them, for every cell of the ball grid (columns outside, rows inside).

#include <string_view>

#include "ClassBallGridHandler.h"
#include "Record.h"
#include "SetupCollections.h"

namespace tactics {

// The position's cells, every Z 0. A cell column the row lacks fails with 2009 naming both columns of its cell
// and the table where the record set reports the local database's item-not-found error, else with the record
// set's own error.
CellCollection readCellColumns(const Record& row, const ClassBallGridHandler& grid, std::string_view table);

// Writes every cell's x and y into the row being edited; a cell the collection lacks fails with 5.
void writeCellColumns(Record& row, const ClassBallGridHandler& grid, const CellCollection& cells);

}  // namespace tactics
