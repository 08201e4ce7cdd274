/*
 * Finds the one gear set a program is to work on and throws SetChoiceFault when there is none it
 * can use. set_to_run builds on set_to_use, which streams the file through a SetSearch and then
 * checks the lengths of the set picked. Every set read must go through take before chosen is
 * asked, since the answer rests on the count and candidates gathered on the way.
 */
#include "cli/set_choice.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "data/datafile.h"
#include "data/set_check.h"
#include "data/visible_text.h"

namespace cli {

namespace {

constexpr std::size_t most_titles_listed = 20;

// The set that --set asks for, looked for as the file is read: a title first, else a
// 1-based number; with neither, the file must hold one set only. Only a few titles are
// kept for the message, however many sets the file holds.
class SetSearch {
 public:
  explicit SetSearch(const std::string& wanted) : wanted_(wanted) {
    char* end = nullptr;
    long number = std::strtol(wanted.c_str(), &end, 10);
    // The whole word must be a number: "2nd" stops strtol at the "n" and leaves number_ at 0,
    // which stands for no number.
    if (!wanted.empty() && *end == '\0' && number >= 1) number_ = static_cast<std::size_t>(number);
  }

  bool take(const data::locodata& set) {
    ++count_;
    if (titles_.size() < most_titles_listed) titles_.push_back(data::visible_text(set.name));
    // The first set is held in case it is the only one; the numbered set then takes its place.
    // Reading goes on after it, since a later set may have the wanted word as its title.
    if (count_ == 1 || count_ == number_) by_number_ = set;
    if (!wanted_.empty() && wanted_ == set.name) {
      by_title_ = set;
      return false;  // the first set of that title is the one
    }
    return true;
  }

  data::locodata chosen(const std::string& path) const {
    if (count_ == 0) throw SetChoiceFault{path + " holds no complete gear set"};
    // Tested before the number, so with --set 3 a set titled "3" wins over the third set.
    if (by_title_) return *by_title_;
    if (wanted_.empty()) {
      if (count_ == 1) return by_number_;
      throw SetChoiceFault{path + " holds " + std::to_string(count_) +
                           " sets; choose one with --set N or --set TITLE:" + titles()};
    }
    // With number 5 and two sets, by_number_ still holds the first set, so the count must be
    // compared before it is returned.
    if (number_ != 0 && number_ <= count_) return by_number_;
    throw SetChoiceFault{"no set \"" + data::visible_text(wanted_) + "\" in " + path +
                         "; its sets are:" + titles()};
  }

 private:
  std::string titles() const {
    std::string list;
    for (std::size_t i = 0; i < titles_.size(); ++i)
      list += "\n  " + std::to_string(i + 1) + " " + titles_[i];
    if (count_ > titles_.size())
      list += "\n  ... and " + std::to_string(count_ - titles_.size()) + " more";
    return list;
  }

  std::string wanted_;
  std::size_t number_ = 0;
  std::size_t count_ = 0;
  std::vector<std::string> titles_;
  data::locodata by_number_{};
  std::optional<data::locodata> by_title_;
};

data::locodata set_of_file(const std::string& path, const std::string& wanted) {
  SetSearch search(wanted);
  std::string why;
  if (data::for_each_set(
          path, [&](const data::locodata& set) { return search.take(set); }, &why) !=
      data::DataFileFault::none)
    throw SetChoiceFault{"cannot read " + path + ": " + why};
  return search.chosen(path);
}

}  // namespace

data::locodata set_to_use(const std::string& datafile, const std::string& wanted) {
  // The wanted set goes unread here; Shell refuses --set without a data file when it completes the
  // options.
  if (datafile.empty()) return data::defaults();
  data::locodata set = set_of_file(datafile, wanted);
  if (std::string fault = data::length_fault(set); !fault.empty())
    throw SetChoiceFault{"set \"" + data::visible_text(set.name) + "\" of " + datafile +
                         " cannot be used: " + fault};
  return set;
}

data::locodata set_to_run(const CommonOptions& options) {
  data::locodata set = set_to_use(options.datafile, options.set);
  std::string title = "set \"" + data::visible_text(set.name) + "\"";
  if (set.piston != 1 && set.piston != -1)
    throw SetChoiceFault{title + " has valve type " + std::to_string(set.piston) +
                         "; it must be 1 (piston valves) or -1 (slide valves)"};
  // With a criterion given, the set is returned with its ro still 0.
  if (set.ro == 0 && !options.ro_criterion)
    throw SetChoiceFault{title + " has ro 0; say how to compute it with --ro-criterion total|half"};
  return set;
}

}  // namespace cli
