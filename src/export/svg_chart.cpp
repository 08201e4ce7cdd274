/*
 * Builds one SVG document as text from a set of solved results. The largest valve travel fixes the
 * vertical scale, and an Axes value made from it turns piston position and travel into page
 * coordinates for the helpers. They append to one shared stream, and since SVG paints in document
 * order, the order of the calls decides what lies on top: grid, rules, ovals, then the legend.
 * Text taken from the set's name is escaped before it goes in.
 */
#include "export/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "data/visible_text.h"
#include "export/formats.h"

namespace exports {

namespace {

// Page and plot area, in SVG user units.
constexpr double page_width = 960;
constexpr double page_height = 640;
constexpr double left = 90;
constexpr double right = 840;
constexpr double top = 70;
constexpr double bottom = 560;

// Used in turn by index modulo the eight entries, so the ninth oval has the first colour again.
constexpr const char* oval_colours[] = {"#1f4e9c", "#2e7d32", "#c77700", "#8e44ad",
                                        "#00838f", "#5d4037", "#ad1457", "#607d8b"};
constexpr const char* rule_colour = "#8b1a1a";
constexpr std::size_t most_legend_entries = 24;

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Maps gear lengths to the page. Both ab and v_span are divisors and must not be zero. Piston -ab
// falls at x 90, 0 at 465 and +ab at 840.
struct Axes {
  double ab;      // half stroke
  double v_span;  // valve travel at the top edge (and minus it at the bottom)

