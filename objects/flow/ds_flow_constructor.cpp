/*
 * Drives flow particle systems. The constructor hands BindToSelf to the listener set, which
 * attaches OnAngleChanged to the angle and binds the four edge controls to this flow.
 * OnAngleChanged keeps flowRotation, flowDirection and flowNormal, which spawn and update both
 * read. SpawnParticle drops a particle at a random point with a random drift factor, and
 * UpdateParticle moves it each frame, lets the edges act on it, sets mirrored axes and now and
 * then draws a new drift.
 */
#include "objects/flow/ds_flow_constructor.h"

#include <cmath>

#include "core/data/class_registry.h"

namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

DS_FlowConstructor::DS_FlowConstructor() {
  driftAmount.SetScale(3.0f, 0.0f);
  driftFrequency.SetScale(0.25f, 0.0f);
  m_Listeners.Bind(this, &DS_FlowConstructor::BindToSelf);
}

void DS_FlowConstructor::BindToSelf() {
  DS_AttachListener(m_Listeners, angle, &DS_FlowConstructor::OnAngleChanged);
  for (int edge = 0; edge < 4; ++edge) bounds[edge].Bind(edge, this);
}

void DS_FlowConstructor::OnAngleChanged(uint32_t degrees) {
  // The angle is turned the other way round (360 minus the degrees), so 90 degrees gives 270,
  // about 4.712 radians.
  flowRotation = DS_RotationZ::Of((360.0f - static_cast<float>(degrees)) * kPi / 180.0f);
  // flowSpeed is read only here, so flowDirection keeps the speed as of the last angle change or
  // read.
  flowDirection = flowRotation.Apply(DS_Vec3{flowSpeed, 0.0f, 0.0f});
  flowNormal = flowRotation.Apply(DS_Vec3{0.0f, 1.0f, 0.0f});
}

DS_Step DS_FlowConstructor::TurnedFlag() {
  // Reading any non-zero int gives orientation 1 and zero gives 0; writing gives 1 only for
  // orientation 1, so orientations 2 and 3 are written as 0.
  return {"the orientation of version 2: an int, turned with the flow when not 0", DS_Only(2),
          [this](DS_IOF_Virtual& in, uint32_t) {
            int32_t turned = 0;
            in.ReadInt(turned);
            orientation.Set(turned != 0 ? 1 : 0);
          },
          [this](DS_IOF_Virtual& out, uint32_t) { out.WriteInt(orientation.Get() == 1 ? 1 : 0); }};
}

void DS_FlowConstructor::ReadFields(DS_IOF_Virtual& in, uint32_t version) {
  DS_ReadRecordFields(in, *this, version);
  // The angle and speed were stored without telling anyone: bring the flow vectors in step.
  OnAngleChanged(angle.Get());
}

std::unique_ptr<DS_ParticleSystemCtrl> DS_FlowConstructor::Clone() const {
  return std::make_unique<DS_FlowConstructor>(*this);
}

void DS_FlowConstructor::ApplyFlowGeometry(DS_Particle& p) {
  ApplyStandardSize(p);
  p.UpdateColour(*this);
  switch (orientation.Get()) {
    case 0:
      p.axisA = DS_Vec3{1.0f, 0.0f, 0.0f};
      p.axisB = DS_Vec3{0.0f, 1.0f, 0.0f};
      break;
    case 1:
      p.axisA = flowRotation.Apply(DS_Vec3{1.0f, 0.0f, 0.0f});
      p.axisB = flowRotation.Apply(DS_Vec3{0.0f, 1.0f, 0.0f});
      break;
    default:
      break;  // the update sets the axes
  }
}

void DS_FlowConstructor::SpawnParticle(DS_Particle& p) {
  p.flowSign = DS_Vec3{1.0f, 1.0f, 0.0f};
  // The third component is the particle's drift factor in -1..1.
  p.velocity = DS_Vec3{0.0f, 0.0f, Uniform(*this) * 2.0f - 1.0f};
  const DS_Point3 at = RandomPoint();
  p.position = DS_Vec3{at.x, at.y, at.z};
  ApplyFlowGeometry(p);
}

void DS_FlowConstructor::UpdateParticle(DS_Particle& p) {
  const float d = driftAmount.Derived();
  const float s = p.sizeFactor;
  const float drift = p.velocity.z;
  // Larger particles move faster.
  const float vx = s * (flowDirection.x * p.flowSign.x + d * drift * flowNormal.x);
  const float vy = s * (flowDirection.y * p.flowSign.y + d * drift * flowNormal.y);
  if (!p.waiting) {
    p.position.x += StepValue() * vx;
    p.position.y += StepValue() * vy;
  }
  // The first edge that reports handling the particle stops the rest, so at a corner top and
  // bottom act before left and right.
  for (const DS_BoundControl& bound : bounds)
    if (bound.Handle(*this, p)) break;
  if (orientation.Get() == 2) {
    // vx is from before the edges acted; a particle moving left (negative vx) gets axisA (-1, 0,
    // 0).
    p.axisA = DS_Vec3{std::copysign(1.0f, vx), 0.0f, 0.0f};
    p.axisB = DS_Vec3{0.0f, 1.0f, 0.0f};
  } else if (orientation.Get() == 3) {
    p.axisA = DS_Vec3{1.0f, 0.0f, 0.0f};
    p.axisB = DS_Vec3{0.0f, std::copysign(1.0f, vy), 0.0f};
  }
  // A frequency of 0 never changes the drift.
  const float frequency = driftFrequency.Derived();
  // A frequency of 0.25 allows a change once more than 4 units of phase have passed since p.timer;
  // the timer restarts whether or not the coin lets a new drift be drawn.
  if (frequency > 0.0f && 1.0f / frequency < Phase() - p.timer) {
    p.timer = Phase();
    if (Coin(*this)) p.velocity.z = Uniform(*this) * 2.0f - 1.0f;
  }
  p.UpdateColour(*this);
}

DS_REGISTER_CONSTRUCTOR(DS_FlowConstructor);
