/*
 * A static particle control that centres on the current picture: on its first device setup, the
 * centre's x and y move to the picture's middle and its depth is kept. On Windows, each live
 * object wraps a clone of the control.
 */
#include "objects/base_fx_objects/ds_stat_base_fx_ctrl.h"

#include "core/render/render_context.h"
#ifdef _WIN32
#include "objects/base_fx_objects/ds_fx_obj.h"
#endif

DS_StatBaseFXCtrl::DS_StatBaseFXCtrl() : centre(CurrentPictureCentre()) {}

void DS_StatBaseFXCtrl::PlaceOnce() {
  // Later device setups keep the centre as it was stored or edited.
  if (placed) return;
  const DS_Vector3 middle = CurrentPictureCentre();
  DS_Vector3 value = centre.Get();
  value.x = middle.x;
  value.y = middle.y;
  centre.Store(value);
  placed = true;
}

#ifdef _WIN32
void DS_StatBaseFXCtrl::CreateDeviceObjects() {
  DS_FXParticleSystemCtrl::CreateDeviceObjects();
  PlaceOnce();
}

std::unique_ptr<DS_ABObj> DS_StatBaseFXCtrl::CreateObject() const {
  std::unique_ptr<DS_ParticleSystemCtrl> clone = Clone();
  return std::make_unique<DS_FXObj>(
      std::unique_ptr<DS_StatBaseFXCtrl>(static_cast<DS_StatBaseFXCtrl*>(clone.release())));
}
#else
std::unique_ptr<DS_ABObj> DS_StatBaseFXCtrl::CreateObject() const { return nullptr; }
#endif
