// How large a decoded picture's texture may be, and which pictures are not decoded at all.
//
// The texture loaders' own size for a picture is the power of two at or above each side: a 12 MP
// photograph of 4032 x 3024 becomes a 4096 x 4096 texture of 64 MB, which no screen shows and
// which a 32-bit process can hold only a few of. A picture whose loader texture would be larger
// than any output can show, or than the device allows, is therefore decoded to a smaller texture
// that keeps its aspect; the picture keeps its own size for the layout (DS_TextureInfo). Every
// other picture is decoded exactly as the loader sizes it.
//
// Before anything is decoded the picture's size is read from its header: a picture whose
// decoding would not fit the process (a decompression bomb of a few megabytes that claims
// 40000 x 40000 pixels, say) is refused as a picture that cannot be decoded is refused.
//
// Platform-free: the device's limits come in as plain numbers.
#pragma once

#include <cstdint>

// What the device allows of a picture's texture.
struct DS_TextureLimits {
  unsigned maxWidth = 0;   // 0: no limit known
  unsigned maxHeight = 0;
  // Only power-of-two sides. A device whose non-power-of-two textures are conditional (clamped
  // addressing, one level) counts as such: a picture may be tiled by the kinds that use it.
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

// The smallest power of two at or above `n` (1 for 0); saturates at 2^31.
unsigned PowerOfTwoAtOrAbove(unsigned n);

// The side no picture texture needs to exceed when the largest output's longer side is
// `longestOutputSide`: the smallest power of two at or above it. 0 (no bound) for 0.
unsigned OutputTextureSide(unsigned longestOutputSide);

// The texture for a picture of width x height pixels, on outputs whose longer side is at most
// `longestOutputSide` (0: unknown, only the device bounds it) and a device with `limits`. A
// picture of 0 pixels is left to the loader, which refuses it.
DS_PictureTexture ChoosePictureTexture(unsigned width, unsigned height, unsigned longestOutputSide,
                                       const DS_TextureLimits& limits);

// The longer side of the largest output the pictures are decoded for: set by the program that
// shows them before it loads a scene (the saver from its monitors), read by every picture
// decoder. 0 until then: only the device bounds a texture.
void SetPictureOutputSide(unsigned longestOutputSide);
unsigned PictureOutputSide();
