// The error information of each thread: the last failure a member recorded, until a client takes it.
#include <new>
#include <string>

#include "com/Api.h"

namespace com {

namespace {

struct Record {
  bool present = false;
  HRESULT result = S_OK;
  std::int32_t number = 0;
  std::string source;
  std::string description;
};

thread_local Record record;

BSTR copy(const std::string& text) { return fvcom_string_alloc(text.data(), static_cast<std::uint32_t>(text.size())); }

}  // namespace

void fvcom_error_set(HRESULT result, std::int32_t number, const char* source, std::uint32_t sourceLength,
                     const char* description, std::uint32_t descriptionLength) {
  try {
    record.source.assign(source ? source : "", source ? sourceLength : 0);
    record.description.assign(description ? description : "", description ? descriptionLength : 0);
    record.result = result;
    record.number = number;
    record.present = true;
  } catch (const std::bad_alloc&) {
    record = Record{};  // the client then sees the number the HRESULT stands for
  }
}

std::int32_t fvcom_error_take(HRESULT result, std::int32_t* number, BSTR* source, BSTR* description) {
  const bool mine = record.present && record.result == result;
  if (mine) {
    if (number) *number = record.number;
    if (source) *source = copy(record.source);
    if (description) *description = copy(record.description);
  }
  fvcom_error_clear();
  return mine ? 1 : 0;
}

void fvcom_error_clear() {
  record.present = false;
  record.source.clear();
  record.description.clear();
}

}  // namespace com
