/*
 * Works out the picture's fixed scales and offsets from one record; a zero divisor leaves a
 * non-finite scale.
 */
#include "diagrams/movie_scale.h"

#include "diagrams/quotient.h"

namespace diagrams {

void movie_setup(const data::locodata& d, MovieScale& m) {
  m.beta = gear::slot_half_angle(d);
  m.scale = quotient(640, 4 * d.ab + d.db + d.cs);
  m.scale2 = quotient(30, d.pw);
  m.posn_g = (d.db - d.pk) - d.eh;
  m.offset = 2 * d.ab + d.cs;
}

}  // namespace diagrams
