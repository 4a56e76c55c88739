#pragma once
// The columns of one record set in column order, looked up by name (case ignored) or 1-based number.

#include <memory>

#include "clsField.h"
#include "runtime/Collection.h"
#include "runtime/Variant.h"

class clsFields {
 public:
  using FieldPtr = std::shared_ptr<clsField>;

  // A text names a field, a number counts from 1; +2030 (source "clsFields.Item()") when there is none.
  const FieldPtr& Item(const rt::Variant& iIndex) const;
  std::int32_t Count() const { return mvarFields.count(); }
  // The enumerator: the fields in column order.
  auto begin() const { return mvarFields.begin(); }
  auto end() const { return mvarFields.end(); }

  // Library-internal.
  // The field at a column number known to be valid.
  const FieldPtr& At(int column) const { return mvarFields.item(column); }
  // The column number of the field of that name, 0 when there is none.
  int IndexOf(std::string_view name) const { return mvarFields.indexOf(name); }
  // 457 when a field of that name (case ignored) is present.
  void Add(FieldPtr field);
  void ClearValues();
  void RestoreValues();
  void CommitValues();
  void SetEditMode(bool flag);

 private:
  rt::Collection<FieldPtr> mvarFields;
};
