#include "clsDataBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "FieldValue.h"
#include "WireAnswer.h"
#include "WireRequest.h"
#include "ZolErrors.h"
#include "runtime/Convert.h"

namespace {

using zol::FieldKind;

constexpr std::string_view kRowOpen = "<DATAROW>";
constexpr std::string_view kRowClose = "</DATAROW>";
constexpr std::string_view kValueOpen = "<VALUE>";
constexpr std::string_view kValueClose = "</VALUE>";
constexpr std::size_t kMaxCriteriaLength = 32767;

// Converts a received value as its column's field would convert the decoded text.
void addReceived(zol::RowTable& rows, FieldKind kind, std::string_view bytes) {
  if (kind == FieldKind::Text) return rows.addTextFromCp1252(bytes);
  if (bytes.empty()) {
    if (kind == FieldKind::Date) return rows.addDate(rt::DateTime());
    return rows.addInteger(0);
  }
  switch (kind) {
    case FieldKind::Long: return rows.addLong(zol::longFromText(bytes));
    case FieldKind::Int: return rows.addInteger(zol::intFromText(bytes));
    case FieldKind::Float: return rows.addDouble(zol::floatFromText(bytes));
    case FieldKind::Date: return rows.addDate(zol::dateFromText(bytes));
    case FieldKind::Text: break;
  }
}

// The next '<' in [p, end); end when there is none.
const char* nextTag(const char* p, const char* end) {
#ifdef __SSE2__
  const __m128i open = _mm_set1_epi8('<');
  for (; end - p >= 16; p += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi8(x, open)); mask != 0)
      return p + __builtin_ctz(static_cast<unsigned>(mask));
  }
#endif
  for (; p < end; ++p)
    if (*p == '<') return p;
  return end;
}

bool tagAt(const char* p, const char* end, std::string_view tag) {
  return static_cast<std::size_t>(end - p) >= tag.size() && std::memcmp(p, tag.data(), tag.size()) == 0;
}

// The first `tag` in [p, end); end when there is none.
const char* findTag(const char* p, const char* end, std::string_view tag) {
  for (p = nextTag(p, end); p != end && !tagAt(p, end, tag); p = nextTag(p + 1, end)) {
  }
  return p;
}

// The values of one row in a single pass over its tags, up to the row's closing tag: each tag starts with the
// only '<' it holds, so no tag searched for can begin inside another. `unclosed` tells of a value that the row
// ends in; the row's end is `end` when it has no closing tag.
const char* scanRow(const char* p, const char* end, std::vector<std::string_view>& values, bool& unclosed) {
  values.clear();
  const char* content = nullptr;  // of the value being read
  for (p = nextTag(p, end); p != end; p = nextTag(p + 1, end)) {
    if (tagAt(p, end, kRowClose)) break;
    if (!content) {
      if (tagAt(p, end, kValueOpen)) {
        content = p + kValueOpen.size();
        p = content - 1;
      }
    } else if (tagAt(p, end, kValueClose)) {
      values.emplace_back(content, static_cast<std::size_t>(p - content));
      content = nullptr;
      p += kValueClose.size() - 1;
    }
  }
  unclosed = content != nullptr;
  return p;
}

