#pragma once
#include "gear/gear_state.h"

// Return crank angle b and the link's zr from the current record; computes ro first when
// it is 0, asking which swing criterion to use (in the lower panel when the graphics
// screen is open, on the text console otherwise).
void backset(GearState& g);

// Inclination of the gear and the mid-gear lift arm; leaves E and T at mid gear.
void incline(GearState& g);

// Solves the whole gear at one crank angle (degrees, -360..360) and lift-arm angle w;
// returns the valve position x_G. Stores posn_d[|crank|]; at crank 0 places T for w and
// resets *maxdie, which every call raises to the die displacement found.
double calculate(GearState& g, int run, double w, int crank, double* maxdie);

// The die residual of calculate for a trial valve position xg: places S, E and H in g for
// that position and returns how far H lies off the slot arc (zero on it).
double sub(GearState& g, double xg);

// Residuals of the eccentric rod length ro (front chord of the link's swing minus the back
// chord) for the two criteria: equal total swing, equal swing at half stroke.
double errt(double ro);
double errn(double ro);

// The eccentric rod length by criterion 1 (equal total swing) or 2 (equal swing at half
// stroke), without asking; backset uses it when the record's ro is 0.
double eccentric_rod_length(int criterion);

// Proposes lap and the proportions of the rest of the gear from required valve events,
// asked in the lower panel of the parameter screen.
void valve_design(GearState& g);
