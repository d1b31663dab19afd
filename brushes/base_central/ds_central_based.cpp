/*
 * Keeps a brush's centre in picture pixels, set to the current picture's centre at the first
 * effect load, and gives it as fractions of the picture's size.
 */
#include "brushes/base_central/ds_central_based.h"

#include "core/render/render_context.h"

namespace {

// A zero size gives 0 instead of dividing by zero.
float Fraction(float pixels, int size) { return size == 0 ? 0.0f : pixels / static_cast<float>(size); }

}  // namespace

DS_CentralBased::DS_CentralBased() : centre(CurrentPictureCentre()) {}

void DS_CentralBased::LoadEffect(IDirect3DTexture9* mask) {
  // Only the first load moves the centre; later loads leave it as it is.
  if (!placed) {
    centre.Set(CurrentPictureCentre());
    placed = true;
  }
  DS_FX_Constructor::LoadEffect(mask);
}

void DS_CentralBased::CentreFractions(float c[2]) const {
  const DS_ScreenMapping& mapping = CurrentRenderContext().mapping;
  c[0] = Fraction(centre.Get().x, mapping.pictureWidth);
  c[1] = Fraction(centre.Get().y, mapping.pictureHeight);
}
