#pragma once
#include <functional>
#include <string>

namespace page {

// What the page is told while a tuning runs: the variants tried, the best objective so far
// within the limits (infinite before the first), the seconds since the search began and
// the search's budget of variants (`--max-evals`, for a progress bar; the steps on a
// `--grain` come on top). It returns true to stop the search, which then ends with its best
// so far.
using TuneProgress = std::function<bool(long variants, double best, double seconds, long budget)>;

// Runs one tuning of the page: the request's JSON text is
//   {"arguments": ["--vary", "ao,pr", "--max-evals", "2000", ...], "datafile": PATH,
//    "design": {"title": ..., "piston": ..., every length, as the study request takes it}}
// the tuner's own command line words (no DATAFILE among them; "datafile" gives it, or a
// design, written as the one set of the data file `scratch`; neither: the built-in set),
// run on one thread with the tuner's JSON output. `progress` is called after
// the first variant and then whenever `every_seconds` have passed since its last call.
// The answer: {"status": the tuner's exit status, "tuning": the tuner's JSON, "messages":
// what it would print on standard error}; "tuning" is missing when the run did not get as
// far.
std::string answer_tuning(const std::string& request, const TuneProgress& progress,
                          double every_seconds, const std::string& scratch);

// Appends a design ({"design": {...}} as the study request takes it; its title is the new
// set's) to the data file `path` (created when missing) as the interactive program saves a
// set. The answer: {"ok": true, "sets": the sets the file holds now} or {"ok": false,
// "why": ...}.
std::string append_design(const std::string& request, const std::string& path);

}  // namespace page
