// Writes one generated photograph as a binary PPM on standard output, for the album bench to feed
// to a JPEG encoder: a pair of flat colours of its own, one on its left half and one on its right
// (so that a screenshot tells which photograph is shown: a few well-told-apart colours make many
// pairs), its number in large white digits in the middle, and a camera's grain over everything
// (which is what makes a real photograph's JPEG a few megabytes).
//
//   vq_album_photo <width> <height> <left red> <left green> <left blue> <right red> <right green>
//                  <right blue> <number> [grain]
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Segments a-g of each digit, bit 0 = a (top), clockwise, g (middle) last.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool InSegment(int segments, double x, double y) {
  // x, y inside a digit's cell of 1 x 2 units; segments are 0.18 thick.
  const double t = 0.18;
  const bool top = y < t, middle = y > 1.0 - t / 2 && y < 1.0 + t / 2, bottom = y > 2.0 - t;
  const bool left = x < t, right = x > 1.0 - t;
  const bool upper = y < 1.0, lower = y >= 1.0;
  return ((segments & 0x01) && top) || ((segments & 0x02) && right && upper) ||
         ((segments & 0x04) && right && lower) || ((segments & 0x08) && bottom) ||
         ((segments & 0x10) && left && lower) || ((segments & 0x20) && left && upper) ||
         ((segments & 0x40) && middle);
}

uint32_t g_State = 0x12345678u;
uint32_t Next() {
  g_State ^= g_State << 13;
  g_State ^= g_State >> 17;
  g_State ^= g_State << 5;
  return g_State;
}

// Roughly normal noise of the given spread: the sum of four uniform bytes, centred.
int Grain(int spread) {
  const uint32_t r = Next();
  const int sum = static_cast<int>((r & 0xFF) + ((r >> 8) & 0xFF) + ((r >> 16) & 0xFF) + (r >> 24)) - 510;
  return sum * spread / 148;
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 10) {
    std::fprintf(stderr,
                 "usage: vq_album_photo <width> <height> <left red> <left green> <left blue> <right red> "
                 "<right green> <right blue> <number> [grain]\n");
    return 2;
  }
  const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
  int base[2][3];
  for (int side = 0; side < 2; ++side)
    for (int c = 0; c < 3; ++c) base[side][c] = std::atoi(argv[3 + side * 3 + c]);
  const std::string number = argv[9];
  const int spread = argc > 10 ? std::atoi(argv[10]) : 14;
  if (width <= 0 || height <= 0) return 2;
  g_State ^= static_cast<uint32_t>(std::atoi(argv[9]) * 2654435761u);

  // The digits: one quarter of the picture high, centred.
  const double cellH = height / 8.0, cellW = cellH * 0.55, gap = cellW * 0.4;
  const double textW = number.size() * (cellW + gap) - gap;
  const double left = (width - textW) / 2, top = height / 2.0 - cellH;

  std::printf("P6\n%d %d\n255\n", width, height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  for (int y = 0; y < height; ++y) {
    const double v = (y - top) / cellH;
    for (int x = 0; x < width; ++x) {
      bool digit = false;
      if (v >= 0 && v < 2.0 && x >= left && x < left + textW) {
        const double u = (x - left) / (cellW + gap);
        const size_t k = static_cast<size_t>(u);
        const double inCell = (u - k) * (cellW + gap) / cellW;
        if (k < number.size() && inCell < 1.0 && number[k] >= '0' && number[k] <= '9')
          digit = InSegment(kSegments[number[k] - '0'], inCell, v);
      }
      const int luma = Grain(spread);
      const int* colour = base[x < width / 2 ? 0 : 1];
      for (int c = 0; c < 3; ++c) {
        const int value = (digit ? 250 : colour[c]) + luma + Grain(spread / 3);
        row[static_cast<size_t>(x) * 3 + c] = Clamp(value);
      }
    }
    std::fwrite(row.data(), 1, row.size(), stdout);
  }
  return 0;
}
