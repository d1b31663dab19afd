/*
 * Turns the brush's angle in degrees into a unit direction, which a listener recomputes whenever
 * the angle changes; strength starts at value 0 with scale 1.
 */
#include "brushes/base_direction/ds_direction_based.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

DS_DirectionBased::DS_DirectionBased() {
  InitScaled(strength, 1.0f, 0.0f, 0);
  listeners.Bind(this, &DS_DirectionBased::AttachListener);
}

void DS_DirectionBased::AttachListener() {
  DS_AttachListener2(listeners, angle, this, &DS_DirectionBased::UpdateDirection);
  UpdateDirection();
}

void DS_DirectionBased::UpdateDirection() {
  // An angle of 90 gives 270 degrees, so the direction is (0, -1).
  const auto degrees = static_cast<int32_t>(360u - angle.Get());
  const float radians = static_cast<float>(degrees) * kPi / 180.0f;
  direction = DS_Vector4{std::cos(radians), std::sin(radians), 0.0f, 0.0f};
}
