// What a picture states in its header, read without decoding anything, for the formats the
// texture loaders take: PNG, JPEG, BMP and a bitmap without its file header, DDS, TGA, the
// portable maps (PPM and its kin, PFM) and Radiance HDR.
//
// The loaders' own header read cannot serve: under Wine it decodes the whole picture (2.4 s and
// 312 MB for a 12000 x 9000 JPEG), and on a PNG claiming 40000 x 40000 pixels it writes past
// what it allocated and crashes the process.
//
// Platform-free; every read is bounded by `size`.
#pragma once

#include <cstddef>
#include <cstdint>

struct DS_PictureHeader {
  unsigned width = 0, height = 0;
  // The bytes a pixel of the source decoded in its own samples, a part of a byte counting as a
  // whole one: a 16-bit RGBA PNG 8, a colour JPEG 3, a colour float map or a Radiance picture 12
  // (three floats), a one-bit bitmap 1. The decoder's frame holds at least this much a pixel
  // (picture_bound.h).
  unsigned bytesPerPixel = 0;
  // The bytes of a texel of the texture the loader makes of it, never fewer: a DDS file's texture
  // keeps the file's format (8 for 16-bit channels, 16 for four floats, 1 for a block-compressed
  // one, counted up to a whole byte; 24-bit pixels get 32-bit texels); a PNG of 16-bit samples is
  // counted at 8; every other picture at 4 (a grey one may take fewer).
  unsigned texelBytes = 4;
};

// False, `header` untouched, for bytes of none of those formats, a header cut short, one the
// format's decoder refuses (a colour type PNG has not, a depth its colour type does not take,
// bits of a sample or a pixel the format does not define), or a size of 0.
bool ReadPictureHeader(const void* data, size_t size, DS_PictureHeader& header);
