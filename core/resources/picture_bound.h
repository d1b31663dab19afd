// How large a decoded picture's texture may be, and which pictures are not decoded at all.
//
// The texture loaders' own size for a picture is the power of two at or above each side: a 12 MP
// photograph of 4032 x 3024 becomes a 4096 x 4096 texture of 64 MB, which no screen shows and
// which a 32-bit process can hold only a few of. A picture larger than the largest output, or
// than the device allows, is therefore decoded to a smaller texture that keeps its aspect: the
// output's longer side at most. The picture keeps its own size for the layout (DS_TextureInfo).
// Every other picture is decoded exactly as the loader sizes it.
//
// The pictures a scene decodes as it loads (its pictures and masks) share one budget: before the
// first of them is made, their sizes are read from their headers and their textures added up;
// where the sum is over the budget, the side the oversized ones are bounded by shrinks, by one
// factor for all, until it fits. An album of any length then plays every photograph, softer where
// it must be. Pictures decoded later (a kind's default picture from the resource library) are
// bounded by the output's side alone.
//
// Before anything is decoded the picture's size is read from its header: a picture whose
// decoding would not fit the process (a decompression bomb of a few megabytes that claims
// 40000 x 40000 pixels, say) is refused as a picture that cannot be decoded is refused.
//
// Platform-free: the device's limits come in as plain numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "core/resources/picture_header.h"

// What the device allows of a picture's texture.
struct DS_TextureLimits {
  unsigned maxWidth = 0;   // 0: no limit known
  unsigned maxHeight = 0;
  // Only power-of-two sides. A device whose non-power-of-two textures are conditional (clamped
  // addressing, one level) counts as such: a picture may be tiled by the kinds that use it. A
  // picture bounded for such a device gets, on each side, the power of two nearest to its bounded
  // side (by ratio): its memory stays within a factor of two of the bound's either way, where the
  // power of two above could take four times as much and the one below could be four times softer.
  bool powerOfTwoOnly = true;
};

// What a picture of a given size is decoded to.
struct DS_PictureTexture {
  enum Kind {
    kLoaderSize,  // the loader's own size (a power of two at or above each side), as always
    kBounded,     // width x height, smaller than the loader's size
    kRefused,     // not decoded: its decoding would not fit the process
  };
  Kind kind = kLoaderSize;
  unsigned width = 0, height = 0;  // kBounded only
};

// The bytes the picture decoder holds at its peak for a source of width x height pixels that
// decodes to `sourceBytesPerPixel` in its own samples (DS_PictureHeader), besides the texture: the
// codec's frame of the decoded source and the loader's converted copy in 32-bit pixels. The frame holds the
// source in its own pixels but never less than 32 bits of one: measured under Wine's D3DX, a
// JPEG takes 5.8 bytes a pixel and a PNG with alpha 7.8, within the 8 counted for any source of 8
// bits a sample (the default); a 16-bit RGBA PNG counts 12, a colour float map 16. Saturates.
uint64_t PictureDecodingBytes(unsigned width, unsigned height, unsigned sourceBytesPerPixel = 4);
// The most a picture's decoding may hold: 1 GiB, a quarter of the address space a
// large-address-aware 32-bit process has, of which the scene's textures take the rest. A 108 MP
// photograph (12000 x 9000, 864 MB) fits; 16000 x 12000 (1.5 GB) does not.
constexpr uint64_t kPictureDecodingBudget = uint64_t{1} << 30;

// The most the picture textures of the scenes being played may take together, over every output
// (each output decodes its own copy of the scene): 1.25 GiB, each counted in its texture's own
// texels. Of the 4 GB address space a large-address-aware 32-bit process has, measured under Wine
// with its GL driver: the textures a process can make run out at about 3.1 GB of them, with the
// program, Wine, the driver and the sound stack taking the rest. Beside this budget that leaves room for the
// decoding of one picture (up to the decoding budget), the document itself (a photograph's bytes,
// about 3.3 MB each, stay mapped with the program: 1 GB for 300 of them), the copy of the shown
// slide's pictures that the renderer uploads, and the render targets. 100 photographs of 12 MP
// on a 1920 x 1080 screen (1920 x 1440 textures of 11 MB) fit it as they are.
constexpr uint64_t kPictureTextureBudget = uint64_t{5} << 28;

// The smallest power of two at or above `n` (1 for 0); saturates at 2^31.
unsigned PowerOfTwoAtOrAbove(unsigned n);

// The texture for a picture of width x height pixels of `sourceBytesPerPixel` (PictureDecodingBytes),
// on outputs whose longer side is at most `side` (0: unknown, only the device bounds it) and a
// device with `limits`. A picture of 0 pixels is left to the loader, which refuses it.
DS_PictureTexture ChoosePictureTexture(unsigned width, unsigned height, unsigned side, const DS_TextureLimits& limits,
                                       unsigned sourceBytesPerPixel = 4);
// The size of the texture ChoosePictureTexture gives the picture (the loader's own size is the
// power of two at or above each side), and its bytes in the texels the loader makes of it
// (DS_PictureHeader::texelBytes); 0 x 0 when it is refused or has no pixels.
DS_PictureTexture PictureTextureSize(const DS_PictureHeader& picture, unsigned side, const DS_TextureLimits& limits);
uint64_t PictureTextureBytes(const DS_PictureHeader& picture, unsigned side, const DS_TextureLimits& limits);

// The side the pictures of one scene are bounded by so that their textures together take at most
// `budget` bytes: `outputSide` when they fit at it, else the largest smaller side at which they do
// (the same factor for every picture larger than it; 1 at the least). 0, no bound, when the output
// is not known.
unsigned ScenePictureSide(const std::vector<DS_PictureHeader>& pictures, unsigned outputSide,
                          const DS_TextureLimits& limits, uint64_t budget);

// The outputs the pictures are decoded for: the longer side of the largest and how many there are
// (each decodes its own copy of the scene). Set by the program that shows them before it loads a
// scene (the saver from its monitors). A side of 0 until then: only the device bounds a texture
// and no budget applies.
void SetPictureOutputs(unsigned longestOutputSide, unsigned outputCount);
// The side every picture decoder bounds its picture by: the scene's while one is being loaded
// (DS_ScenePictureSide), else the largest output's.
unsigned PictureOutputSide();
// The share of kPictureTextureBudget of each output's scene.
uint64_t ScenePictureBudget();

// While it lives, the pictures decoded are bounded by the side chosen for their scene
// (ScenePictureSide) in place of the output's; the side before it comes back when it goes.
class DS_ScenePictureSide {
 public:
  explicit DS_ScenePictureSide(unsigned side);
  ~DS_ScenePictureSide();
  DS_ScenePictureSide(const DS_ScenePictureSide&) = delete;
  DS_ScenePictureSide& operator=(const DS_ScenePictureSide&) = delete;

 private:
  unsigned m_Previous;
};
