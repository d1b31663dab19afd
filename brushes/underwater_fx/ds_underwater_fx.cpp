/*
 * Sets up the underwater effect's scaled defaults and copies a read effect's values into an
 * existing one. It also turns wavelength, amplitude and phase into the wobble's shader values.
 */
#include "brushes/underwater_fx/ds_underwater_fx.h"

DS_UnderwaterFX::DS_UnderwaterFX() {
  InitScaled(amplitude, 0.000125f, 0.0f, 50);
  InitScaled(wavelength, 0.002f, 0.001f, 50);
  InitKind(kEffectId, 1.0f, 25);
}

DS_UnderwaterFX& DS_UnderwaterFX::operator=(const DS_UnderwaterFX& source) {
  if (this == &source) return *this;
  DS_FX_Constructor::operator=(source);
  // Each scaled value is set up again from the source's scale, offset and raw value, so all three
  // come over together.
  InitScaled(amplitude, source.amplitude.Scale(), source.amplitude.Offset(), source.amplitude.Get());
  InitScaled(wavelength, source.wavelength.Scale(), source.wavelength.Offset(), source.wavelength.Get());
  return *this;
}

void DS_UnderwaterFX::CollectParameters(DS_FX_Parameters& out, unsigned width, unsigned height) const {
  const float a = PictureAspect(width, height);
  const float f = 1.0f / wavelength.Derived();  // the wavelength is never below its offset, 0.001
  // Example: raw wavelength 50 gives 0.001 + 50 x 0.002 = 0.101, so f is about 9.9; an 800 x 600
  // picture gets frequency (13.2, 9.9).
  out.Set("frequency", f * a, f);
  out.Set("amplitude", amplitude.Derived());
  out.Set("time", speed.Phase() * 0.08f);
}

std::unique_ptr<DS_UnderwaterFX> ReadUnderwaterFXObject(DS_IOF_Virtual& in) {
  const DS_ObjectHeader header = DS_ReadHeader(in);
  auto effect = std::make_unique<DS_UnderwaterFX>();
  effect->ReadFields(in, header.version);
  return effect;
}
