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

// Proposes lap and the proportions of the rest of the gear from required valve events,
// asked in the lower panel of the parameter screen.
void valve_design(GearState& g);
