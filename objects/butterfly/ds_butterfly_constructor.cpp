/*
 * Sets up the butterfly parameters and, on Windows, builds each element as a root body frame with
 * two wing frames. Each frame, the root's AC_Butterfly composes the body's world matrix from
 * heading, pitch, tilt, roll, bob and position. It also writes the beat rotation and front face
 * into the two wing controllers, which it made and whose frames own them. It then advances its
 * approached values, steers back into the view rectangle and may pick a new posture.
 */
#include "objects/butterfly/ds_butterfly_constructor.h"

#include <cmath>

#include "core/data/class_registry.h"
#ifdef _WIN32
#include "core/resources/noise.h"
#include "objects/base_objects3d/object_matrices.h"
#endif

// Parameter set --------------------------------------------------------------------------------

DS_ButterflyConstructor::DS_ButterflyConstructor() {
  bodyImage.StoreKey(CommonResourceKey(6));
  bodyMesh.StoreKey(CommonResourceKey(68));
  scaledA.SetScale(1.0f, 0.0f);
  scaledB.SetScale(1.0f, 0.0f);
  scaledA.Set(50u);
  scaledB.Set(50u);
  mesh.StoreKey(CommonResourceKey(69));  // the wing
  size.SetDefault(100u);
  flag = true;
}

DS_ButterflyConstructor::~DS_ButterflyConstructor() = default;

void DS_ButterflyConstructor::Write(DS_IOF_Virtual& out) const {
  DS_WriteRecord(out, *this, "DS_ButterflyConstructor");
}

void DS_ButterflyConstructor::ReadFields(DS_IOF_Virtual& in, uint32_t version) {
  DS_ReadRecordFields(in, *this, version);
}

std::unique_ptr<DS_3D_Obj_Ctrl> DS_ButterflyConstructor::Clone() const {
  return std::make_unique<DS_ButterflyConstructor>(*this);
}

// Approached values ------------------------------------------------------------------------------

void ApproachValue::Advance(float dt) {
  if (target == current) return;
  // Overshoot is clamped: with current 90, target 100, rate 50 and dt 0.5, current becomes 115,
  // which is set back to 100.
  current += dt * rate;
  if ((rate > 0.0f && current > target) || (rate < 0.0f && current < target)) current = target;
}

void ApproachValue::SetTarget(float newTarget, float newRate) {
  if (newRate != 0.0f) rate = newRate;
  target = newTarget;
  // The sign of rate comes from the direction, so callers give only a magnitude: with current 30,
  // rate 50 and SetTarget(-25, 0), rate becomes -50.
  rate = target > current ? std::fabs(rate) : -std::fabs(rate);
}

// Live side (Windows only) -----------------------------------------------------------------------
#ifdef _WIN32

void DS_ButterflyConstructor::BuildMeshParts(std::vector<DS_MeshPart>& parts) {
  parts.clear();
  parts.resize(2);
  DS_MeshPart::BindTexture(bodyImage, parts[0], bodyMesh);
  DS_MeshPart::BindTexture(image, parts[1], mesh);
  parts[1].flags = DS_MeshPart::kTranslucent;
}

void DS_ButterflyConstructor::AssignPartFrames(const DS_ElementList& elements, std::vector<DS_MeshPart>& parts) {
  AssignRootsAndChildren(elements, parts);
}

std::unique_ptr<DS_FrameTree> DS_ButterflyConstructor::BuildFrameTree() {
  auto tree = std::make_unique<DS_FrameTree>();
  DS_Frame& root = tree->Root();
  auto flight = std::make_unique<AC_Butterfly>(*this);
  AC_Butterfly& controller = *flight;
  root.SetController(std::move(flight));
  DS_Frame& w1 = tree->Children().Append();
  DS_Frame& w2 = tree->Children().Append();
  // The root is halved and turned a quarter about Y, and AC_Butterfly multiplies its further turns
  // onto this local matrix each frame.
  root.local = ScalingMatrix(0.5f) * RotationYDegrees(90.0f);
  w1.local = ScalingMatrix(wingScale);
  w2.local = w1.local;
  w1.SetController(controller.TakeWing1());
  w2.SetController(controller.TakeWing2());
  return tree;
}

