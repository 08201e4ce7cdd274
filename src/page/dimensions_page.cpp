/*
 * Builds the Markdown text of the dimensions page in memory: fixed prose, an image link to the
 * drawing, then a table filled from data::length_fields. The caller stores the returned text.
 */
#include "page/dimensions_page.h"

#include "data/fields.h"

namespace page {

std::string dimensions_page(const std::string& drawing_file) {
  // The drawing's name goes into the link unchanged, so a relative one is resolved from the page's
  // own folder. The count "nineteen" is plain text and does not follow the field table.
  std::string out =
      "# The dimensions of a set\n\n"
      "<!-- Written by the docs target (cmake --build build --target docs) from the field\n"
      "     table in src/data/fields.h: edit that table, not this page. -->\n\n"
      "A set is a title (one word of at most 19 characters), the valve type (piston valves\n"
      "or slide valves) and nineteen lengths, all in one unit: whatever unit the set was\n"
      "measured in (inches or millimetres; the data file holds no unit). The drawing is the\n"
      "built-in set at mid gear with the crank a quarter turn from front dead centre, drawn\n"
      "from the gear's joints as the program solves them; the browser page draws the design\n"
      "being worked on in the same way. The frame is the gear's own side elevation with the\n"
      "cylinder on the left: forward means towards the cylinder, rearwards towards the\n"
      "driving axle A.\n\n"
      "![The built-in set at mid gear, every dimension named](" +
      drawing_file +
      ")\n\n"
      "| Name | What it measures | Sign | Unit |\n"
      "|------|------------------|------|------|\n";
  // One row per field, in the table's order, its four cells matching the header above. Nothing is
  // escaped, so a "|" in a meaning or sign would split its cell.
  for (const data::LengthField& field : data::length_fields)
    out += std::string("| `") + field.name + "` | " + field.meaning + " | " + field.sign +
           " | length |\n";
  // The leading newline leaves a blank line that ends the table; without it this paragraph would
  // become another row.
  out +=
      "\nThe port width and the lap are drawn in a strip of their own under the gear, larger\n"
      "than the gear: the set says where the valve spindle runs but not where the steam\n"
      "chest stands along it.\n";
  return out;
}

}  // namespace page
