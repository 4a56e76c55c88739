#include "ClassTacticalSetup.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "SeqReader.h"
#include "SeqWriter.h"
#include "runtime/Convert.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"

using tactics::cellKey;
using tactics::CellCollection;
using tactics::PositionCollection;
using tactics::text;

namespace {

constexpr const char* kReadSource = "ClassTacticalSetup.ReadSetupFromFile()";
constexpr std::int32_t kCells = ClassBallGridHandler::kGridSizeX * ClassBallGridHandler::kGridSizeY;

// The keys of all cells in the order every loop over the grid takes: columns outside, rows inside.
const std::array<std::string, kCells>& allCellKeys() {
  static const auto keys = [] {
    std::array<std::string, kCells> k;
    for (std::int32_t c = 0; c < ClassBallGridHandler::kGridSizeX; ++c)
      for (std::int32_t r = 0; r < ClassBallGridHandler::kGridSizeY; ++r)
        k[static_cast<std::size_t>(c * ClassBallGridHandler::kGridSizeY + r)] = cellKey(c, r);
    return k;
  }();
  return keys;
}

// The place of a position in the default formation: one point for every cell.
ClassCoordinates defaultPoint(std::int32_t position, std::int32_t gridSizeX) {
  if (position == 1) return {0.01, 0.5, 0};
  if (position <= 5) return {1.0 / gridSizeX, (position - 1) / 5.0, 0};
  if (position <= 9) return {0.5, (position - 5) / 5.0, 0};
  return {1 - 2.0 / gridSizeX, (position - 9) / 3.0, 0};
}

// Stores the value and tells whether it differed from the stored one: the change rule of every property write.
template <class T>
bool store(T& stored, const T& value) {
  if (stored == value) return false;
  stored = value;
  return true;
}

template <class T>
T& taker(T (&takers)[2], std::int16_t index) {
  if (index != 0 && index != 1) rt::raise(rt::err::SubscriptOutOfRange, "ClassTacticalSetup");
  return takers[index];
}

// A copy of every cell of positions 1..count, with cloned points.
PositionCollection clonePositions(const PositionCollection& source, std::int16_t count) {
  PositionCollection copy;
  for (std::int32_t i = 1; i <= count; ++i) {
    const CellCollection& cells = source.item(text(i));
    CellCollection cellCopy;
    for (const std::string& key : allCellKeys()) cellCopy.add(cells.item(key)->Clone(), key);
    copy.add(std::move(cellCopy), text(i));
  }
  return copy;
}

// Pairs of (target, source) points of positions 1..count over every cell, looked up before anything is copied.
using PointPairs = std::vector<std::pair<ClassCoordinates*, const ClassCoordinates*>>;
void pairPoints(PositionCollection& target, const PositionCollection& source, std::int16_t count, PointPairs& out) {
  for (std::int32_t i = 1; i <= count; ++i) {
    CellCollection& to = target.item(text(i));
    const CellCollection& from = source.item(text(i));
    for (const std::string& key : allCellKeys()) out.emplace_back(to.item(key).get(), from.item(key).get());
  }
}

void copyPoints(const PointPairs& pairs) {
  for (const auto& [to, from] : pairs) to->SetCoordinates(from->x(), from->y(), from->Z());
}

// The next field that is not empty: the comma that ends a positions line leaves one before the next item.
std::string readNonEmpty(seq::Reader& file) {
  std::string item;
  do item = file.readText();
  while (item.empty());
  return item;
}

int cellIndex(const std::string& key) {
  const auto& keys = allCellKeys();
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

// Relative coordinates run from 0 to 1 across the pitch; NaN fails both comparisons.
bool onPitch(double v) { return v >= 0 && v <= 1; }

// Reads one section (header and cell blocks) into the side its name chooses.
void readSection(seq::Reader& file, std::int16_t positions, PositionCollection (&sides)[2], bool (&seen)[2]) {
  const std::string name = readNonEmpty(file);
  const std::int32_t columns = file.readInt32();
  const std::int32_t rows = file.readInt32();
  if (columns != ClassBallGridHandler::kGridSizeX || rows != ClassBallGridHandler::kGridSizeY)
    rt::raise(2009, kReadSource,
              "Section \"" + name + "\" has " + text(columns) + " x " + text(rows) + " cells instead of 7 x 5!");
  const int s = rt::foldCase(name) == "offensive" ? 0 : 1;
  if (seen[s])
    rt::raise(2009, kReadSource, std::string("The setup file holds the ") + (s == 0 ? "offensive" : "defensive") +
                                     " positions twice!");
  seen[s] = true;
  std::array<bool, kCells> cellSeen{};
  for (std::int32_t n = 0; n < kCells; ++n) {
    const std::string key = readNonEmpty(file);
    const int cell = cellIndex(key);
    if (cell < 0)
      rt::raise(2009, kReadSource, "\"" + key + "\" in section \"" + name + "\" is no cell of the ball grid!");
    if (cellSeen[static_cast<std::size_t>(cell)])
      rt::raise(2009, kReadSource, "Cell " + key + " appears twice in section \"" + name + "\"!");
    cellSeen[static_cast<std::size_t>(cell)] = true;
    for (std::int32_t j = 1; j <= positions; ++j) {
      const double x = file.readDouble();
      const double y = file.readDouble();
      // A point off the pitch could neither be shown nor dragged back, and the server would store it as read.
      if (!onPitch(x) || !onPitch(y))
        rt::raise(2009, kReadSource,
                  "The positions line of cell " + key + " in section \"" + name + "\" puts position " + text(j) +
                      " at " + rt::formatDouble(x) + ", " + rt::formatDouble(y) + ": coordinates lie between 0 and 1!");
      sides[s].item(text(j)).add(std::make_shared<ClassCoordinates>(x, y, 0), key);
    }
  }
}

void writeSection(seq::Writer& file, const char* name, const PositionCollection& side, std::int16_t positions) {
  file.write({name, ClassBallGridHandler::kGridSizeX, ClassBallGridHandler::kGridSizeY});
  for (const std::string& key : allCellKeys()) {
    file.write({key});
    for (std::int32_t k = 1; k <= positions; ++k) {
      const ClassCoordinates& p = *side.item(text(k)).item(key);
      file.write({p.x(), p.y()}, false);
    }
    file.writeLineEnd();
  }
}

}  // namespace

std::int16_t ClassTacticalSetup::KickOffPlayerIndex(std::int16_t Index) const {
  return taker(kickOffPlayers_, Index);
}

void ClassTacticalSetup::KickOffPlayerIndex(std::int16_t Index, std::int16_t iPosNo) {
  changed_ |= store(taker(kickOffPlayers_, Index), iPosNo);
}

std::int16_t ClassTacticalSetup::CornerPlayerIndex(std::int16_t Index) const {
  return taker(cornerPlayers_, Index);
}

void ClassTacticalSetup::CornerPlayerIndex(std::int16_t Index, std::int16_t iPosNo) {
  changed_ |= store(taker(cornerPlayers_, Index), iPosNo);
}

void ClassTacticalSetup::Name(const std::string& iName) { changed_ |= store(name_, iName); }

void ClassTacticalSetup::Description(const std::string& iDescription) {
  changed_ |= store(description_, iDescription);
}

void ClassTacticalSetup::MaxShootingDistance(std::int32_t iValue) { changed_ |= store(maxShootingDistance_, iValue); }

void ClassTacticalSetup::MaxPassLength(std::int32_t iValue) { changed_ |= store(maxPassLength_, iValue); }

PositionCollection& ClassTacticalSetup::side(bool ownPossession) const {
  const auto& coords = ownPossession ? offCoords_ : defCoords_;
  if (!coords) rt::raise(rt::err::ObjectNotSet, "ClassTacticalSetup");
  return *coords;
}

const ClassBallGridHandler& ClassTacticalSetup::grid() const {
  if (!ballGridHandler_) rt::raise(rt::err::ObjectNotSet, "ClassTacticalSetup");
  return *ballGridHandler_;
}

ClassCoordinates& ClassTacticalSetup::point(bool ownPossession, std::int16_t posNo, const std::string& key) const {
  return *side(ownPossession).item(text(posNo)).item(key);
}

void ClassTacticalSetup::InitSetup(std::shared_ptr<PositionCollection> iOffCoords,
                                   std::shared_ptr<PositionCollection> iDefCoords,
                                   std::shared_ptr<ClassBallGridHandler> iBallGrid, const std::string& iName,
                                   const std::string& iDescription, std::int32_t iAllowedPlayers) {
  const std::int16_t allowed = rt::toInt16(static_cast<std::int64_t>(iAllowedPlayers));
  setupNo_ = -1;
  name_ = iName;
  description_ = iDescription;
  allowedPlayers_ = allowed;
  offCoords_ = std::move(iOffCoords);
  defCoords_ = std::move(iDefCoords);
  ballGridHandler_ = iBallGrid ? std::move(iBallGrid) : std::make_shared<ClassBallGridHandler>();
  if (!offCoords_ && !defCoords_) InitDefaultPositions();
  changed_ = true;
}

void ClassTacticalSetup::InitDefaultPositions() {
  const std::int32_t gridSizeX = grid().GridSizeX();
  maxShootingDistance_ = 25;
  maxPassLength_ = 35;
  auto off = std::make_shared<PositionCollection>();
  auto def = std::make_shared<PositionCollection>();
  for (std::int32_t i = 1; i <= allowedPlayers_; ++i) {
    const ClassCoordinates place = defaultPoint(i, gridSizeX);
    CellCollection offCells;
    CellCollection defCells;
    for (const std::string& key : allCellKeys()) {
      offCells.add(place.Clone(), key);
      defCells.add(place.Clone(), key);
    }
    off->add(std::move(offCells), text(i));
    def->add(std::move(defCells), text(i));
  }
  offCoords_ = std::move(off);
  defCoords_ = std::move(def);
  changed_ = true;
}

tactics::PosCollection ClassTacticalSetup::GetPlayerPositionsByBallPos(double& iRelBallX, double& iRelBallY,
                                                                       bool iOwnPossession) const {
  std::int32_t column = 0;
  std::int32_t row = 0;
  grid().GetGridCell(iRelBallX, iRelBallY, column, row);
  const std::string key = cellKey(column, row);
  const PositionCollection& positions = side(iOwnPossession);
  tactics::PosCollection copy;
  for (std::int32_t i = 1; i <= allowedPlayers_; ++i) copy.add(positions.item(text(i)).item(key)->Clone(), text(i));
  return copy;
}

void ClassTacticalSetup::SetPlayerPosition(std::int16_t iPosNo, const ClassCoordinates& iPoint, double& iRelBallX,
                                           double& iRelBallY, bool iOwnPossession) {
  std::int32_t column = 0;
  std::int32_t row = 0;
  grid().GetGridCell(iRelBallX, iRelBallY, column, row);
  SetCellPosition(iPosNo, column, row, iOwnPossession, iPoint.x(), iPoint.y());
  changed_ = true;
}

void ClassTacticalSetup::SetCellPosition(std::int16_t iPosNo, std::int32_t iColumn, std::int32_t iRow,
                                         bool iOwnPossession, double x, double y) {
  const std::string key = cellKey(iColumn, iRow);
  CellCollection& cells = side(iOwnPossession).item(text(iPosNo));
  if (auto* stored = cells.find(key)) (*stored)->SetCoordinates(x, y, 0);
  else cells.add(std::make_shared<ClassCoordinates>(x, y, 0), key);
}

namespace {

// Calls paste(position, point) for each selected element; the i-th element is position i.
template <class Paste>
void pasteSelected(const tactics::PosCollection& points, const tactics::PosToCopyCollection* selection,
                   Paste&& paste) {
  std::int32_t i = 1;
  for (const auto& element : points) {
    if (!element) rt::raise(rt::err::ObjectNotSet, "ClassTacticalSetup");
    const std::int16_t position = rt::toInt16(static_cast<std::int64_t>(i));
    if (!selection || selection->contains(text(position))) paste(position, *element);
    ++i;
  }
}

}  // namespace

void ClassTacticalSetup::SetPlayerPositionsForBallPos(double& iRelBallX, double& iRelBallY, bool iOwnPossession,
                                                      const tactics::PosCollection& iPosCollection,
                                                      const tactics::PosToCopyCollection* iPosToCopyCollection) {
  pasteSelected(iPosCollection, iPosToCopyCollection, [&](std::int16_t position, const ClassCoordinates& p) {
    SetPlayerPosition(position, p, iRelBallX, iRelBallY, iOwnPossession);
  });
  changed_ = true;
}

void ClassTacticalSetup::SetAllPlayerPositions(bool iOwnPossession, const tactics::PosCollection& iPosCollection,
                                               const tactics::PosToCopyCollection* iPosToCopyCollection) {
  const ClassBallGridHandler& g = grid();
  pasteSelected(iPosCollection, iPosToCopyCollection, [&](std::int16_t position, const ClassCoordinates& p) {
    for (std::int32_t c = 0; c < g.GridSizeX(); ++c)
      for (std::int32_t r = 0; r < g.GridSizeY(); ++r) SetCellPosition(position, c, r, iOwnPossession, p.x(), p.y());
  });
  changed_ = true;
}

void ClassTacticalSetup::MirrorCellPositions(bool iOwnPossession, double iRelBallX, double iRelBallY,
                                             const tactics::MirrorSettings& iMirrorSettings) {
  const ClassBallGridHandler& g = grid();
  const std::int16_t column = rt::toInt16(std::floor(iRelBallX * g.GridSizeX()));
  const std::int16_t row = rt::toInt16(std::floor(iRelBallY * g.GridSizeY()));
  const std::string sourceKey = cellKey(column, row);
  const std::string targetKey = cellKey(column, g.GridSizeY() - 1 - row);
  if (sourceKey == targetKey) return;
  // Every point is looked up first, so that a missing one changes nothing.
  struct Write {
    ClassCoordinates* target;
    double x, y, Z;
  };
  std::vector<Write> writes;
  for (std::int16_t i = 1; i <= allowedPlayers_; ++i) {
    const std::int16_t* partner = iMirrorSettings.find(text(i));
    // No partner, -1, or a number that is no position of this setup.
    if (!partner || *partner < 1 || *partner > allowedPlayers_) continue;
    const ClassCoordinates& source = point(iOwnPossession, i, sourceKey);
    writes.push_back({&point(iOwnPossession, *partner, targetKey), source.x(), 1 - source.y(), source.Z()});
  }
  for (const Write& w : writes) w.target->SetCoordinates(w.x, w.y, w.Z);
  changed_ = true;
}

void ClassTacticalSetup::CopyPositions(bool iOffToDef) {
  PointPairs pairs;
  pairPoints(side(!iOffToDef), side(iOffToDef), allowedPlayers_, pairs);
  copyPoints(pairs);
  changed_ = true;
}

tactics::TacticalSetupBackup ClassTacticalSetup::GetSetupBackup() const {
  tactics::TacticalSetupBackup backup;
  backup.OffSetup = clonePositions(side(true), allowedPlayers_);
  backup.DefSetup = clonePositions(side(false), allowedPlayers_);
  backup.Name = name_;
  backup.Description = description_;
  backup.PassLength = maxPassLength_;
  backup.ShotDistance = maxShootingDistance_;
  for (int k = 0; k < 2; ++k) {
    backup.KickOffPlayers[k] = kickOffPlayers_[k];
    backup.CornerPlayers[k] = cornerPlayers_[k];
  }
  return backup;
}

std::int32_t ClassTacticalSetup::RestoreSetup(const tactics::TacticalSetupBackup& iSetupBackup) {
  PointPairs pairs;
  pairPoints(side(true), iSetupBackup.OffSetup, allowedPlayers_, pairs);
  pairPoints(side(false), iSetupBackup.DefSetup, allowedPlayers_, pairs);
  copyPoints(pairs);
  name_ = iSetupBackup.Name;
  description_ = iSetupBackup.Description;
  maxPassLength_ = iSetupBackup.PassLength;
  maxShootingDistance_ = iSetupBackup.ShotDistance;
  for (int k = 0; k < 2; ++k) {
    kickOffPlayers_[k] = iSetupBackup.KickOffPlayers[k];
    cornerPlayers_[k] = iSetupBackup.CornerPlayers[k];
  }
  changed_ = false;
  return 0;
}

void ClassTacticalSetup::WriteSetupToFile(seq::Writer& iFile) const {
  const PositionCollection& off = side(true);
  const PositionCollection& def = side(false);
  iFile.write({maxPassLength_, maxShootingDistance_});
  writeSection(iFile, "Offensive", off, allowedPlayers_);
  writeSection(iFile, "Defensive", def, allowedPlayers_);
}

void ClassTacticalSetup::ReadSetupFromFile(seq::Reader& iFileNo, std::int16_t iAllowedPlayers,
                                           const std::string& iVersionString, std::int32_t iSetupNo) {
  PositionCollection sides[2];
  for (std::int32_t i = 1; i <= iAllowedPlayers; ++i)
    for (PositionCollection& s : sides) s.add(CellCollection(), text(i));
  std::int32_t passLength = maxPassLength_;
  std::int32_t shotDistance = maxShootingDistance_;
  if (iVersionString == "V1.0.2") {
    passLength = iFileNo.readInt32();
    shotDistance = iFileNo.readInt32();
  }
  bool seen[2] = {false, false};
  readSection(iFileNo, iAllowedPlayers, sides, seen);
  readSection(iFileNo, iAllowedPlayers, sides, seen);
  // Two sections with distinct sides: both are present.
  allowedPlayers_ = iAllowedPlayers;
  offCoords_ = std::make_shared<PositionCollection>(std::move(sides[0]));
  defCoords_ = std::make_shared<PositionCollection>(std::move(sides[1]));
  ballGridHandler_ = std::make_shared<ClassBallGridHandler>();
  maxPassLength_ = passLength;
  maxShootingDistance_ = shotDistance;
  if (iSetupNo != -1) setupNo_ = iSetupNo;
  changed_ = false;
}
