#include "core/render/render_headroom.h"

#include "core/render/device_globals.h"
#include "core/render/device_utils.h"

DS_RenderHeadroom::DS_RenderHeadroom(uint64_t bytes) {
  if (!g_Device || bytes == 0) return;
  D3DSURFACE_DESC back{};
  GetBackBufferDesc(back);
  if (back.Width == 0 || back.Height == 0) return;
  const uint64_t each = uint64_t{back.Width} * back.Height * 4u;
  while (m_Bytes < bytes) {
    DS_ComHolder<IDirect3DTexture9> target;
    DS_ComHolder<IDirect3DSurface9> surface;
    if (FAILED(g_Device->CreateTexture(back.Width, back.Height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                       D3DPOOL_DEFAULT, target.Receive(), nullptr)) ||
        !target || FAILED(target->GetSurfaceLevel(0, surface.Receive())))
      break;
    // A target's storage may be made only when it is first written: the fill makes it now.
    g_Device->ColorFill(surface.Get(), nullptr, 0);
    m_Targets.push_back(target);
    m_Bytes += each;
  }
}

uint64_t SceneHeadroomBytes(uint64_t largestPictureBytes) {
  D3DSURFACE_DESC back{};
  GetBackBufferDesc(back);
  return uint64_t{back.Width} * back.Height * 4u * 3u + largestPictureBytes;
}
