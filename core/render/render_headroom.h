// Room kept on the device while a scene's pictures are made, for what the scene needs of the
// device afterwards: the render targets of the slide shown, and the renderer's upload of its
// pictures as it draws them.
//
// Under Wine a managed picture lives in the process's memory, and the renderer makes a second copy
// of it (the GL driver's, also in the process) when a slide first draws it; that copy goes when
// the slide is left. Once the pictures have filled a 32-bit process, no slide's copy can be made
// any more and every slide draws nothing, its picture made or not. The room is held by render
// targets, which live where the renderer's copies do, made before the pictures and released after
// them: the pictures that do not fit then fail as they are made, each leaving its slide without
// its picture, and the slides whose pictures were made are drawn.
#pragma once

#include <d3d9.h>

#include <cstdint>
#include <vector>

#include "core/com/ds_com_holder.h"

class DS_RenderHeadroom {
 public:
  // Holds at least `bytes` on the current device (as much as it can have), in render targets of
  // the back buffer's size. Nothing without a device.
  explicit DS_RenderHeadroom(uint64_t bytes);
  // Releases the room.
  ~DS_RenderHeadroom() = default;
  DS_RenderHeadroom(const DS_RenderHeadroom&) = delete;
  DS_RenderHeadroom& operator=(const DS_RenderHeadroom&) = delete;

  uint64_t Bytes() const { return m_Bytes; }

 private:
  std::vector<DS_ComHolder<IDirect3DTexture9>> m_Targets;
  uint64_t m_Bytes = 0;
};

// The room a scene keeps while its pictures are made: three back buffers (the render-target pair
// of a layer and a copy of the back buffer) and the largest of its pictures' textures.
uint64_t SceneHeadroomBytes(uint64_t largestPictureBytes);
