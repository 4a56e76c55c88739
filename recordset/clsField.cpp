/*
 * Keeps a column's value twice, as the current and the original one, both converted to the
 * column's kind. A client's assignment changes only the current one and needs edit mode;
 * committing or restoring makes the two equal again.
 */
#include "clsField.h"

#include <utility>

#include "ZolErrors.h"
#include "runtime/Cp1252.h"

void clsField::Value(const rt::Variant& iValue) {
  if (!mvarEditMode)
    rt::raise(zol::err::NotInEditMode, "clsField", "Value cannot be changed if record is not in EditMode");
  StoreValue(iValue);
}

void clsField::InitField(std::string name, std::string_view type, std::string table, std::string flags) {
  mvarName = std::move(name);
  mvarFieldType = rt::foldCase(type);
  mvarKind = zol::fieldKind(mvarFieldType);
  mvarSourceTable = std::move(table);
  mvarFieldFlags = std::move(flags);
  // Each flag is found as a substring whatever its case, so "NOT_NULL PRIMARY_KEY" sets two of the
  // three.
  const std::string folded = rt::foldCase(mvarFieldFlags);
  mvarIsPrimaryKey = folded.find("primary_key") != std::string::npos;
  mvarNotNull = folded.find("not_null") != std::string::npos;
  mvarAutoIncrement = folded.find("auto_increment") != std::string::npos;
  mvarValue = ConvertValue(rt::Variant());
  mvarOriginalValue = mvarValue;
}

void clsField::SetValue(const rt::Variant& v) {
  StoreValue(v);
  mvarOriginalValue = mvarValue;
}

void clsField::StoreValue(const rt::Variant& v) { mvarValue = ConvertValue(v); }

void clsField::SetEditMode(bool flag) {
  mvarEditMode = flag;
  // A comparison with Null gives no result, which also differs from 0, so the original comes back
  // then too.
  if (rt::compare(mvarValue, mvarOriginalValue) != 0) RestoreValue();
}

std::string clsField::GetValueText(bool useOriginal) const {
  return zol::wireText(useOriginal ? mvarOriginalValue : mvarValue);
}

std::string clsField::GetSQLValue(bool useOriginal) const {
  return zol::sqlLiteral(useOriginal ? mvarOriginalValue : mvarValue);
}