// Characters of a UTF-8 text.
std::size_t characterCount(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

bool isOperatorCharacter(char c) { return c == '<' || c == '=' || c == '>'; }

// The criteria text read one character at a time, as the criteria grammar describes it.
class CriteriaReader {
 public:
  explicit CriteriaReader(const clsFields& fields) : fields_(fields) {}

  clsDataBuffer::Conditions read(std::string_view criteria) {
    for (const char c : criteria) {
      changeState(c);
      collect(c);
    }
    if (closingQuoteSeen_) inQuote_ = false;
    if (inQuote_) rt::raise(zol::err::Criteria, "ParseCriteria", "Parse error: Quote was not closed!");
    if (!name_.empty()) addCondition();
    return std::move(conditions_);
  }

 private:
  enum class State { Name, Operator, Value, Between };

  void changeState(char c) {
    switch (state_) {
      case State::Name:
        if (c == ' ' && !name_.empty()) {
          state_ = State::Operator;
        } else if (isOperatorCharacter(c)) {
          state_ = State::Operator;
          operatorSeen_ = true;
        }
        break;
      case State::Operator:
        if (operator_.empty()) {
          if (isOperatorCharacter(c)) operatorSeen_ = true;
        } else if (c == ' ' || (!isOperatorCharacter(c) && operatorSeen_)) {
          state_ = State::Value;
        }
        break;
      case State::Value:
        // Blanks between the operator and the value are skipped, however many there are.
        if (inQuote_ ? (c != quote_ && closingQuoteSeen_) : ((c == ' ' && !value_.empty()) || c == ')')) {
          inQuote_ = closingQuoteSeen_ = false;
          state_ = State::Between;
          word_.clear();
          addCondition();
        }
        break;
      case State::Between:
        if (c == ' ' || c == '(') {
          state_ = State::Name;
        } else if (isOperatorCharacter(c)) {
          // No word between the terms: what was read is the next term's column name.
          name_ = std::move(word_);
          state_ = State::Operator;
          operatorSeen_ = true;
        }
        break;
    }
  }

  void collect(char c) {
    switch (state_) {
      case State::Name:
        // A parenthesis before a column name groups nothing: all terms are joined by AND.
        if (c != ' ' && !(c == '(' && name_.empty())) name_ += c;
        break;
      case State::Operator:
        if (c != ' ') operator_ += c;
        break;
      case State::Value: collectValue(c); break;
      case State::Between:
        if (c != ' ' && c != '(' && c != ')') word_ += c;
        break;
    }
  }

  void collectValue(char c) {
    if (!inQuote_) {
      if (c == ' ') return;
      if (c == '\'' || c == '"') {
        inQuote_ = quoted_ = true;
        quote_ = c;
        return;
      }
      value_ += c;
    } else if (c != quote_) {
      value_ += c;
    } else if (!closingQuoteSeen_) {
      closingQuoteSeen_ = true;
    } else {
      value_ += c;
      closingQuoteSeen_ = false;
    }
  }

  void addCondition() {
    auto condition = std::make_shared<clsFieldCondition>();
    condition->Init(fields_.Item(rt::Variant(name_)), operator_, value_);
    // Only a value written out, such as '', stands for the column type's empty value.
    if (value_.empty() && !quoted_)
      rt::raise(zol::err::Criteria, "ParseCriteria",
                "Parse error: Value missing after " + name_ + condition->Operator() + "!");
    conditions_.push_back(std::move(condition));
    name_.clear();
    operator_.clear();
    value_.clear();
    quoted_ = false;
  }

  const clsFields& fields_;
  State state_ = State::Name;
  std::string name_, operator_, value_, word_;
  bool inQuote_ = false;
  bool quoted_ = false;  // the current term's value was written in quotes
  bool closingQuoteSeen_ = false;
  bool operatorSeen_ = false;
  char quote_ = 0;
  clsDataBuffer::Conditions conditions_;
};

}  // namespace

int clsDataBuffer::LoadData(std::string_view payload, std::shared_ptr<clsFields> fields) {
  mvarFields = std::move(fields);
  mvarRows = ParseRows(payload);
  return mvarRows.count();
}

int clsDataBuffer::AppendRows(std::string_view payload) {
  const zol::RowTable rows = ParseRows(payload);
  mvarRows.append(rows);
  return rows.count();
}

