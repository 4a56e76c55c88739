#pragma once
// One term of a criteria text: a column, a comparison operator and a value converted by the column's type.

#include <memory>
#include <string>
#include <string_view>

#include "clsField.h"
#include "runtime/Variant.h"

class clsFieldCondition {
 public:
  // None on a condition a client created itself.
  const std::shared_ptr<clsField>& Field() const { return mvarField; }
  const std::string& Operator() const { return mvarOperator; }
  rt::Variant FieldValue() const { return mvarFieldValue; }
  // Whether the field's current value meets the condition; 91 without a field.
  bool Matches() const;
  // Whether a value meets the condition; false without an operator.
  bool Matches(const rt::Variant& iFieldValue) const;

  // Library-internal. Plain 2009 for an unsupported operator; a value that does not convert fails as the
  // field's conversion does.
  void Init(std::shared_ptr<clsField> field, std::string_view op, std::string_view value);

 private:
  enum class Comparison { None, Less, Equal, Greater, LessOrEqual, GreaterOrEqual, NotEqual };

  std::shared_ptr<clsField> mvarField;
  std::string mvarOperator;
  Comparison mvarComparison = Comparison::None;
  rt::Variant mvarFieldValue;
};
