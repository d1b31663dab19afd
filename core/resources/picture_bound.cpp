/*
 * Computes, from plain numbers, the texture size each picture is decoded to and the side that
 * bounds all of a scene's pictures, with three file-level values as shared state. ScenePictureSide
 * searches for the side at which the bytes from PictureTextureBytes, through PictureTextureSize
 * and ChoosePictureTexture, add up to no more than the budget. ChoosePictureTexture first refuses
 * any picture whose PictureDecodingBytes exceed kPictureDecodingBudget. SetPictureOutputs must run
 * before a scene loads for a side or budget to apply. DS_ScenePictureSide then replaces the
 * output's side for the scene and restores it afterwards.
 */
#include "core/resources/picture_bound.h"

#include <algorithm>
#include <cmath>

namespace {

unsigned g_OutputSide = 0;
// The count is never 0, since ScenePictureBudget divides by it.
unsigned g_OutputCount = 1;
unsigned g_SceneSide = 0;  // 0: no scene is being loaded

unsigned PowerOfTwoAtOrBelow(unsigned n) {
  // Comparing with n / 2 keeps p * 2 from overflowing: 1000 gives 512, and 0 gives 1.
  unsigned p = 1;
  while (p <= n / 2) p *= 2;
  return p;
}

// The power of two nearest to `n` by ratio: of the two around it, the one it is fewer times off.
unsigned NearestPowerOfTwo(unsigned n) {
  const unsigned below = PowerOfTwoAtOrBelow(n);
  // A value of 2^31 or more is returned as it is, because doubling it would overflow.
  if (below == n || below >= (1u << 31)) return below;
  // n is nearer below when n / below < 2 * below / n, that is when n * n < 2 * below * below: 1400
  // gives 1024 and 1500 gives 2048.
  return uint64_t{n} * n < uint64_t{below} * below * 2 ? below : below * 2;
}

}  // namespace

uint64_t PictureDecodingBytes(unsigned width, unsigned height, unsigned sourceBytesPerPixel) {
  // The frame counts at least 4 bytes a pixel and the converted copy 4 more, so the default source
  // counts 8.
  const uint64_t frame = std::max(sourceBytesPerPixel, 4u), converted = 4;
  const uint64_t pixels = uint64_t{width} * uint64_t{height}, perPixel = frame + converted;
  // Sides that a header may claim, 2^31 x 2^31 say, would wrap to a small number.
  if (pixels > UINT64_MAX / perPixel) return UINT64_MAX;
  return pixels * perPixel;
}

unsigned PowerOfTwoAtOrAbove(unsigned n) {
  // The p < 2^31 test stops the doubling before it overflows: 3024 gives 4096.
  unsigned p = 1;
  while (p < n && p < (1u << 31)) p *= 2;
  return p;
}

