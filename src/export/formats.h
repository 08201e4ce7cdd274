#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "data/shortest_number.h"
#include "data/unit.h"
#include "study/results.h"

namespace exports {

enum class ReportFormat { text, csv, json };

// The report as a lined-up text table, as CSV, or as JSON, made a piece at a time so that a
// sweep of any length is written while it is computed: the head once the gear is set up,
// then each angle's row (numbered from 0) in the order of the angles, then the tail after
// `rows` rows. Pieces joined in order give the whole document. With a unit, the text labels
// every length with it and the JSON names it ("unit"); CSV stays as it is, a header of
// names over numbers. With `targets` (some notch was asked for by its cut-off) the table has
// a column of the targets, beside the angles found for them.
std::string format_head(ReportFormat format, const data::locodata& set,
                        const study::SetupFigures& setup, data::Unit unit = data::Unit::none,
                        bool targets = false);
std::string format_row(ReportFormat format, const study::AngleReport& angle, std::size_t index,
                       bool targets = false);
// The lines under the text table that say why a cut-off is missing: where the valve never
// opens a port. Rows one after another that miss the same cut-offs, at angles in even steps
// (a sweep, or part of one), share a line.
class TableNotes {
 public:
  void add(const study::AngleReport& angle);
  std::string text() const;  // empty when no cut-off is missing

 private:
  struct Run {
    double from, to;
    std::size_t rows;
    bool front, back;  // the valve never opens that end's port
  };
  bool continues(const Run& run, double angle, bool front, bool back) const;
  std::vector<Run> runs_;
  bool last_row_missed_ = false;
};

std::string format_tail(ReportFormat format, std::size_t rows,
                        const TableNotes& notes = TableNotes());

// The objects of the JSON document, which the page's answer carries as they are: the set
// as studied, its setup figures, and one notch's events (null for an event that is missing,
// with "why" where the reason is known), with its cut-off target (null for an angle) when
// `targets`.
nlohmann::ordered_json json_set(const data::locodata& set);
nlohmann::ordered_json json_setup(const study::SetupFigures& setup);
nlohmann::ordered_json json_notch(const study::AngleReport& notch, bool targets = false);

// The whole report in one piece.
std::string format_report(ReportFormat format, const study::Results& report,
                          data::Unit unit = data::Unit::none);

}  // namespace exports
