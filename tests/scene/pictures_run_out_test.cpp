// Scenes of many pictures, played as the saver plays them.
//
// A scene whose pictures do not all fit the process: the pictures that cannot be made leave their
// slides without a picture, and every slide whose picture was made is drawn with it. Before, the
// pictures filled a 32-bit process up to its last byte, the renderer could then make no copy of
// any picture to draw, and every slide drew nothing. It runs out for real: 64 pictures of 4096 x
// 4096 pixels (64 MB each, 4 GB in all) in a large-address-aware 32-bit process, with no output
// side set, so that neither the bound nor the scene's budget shrinks them. A 64-bit process has
// address space to spare: there it skips.
//
// A scene whose pictures take more than its share of the texture budget: they are all made, at
// the side that lets them fit it together, and every slide is drawn with its picture.
#include <gtest/gtest.h>

#include <windows.h>
#include <d3dx9.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/render/device_globals.h"
#include "core/render/draw_states.h"
#include "core/render/mesh_ops.h"
#include "core/render/quads.h"
#include "core/render/view_state.h"
#include "core/resources/doc_res_manager.h"
#include "core/resources/picture_bound.h"
#include "core/resources/picture_decoders.h"
#include "scene/scene_document.h"
#include "tests/support/solid_png.h"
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

std::u16string KeyOf(int slide) {
  const std::string name = "photo" + std::to_string(slide) + ".png";
  return std::u16string(name.begin(), name.end());
}

// A show of `slides` slides of a second each, without fades, whose pictures alternate between
// the two given, each embedded under its own key.
std::vector<uint8_t> AlbumDocument(int slides, const std::vector<uint8_t> (&pngs)[2]) {
  std::vector<TestSlide> records(slides);
  std::vector<TestPicture> pictures;
  for (int k = 0; k < slides; ++k) {
    records[k].picture = KeyOf(k);
    records[k].pictureStamp = k + 1;
    records[k].fadeIn = records[k].fadeOut = 0;
    records[k].display = 1;
    pictures.push_back({KeyOf(k), k + 1, KeyOf(k), pngs[k % 2], 0, u""});
  }
  return MakeDocument(records, {}, u"QXJ v 4.0.0", u"DS_SlideShow_Light", pictures);
}

// Plays the show through, a frame every half second (a slide lasts a little over a second), until
// every slide has been shown: the centre of each frame has the colour `expected` gives for its
// slide; never a draw that fails.
void PlayEverySlide(DS_SlideShow_Light& show, IDirect3DDevice9* device, int slides,
                    const std::function<uint32_t(size_t slide)>& expected) {
  std::vector<bool> shown(slides);
  for (int frame = 0; frame < 4 * slides && std::count(shown.begin(), shown.end(), true) < slides; ++frame) {
    show.Update(0.5f * static_cast<float>(frame));
    const size_t k = show.Sequence().Current();
    ASSERT_LT(k, static_cast<size_t>(slides));
    SCOPED_TRACE("slide " + std::to_string(k));
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | kUndrawn, 1.0f, 0);
    show.Render();
    device->EndScene();
    DS_PixelReadback pixels;
    ASSERT_TRUE(pixels.ReadBackBuffer(device));
    const uint32_t centre = pixels.At(kWidth / 2, kHeight / 2);
    EXPECT_TRUE(SameColour(centre, expected(k))) << std::hex << centre;
    shown[k] = true;
  }
  EXPECT_EQ(std::count(shown.begin(), shown.end(), true), slides) << "the show did not reach every slide";
}

