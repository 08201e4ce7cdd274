/*
 * Builds the built-in set on a record zeroed first, so the bytes of the title after its terminator
 * are zero too.
 */
#include "data/locodata.h"

#include <cstring>

namespace data {

locodata defaults() {
  locodata d{};
  std::strcpy(d.name, "Dariziri_Zora");
  d.piston = 1;
  d.yg = 8.25;
  d.pk = 19;
  d.eh = 20.625;
  d.qf = 9.125;
  d.qt = 5.5;
  d.ab = 4.25;
  d.db = 34;
  d.dd1 = 0;
  d.pr = 9.5;
  d.ao = 3;
  d.pw = 0.594;
  d.lap = 0.68;
  d.eg = 1.875;
  d.es = 11.25;
  d.cs = 6;
  d.d1c = 0;
  d.fa = 10;
  d.ka = 10;
  d.ro = 16.8454;
  return d;
}

}  // namespace data
