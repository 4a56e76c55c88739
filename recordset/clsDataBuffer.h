#pragma once
// All rows of one record set: parsed from answers, loaded into the fields, rewritten, removed and searched.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "RowTable.h"
#include "clsFieldCondition.h"
#include "clsFields.h"

class clsDataBuffer {
 public:
  using Conditions = std::vector<std::shared_ptr<clsFieldCondition>>;

  // Replaces the rows with those of a QUERYRESULT content, read by `fields`; returns their number.
  int LoadData(std::string_view payload, std::shared_ptr<clsFields> fields);
  // Appends the rows of an INSERTRESULT content after the held ones; returns their number.
  // Nothing is appended when the parse fails.
  int AppendRows(std::string_view payload);
  // The rows of the payload's QUERYDATA element, converted by the fields; the fields do not change.
  zol::RowTable ParseRows(std::string_view payload) const;

  // Loads row n into the fields; outside the rows clears them, with position 0 or RowCount() + 1.
  bool MoveToRow(int n, int& position);
  // Stores the fields' values in row n; 5 when the row or one of its values is missing (nothing changes then).
  void UpdateRow(int n);
  // Removes row n; the later rows move down one number.
  void DeleteRow(int n);
  int RowCount() const { return mvarRows.count(); }

  // The number of the first row that meets the criteria, searched forward or backward from `start`
  // (0: all rows); 0 when none does.
  int FindRow(std::string_view criteria, bool forward, int start);
  Conditions ParseCriteria(std::string_view criteria) const;

  const std::shared_ptr<clsFields>& Fields() const { return mvarFields; }
  // Bytes the rows take.
  std::size_t MemoryBytes() const { return mvarRows.memoryBytes(); }

 private:
  // Appends one row of these values; a last value without its closing tag fails after the values before it.
  void AddRow(const std::vector<std::string_view>& values, bool unclosed, zol::RowTable& rows) const;
  bool RowMatches(int row, const Conditions& conditions, const std::vector<int>& columns) const;

  std::shared_ptr<clsFields> mvarFields = std::make_shared<clsFields>();
  zol::RowTable mvarRows;
  std::string mvarCachedCriteria;
  Conditions mvarCachedConditions;
  bool mvarCacheValid = false;
};
