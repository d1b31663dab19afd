#include "core/resources/picture_header.h"

#include <cstring>

namespace {

uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }
uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t Little32(const uint8_t* p) { return Little16(p + 2) << 16 | Little16(p); }

bool Found(uint32_t w, uint32_t h, unsigned& width, unsigned& height) {
  if (w == 0 || h == 0) return false;
  width = w;
  height = h;
  return true;
}

bool ReadPng(const uint8_t* p, size_t size, unsigned& width, unsigned& height) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The first chunk is IHDR: its width and height, big-endian, follow its length and name.
  if (size < 24 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  return Found(Big32(p + 16), Big32(p + 20), width, height);
}

bool ReadJpeg(const uint8_t* p, size_t size, unsigned& width, unsigned& height) {
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  size_t at = 2;
  // Segments up to the first frame header: each a marker, a 16-bit length that counts itself,
  // and its body. Fill bytes (0xFF) may stand before a marker.
  while (at + 4 <= size) {
    if (p[at] != 0xFF) return false;
    const uint8_t marker = p[at + 1];
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    at += 2;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xD9 || marker == 0xDA) return false;                   // image end or scan first
    const uint32_t length = Big16(p + at);
    if (length < 2 || at + length > size) return false;
    // Frame headers SOF0-SOF15; C4 (Huffman tables), C8 and CC (arithmetic coding) are not.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7) return false;
      return Found(Big16(p + at + 5), Big16(p + at + 3), width, height);
    }
    at += length;
  }
  return false;
}

bool ReadBmp(const uint8_t* p, size_t size, unsigned& width, unsigned& height) {
  if (size < 26 || p[0] != 'B' || p[1] != 'M') return false;
  const uint32_t info = Little32(p + 14);
  if (info == 12) return Found(Little16(p + 18), Little16(p + 20), width, height);
  if (info < 40) return false;
  const auto w = static_cast<int32_t>(Little32(p + 18));
  const auto h = static_cast<int32_t>(Little32(p + 22));
  // A negative height is a picture stored top row first.
  if (w <= 0 || h == INT32_MIN) return false;
  return Found(static_cast<uint32_t>(w), static_cast<uint32_t>(h < 0 ? -h : h), width, height);
}

bool ReadDds(const uint8_t* p, size_t size, unsigned& width, unsigned& height) {
  if (size < 20 || std::memcmp(p, "DDS ", 4) != 0 || Little32(p + 4) != 124) return false;
  return Found(Little32(p + 16), Little32(p + 12), width, height);
}

// TGA has no signature: its 18-byte header is known by values that only it allows.
bool ReadTga(const uint8_t* p, size_t size, unsigned& width, unsigned& height) {
  if (size < 18 || p[1] > 1) return false;
  const uint8_t type = p[2], depth = p[16];
  const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (!knownType || !knownDepth) return false;
  return Found(Little16(p + 12), Little16(p + 14), width, height);
}

}  // namespace

bool ReadPictureSize(const void* data, size_t size, unsigned& width, unsigned& height) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (!p) return false;
  return ReadPng(p, size, width, height) || ReadJpeg(p, size, width, height) || ReadBmp(p, size, width, height) ||
         ReadDds(p, size, width, height) || ReadTga(p, size, width, height);
}
