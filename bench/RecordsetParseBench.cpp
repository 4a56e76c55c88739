// Parsing a 10,000-row position-table answer into fields and rows, against pugixml reading the same bytes.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include "PositionAnswer.h"
#include "WireAnswer.h"
#include "clsDataBuffer.h"

namespace {

const std::string& answerText() {
  static const std::string text = bench_support::positionAnswerText(10000);
  return text;
}

void QueryAnswer_pugixml_reference(benchmark::State& state) {
  const std::string& text = answerText();
  for (auto _ : state) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_fragment);
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void QueryAnswer_ZolRecordSet(benchmark::State& state) {
  const std::string& text = answerText();
  std::size_t rowBytes = 0;
  for (auto _ : state) {
    const ResultTag tag = SplitResultTag(CheckHTTPResponse(text));
    const std::string_view content = GetTagContent(tag.payload, "QUERYRESULT");
    const QueryStructure structure = ParseQueryStructure(GetTagContent(content, "QUERYSTRUCTURE"));
    clsDataBuffer rows;
    rows.LoadData(content, structure.fields);
    if (rows.RowCount() != 10000) state.SkipWithError("rows lost");
    rowBytes = rows.MemoryBytes();
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["answer_MB"] = static_cast<double>(text.size()) / 1e6;
  state.counters["rows_per_answer_bytes"] = static_cast<double>(rowBytes) / static_cast<double>(text.size());
}

}  // namespace

BENCHMARK(QueryAnswer_pugixml_reference)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(QueryAnswer_ZolRecordSet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
