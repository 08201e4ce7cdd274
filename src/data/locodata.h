#pragma once
#include <cstdint>

namespace data {

// One side of a Walschaerts valve gear: a title, the valve type and nineteen lengths,
// each named by the two joints it spans. All lengths share the user's unit.
struct locodata {
  char name[20];        // title, at most 19 characters, one word
  std::int16_t piston;  // +1 piston valves, -1 slide valves
  double yg;            // height of the valve spindle line G above the line of stroke
  double pk;            // trunnion P forward of the axle (to the mark K)
  double eh;            // radius rod E to die H; also the radius of the link slot
  double qf;            // weighshaft Q forward of the axle (to the mark F)
  double qt;            // lift arm Q to T
  double ab;            // main crank radius
  double db;            // connecting rod
  double dd1;           // crosshead arm offset, rearwards from D
  double pr;            // link tail P to R
  double ao;            // return crank radius
  double pw;            // steam port width
  double lap;           // steam lap
  double eg;            // combination lever E to G
  double es;            // combination lever E to S
  double cs;            // union link C to S
  double d1c;           // drop of C below the line of stroke
  double fa;            // weighshaft above the axle
  double ka;            // trunnion above the axle
  double ro;            // eccentric rod O to R; 0 asks for it to be computed
};

// The built-in default set.
locodata defaults();

}  // namespace data
