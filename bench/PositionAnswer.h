/*
 * Builds the text of a query answer for benchmarks, with no server involved. One function lists
 * the columns and the other writes a header tag for each of them after filling the rows with
 * values. Values carry no names, so the order in which a row is written has to stay the order of
 * the column list.
 */
#pragma once
// A query answer shaped like a position table: TeamID, SetupNo, PosNo, 70 cell columns and PlayerID.

#include <cstdint>
#include <random>
#include <string>

#include "ZolAnswer.h"
#include "runtime/Convert.h"

namespace bench_support {

inline std::vector<testing_support::AnswerColumn> positionColumns() {
  std::vector<testing_support::AnswerColumn> c = {{"TeamID", "long", "SetupOffPosition", "not_null primary_key"},
                                                  {"SetupNo", "long", "SetupOffPosition", "not_null primary_key"},
                                                  {"PosNo", "int", "SetupOffPosition", "not_null primary_key"}};
  // Gives 7 * 5 * 2 = 70 columns, in the order PosX_0_0, PosY_0_0, PosX_0_1 and so on.
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 5; ++y)
      for (const char* axis : {"PosX_", "PosY_"})
        c.push_back({axis + std::to_string(x) + "_" + std::to_string(y), "double", "SetupOffPosition"});
  c.push_back({"PlayerID", "long", "SetupOffPosition"});
  return c;
}

// The answer text from "<ACK>" on, with `rows` rows of full-precision coordinates.
inline std::string positionAnswerText(int rows) {
  // The fixed seed makes the text the same on each run, so timings can be compared.
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> coordinate(0.0, 1.0);
  std::string data = "<QUERYDATA>";
  data.reserve(static_cast<std::size_t>(rows) * 2500);
  for (int r = 0; r < rows; ++r) {
    // Eleven positions make a setup and ten setups a team, which keeps the three keys unique: row
    // 125 gets 1001, 1 and 5.
    data += "<DATAROW><VALUE>" + std::to_string(1000 + r / 110) + "</VALUE><VALUE>" + std::to_string(r / 11 % 10) +
            "</VALUE><VALUE>" + std::to_string(r % 11 + 1) + "</VALUE>";
    for (int k = 0; k < 70; ++k) data += "<VALUE>" + rt::formatDouble(coordinate(random)) + "</VALUE>";
    data += "<VALUE>" + std::to_string(50000 + r) + "</VALUE></DATAROW>";
  }
  data += "</QUERYDATA>";
  std::string text = "<ACK>session</ACK><QUERYRESULT><QUERYSTRUCTURE>";
  for (const auto& c : positionColumns()) text += testing_support::fieldTag(c);
  return text + "</QUERYSTRUCTURE>" + data + "</QUERYRESULT>";
}

}  // namespace bench_support