  double x(double piston) const { return left + (piston + ab) / (2 * ab) * (right - left); }
  // The travel is subtracted from v_span because SVG's y grows downwards: +v_span gives 70, 0
  // gives 315 and -v_span gives 560.
  double y(double travel) const { return top + (v_span - travel) / (2 * v_span) * (bottom - top); }
};

// Starts from lap plus port width so that the outer rules fit even when the travel is smaller.
// Values that are not finite are passed over, and a result that is not positive becomes 1, which
// keeps the vertical scale from dividing by zero.
double largest_travel(const study::Results& report) {
  double largest = report.set.lap + report.set.pw;
  for (const study::Notch& notch : report.notches)
    if (notch.revolution)
      for (double v : notch.revolution->valtrav)
        if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
  return largest > 0 ? largest : 1;
}

// A tick step of 1, 2 or 5 times a power of ten giving about `count` ticks over `span`.
double tick_step(double span, int count) {
  // The span must be positive for the logarithm. A span of 7.7 over 8 ticks gives 0.9625 and a
  // power of 0.1; 0.1, 0.2 and 0.5 are all too small, so the last return gives 1.
  double raw = span / count;
  double power = std::pow(10, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0})
    if (raw <= factor * power) return factor * power;
  return 10 * power;
}

void horizontal_rule(std::ostringstream& svg, const Axes& axes, double travel, const char* label,
                     const char* dash) {
  double y = axes.y(travel);
  svg << "  <line x1=\"" << number(left) << "\" y1=\"" << number(y) << "\" x2=\"" << number(right)
      << "\" y2=\"" << number(y) << "\" stroke=\"" << rule_colour
      << "\" stroke-width=\"1\" stroke-dasharray=\"" << dash << "\"/>\n";
  // The label stands in the margin right of the plot, lowered by 4 to centre it on the line. It is
  // written unescaped, so it must hold no markup characters.
  svg << "  <text x=\"" << number(right + 6) << "\" y=\"" << number(y + 4)
      << "\" font-size=\"12\" fill=\"" << rule_colour << "\">" << label << "</text>\n";
}

void grid_and_axes(std::ostringstream& svg, const Axes& axes) {
  svg << "  <rect x=\"" << number(left) << "\" y=\"" << number(top) << "\" width=\""
      << number(right - left) << "\" height=\"" << number(bottom - top)
      << "\" fill=\"white\" stroke=\"#333\" stroke-width=\"1\"/>\n";
  for (int percent = 0; percent <= 100; percent += 10) {
    double x = left + percent / 100.0 * (right - left);
    svg << "  <line x1=\"" << number(x) << "\" y1=\"" << number(top) << "\" x2=\"" << number(x)
        << "\" y2=\"" << number(bottom) << "\" stroke=\"#ddd\" stroke-width=\"1\"/>\n";
    svg << "  <text x=\"" << number(x) << "\" y=\"" << number(bottom + 18)
        << "\" font-size=\"12\" text-anchor=\"middle\">" << percent << "</text>\n";
  }
  double step = tick_step(2 * axes.v_span, 8);
  // Begins at the lowest whole multiple of the step inside the plot, so that a tick falls on zero:
  // a v_span of 3.85 with step 1 runs from -3 to 3. The small allowance keeps a top tick that
  // repeated addition has pushed just past the edge.
  for (double travel = -std::floor(axes.v_span / step) * step; travel <= axes.v_span + 1e-12;
       travel += step) {
    double y = axes.y(travel);
    svg << "  <line x1=\"" << number(left - 5) << "\" y1=\"" << number(y) << "\" x2=\""
        << number(left) << "\" y2=\"" << number(y) << "\" stroke=\"#333\"/>\n";
    // Rounding to a whole number of steps clears the error gathered by the additions from the
    // label.
    svg << "  <text x=\"" << number(left - 8) << "\" y=\"" << number(y + 4)
        << "\" font-size=\"12\" text-anchor=\"end\">"
        << data::shortest(std::round(travel / step) * step) << "</text>\n";
  }
  svg << "  <text x=\"" << number((left + right) / 2) << "\" y=\"" << number(bottom + 42)
      << "\" font-size=\"14\" text-anchor=\"middle\">piston position, percent of stroke from "
         "front dead centre</text>\n";
  svg << "  <text transform=\"translate(" << number(left - 58) << ' ' << number((top + bottom) / 2)
      << ") rotate(-90)\" font-size=\"14\" text-anchor=\"middle\">valve travel from mid-gear "
         "mean (rearwards up)</text>\n";
}

void oval(std::ostringstream& svg, const Axes& axes, const study::Revolution& revolution,
          const study::AngleReport& angle, const char* colour) {
  svg << "  <g>\n    <title>lift-arm angle " << data::shortest(angle.angle) << "</title>\n";
  svg << "    <polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"1.5\" points=\"";
  // Both arrays need 361 entries, since 0 and 360 are both read to close the oval. A point that is
  // not finite is left out, and the line joins its neighbours directly.
  for (int i = 0; i <= 360; ++i) {
    double p = revolution.posn_d[i], v = revolution.valtrav[i];
    if (std::isfinite(p) && std::isfinite(v))
      svg << number(axes.x(p)) << ',' << number(axes.y(v)) << ' ';
  }
  svg << "\"/>\n  </g>\n";
}

// The key to the ovals, top left inside the plot: a stroke of each colour and its angle.
void legend(std::ostringstream& svg, const study::Results& report, std::size_t count) {
  std::size_t shown = std::min(count, most_legend_entries);
  double x = left + 12, y = top + 18;
  // One row for the heading, and one more for the closing remark when entries are left out. With
  // 30 ovals, 24 are listed and the box is 26 rows, or 424 units, high.
  double rows = static_cast<double>(shown + (shown < count ? 2 : 1));
  svg << "  <g font-size=\"12\">\n    <rect x=\"" << number(x - 6) << "\" y=\"" << number(y - 14)
      << "\" width=\"112\" height=\"" << number(rows * 16 + 8)
      << "\" fill=\"white\" fill-opacity=\"0.9\" stroke=\"#bbb\"/>\n    <text x=\"" << number(x)
      << "\" y=\"" << number(y) << "\">lift-arm angle</text>\n";
  for (std::size_t k = 0; k < shown; ++k) {
    y += 16;
    // Must pick the colour by the same index as the ovals in svg_chart, or the key would name the
    // wrong curve.
    const char* colour = oval_colours[k % (sizeof oval_colours / sizeof *oval_colours)];
    svg << "    <line x1=\"" << number(x) << "\" y1=\"" << number(y - 4) << "\" x2=\""
        << number(x + 22) << "\" y2=\"" << number(y - 4) << "\" stroke=\"" << colour
        << "\" stroke-width=\"2\"/>\n    <text x=\"" << number(x + 28) << "\" y=\"" << number(y)
        << "\">" << data::shortest(report.notches[k].events.angle) << "&#176;</text>\n";
  }
  if (shown < count)
    svg << "    <text x=\"" << number(x) << "\" y=\"" << number(y + 16) << "\">and "
        << count - shown << " more</text>\n";
  svg << "  </g>\n";
}

}  // namespace

