// The search: the same answer on any number of threads, starts that a longer list keeps, an
// answer that keeps a binding limit once saved with six decimals, and a larger budget that
// never ends worse.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data/fields.h"
#include "data/set_reader.h"
#include "tune/search.h"
#include "tune/tune.h"

namespace {

// The sets of other proportions the tuner is measured on, by title.
data::locodata fixture_set(const std::string& title) {
  std::ifstream in(std::string(WALSCHAERTS_SOURCE_DIR) + "/tests/tune/sets/proportions.waldata");
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const data::locodata& set : data::read_sets(text, 100).sets)
    if (title == set.name) return set;
  ADD_FAILURE() << "no set " << title;
  return data::defaults();
}

// The default dimensions varied within `reach` of their values either way.
tune::TuneOptions options_within(const data::locodata& set, double reach) {
  tune::TuneOptions options;
  options.vary = tune::default_varied;
  for (const std::string& name : options.vary) {
    double value = set.*data::length_field_named(name)->field;
    options.ranges[name] = {value * (1 - reach), value * (1 + reach)};
  }
  return options;
}

// The candidate as the tuner saves it, judged again.
tune::Evaluation as_saved(const tune::TuneProblem& problem, const tune::Candidate& candidate) {
  return tune::evaluate(problem, tune::as_file_keeps(tune::variant_of(problem, candidate.values)));
}

}  // namespace

TEST(Search, SameAnswerOnAnyNumberOfThreads) {
  // pr's range reaches link tails too short to reach the eccentric rod: those gears cannot
  // be had, and the search must still find its way.
  tune::TuneOptions options = options_within(data::defaults(), 0.1);
  options.ranges["pr"] = {0.5, 12};
  tune::TuneStart prepared = tune::prepare_tuning(options, data::defaults());
  tune::SearchResult one = tune::search(prepared.problem, {800, 7, 1});
  tune::SearchResult many = tune::search(prepared.problem, {800, 7, 6});
  ASSERT_FALSE(one.candidates.empty());
  EXPECT_EQ(one.variants, many.variants);
  ASSERT_EQ(one.candidates.size(), many.candidates.size());
  for (std::size_t k = 0; k < one.candidates.size(); ++k) {
    EXPECT_EQ(one.candidates[k].values, many.candidates[k].values);
    EXPECT_EQ(one.candidates[k].start, many.candidates[k].start);
  }
  EXPECT_LT(one.candidates[0].objective, prepared.start.objective);
  EXPECT_LE(one.variants, 800);
}

TEST(Search, StartsAreTheSetThenDrawsALongerListKeeps) {
  tune::TuneStart prepared =
      tune::prepare_tuning(options_within(data::defaults(), 0.1), data::defaults());
  std::vector<std::vector<double>> few = tune::start_points(prepared.problem, 4, 3);
  std::vector<std::vector<double>> more = tune::start_points(prepared.problem, 9, 3);
  std::vector<std::vector<double>> other = tune::start_points(prepared.problem, 4, 4);
  ASSERT_EQ(more.size(), 9u);
  for (double u : few[0]) EXPECT_NEAR(u, 0.5, 1e-12);  // the set's own value, mid-range
  for (std::size_t k = 0; k < few.size(); ++k) EXPECT_EQ(few[k], more[k]);
  for (const std::vector<double>& point : more)
    for (double u : point) {
      EXPECT_GE(u, 0);
      EXPECT_LT(u, 1);
    }
  EXPECT_NE(few[1], other[1]);
  EXPECT_EQ(few[0], other[0]);
}

TEST(Search, AnswerOnABindingLimitKeepsItOnceSaved) {
  // Each limit set where the balance pulls against it, so the best set lies on it: the set
  // the search hands back, through the file's six decimals, must still keep it.
  struct Case {
    const char* what;
    void (*tighten)(tune::TuneOptions&);
  } cases[] = {
      {"the link's swing", [](tune::TuneOptions& o) { o.max_swing = 19.2; }},
      {"the die displacement", [](tune::TuneOptions& o) { o.max_die = 1.95; }},
      {"a cut-off asked for", [](tune::TuneOptions& o) { o.cutoff_targets[25] = 38.5; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    tune::TuneOptions options = options_within(data::defaults(), 0.1);
    k.tighten(options);
    tune::TuneStart prepared = tune::prepare_tuning(options, data::defaults());
    tune::SearchResult found = tune::search(prepared.problem, {1000, 1, 8});
    ASSERT_FALSE(found.candidates.empty());
    tune::Evaluation saved = as_saved(prepared.problem, found.candidates[0]);
    ASSERT_TRUE(saved.feasible) << saved.fault;
    double nearest = *std::max_element(saved.excess.begin(), saved.excess.end());
    EXPECT_LE(nearest, 0);
    EXPECT_GT(nearest, -0.01);  // it binds: the answer lies on the limit
  }
}

TEST(Search, LargerBudgetNeverEndsWorse) {
  // A run with a larger budget judges every variant the smaller one judged, so its best is
  // never worse: compared exactly, with no allowance, on a set whose best sets lie on the
  // link's swing limit and one where the gain comes slowly.
  for (const char* title : {"Short_link", "Slide_valve"}) {
    data::locodata set = fixture_set(title);
    tune::TuneStart prepared = tune::prepare_tuning(options_within(set, 0.1), set);
    ASSERT_TRUE(prepared.start.acceptable()) << prepared.start.fault;
    double previous = prepared.start.objective;
    for (long budget : {300, 600, 1200, 2500}) {
      SCOPED_TRACE(std::string(title) + " at " + std::to_string(budget));
      tune::SearchResult found =
          tune::search(prepared.problem, {budget, 1, 2, nullptr, prepared.start.balance});
      ASSERT_FALSE(found.candidates.empty());
      EXPECT_LE(found.variants, budget);
      EXPECT_LE(found.candidates[0].objective, previous);
      previous = found.candidates[0].objective;
    }
  }
}