DS_PictureTexture ChoosePictureTexture(unsigned width, unsigned height, unsigned side, const DS_TextureLimits& limits,
                                       unsigned sourceBytesPerPixel) {
  DS_PictureTexture chosen;
  if (width == 0 || height == 0) return chosen;
  if (PictureDecodingBytes(width, height, sourceBytesPerPixel) > kPictureDecodingBudget) {
    chosen.kind = DS_PictureTexture::kRefused;
    return chosen;
  }
  // A device limit of 0 counts as no limit.
  const unsigned deviceWidth = limits.maxWidth == 0 ? ~0u : limits.maxWidth;
  const unsigned deviceHeight = limits.maxHeight == 0 ? ~0u : limits.maxHeight;
  const bool withinOutput = side == 0 || (width <= side && height <= side);
  // The loader would make power-of-two sides, so those sides, not the picture's own, are the ones
  // checked against the device.
  if (withinOutput && PowerOfTwoAtOrAbove(width) <= deviceWidth && PowerOfTwoAtOrAbove(height) <= deviceHeight)
    return chosen;

  const unsigned maxWidth = side == 0 ? deviceWidth : std::min(deviceWidth, side);
  const unsigned maxHeight = side == 0 ? deviceHeight : std::min(deviceHeight, side);
  // One scale for both sides keeps the picture's aspect in the texture.
  const double scale = std::min({1.0, static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height});
  // For 4032 x 3024 on side 1920, the scale is 0.476, giving sides of 1920 and 1440. Rounding to
  // the nearest value, then keeping it between 1 and the bound, stops a very thin side from
  // becoming 0.
  auto scaled = [scale](unsigned n, unsigned most) {
    const double rounded = std::floor(n * scale + 0.5);
    return std::clamp(static_cast<unsigned>(std::max(1.0, rounded)), 1u, most);
  };
  chosen.kind = DS_PictureTexture::kBounded;
  chosen.width = scaled(width, maxWidth);
  chosen.height = scaled(height, maxHeight);
  if (limits.powerOfTwoOnly) {
    // Here 1920 and 1440 become 2048 and 1024, and each is then capped at the largest power of two
    // the device allows.
    chosen.width = std::min(NearestPowerOfTwo(chosen.width), PowerOfTwoAtOrBelow(deviceWidth));
    chosen.height = std::min(NearestPowerOfTwo(chosen.height), PowerOfTwoAtOrBelow(deviceHeight));
  }
  return chosen;
}

DS_PictureTexture PictureTextureSize(const DS_PictureHeader& picture, unsigned side, const DS_TextureLimits& limits) {
  DS_PictureTexture chosen = ChoosePictureTexture(picture.width, picture.height, side, limits, picture.bytesPerPixel);
  // The loader's size is filled in so the budget counts real bytes. A refused or empty picture
  // stays 0 x 0 and so counts as nothing.
  if (chosen.kind == DS_PictureTexture::kLoaderSize && picture.width != 0 && picture.height != 0) {
    chosen.width = PowerOfTwoAtOrAbove(picture.width);
    chosen.height = PowerOfTwoAtOrAbove(picture.height);
  }
  return chosen;
}

uint64_t PictureTextureBytes(const DS_PictureHeader& picture, unsigned side, const DS_TextureLimits& limits) {
  const DS_PictureTexture texture = PictureTextureSize(picture, side, limits);
  return uint64_t{texture.width} * texture.height * picture.texelBytes;
}

unsigned ScenePictureSide(const std::vector<DS_PictureHeader>& pictures, unsigned outputSide,
                          const DS_TextureLimits& limits, uint64_t budget) {
  if (outputSide == 0) return 0;
  auto fits = [&](unsigned side) {
    uint64_t total = 0;
    for (const DS_PictureHeader& picture : pictures) {
      total += PictureTextureBytes(picture, side, limits);
      // Adding stops as soon as the budget is passed.
      if (total > budget) return false;
    }
    return true;
  };
  if (fits(outputSide)) return outputSide;
  // A smaller side never makes a texture larger: the largest side that fits lies between.
  unsigned low = 1, high = outputSide;  // fits(low) is taken, fits(high) is not
  // fits(1) is assumed, not tested, so 1 is returned when nothing fits.
  while (high - low > 1) {
    const unsigned middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return low;
}

void SetPictureOutputs(unsigned longestOutputSide, unsigned outputCount) {
  g_OutputSide = longestOutputSide;
  g_OutputCount = std::max(1u, outputCount);
}

unsigned PictureOutputSide() { return g_SceneSide != 0 ? g_SceneSide : g_OutputSide; }

uint64_t ScenePictureBudget() { return kPictureTextureBudget / g_OutputCount; }

// Saving the previous side lets these nest, since each one restores what was set before it.
DS_ScenePictureSide::DS_ScenePictureSide(unsigned side) : m_Previous(g_SceneSide) { g_SceneSide = side; }

DS_ScenePictureSide::~DS_ScenePictureSide() { g_SceneSide = m_Previous; }
