/*
 * Moves a position's points between a record's cell columns and a collection keyed by cell; the
 * grid's sizes decide which columns are visited.
 */
#include "PositionRows.h"

#include <memory>
#include <string>

#include "CellColumns.h"
#include "dao/DaoError.h"
#include "runtime/Error.h"

namespace tactics {

CellCollection readCellColumns(const Record& row, const ClassBallGridHandler& grid, std::string_view table) {
  CellCollection cells;
  for (std::int32_t x = 0; x < grid.GridSizeX(); ++x) {
    for (std::int32_t y = 0; y < grid.GridSizeY(); ++y) {
      const std::string xName = posXColumn(x, y);
      const std::string yName = posYColumn(x, y);
      try {
        const double px = row.value(xName).toDouble();
        const double py = row.value(yName).toDouble();
        cells.add(std::make_shared<ClassCoordinates>(px, py, 0), cellKey(x, y));
      } catch (const rt::Error& e) {
        // Only a missing column is reworded here. Another failure, such as a value that does not
        // convert to a number, keeps its own error.
        if (e.number() != dao::err::ItemNotFound) throw;
        rt::raise(2009, "SetCoordFromRec",
                  "Field '" + xName + "' or '" + yName + "' does not exist in table " + std::string(table) +
                      " - maybe wrong database version?");
      }
    }
  }
  return cells;
}

void writeCellColumns(Record& row, const ClassBallGridHandler& grid, const CellCollection& cells) {
  for (std::int32_t x = 0; x < grid.GridSizeX(); ++x) {
    for (std::int32_t y = 0; y < grid.GridSizeY(); ++y) {
      // Fetched before the two assignments, so a missing cell fails before either of its columns
      // is written.
      const ClassCoordinates& p = *cells.item(cellKey(x, y));
      row.value(posXColumn(x, y), p.x());
      row.value(posYColumn(x, y), p.y());
    }
  }
}

}  // namespace tactics
