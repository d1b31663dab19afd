#include "core/resources/picture_header.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Big16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }
uint32_t Little16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t Little32(const uint8_t* p) { return Little16(p + 2) << 16 | Little16(p); }

// The whole bytes that `bits` take.
unsigned BytesFor(uint32_t bits) { return static_cast<unsigned>((uint64_t{bits} + 7) / 8); }

// The texels of the texture the loaders make of a picture: 32 bits, or fewer for a grey one, but
// for the pictures of wider samples: a DDS file keeps its own format, a PNG of 16-bit samples may
// get 64-bit texels.
constexpr unsigned kLoaderTexelBytes = 4;

bool Found(uint32_t w, uint32_t h, unsigned bytesPerPixel, DS_PictureHeader& out,
           unsigned texelBytes = kLoaderTexelBytes) {
  if (w == 0 || h == 0) return false;
  out.width = w;
  out.height = h;
  out.bytesPerPixel = bytesPerPixel;
  out.texelBytes = texelBytes;
  return true;
}

bool ReadPng(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The first chunk is IHDR: after its length and name, the width and height (big-endian), the
  // bits of a sample and the colour type.
  if (size < 26 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return false;
  const uint8_t depth = p[24];
  // Each colour type has its own depths: grey 1 to 16 bits, a palette index 1 to 8, the others
  // 8 or 16; the PNG decoder refuses any other colour type or depth.
  unsigned samples = 0;
  bool depthAllowed = depth == 8 || depth == 16;
  switch (p[25]) {
    case 0:  // grey
      samples = 1;
      depthAllowed = depthAllowed || depth == 1 || depth == 2 || depth == 4;
      break;
    case 3:  // a palette index
      samples = 1;
      depthAllowed = depth == 1 || depth == 2 || depth == 4 || depth == 8;
      break;
    case 2: samples = 3; break;  // RGB
    case 4: samples = 2; break;  // grey and alpha
    case 6: samples = 4; break;  // RGBA
    default: return false;
  }
  if (!depthAllowed) return false;
  // A loader that keeps 16-bit samples makes texels of four of them (Wine's D3DX decodes no such
  // PNG; counted all the same).
  return Found(Big32(p + 16), Big32(p + 20), BytesFor(samples * depth), out, depth == 16 ? 8 : kLoaderTexelBytes);
}

bool ReadJpeg(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  size_t at = 2;
  // Segments up to the first frame header: each a marker, a 16-bit length that counts itself,
  // and its body. Between them the JPEG library looks for the next marker past anything else, and
  // so does this reader: stray bytes (some cameras and editors write them), fill bytes (0xFF) and
  // a stuffed zero (0xFF 0x00, no marker).
  while (at < size) {
    while (at < size && p[at] != 0xFF) ++at;
    while (at < size && p[at] == 0xFF) ++at;
    if (at >= size) return false;
    const uint8_t marker = p[at++];
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    // A second image start, the image end or a scan before any frame: the library decodes nothing.
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return false;
    if (at + 2 > size) return false;
    const uint32_t length = Big16(p + at);
    if (at + length > size) return false;
    // Frame headers SOF0-SOF15; C4 (Huffman tables), C8 and CC (arithmetic coding) are not.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // The sample's bits, height, width and the count of components. A lossless frame (SOF3,
      // SOF7, SOF11, SOF15) has samples of 2 to 16 bits, every other one of 8 or 12; the decoders
      // take a grey, a colour or a four-colour (CMYK) picture, one to four components.
      if (length < 8) return false;
      const uint8_t precision = p[at + 2], components = p[at + 7];
      const bool lossless = (marker & 0x03) == 0x03;
      const bool precisionDefined = lossless ? precision >= 2 && precision <= 16 : precision == 8 || precision == 12;
      if (!precisionDefined || components == 0 || components > 4) return false;
      return Found(Big16(p + at + 5), Big16(p + at + 3), components * BytesFor(precision), out);
    }
    // A length below its own two bytes skips just them, as in the library.
    at += std::max<uint32_t>(length, 2);
  }
  return false;
}

