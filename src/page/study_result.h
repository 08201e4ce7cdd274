#pragma once
#include "page/json_writer.h"
#include "study/results.h"

namespace page {

// The study's figures as the page reads them, in the objects of the report's JSON, written as
// members of the answer's open object: the set as it was studied (ro computed when asked),
// the setup figures, and each notch's events, with its oval points (piston position and
// valve travel at each crank degree) when `ovals` and the revolutions were kept, and its
// poses when they were kept: one row of numbers a crank degree, in the order of
// "pose_columns" (the columns of the poses file). A notch at whose revolution the gear misses
// a joint has "fault": where and why, in one line; one with no events (study::Notch::
// unsolved) has "solved": false, its reason as "fault", and null for every figure (its angle
// too, when its cut-off could not be given).
void write_study_result(JsonWriter& answer, const study::Results& results, bool ovals);

}  // namespace page