// Controllers ------------------------------------------------------------------------------------

void AC_ButterflyWing::Animate(DS_Frame& frame) {
  D3DXMatrixMultiply(&frame.world, &frame.local, &rotation);
  frame.frontFace = frontFace;
}

AC_Butterfly::AC_Butterfly(DS_ButterflyConstructor& controlSet)
    : control(controlSet),
      m_NewWing1(std::make_unique<AC_ButterflyWing>()),
      m_NewWing2(std::make_unique<AC_ButterflyWing>()) {
  wing1 = m_NewWing1.get();
  wing2 = m_NewWing2.get();
  const DS_Point3 start = control.RandomPoint();
  position = D3DXVECTOR3(start.x, start.y, 0.0f);
  const float h = RandomUnit() * 360.0f;
  heading = ApproachValue(h, h, 350.0f);
  tilt = RotationXDegrees(10.0f);
  D3DXMatrixScaling(&mirror, -1.0f, 1.0f, 1.0f);
  m_Listeners.SetOwner(this, false);
  DS_AttachListener(m_Listeners, control.size, &AC_Butterfly::OnSizeChanged);
}

AC_Butterfly::~AC_Butterfly() = default;

void AC_Butterfly::OnSizeChanged(uint32_t value) { scale = ScalingMatrix(static_cast<float>(value) / 100.0f); }

void AC_Butterfly::Animate(DS_Frame& frame) {
  const float step = control.StepValue();
  D3DXMATRIX world = frame.local;
  // Body: heading, pitch while slow, tilt and roll, each applied before what came so far.
  world = RotationYDegrees(heading.current) * world;
  // When the heading differs from its target by more than 5 degrees, the body rolls 25 degrees:
  // current 10 and target 40 give d = -30, so roll heads for +25.
  const float d = heading.current - heading.target;
  if (d < -5.0f)
    roll.SetTarget(25.0f, 0.0f);
  else if (d > 5.0f)
    roll.SetTarget(-25.0f, 0.0f);
  // Below a forward speed of 100 the body turns about X, by up to 15 degrees: at speed 40 the turn
  // is (1 - 0.4) x 15 = 9 degrees.
  if (forwardSpeed.current < 100.0f) world = RotationXDegrees((1.0f - forwardSpeed.current / 100.0f) * 15.0f) * world;
  world = tilt * world;
  world = RotationZDegrees(roll.current) * world;
  // Once the roll reaches its target it is sent back towards 0, so each turn rolls in and then
  // levels out.
  if (roll.current == roll.target) roll.SetTarget(0.0f, 0.0f);

  // Wing beat, turning at its highest and lowest angle; the body bobs against it.
  wingAngle += step * 7.0f * wingSpeed;
  // The angle moves by 7 x wingSpeed per unit of step (up at 100, down at -160), and it can pass a
  // limit by one step before the direction turns.
  if (wingAngle > wingMax) wingSpeed = -160.0f;
  if (wingAngle < wingMin) wingSpeed = 100.0f;
  // A wing angle of 45 moves the body by -3 in y, and an angle of -45 moves it by +3.
  world = TranslationMatrix(0.0f, -wingAngle * 3.0f / 45.0f, 0.0f) * world;
  wing1->rotation = RotationZDegrees(wingAngle);
  wing2->rotation = RotationZDegrees(wingAngle) * mirror;
  wing1->frontFace = wingAngle > 0.0f ? 1 : 0;
  wing2->frontFace = wingAngle < 0.0f ? 1 : 0;

  // Movement along the heading in the picture plane.
  D3DXVECTOR3 velocity;
  const D3DXVECTOR3 forward(forwardSpeed.current, 0.0f, 0.0f);
  const D3DXMATRIX headingTurn = RotationYDegrees(heading.current);
  D3DXVec3TransformCoord(&velocity, &forward, &headingTurn);
  position.x += velocity.x * step;
  position.y += verticalSpeed.current * step;
  position.z = 0.0f;
  // The position is applied last, so heading and roll do not turn it.
  world = world * TranslationMatrix(position.x, position.y, position.z);

  AdvanceApproaches(step);
  Steer();
  ChoosePosture(control.Phase());
  frame.world = scale * world;
}

