/*
 * The explosion's behaviour: the constructor sets the scaled noise parameters and the default size
 * and speed, UpdateParticle advances a millisecond cycle clock and sizes and fades the sprite for
 * it, and ComputeShaderInputs turns the colours, the derived noise values, the drifted noise
 * offsets and the cycle phases into the numbers PrepareRender sets on the effect. The cycle, the
 * offsets, the pair counter and the drift are shared running state that RestartCycle clears, both
 * at the end of each cycle and from Restart. The offset pair moves on through NextRandomPair only
 * when the phase reaches a new whole unit.
 */
#include "objects/explosion/ds_explosion_constructor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/data/class_registry.h"
#ifdef _WIN32
#include "core/render/image_set_frames.h"
#include "core/resources/doc_res_manager.h"
#endif

namespace {
// Lowest byte first, so a 0x00BBGGRR colour gives red, green, blue in 0..1: 0x000080FF gives 1.0,
// about 0.502 and 0.0.
void ColourToFloats(uint32_t bgr, float out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = static_cast<float>((bgr >> (8 * i)) & 0xFFu) / 255.0f;
}
}  // namespace

DS_ExplosionConstructor::DS_ExplosionConstructor() {
  // Scale, offset and value of each scaled parameter; the derived numbers follow.
  const struct {
    UINTSclaleTo<float>* param;
    float scale, offset;
    uint32_t value;
  } scaled[] = {{&noiseA, -0.01f, 1.0f, 21}, {&noiseB, 0.01f, 0.0f, 15}, {&noiseC, 0.01f, 0.0f, 42},
                {&noiseDrift, 0.005f, 0.0f, 50}};
  // The scale goes in before the value so that Set derives the number with it: noise A 21 gives 21
  // x -0.01 + 1 = 0.79, the drift 50 gives 50 x 0.005 = 0.25 per unit of phase.
  for (const auto& s : scaled) {
    s.param->SetScale(s.scale, s.offset);
    s.param->Set(s.value);
  }
  baseSize.SetDefault(250u);
  speed.SetDefault(100u);
}

void DS_ExplosionConstructor::RestartCycle() {
  elapsed = 0.0f;
  // Back to the first pair, so a seeded replay shows the same offsets in every cycle; lastSecond
  // is not cleared here.
  pairCounter = 1;
  previousShift[0] = previousShift[1] = 0.0f;
  currentShift[0] = currentShift[1] = 0.0f;
  driftPhase = driftLastTime = 0.0f;
}

void DS_ExplosionConstructor::Restart() { RestartCycle(); }

void DS_ExplosionConstructor::AdvanceDrift(float time) {
  // As the speed parameter integrates its phase: a step back restarts from there, long steps
  // count as the longest one.
  if (driftLastTime > time) driftLastTime = time;
  // Example: a derived drift of 0.25 and a step of 0.1 add 0.025; a longer step adds no more than
  // kMaxStep would.
  driftPhase += noiseDrift.Derived() * std::min(time - driftLastTime, MediaSpeedParam::kMaxStep);
  driftLastTime = time;
}

void DS_ExplosionConstructor::UpdateParticle(DS_Particle& p) {
  elapsed += FrameTime() * 1000.0f;
  AdvanceDrift(Phase());
  // The cycle in double: five stored times may add up beyond 32 bits.
  const double e = elapsed, delay = startDelay.Get(), grow = growTime.Get(), hold = holdTime.Get(),
               fade = fadeTime.Get();
  // Example: delay 0, grow 500, hold 1000, fade 500 and pause 200 restart the cycle once more than
  // 2200 ms have passed.
  if (e > delay + grow + hold + fade + pauseTime.Get()) RestartCycle();
  const DS_Vector3 c = centre.Get();
  p.position = DS_Vec3{c.x, c.y, c.z};
  const double now = elapsed;
  double scale = 1.0;
  if (now < delay + grow) {
    // A grow time of 0 is an instant step to full size.
    const double progress = grow > 0.0 ? (now - delay) / grow : 1.0;
    // The sprite is fully visible after a fifth of the grow: with delay 0 and grow 500, at 50 ms
    // progress is 0.1, fade 0.5 and scale 0.325.
    p.fade = static_cast<float>(std::min(1.0, progress * 5.0));
    p.UpdateColour(*this);
    scale = 0.25 + 0.75 * progress;
  }
  float half = 0.0f;
  // Before the delay ends and during the pause the half size is 0, so nothing shows; a size of 250
  // gives 125 at full scale.
  if (delay <= now && now <= delay + grow + hold + fade)
    half = static_cast<float>(static_cast<double>(baseSize.Get() / 2) * scale);
  p.halfWidth = p.halfHeight = half;
}

