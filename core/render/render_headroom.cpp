#include "core/render/render_headroom.h"

#include "core/render/device_globals.h"
#include "core/render/device_utils.h"

DS_RenderHeadroom::DS_RenderHeadroom(const std::vector<Size>& targets) {
  if (!g_Device) return;
  for (const Size& size : targets) {
    if (size.width == 0 || size.height == 0) continue;
    DS_ComHolder<IDirect3DTexture9> target;
    DS_ComHolder<IDirect3DSurface9> surface;
    if (FAILED(g_Device->CreateTexture(size.width, size.height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                       D3DPOOL_DEFAULT, target.Receive(), nullptr)) ||
        !target || FAILED(target->GetSurfaceLevel(0, surface.Receive())))
      continue;
    // A target's storage may be made only when it is first written: the fill makes it now.
    g_Device->ColorFill(surface.Get(), nullptr, 0);
    m_Targets.push_back(target);
  }
  // The fills, and the storage they make, are carried out on the renderer's own thread under Wine,
  // maybe only once the pictures have begun to take the room: the room is kept when they are done.
  if (!m_Targets.empty()) FinishDeviceCommands();
}

std::vector<DS_RenderHeadroom::Size> SceneHeadroom(UINT largestPictureWidth, UINT largestPictureHeight) {
  D3DSURFACE_DESC back{};
  GetBackBufferDesc(back);
  if (back.Width == 0 || back.Height == 0) return {};
  const DS_RenderHeadroom::Size screen{back.Width, back.Height};
  return {{largestPictureWidth, largestPictureHeight}, screen, screen, screen};
}
