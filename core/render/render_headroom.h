// Room kept on the device while a scene's pictures are made, for what the scene needs of the
// device afterwards: the render targets of the slide shown, and the renderer's upload of its
// pictures as it draws them.
//
// Under Wine a managed picture lives in the process's memory, and the renderer makes a second copy
// of it (the GL driver's, also in the process) when a slide first draws it; that copy goes when
// the slide is left. Once the pictures have filled a 32-bit process, no slide's copy can be made
// any more, nor the renderer's vertex buffers, and every slide draws nothing, its picture made or
// not. The room is held by render targets, which live where the renderer's copies do, made before
// the pictures and released after them: the pictures that do not fit then fail as they are made,
// each leaving its slide without its picture, and the slides whose pictures were made are drawn.
#pragma once

#include <d3d9.h>

#include <vector>

#include "core/com/ds_com_holder.h"

class DS_RenderHeadroom {
 public:
  struct Size {
    UINT width, height;
  };
  // Holds a render target of each size on the current device (as many as it can have): each in
  // one piece, so that what takes its place afterwards finds that much room in one piece. Nothing
  // without a device.
  explicit DS_RenderHeadroom(const std::vector<Size>& targets);
  // Releases the room.
  ~DS_RenderHeadroom() = default;
  DS_RenderHeadroom(const DS_RenderHeadroom&) = delete;
  DS_RenderHeadroom& operator=(const DS_RenderHeadroom&) = delete;

 private:
  std::vector<DS_ComHolder<IDirect3DTexture9>> m_Targets;
};

// The room a scene keeps while its pictures are made: a texture the size of its largest picture's
// (the upload of the slide shown) and three back buffers (a layer's render-target pair and a copy
// of the back buffer). None without a back buffer.
std::vector<DS_RenderHeadroom::Size> SceneHeadroom(UINT largestPictureWidth, UINT largestPictureHeight);
