// Searches a few rows with the input as the criteria text, in every direction and from every start.
#include <cstdint>
#include <string>
#include <string_view>

#include "WireAnswer.h"
#include "clsDataBuffer.h"
#include "runtime/Error.h"

namespace {

const std::string kContent =
    "<QUERYSTRUCTURE>"
    "<FIELD TYPE=\"int\" TABLE=\"T\">PosNo</FIELD><FIELD TYPE=\"string\" TABLE=\"T\">Name</FIELD>"
    "<FIELD TYPE=\"long\" TABLE=\"T\">B</FIELD><FIELD TYPE=\"datetime\" TABLE=\"T\">D</FIELD>"
    "<FIELD TYPE=\"double\" TABLE=\"T\">R</FIELD>"
    "</QUERYSTRUCTURE><QUERYDATA>"
    "<DATAROW><VALUE>1</VALUE><VALUE>O'Neil</VALUE><VALUE>7</VALUE><VALUE>2005-03-14 16:30:00</VALUE>"
    "<VALUE>1.5</VALUE></DATAROW>"
    "<DATAROW><VALUE>2</VALUE><VALUE>a b</VALUE><VALUE>-3</VALUE><VALUE>0000-00-00 00:00:00</VALUE>"
    "<VALUE>-0,25</VALUE></DATAROW>"
    "<DATAROW><VALUE>3</VALUE></DATAROW>"
    "</QUERYDATA>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static clsDataBuffer rows = [] {
    clsDataBuffer b;
    b.LoadData(kContent, ParseQueryStructure(GetTagContent(kContent, "QUERYSTRUCTURE")).fields);
    return b;
  }();
  const std::string_view criteria(reinterpret_cast<const char*>(data), size);
  for (const bool forward : {true, false}) {
    for (int start = -1; start <= rows.RowCount() + 1; ++start) {
      try {
        rows.FindRow(criteria, forward, start);
      } catch (const rt::Error&) {
      }
    }
  }
  return 0;
}
