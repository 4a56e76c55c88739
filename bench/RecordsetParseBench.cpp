// Parsing answers into fields and rows, against pugixml reading the same bytes: a 10,000-row position table of
// full-precision coordinates, and a table of many small values (short texts and numbers).
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include "PositionAnswer.h"
#include "WireAnswer.h"
#include "clsDataBuffer.h"

namespace {

// Used both to build the short answer and to check the parsed row count.
constexpr int kShortRows = 200000;

// Built on first use and then kept. The benchmarks fetch it as an argument, before their timed
// loop starts, so building it is not measured.
const std::string& answerText() {
  static const std::string text = bench_support::positionAnswerText(10000);
  return text;
}

const std::string& shortAnswerText() {
  static const std::string text = [] {
    const std::vector<testing_support::AnswerColumn> columns = {
        {"PlayerID", "long"}, {"Name", "string"}, {"ShirtNumber", "int"}, {"Skill", "double"}, {"Team", "string"}};
    std::vector<std::vector<std::string>> rows;
    // Row 123 becomes 223, "Spieler 26", 25, "3.3" and "A".
    for (int r = 0; r < kShortRows; ++r)
      rows.push_back({std::to_string(100 + r), "Spieler " + std::to_string(r % 97), std::to_string(r % 99 + 1),
                      std::to_string(r % 20) + "." + std::to_string(r % 10), r % 2 ? "A" : "B"});
    return "<ACK>session</ACK>" + testing_support::queryResult(columns, rows);
  }();
  return text;
}

// The yardstick: builds pugixml's whole tree from the text and frees it again in each iteration.
// load_buffer works on a copy, so the shared text stays unchanged for the next round.
void parsePugixml(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    pugi::xml_document doc;
    // The answer has two elements side by side, ACK and QUERYRESULT, and no single root, which is
    // why it is read as a fragment.
    const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment);
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Takes the answer through the parsing steps in their order: check the response, split off the
// result tag, find QUERYRESULT, read the fields from QUERYSTRUCTURE, then load the rows with those
// fields. LoadData needs the field list, so the structure has to be parsed first.
void parseZolRecordSet(benchmark::State& state, const std::string& text, int expectedRows) {
  std::size_t rowBytes = 0;
  for (auto _ : state) {
    const ResultTag tag = SplitResultTag(CheckHTTPResponse(text));
    const std::string_view content = GetTagContent(tag.payload, "QUERYRESULT");
    const QueryStructure structure = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE"));
    clsDataBuffer rows;
    rows.LoadData(content, structure.fields);
    // Guards against a parse that is quick because it drops rows.
    if (rows.RowCount() != expectedRows) state.SkipWithError("rows lost");
    rowBytes = rows.MemoryBytes();
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["answer_MB"] = static_cast<double>(text.size()) / 1e6;
  // Memory held by the loaded rows for each byte of answer text: 5 MB for an answer of 10 MB gives
  // 0.5.
  state.counters["rows_per_answer_bytes"] = static_cast<double>(rowBytes) / static_cast<double>(text.size());
}

// Each pair of benchmarks runs on the same text, so their times and byte rates can be compared
// directly.
void QueryAnswer_pugixml_reference(benchmark::State& state) { parsePugixml(state, answerText()); }
void QueryAnswer_ZolRecordSet(benchmark::State& state) { parseZolRecordSet(state, answerText(), 10000); }
void ShortAnswer_pugixml_reference(benchmark::State& state) { parsePugixml(state, shortAnswerText()); }
void ShortAnswer_ZolRecordSet(benchmark::State& state) { parseZolRecordSet(state, shortAnswerText(), kShortRows); }

}  // namespace

// At least one second per benchmark, measured in CPU time, as parsing waits for nothing.
BENCHMARK(QueryAnswer_pugixml_reference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(QueryAnswer_ZolRecordSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ShortAnswer_pugixml_reference)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(ShortAnswer_ZolRecordSet)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK_MAIN();
