/*
 * Resolves a client's index to a column and passes each edit step on to all columns of the record
 * set.
 */
#include "clsFields.h"

#include <utility>

#include "FieldValue.h"
#include "ZolErrors.h"

namespace {
constexpr const char* kItemSource = "clsFields.Item()";
}

const clsFields::FieldPtr& clsFields::Item(const rt::Variant& iIndex) const {
  // A text is taken as a name even when it holds digits: "2" looks for a column called 2, not for
  // the second one.
  if (const auto* name = iIndex.getIf<std::string>()) {
    if (const FieldPtr* f = mvarFields.find(*name)) return *f;
    rt::raise(zol::err::FieldIndex, kItemSource, "No such field: " + *name);
  }
  if (!iIndex.isNumber()) rt::raise(rt::err::TypeMismatch);
  const std::int32_t index = iIndex.toInt32();
  if (index < 1 || index > Count())
    rt::raise(zol::err::FieldIndex, kItemSource, "Invalid field index: " + zol::valueText(iIndex));
  return mvarFields.item(index);
}

void clsFields::Add(FieldPtr field) {
  // Copied before the call, because the field is moved into the same call that needs its name.
  const std::string name = field->Name();
  mvarFields.add(std::move(field), name);
}

void clsFields::ClearValues() {
  for (const FieldPtr& f : mvarFields) f->SetValue(rt::Variant(""));
}

void clsFields::RestoreValues() {
  for (const FieldPtr& f : mvarFields) f->RestoreValue();
}

void clsFields::CommitValues() {
  for (const FieldPtr& f : mvarFields) f->CommitValue();
}

void clsFields::SetEditMode(bool flag) {
  for (const FieldPtr& f : mvarFields) f->SetEditMode(flag);
}
