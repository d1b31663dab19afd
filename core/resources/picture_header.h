// The pixel size a picture states in its header, read without decoding anything, for the formats
// the texture loaders take: PNG, JPEG, BMP and a bitmap without its file header, DDS, TGA, the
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

// False, sizes untouched, for bytes of none of those formats, a header cut short, or a size of 0.
bool ReadPictureSize(const void* data, size_t size, unsigned& width, unsigned& height);