zol::RowTable clsDataBuffer::ParseRows(std::string_view payload) const {
  const std::string_view data = GetTagContent(payload, "QUERYDATA");
  const char* const begin = data.data();
  const char* const end = begin + data.size();
  zol::RowTable rows;
  std::vector<std::string_view> values;
  int n = 0;
  for (const char* open = findTag(begin, end, kRowOpen); open != end;) {
    ++n;
    bool unclosed = false;
    const char* const close = scanRow(open + kRowOpen.size(), end, values, unclosed);
    try {
      if (close == end)
        zol::raise(zol::err::InvalidState,
                   "Could not parse data row: missing </DATAROW>-tag in line " + rt::formatInt(n) + "!");
      AddRow(values, unclosed, rows);
      // The first row tells about how large the rest will be; an eighth more allows for longer rows.
      if (n == 1) {
        const std::size_t estimate = data.size() / static_cast<std::size_t>(close + kRowClose.size() - open);
        rows.reserve(estimate + estimate / 8, static_cast<std::size_t>(rows.valueCount(1)));
      }
    } catch (const rt::Error& e) {
      if (e.number() != zol::err::InvalidState) throw;
      throw rt::Error(e.number(), e.source(), e.description() + ";  Line " + rt::formatInt(n) + "!");
    }
    open = findTag(close + kRowClose.size(), end, kRowOpen);
  }
  return rows;
}

void clsDataBuffer::AddRow(const std::vector<std::string_view>& values, bool unclosed, zol::RowTable& rows) const {
  rows.startRow();
  const int columns = mvarFields->Count();
  int k = 0;
  for (const std::string_view value : values) {
    if (++k > columns) mvarFields->Item(rt::Variant(k));
    addReceived(rows, mvarFields->At(k)->Kind(), value);
  }
  if (unclosed) zol::raise(zol::err::InvalidState, "Could not parse value: missing </VALUE>-tag");
}

bool clsDataBuffer::MoveToRow(int n, int& position) {
  const int count = RowCount();
  if (n < 1 || n > count) {
    mvarFields->ClearValues();
    position = (count == 0 || n < 1) ? 0 : count + 1;
    return false;
  }
  const int present = mvarRows.valueCount(n);
  for (int k = 1; k <= mvarFields->Count(); ++k)
    mvarFields->At(k)->SetValue(k <= present ? mvarRows.value(n, k) : rt::Variant(""));
  position = n;
  return true;
}

void clsDataBuffer::UpdateRow(int n) {
  const int columns = mvarFields->Count();
  if (n < 1 || n > RowCount() || mvarRows.valueCount(n) < columns) rt::raise(rt::err::InvalidArgument);
  for (int k = 1; k <= columns; ++k) {
    const rt::Variant value = mvarFields->At(k)->Value();
    if (rt::compare(value, mvarRows.value(n, k)) != 0) mvarRows.set(n, k, value);
  }
}

void clsDataBuffer::DeleteRow(int n) { mvarRows.remove(n); }

clsDataBuffer::Conditions clsDataBuffer::ParseCriteria(std::string_view criteria) const {
  if (characterCount(criteria) > kMaxCriteriaLength) rt::raise(rt::err::Overflow);
  return CriteriaReader(*mvarFields).read(criteria);
}

int clsDataBuffer::FindRow(std::string_view criteria, bool forward, int start) {
  const std::string_view trimmed = zol::trimSpaces(criteria);
  if (!mvarCacheValid || trimmed != mvarCachedCriteria) {
    Conditions parsed = ParseCriteria(trimmed);
    mvarCachedCriteria = trimmed;
    mvarCachedConditions = std::move(parsed);
    mvarCacheValid = true;
  }
  const int count = RowCount();
  if (count == 0) return 0;
  std::vector<int> columns;
  for (const auto& c : mvarCachedConditions) columns.push_back(mvarFields->IndexOf(c->Field()->Name()));
  // Start 0 searches all rows; a start past the rows in the search's direction searches none.
  int first = start == 0 ? (forward ? 1 : count) : start;
  if (forward) first = std::max(first, 1);
  else first = std::min(first, count);
  for (int row = first; forward ? row <= count : row >= 1; row += forward ? 1 : -1)
    if (RowMatches(row, mvarCachedConditions, columns)) return row;
  return 0;
}

bool clsDataBuffer::RowMatches(int row, const Conditions& conditions, const std::vector<int>& columns) const {
  for (std::size_t i = 0; i < conditions.size(); ++i) {
    if (columns[i] > mvarRows.valueCount(row)) rt::raise(rt::err::InvalidArgument);
    if (!conditions[i]->Matches(mvarRows.value(row, columns[i]))) return false;
  }
  return true;
}
