// A scene whose pictures do not all fit the process, played as the saver plays it: the pictures
// that cannot be made leave their slides without a picture, and every slide whose picture was
// made is drawn with it. Before, the pictures filled a 32-bit process up to its last byte, the
// renderer could then make no copy of any picture to draw, and every slide drew nothing.
//
// It runs out for real: 64 pictures of 4096 x 4096 pixels (64 MB each, 4 GB in all) in a
// large-address-aware 32-bit process, with no output side set, so that neither the bound nor the
// scene's budget shrinks them. A 64-bit process has address space to spare: there it skips.
#include <gtest/gtest.h>

#include <windows.h>
#include <d3dx9.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/render/device_globals.h"
#include "core/render/draw_states.h"
#include "core/render/mesh_ops.h"
#include "core/render/quads.h"
#include "core/render/view_state.h"
#include "core/resources/doc_res_manager.h"
#include "scene/scene_document.h"
#include "tests/support/test_bytes.h"
#include "tools/device/window_device.h"

namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr unsigned kSide = 4096;
constexpr int kSlides = 64;
// Neighbouring slides differ, and neither colour is the black of a slide without its picture nor
// the colour the back buffer is cleared to before each frame, which a draw that fails leaves.
constexpr uint32_t kColours[2] = {0xC03020, 0x2090C0};
constexpr uint32_t kUndrawn = 0xFF00FF;

// PNG bytes of a kSide x kSide picture of one colour, through D3DX.
std::vector<uint8_t> SolidPng(IDirect3DDevice9* device, uint32_t colour) {
  DS_ComHolder<IDirect3DTexture9> texture;
  if (FAILED(device->CreateTexture(kSide, kSide, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, texture.Receive(),
                                   nullptr)))
    return {};
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(0, &locked, nullptr, 0))) return {};
  for (unsigned y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch);
    for (unsigned x = 0; x < kSide; ++x) row[x] = 0xFF000000u | colour;
  }
  texture->UnlockRect(0);
  DS_ComHolder<ID3DXBuffer> file;
  if (FAILED(D3DXSaveTextureToFileInMemory(file.Receive(), D3DXIFF_PNG, texture.Get(), nullptr))) return {};
  const auto* bytes = static_cast<const uint8_t*>(file->GetBufferPointer());
  return std::vector<uint8_t>(bytes, bytes + file->GetBufferSize());
}

std::u16string KeyOf(int slide) {
  const std::string name = "photo" + std::to_string(slide) + ".png";
  return std::u16string(name.begin(), name.end());
}

TEST(PicturesRunOut, SlidesWhosePicturesWereMadeAreDrawnAndTheOthersShowNone) {
  if (sizeof(void*) == 8) GTEST_SKIP() << "a 64-bit process does not run out of address space";
  DS_WindowDevice window;
  ASSERT_TRUE(window.Open(kWidth, kHeight, L"pictures run out"));
  IDirect3DDevice9* device = window.Device();

  const std::vector<uint8_t> pngs[2] = {SolidPng(device, kColours[0]), SolidPng(device, kColours[1])};
  ASSERT_FALSE(pngs[0].empty());
  ASSERT_FALSE(pngs[1].empty());
  std::vector<TestSlide> slides(kSlides);
  std::vector<TestPicture> pictures;
  for (int k = 0; k < kSlides; ++k) {
    slides[k].picture = KeyOf(k);
    slides[k].pictureStamp = k + 1;
    slides[k].fadeIn = slides[k].fadeOut = 0;
    slides[k].display = 1;
    pictures.push_back({KeyOf(k), k + 1, KeyOf(k), pngs[k % 2], 0, u""});
  }
  const std::vector<uint8_t> document = MakeDocument(slides, {}, u"QXJ v 4.0.0", u"DS_SlideShow_Light", pictures);

  // The saver's first frame, the loading picture, drawn before the scene loads as the saver draws
  // it: the renderer makes its first buffers then, while there is room.
  DS_TexturedQuad loading;
  DS_ComHolder<IDirect3DTexture9> loadingPicture;
  ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, loadingPicture.Receive(), nullptr),
            D3D_OK);
  MakeCenteredQuadFromResource(loading, loadingPicture);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  SetWrappedPictureStates();
  BindQuadTPCT(loading);
  DrawBoundPrimitives(loading);
  device->EndScene();

  std::unique_ptr<DS_SlideShow_Light> show = LoadSceneFromBytes(document.data(), document.size());
  ASSERT_TRUE(show);
  show->StartScene(2);
  std::vector<bool> made(kSlides);
  int madeCount = 0;
  for (int k = 0; k < kSlides; ++k) {
    made[k] = show->ResourceManager()->GetImageSet(DS_ResourceKey{KeyOf(k), k + 1}).HasTexture();
    madeCount += made[k] ? 1 : 0;
  }
  ASSERT_GT(madeCount, 0) << "no picture was made";
  ASSERT_LT(madeCount, kSlides) << "every picture was made: the process did not run out";

  // The show played through, a frame every half second (a slide lasts a little over a second): the slide shown has its own picture where
  // it was made, the black of a slide without a picture where it was not; never a draw that fails.
  std::vector<bool> shown(kSlides);
  for (int frame = 0; frame < 4 * kSlides && std::count(shown.begin(), shown.end(), true) < kSlides; ++frame) {
    show->Update(0.5f * static_cast<float>(frame));
    const size_t k = show->Sequence().Current();
    ASSERT_LT(k, static_cast<size_t>(kSlides));
    SCOPED_TRACE("slide " + std::to_string(k) + (made[k] ? ", its picture made" : ", no picture"));
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | kUndrawn, 1.0f, 0);
    show->Render();
    device->EndScene();
    DS_PixelReadback pixels;
    ASSERT_TRUE(pixels.ReadBackBuffer(device));
    const uint32_t centre = pixels.At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(SameColour(centre, made[k] ? kColours[k % 2] : 0x000000)) << std::hex << centre;
    shown[k] = true;
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), kSlides) << "the show did not reach every slide";

  // The device's own render targets are still to be had once the pictures have filled the rest.
  DS_ComHolder<IDirect3DTexture9> target;
  EXPECT_EQ(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  target.Receive(), nullptr),
            D3D_OK);
  show.reset();
  g_ViewState.ReleaseBorders();
  g_DocResManager = nullptr;
}

}  // namespace