void AC_Butterfly::AdvanceApproaches(float step) {
  verticalSpeed.Advance(step);
  roll.Advance(step);
  heading.Advance(step);
  forwardSpeed.Advance(step);
}

void AC_Butterfly::Steer() {
  // Above the top edge the butterfly requests a glide with vertical speed 100, which is downwards;
  // below the bottom edge it requests flapping with -190, which is upwards.
  if (control.PixelTop() > position.y) {
    glideRequested = 1;
    verticalSpeed.SetTarget(100.0f, 0.0f);
  } else if (control.PixelBottom() < position.y) {
    glideRequested = 0;
    verticalSpeed.SetTarget(-190.0f, 0.0f);
  }
  if (control.PixelLeft() > position.x) {
    // Left of the rectangle the heading turns towards 0, and right of it towards -180, both at 350
    // per step and with forward speed 300.
    heading.SetTarget(0.0f, 350.0f);
    forwardSpeed.SetTarget(300.0f, 0.0f);
  } else if (control.PixelRight() < position.x) {
    heading.SetTarget(-180.0f, 350.0f);
    forwardSpeed.SetTarget(300.0f, 0.0f);
  }
}

void AC_Butterfly::ChoosePosture(float phase) {
  if (gliding == glideRequested) {
    // Random choices come at most once per 0.25 of phase, and only while the wings are in the
    // requested state.
    if (phase - lastDecision <= 0.25f) return;
    switch (std::rand() % 5) {
      case 0:
        glideRequested = 0;
        verticalSpeed.SetTarget(RandomInRange(-190.0f, 0.0f), 0.0f);
        break;
      case 1:
        glideRequested = 1;
        verticalSpeed.SetTarget(RandomInRange(100.0f, 150.0f), 0.0f);
        break;
      case 2:
        glideRequested = 0;
        forwardSpeed.SetTarget(RandomInRange(-25.0f, 300.0f), 0.0f);
        break;
      default:
        // A new heading is chosen only while flapping and not already turning: a coin picks one
        // near 180 (155..205) or near 0 (-25..25).
        if (gliding == 0 && heading.current == heading.target) {
          const int coin = RandomCoin();
          const float rate = RandomInRange(50.0f, 350.0f);
          if (coin == 0)
            heading.SetTarget(RandomInRange(155.0f, 205.0f), rate);
          else
            heading.SetTarget(RandomInRange(-25.0f, 25.0f), rate);
        }
        break;
    }
    lastDecision = phase;
  } else if (glideRequested == 1) {
    // A glide begins: the wings close, then slow to a drift.
    wingMax = 0.0f;
    // The glide begins only once the angle is below half the lowest angle, -27.5 by default; the
    // beat speed then drops to a hundredth and stays downward.
    if (wingAngle < wingMin * 0.5f) {
      gliding = 1;
      wingSpeed = -std::fabs(wingSpeed) / 100.0f;
    }
  } else {
    // A glide ends: the beat starts again.
    gliding = 0;
    wingMax = -wingMin;
    // At forward speed 200 the new beat speed is drawn from -160..16.7; at 20 or less it is 160.
    wingSpeed = forwardSpeed.current > 20.0f ? RandomInRange(-160.0f, forwardSpeed.current / 3.0f - 50.0f) : 160.0f;
  }
}

#endif

DS_REGISTER_CONSTRUCTOR(DS_ButterflyConstructor);
