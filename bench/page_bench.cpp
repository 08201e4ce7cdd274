#include <benchmark/benchmark.h>

#include <string>

#include "data/fields.h"
#include "data/locodata.h"
#include "nlohmann/json.hpp"
#include "page/study_answer.h"

namespace {

// The built-in set as the workbench sends it: title, piston and the nineteen lengths.
nlohmann::json built_in_design() {
  const data::locodata set = data::defaults();
  nlohmann::json design = {{"title", set.name}, {"piston", set.piston}};
  for (const data::LengthField& field : data::length_fields) design[field.name] = set.*field.field;
  return design;
}

// What the workbench asks on every keystroke: the table of four notches given as angles,
// with (1) or without (0) their ovals, answered as JSON text.
void WorkbenchTable(benchmark::State& state) {
  nlohmann::json request = {{"design", built_in_design()},  {"ro_criterion", "total"},
                            {"angles", "25, 15, -15, -25"}, {"ovals", state.range(0) == 1},
                            {"full_gear", false},           {"each_notch", true}};
  const std::string text = request.dump();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = page::answer_study(text).size();
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(WorkbenchTable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