TEST(PicturesRunOut, SlidesWhosePicturesWereMadeAreDrawnAndTheOthersShowNone) {
  if (sizeof(void*) == 8) GTEST_SKIP() << "a 64-bit process does not run out of address space";
  DS_WindowDevice window;
  ASSERT_TRUE(window.Open(kWidth, kHeight, L"pictures run out"));
  IDirect3DDevice9* device = window.Device();

  const std::vector<uint8_t> pngs[2] = {SolidPng(device, kSide, kSide, kColours[0]),
                                        SolidPng(device, kSide, kSide, kColours[1])};
  ASSERT_FALSE(pngs[0].empty());
  ASSERT_FALSE(pngs[1].empty());
  const std::vector<uint8_t> document = AlbumDocument(kSlides, pngs);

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

  // The slide shown has its own picture where it was made, the black of a slide without a picture
  // where it was not.
  PlayEverySlide(*show, device, kSlides, [&made](size_t k) { return made[k] ? kColours[k % 2] : 0x000000u; });

  // The device's own render targets are still to be had once the pictures have filled the rest.
  DS_ComHolder<IDirect3DTexture9> target;
  EXPECT_EQ(device->CreateTexture(kWidth, kHeight, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                  target.Receive(), nullptr),
            D3D_OK);
  show.reset();
  g_ViewState.ReleaseBorders();
  g_DocResManager = nullptr;
}

// An album of 12 pictures of 1024 x 768 on outputs of 1024 pixels, each made at the loader's own
// 1024 x 1024 (4 MB): 48 MB, where the share of each of 64 outputs is 20 MB. Every picture is made
// at the one side that lets them fit the share together, and every slide shows its picture.
TEST(SceneBudget, PicturesOverTheScenesShareAreMadeAtTheSideThatFitsItAndAllShown) {
  constexpr unsigned kOutputSide = 1024, kOutputs = 64, kWidthOfPicture = 1024, kHeightOfPicture = 768;
  constexpr int kAlbum = 12;
  DS_WindowDevice window;
  ASSERT_TRUE(window.Open(kWidth, kHeight, L"scene budget"));
  IDirect3DDevice9* device = window.Device();
  SetPictureOutputs(kOutputSide, kOutputs);
  ASSERT_EQ(ScenePictureBudget(), uint64_t{20} << 20);

  const std::vector<uint8_t> pngs[2] = {SolidPng(device, kWidthOfPicture, kHeightOfPicture, kColours[0]),
                                        SolidPng(device, kWidthOfPicture, kHeightOfPicture, kColours[1])};
  DS_PictureHeader header;
  ASSERT_TRUE(ReadPictureHeader(pngs[0].data(), pngs[0].size(), header));
  const DS_TextureLimits limits = CurrentDeviceTextureLimits();
  const unsigned side =
      ScenePictureSide(std::vector<DS_PictureHeader>(kAlbum, header), kOutputSide, limits, ScenePictureBudget());
  ASSERT_LT(side, kOutputSide) << "the album fits its share as it is";
  const DS_PictureTexture expected = PictureTextureSize(header, side, limits);

  const std::vector<uint8_t> document = AlbumDocument(kAlbum, pngs);
  std::unique_ptr<DS_SlideShow_Light> show = LoadSceneFromBytes(document.data(), document.size());
  ASSERT_TRUE(show);
  show->StartScene(2);
  uint64_t total = 0;
  for (int k = 0; k < kAlbum; ++k) {
    SCOPED_TRACE("picture " + std::to_string(k));
    const DS_ImageSet& set = show->ResourceManager()->GetImageSet(DS_ResourceKey{KeyOf(k), k + 1});
    ASSERT_TRUE(set.HasTexture());
    EXPECT_EQ(set.width, kWidthOfPicture);  // the layout keeps the picture's own size
    D3DSURFACE_DESC desc{};
    set.FirstTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, expected.width);
    EXPECT_EQ(desc.Height, expected.height);
    total += uint64_t{desc.Width} * desc.Height * 4;
  }
  EXPECT_LE(total, ScenePictureBudget());

  PlayEverySlide(*show, device, kAlbum, [](size_t k) { return kColours[k % 2]; });
  show.reset();
  g_ViewState.ReleaseBorders();
  g_DocResManager = nullptr;
  SetPictureOutputs(0, 1);
}

}  // namespace