// A device-independent bitmap's own header (what a BMP file holds after its 14-byte file
// header): the old 12-byte core header of 16-bit fields, or an info header of 40 bytes or more.
// Either holds width, height, planes and the bits of a pixel in that order. The core header knows
// pixels of 1, 4, 8 and 24 bits; the info header 16 and 32 besides (0, a JPEG or PNG inside the
// bitmap, no decoder of bitmaps takes).
bool ReadDibHeader(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 12) return false;
  const uint32_t info = Little32(p);
  auto defined = [info](uint32_t bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || (info != 12 && (bits == 16 || bits == 32));
  };
  if (info == 12) {
    const uint32_t bits = Little16(p + 10);
    return defined(bits) && Found(Little16(p + 4), Little16(p + 6), BytesFor(bits), out);
  }
  if (info < 40 || size < 16) return false;
  const auto w = static_cast<int32_t>(Little32(p + 4));
  const auto h = static_cast<int32_t>(Little32(p + 8));
  const uint32_t bits = Little16(p + 14);
  // A negative height is a picture stored top row first.
  if (w <= 0 || h == INT32_MIN || !defined(bits)) return false;
  return Found(static_cast<uint32_t>(w), static_cast<uint32_t>(h < 0 ? -h : h), BytesFor(bits), out);
}

bool ReadBmp(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  return size >= 14 && p[0] == 'B' && p[1] == 'M' && ReadDibHeader(p + 14, size - 14, out);
}

// A bitmap without its file header has no signature: it is known by its header's size, one of
// those Windows defines, and its one plane.
bool ReadDib(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 4) return false;
  const uint32_t info = Little32(p);
  const size_t planes = info == 12 ? 8 : 12;
  const bool known = info == 12 || info == 40 || info == 52 || info == 56 || info == 108 || info == 124;
  return known && size >= planes + 2 && Little16(p + planes) == 1 && ReadDibHeader(p, size, out);
}

bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A decimal number after blanks (and, where `comments`, '#' comments to the end of their line);
// false past the end or above 2^32 - 1.
bool ReadDecimal(const uint8_t* p, size_t size, size_t& at, bool comments, uint32_t& value) {
  for (;;) {
    while (at < size && IsBlank(p[at])) ++at;
    if (!comments || at >= size || p[at] != '#') break;
    while (at < size && p[at] != '\n') ++at;
  }
  uint64_t number = 0;
  const size_t first = at;
  while (at < size && p[at] >= '0' && p[at] <= '9') {
    number = number * 10 + (p[at++] - '0');
    if (number > 0xFFFFFFFFu) return false;
  }
  // The number must be followed by something: a number cut by the end may go on beyond it.
  if (at == first || at >= size) return false;
  value = static_cast<uint32_t>(number);
  return true;
}

// The portable bitmaps, grey maps and pixmaps ("P1" to "P6") and float maps ("PF", "Pf"): the
// signature, then width and height in decimal, and for the grey maps and pixmaps the largest
// sample value, which makes a sample two bytes above 255.
bool ReadPortableMap(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 3 || p[0] != 'P' || !((p[1] >= '1' && p[1] <= '6') || p[1] == 'F' || p[1] == 'f') || !IsBlank(p[2]))
    return false;
  const uint8_t kind = p[1];
  const bool floats = kind == 'F' || kind == 'f';
  size_t at = 2;
  uint32_t w = 0, h = 0;
  if (!ReadDecimal(p, size, at, !floats, w) || !ReadDecimal(p, size, at, !floats, h)) return false;
  if (floats) return Found(w, h, kind == 'F' ? 12 : 4, out);  // three 32-bit floats, or one
  if (kind == '1' || kind == '4') return Found(w, h, 1, out);  // one bit a pixel
  uint32_t largest = 0;
  if (!ReadDecimal(p, size, at, true, largest)) return false;
  const unsigned samples = kind == '3' || kind == '6' ? 3 : 1;
  return Found(w, h, samples * (largest > 255 ? 2 : 1), out);
}

