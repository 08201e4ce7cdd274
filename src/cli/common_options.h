#pragma once
#include <optional>
#include <string>

#include "data/unit.h"
#include "gear/ro_criterion.h"

namespace cli {

// What both batch programs are told on their command lines; each program's options derive
// from it and add their own.
struct CommonOptions {
  std::string datafile;  // empty: the built-in default set
  std::string set;       // 1-based number or title; empty: the only set
  std::optional<gear::RoCriterion> ro_criterion;
  unsigned jobs = 1;  // threads; every core the process may use unless given
  data::Unit unit = data::Unit::none;
};

}  // namespace cli
