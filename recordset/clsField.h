#pragma once
// One column of a record set: its description from the answer and its value in the current row.

#include <string>
#include <string_view>

#include "FieldValue.h"
#include "runtime/Variant.h"

class clsField {
 public:
  const std::string& Name() const { return mvarName; }
  const std::string& SourceTable() const { return mvarSourceTable; }
  bool NotNull() const { return mvarNotNull; }
  const std::string& FieldFlags() const { return mvarFieldFlags; }
  rt::Variant OriginalValue() const { return mvarOriginalValue; }
  rt::Variant Value() const { return mvarValue; }
  // Outside an edit cycle: error +2005, and the value stays.
  void Value(const rt::Variant& iValue);
  bool IsPrimaryKey() const { return mvarIsPrimaryKey; }
  // Lower case.
  const std::string& FieldType() const { return mvarFieldType; }

  // Library-internal.
  void InitField(std::string name, std::string_view type, std::string table, std::string flags);
  zol::FieldKind Kind() const { return mvarKind; }
  bool AutoIncrement() const { return mvarAutoIncrement; }
  bool EditMode() const { return mvarEditMode; }
  // Value and original value become the converted v.
  void SetValue(const rt::Variant& v);
  void StoreValue(const rt::Variant& v);
  // Starting or ending an edit cycle throws away an assignment that was not committed.
  void SetEditMode(bool flag);
  void RestoreValue() { mvarValue = mvarOriginalValue; }
  void CommitValue() { mvarOriginalValue = mvarValue; }
  rt::Variant ConvertValue(const rt::Variant& v) const { return zol::convertValue(mvarKind, v); }
  std::string GetValueText(bool useOriginal) const;
  std::string GetSQLValue(bool useOriginal) const;

 private:
  std::string mvarName;
  std::string mvarSourceTable;
  std::string mvarFieldType;
  std::string mvarFieldFlags;
  zol::FieldKind mvarKind = zol::FieldKind::Text;
  bool mvarIsPrimaryKey = false;
  bool mvarNotNull = false;
  bool mvarAutoIncrement = false;
  bool mvarEditMode = false;
  rt::Variant mvarValue;
  rt::Variant mvarOriginalValue;
};
