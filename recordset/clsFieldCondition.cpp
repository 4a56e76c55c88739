/*
 * Tests values against one comparison term. Init resolves the operator and converts the constant
 * once, so that Matches, which a search calls row after row, only has to compare and read the
 * sign.
 */
#include "clsFieldCondition.h"

#include <array>
#include <utility>

#include "WireRequest.h"
#include "ZolErrors.h"
#include "runtime/Error.h"

bool clsFieldCondition::Matches() const {
  if (!mvarField) rt::raise(rt::err::ObjectNotSet);
  return Matches(mvarField->Value());
}

bool clsFieldCondition::Matches(const rt::Variant& iFieldValue) const {
  if (mvarComparison == Comparison::None) return false;
  // The sign tells where the field's value lies: 5 against a constant 7 gives a negative result,
  // which meets <, <= and <>.
  const auto c = rt::compare(iFieldValue, mvarFieldValue);
  if (!c) return false;  // Null meets no condition
  switch (mvarComparison) {
    case Comparison::Less: return *c < 0;
    case Comparison::Equal: return *c == 0;
    case Comparison::Greater: return *c > 0;
    case Comparison::LessOrEqual: return *c <= 0;
    case Comparison::GreaterOrEqual: return *c >= 0;
    case Comparison::NotEqual: return *c != 0;
    case Comparison::None: break;
  }
  return false;
}

void clsFieldCondition::Init(std::shared_ptr<clsField> field, std::string_view op, std::string_view value) {
  static constexpr std::array<std::pair<std::string_view, Comparison>, 6> kOperators = {{
      {"<", Comparison::Less},
      {"=", Comparison::Equal},
      {">", Comparison::Greater},
      {"<=", Comparison::LessOrEqual},
      {">=", Comparison::GreaterOrEqual},
      {"<>", Comparison::NotEqual},
  }};
  const std::string_view trimmed = zol::trimSpaces(op);
  Comparison comparison = Comparison::None;
  for (const auto& [text, c] : kOperators)
    if (text == trimmed) comparison = c;
  if (comparison == Comparison::None)
    rt::raise(zol::err::Criteria, "clsFieldCondition.Init()", "Unsupported operator: " + std::string(trimmed));
  // Converting can fail, so it comes before any member changes: a failed Init leaves the condition
  // as it was. It also needs the field, which is moved away below.
  mvarFieldValue = field->ConvertValue(rt::Variant(value));
  mvarOperator = trimmed;
  mvarComparison = comparison;
  mvarField = std::move(field);
}
