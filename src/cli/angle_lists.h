#pragma once
#include <string>
#include <vector>

namespace cli {

// The lift-arm angles of an option or a form's field, in the order given; each throws
// std::invalid_argument saying what is wrong. Every angle is a number from -90 to 90.
// "15,0,-15": a comma list with no empty item.
std::vector<double> angle_list(const std::string& text);
// The lists of an --angles given several times, one after another.
std::vector<double> angle_list(const std::vector<std::string>& texts);
// "FROM:TO:STEP" to FROM, FROM + STEP, ... up to TO, each rounded to the decimals FROM and
// STEP are written with, so that an angle is the number its label reads.
std::vector<double> sweep_angles(const std::string& text);

// One item of a notch list: a lift-arm angle in degrees, or, written with a '%' sign, the
// mean of the front and back cut-offs in percent whose notch is to be found (negative: in
// backward gear).
struct NotchItem {
  double value = 0;
  bool cutoff = false;
  bool operator==(const NotchItem&) const = default;
};
// "0,25%,-25%,15": angles and cut-offs mixed, in the order given, of an --angles given once
// or several times, read as angle_list reads them; a cut-off runs from -100% to 100%.
std::vector<NotchItem> notch_list(const std::vector<std::string>& texts);
// "10%:40%:5%" steps in cut-off as "-45:45:1" steps in angle; all three parts alike.
std::vector<NotchItem> notch_sweep(const std::string& text);

// The crank angles of a CAD drawing's poses (--crank): a comma list ("0,90,-45.5") or
// FROM:TO:STEP (at most 3600 poses, each rounded as a sweep's angles are), degrees from -360
// to 360, signed as the gear turns.
std::vector<double> crank_angles(const std::string& text);

}  // namespace cli