// Walks the text one UTF-8 sequence at a time, so a multi-byte character is copied whole. A tab is
// kept, while a line break, like other control characters below 0x20, becomes a question mark.
std::string xml_escaped(const std::string& text) {
  std::string escaped;
  for (std::size_t i = 0; i < text.size();) {
    char c = text[i];
    char32_t code = 0;
    std::size_t length = data::utf8_sequence(std::string_view(text).substr(i), &code);
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      default:
        // Control characters are not allowed in XML 1.0 at all; bytes that are not UTF-8
        // become the replacement character, as in the JSON report.
        if (length == 0 || code == 0xFFFE || code == 0xFFFF)
          escaped += "\xEF\xBF\xBD";
        else if (code >= 0x20 || c == '\t')
          escaped.append(text, i, length);
        else
          escaped += '?';
    }
    // A malformed sequence has length 0; stepping one byte keeps the loop moving and lets it pick
    // up the next good character.
    i += length ? length : 1;
  }
  return escaped;
}

std::string svg_chart(const study::Results& report) {
  // The extra tenth keeps the furthest point of an oval off the frame.
  Axes axes{report.set.ab, largest_travel(report) * 1.1};
  const double lap = report.set.lap, pw = report.set.pw;
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << page_width << "\" height=\""
      << page_height << "\" viewBox=\"0 0 " << page_width << ' ' << page_height
      << "\" font-family=\"sans-serif\">\n";
  svg << "  <title>Oval diagrams: " << xml_escaped(report.set.name) << "</title>\n";
  svg << "  <rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg << "  <text x=\"" << number(page_width / 2) << "\" y=\"36\" font-size=\"20\" "
      << "text-anchor=\"middle\">Oval diagrams: " << xml_escaped(report.set.name) << "</text>\n";
  grid_and_axes(svg, axes);
  horizontal_rule(svg, axes, lap + pw, "lap + port", "6 4");
  horizontal_rule(svg, axes, lap, "lap", "2 3");
  horizontal_rule(svg, axes, -lap, "-lap", "2 3");
  horizontal_rule(svg, axes, -(lap + pw), "-(lap + port)", "6 4");
  // Takes the notches up to the first without a revolution; later ones are not drawn even if they
  // have one. The legend gets the same count, so it lists no angle that has no oval.
  std::size_t count = 0;
  while (count < report.notches.size() && report.notches[count].revolution) ++count;
  for (std::size_t k = 0; k < count; ++k)
    oval(svg, axes, *report.notches[k].revolution, report.notches[k].events,
         oval_colours[k % (sizeof oval_colours / sizeof *oval_colours)]);
  legend(svg, report, count);
  svg << "  <text x=\"" << number(left) << "\" y=\"" << number(page_height - 18)
      << "\" font-size=\"12\" fill=\"#555\">lift-arm angles in degrees from mid gear, positive "
         "forwards; lengths in the set's unit</text>\n";
  svg << "</svg>\n";
  return svg.str();
}

}  // namespace exports
