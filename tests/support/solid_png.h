// PNG bytes of a picture of one colour, made through D3DX on the device given, for the tests that
// play scenes of many pictures.
#pragma once

#include <d3dx9.h>

#include <cstdint>
#include <vector>

#include "core/com/ds_com_holder.h"

// A width x height picture of `colour` (0xRRGGBB, opaque); empty when D3DX cannot make it.
inline std::vector<uint8_t> SolidPng(IDirect3DDevice9* device, unsigned width, unsigned height, uint32_t colour) {
  DS_ComHolder<IDirect3DTexture9> texture;
  if (FAILED(device->CreateTexture(width, height, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, texture.Receive(),
                                   nullptr)))
    return {};
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return {};
  for (unsigned y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
    for (unsigned x = 0; x < width; ++x) row[x] = 0xFF000000u | colour;
  }
  texture->UnlockRect(0);
  DS_ComHolder<ID3DXBuffer> file;
  if (FAILED(D3DXSaveTextureToFileInMemory(file.Receive(), D3DXIFF_PNG, texture.Get(), nullptr))) return {};
  const auto* bytes = static_cast<const uint8_t*>(file->GetBufferPointer());
  return std::vector<uint8_t>(bytes, bytes + file->GetBufferSize());
}