// Radiance pictures: "#?" and header lines up to an empty line, then the resolution line, such
// as "-Y 768 +X 1024" (rows first) or "+X 1024 -Y 768" (columns first). Their shared-exponent
// pixels decode to three 32-bit floats.
bool ReadRadiance(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 2 || p[0] != '#' || p[1] != '?') return false;
  size_t at = 2;
  for (;;) {
    while (at < size && p[at] != '\n') ++at;
    if (at + 1 >= size) return false;
    if (p[++at] == '\n') break;  // the empty line that ends the header
  }
  ++at;
  uint32_t sides[2] = {};
  char axes[2] = {};
  for (int i = 0; i < 2; ++i) {
    while (at < size && p[at] == ' ') ++at;
    if (at + 2 > size || (p[at] != '-' && p[at] != '+') || (p[at + 1] != 'X' && p[at + 1] != 'Y')) return false;
    axes[i] = static_cast<char>(p[at + 1]);
    at += 2;
    if (!ReadDecimal(p, size, at, false, sides[i])) return false;
  }
  if (axes[0] == axes[1]) return false;
  const unsigned kFloatRgb = 12;
  return axes[0] == 'Y' ? Found(sides[1], sides[0], kFloatRgb, out) : Found(sides[0], sides[1], kFloatRgb, out);
}

// What a DDS pixel format (32 bytes: size, flags, four-character code, bits of a pixel, masks)
// decodes to: the bytes a pixel of the source, and those of a texel of the texture the loader
// makes, which keeps the file's format (24-bit pixels excepted: no device takes them, they become
// 32-bit texels). The wide formats are given by a Direct3D format's number in place of the code;
// the other codes are block-compressed formats (half a byte or one byte a texel, counted as one)
// or YUV ones, converted to 32-bit texels. False for bits of a pixel the format does not define.
bool ReadDdsPixelFormat(const uint8_t* format, unsigned& bytesPerPixel, unsigned& texelBytes) {
  constexpr uint32_t kFourCC = 0x4;
  if ((Little32(format + 4) & kFourCC) == 0) {
    const uint32_t bits = Little32(format + 12);
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    bytesPerPixel = bits / 8;
    texelBytes = bits == 24 ? 4 : bits / 8;
    return true;
  }
  switch (Little32(format + 8)) {
    case 36:   // A16B16G16R16
    case 110:  // Q16W16V16U16
    case 113:  // A16B16G16R16F
    case 115:  // G32R32F
      bytesPerPixel = texelBytes = 8;
      return true;
    case 116:  // A32B32G32R32F
      bytesPerPixel = texelBytes = 16;
      return true;
    case 111:  // R16F
      bytesPerPixel = texelBytes = 2;
      return true;
    case 112:  // G16R16F
    case 114:  // R32F
      bytesPerPixel = texelBytes = 4;
      return true;
    case 0x31545844:  // "DXT1"
    case 0x32545844:  // "DXT2"
    case 0x33545844:  // "DXT3"
    case 0x34545844:  // "DXT4"
    case 0x35545844:  // "DXT5"
      bytesPerPixel = 2;
      texelBytes = 1;
      return true;
    default:
      bytesPerPixel = 2;
      texelBytes = kLoaderTexelBytes;
      return true;
  }
}

// The magic and the whole 124-byte header: height and width at 12 and 16, the pixel format at 76.
bool ReadDds(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 128 || std::memcmp(p, "DDS ", 4) != 0 || Little32(p + 4) != 124) return false;
  unsigned bytesPerPixel = 0, texelBytes = 0;
  return ReadDdsPixelFormat(p + 76, bytesPerPixel, texelBytes) &&
         Found(Little32(p + 16), Little32(p + 12), bytesPerPixel, out, texelBytes);
}

// TGA has no signature: its 18-byte header is known by values that only it allows.
bool ReadTga(const uint8_t* p, size_t size, DS_PictureHeader& out) {
  if (size < 18 || p[1] > 1) return false;
  const uint8_t type = p[2], depth = p[16];
  const bool knownType = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  if (!knownType || !knownDepth) return false;
  return Found(Little16(p + 12), Little16(p + 14), BytesFor(depth), out);
}

}  // namespace

bool ReadPictureHeader(const void* data, size_t size, DS_PictureHeader& header) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (!p) return false;
  return ReadPng(p, size, header) || ReadJpeg(p, size, header) || ReadBmp(p, size, header) ||
         ReadDds(p, size, header) || ReadPortableMap(p, size, header) || ReadRadiance(p, size, header) ||
         ReadDib(p, size, header) || ReadTga(p, size, header);
}
