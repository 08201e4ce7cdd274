/*
 * Solves the gear at each requested crank and, for an envelope, round one revolution, then has
 * gear_drawing draw both.
 */
#include "export/posed_drawing.h"

#include "export/pose_drawing.h"
#include "gear/turn_sense.h"

namespace exports {

DxfDrawing gear_drawing_of(study::PosedGear& gear, double lift_arm_angle,
                           const std::vector<double>& cranks, bool envelope, int step) {
  std::vector<CadPose> poses;
  for (double crank : cranks) poses.push_back({crank, gear.pose_at(lift_arm_angle, crank)});
  std::vector<gear::GearPose> revolution;
  int sense = gear::turn_sense(lift_arm_angle);
  // Stops short of 360 because the envelope's paths are closed: step 90 turns 0, 90, 180 and 270.
  if (envelope)
    for (int turned = 0; turned < 360; turned += step)
      revolution.push_back(gear.pose(lift_arm_angle, sense * turned));
  return gear_drawing(gear.set(), poses, revolution);
}

}  // namespace exports
