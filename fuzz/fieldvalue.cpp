// A received value must load exactly as the same text assigned to a field of its column's type.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "WireAnswer.h"
#include "clsDataBuffer.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace {

struct Outcome {
  int error = 0;
  rt::Variant value;
};

template <class F>
Outcome outcomeOf(F&& f) {
  Outcome o;
  try {
    o.value = f();
  } catch (const rt::Error& e) {
    o.error = e.number();
  }
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kTypes[] = {"string", "long", "int", "double", "datetime"};
  if (size == 0) return 0;
  const char* type = kTypes[data[0] % 5];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (text.find('<') != std::string::npos) return 0;
  const std::string content = "<QUERYSTRUCTURE><FIELD TYPE=\"" + std::string(type) +
                              "\" TABLE=\"T\">C</FIELD></QUERYSTRUCTURE><QUERYDATA><DATAROW><VALUE>" + text +
                              "</VALUE></DATAROW></QUERYDATA>";
  const auto fields = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE")).fields;
  const Outcome received = outcomeOf([&] {
    clsDataBuffer rows;
    rows.LoadData(content, fields);
    int position = 0;
    rows.MoveToRow(1, position);
    return fields->At(1)->Value();
  });
  // A row load converts the stored value once more.
  const Outcome assigned = outcomeOf([&] {
    const clsField& f = *fields->At(1);
    return f.ConvertValue(f.ConvertValue(rt::Variant(rt::fromCp1252(text))));
  });
  if (received.error != assigned.error) std::abort();
  if (received.error == 0 && !(received.value == assigned.value)) {
    // Equal doubles compare equal; NaN cannot arise from a text.
    if (received.value.type() != assigned.value.type() ||
        rt::compare(received.value, assigned.value) != 0)
      std::abort();
  }
  return 0;
}
