#include "core/resources/picture_bound.h"

#include <algorithm>
#include <cmath>

namespace {

unsigned g_PictureOutputSide = 0;

unsigned PowerOfTwoAtOrBelow(unsigned n) {
  unsigned p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

}  // namespace

uint64_t PictureDecodingBytes(unsigned width, unsigned height, unsigned sourceBytesPerPixel) {
  const uint64_t frame = std::max(sourceBytesPerPixel, 4u), converted = 4;
  const uint64_t pixels = uint64_t{width} * uint64_t{height}, perPixel = frame + converted;
  // Sides that a header may claim, 2^31 x 2^31 say, would wrap to a small number.
  if (pixels > UINT64_MAX / perPixel) return UINT64_MAX;
  return pixels * perPixel;
}

unsigned PowerOfTwoAtOrAbove(unsigned n) {
  unsigned p = 1;
  while (p < n && p < (1u << 31)) p *= 2;
  return p;
}

unsigned OutputTextureSide(unsigned longestOutputSide) {
  return longestOutputSide == 0 ? 0 : PowerOfTwoAtOrAbove(longestOutputSide);
}

DS_PictureTexture ChoosePictureTexture(unsigned width, unsigned height, unsigned longestOutputSide,
                                       const DS_TextureLimits& limits) {
  DS_PictureTexture chosen;
  if (width == 0 || height == 0) return chosen;
  if (PictureDecodingBytes(width, height) > kPictureDecodingBudget) {
    chosen.kind = DS_PictureTexture::kRefused;
    return chosen;
  }
  unsigned maxWidth = limits.maxWidth == 0 ? ~0u : limits.maxWidth;
  unsigned maxHeight = limits.maxHeight == 0 ? ~0u : limits.maxHeight;
  if (const unsigned side = OutputTextureSide(longestOutputSide)) {
    maxWidth = std::min(maxWidth, side);
    maxHeight = std::min(maxHeight, side);
  }
  if (PowerOfTwoAtOrAbove(width) <= maxWidth && PowerOfTwoAtOrAbove(height) <= maxHeight) return chosen;

  // One scale for both sides keeps the picture's aspect in the texture.
  const double scale = std::min({1.0, static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height});
  auto side = [scale](unsigned n, unsigned most) {
    const double scaled = std::floor(n * scale + 0.5);
    return std::clamp(static_cast<unsigned>(std::max(1.0, scaled)), 1u, most);
  };
  chosen.kind = DS_PictureTexture::kBounded;
  chosen.width = side(width, maxWidth);
  chosen.height = side(height, maxHeight);
  if (limits.powerOfTwoOnly) {
    chosen.width = std::min(PowerOfTwoAtOrAbove(chosen.width), PowerOfTwoAtOrBelow(maxWidth));
    chosen.height = std::min(PowerOfTwoAtOrAbove(chosen.height), PowerOfTwoAtOrBelow(maxHeight));
  }
  return chosen;
}

void SetPictureOutputSide(unsigned longestOutputSide) { g_PictureOutputSide = longestOutputSide; }

unsigned PictureOutputSide() { return g_PictureOutputSide; }
