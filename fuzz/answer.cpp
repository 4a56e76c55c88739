// Reads the input as a query answer arriving in pieces: HTTP check, framing, tags, column list and rows.
#include <cstdint>
#include <string_view>

#include "AnswerBuffer.h"
#include "WireAnswer.h"
#include "clsDataBuffer.h"
#include "runtime/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    zol::AnswerBuffer answer;
    // The first byte decides where TCP splits the rest.
    const std::size_t split = size == 0 ? 0 : data[0];
    const std::string_view bytes = input.substr(size == 0 ? 0 : 1);
    answer.append(bytes.substr(0, split));
    if (split < bytes.size()) answer.append(bytes.substr(split));
    const ResultTag tag = answer.frame();
    if (tag.isError) zol::raiseErrorAnswer(tag.message);
    const std::string_view content = GetTagContent(tag.payload, "QUERYRESULT");
    const QueryStructure structure = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE"));
    clsDataBuffer rows;
    rows.LoadData(content, structure.fields);
    int position = 0;
    for (int n = 0; n <= rows.RowCount() + 1; ++n) rows.MoveToRow(n, position);
    rows.AppendRows(content);
    if (rows.RowCount() > 0) rows.DeleteRow(1);
  } catch (const rt::Error&) {
  }
  return 0;
}