void DS_ExplosionConstructor::NextRandomPair() {
  // With random noise off the generator is reseeded and pairCounter pairs are drawn, the last
  // kept: counter 3 gives the third pair after srand(seed), and the next call the fourth.
  if (randomNoise.Get() != 0) {
    currentShift[0] = Uniform(*this);
    currentShift[1] = Uniform(*this);
    return;
  }
  std::srand(seed.Get());
  for (int32_t i = 0; i < pairCounter; ++i) {
    currentShift[0] = Uniform(*this);
    currentShift[1] = Uniform(*this);
  }
  ++pairCounter;
}

DS_ExplosionConstructor::ShaderInputs DS_ExplosionConstructor::ComputeShaderInputs() {
  ShaderInputs in{};
  ColourToFloats(colour.Get(), in.color1);
  ColourToFloats(colour2.Get(), in.color2);
  in.noiseParams[0] = noiseA.Derived();
  in.noiseParams[1] = noiseB.Derived();
  in.noiseParams[2] = noiseC.Derived();
  float whole = 0.0f;
  const float frac = std::modf(Phase(), &whole);
  // Example: phase 2.3 after 1.9 gives whole 2, so the old current pair becomes the previous one
  // and a new pair is drawn; time is then (0.3, 0.7).
  if (lastSecond < whole) {
    previousShift[0] = currentShift[0];
    previousShift[1] = currentShift[1];
    NextRandomPair();
    lastSecond = whole;
  }
  const float dx = -direction.XAxis().x * driftPhase, dy = direction.XAxis().y * driftPhase;
  in.noiseShift[0] = previousShift[0] + dx;
  in.noiseShift[1] = previousShift[1] + dy;
  in.noiseShift[2] = currentShift[0] + dx;
  in.noiseShift[3] = currentShift[1] + dy;
  in.time[0] = frac;
  in.time[1] = 1.0f - frac;
  const double e = elapsed, delay = startDelay.Get(), grow = growTime.Get(), hold = holdTime.Get(),
               fade = fadeTime.Get();
  // Zero grow or fade times are instant steps: no growing left, fully faded.
  double phase3 = 0.0;
  // Example: delay 0, grow 500, hold 1000, fade 500 at 1750 ms give phase3 0.5; phase1 falls from
  // 2 to 0 across the grow, 1 at its middle.
  if (e > grow + hold + delay) phase3 = fade > 0.0 ? (e - grow - hold - delay) / fade : 1.0;
  double phase1 = 0.0;
  if (e < delay + grow && grow > 0.0) phase1 = 2.0 * (1.0 - (e - delay) / grow);
  in.phase3[0] = static_cast<float>(phase3);
  in.phase3[1] = static_cast<float>(1.0 - phase3);
  in.phase1 = static_cast<float>(phase1);
  return in;
}

#ifdef _WIN32
void DS_ExplosionConstructor::CreateDeviceObjects() {
  DS_StatBaseFXCtrl::CreateDeviceObjects();
  // Without the resource manager the textures are left as they are.
  if (g_DocResManager) {
    gradientTexture = FirstTextureOf(g_DocResManager->GetImageSet(image));
    noiseTexture = FirstTextureOf(g_DocResManager->GetImageSet(overlayImage));
  }
  // The first pair is drawn here so the first frame has an offset to show.
  NextRandomPair();
}

bool DS_ExplosionConstructor::PrepareRender(DS_2D_Light&) {
  // Without an effect nothing is set and the frame is reported as not prepared.
  if (!effect) return false;
  const ShaderInputs in = ComputeShaderInputs();
  ID3DXEffect* e = effect.Get();
  e->SetTechnique("Main");
  e->SetTexture("GradientTex", gradientTexture.Get());
  e->SetTexture("NoiseTex", noiseTexture.Get());
  e->SetFloatArray("color1", in.color1, 3);
  e->SetFloatArray("color2", in.color2, 3);
  e->SetFloatArray("noise_shift", in.noiseShift, 4);
  e->SetFloatArray("noise_params", in.noiseParams, 3);
  e->SetFloatArray("time", in.time, 2);
  e->SetFloatArray("phase_3rd", in.phase3, 2);
  e->SetFloat("phase_1st", in.phase1);
  return true;
}
#endif

DS_REGISTER_CONSTRUCTOR(DS_ExplosionConstructor);
