// The decoding alone of an album's photographs, for the album bench to set the saver's start-up
// against: each file decoded once on a device with the saver's picture decoder and the bound of a
// given output side, as the saver's load does, timed in wall and CPU seconds.
//
//   vq_bench_album_decode <longest output side> <photograph>...
// Prints one line per photograph (picture and texture size, seconds) and a closing summary.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/bench_support.h"
#include "core/resources/picture_bound.h"
#include "core/resources/picture_decoders.h"
#include "tools/device/window_device.h"

namespace {

bool ReadFileBytes(const wchar_t* path, std::vector<uint8_t>& bytes) {
  FILE* file = _wfopen(path, L"rb");
  if (!file) return false;
  std::fseek(file, 0, SEEK_END);
  bytes.resize(static_cast<size_t>(std::ftell(file)));
  std::fseek(file, 0, SEEK_SET);
  const bool ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  std::fclose(file);
  return ok;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argc < 3) {
    std::fprintf(stderr, "usage: vq_bench_album_decode <longest output side> <photograph>...\n");
    return 2;
  }
  DS_WindowDevice device;
  if (!device.Open(64, 64, L"album decode")) {
    std::fprintf(stderr, "no Direct3D device\n");
    return 1;
  }
  SetPictureOutputs(static_cast<unsigned>(_wtoi(argv[1])), 1);
  double wall = 0.0, cpu = 0.0;
  unsigned long long textureBytes = 0;
  int refused = 0;
  std::vector<DS_TextureInfo> kept;  // held to the end, as the saver holds its album
  for (int i = 2; i < argc; ++i) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(argv[i], bytes)) {
      std::fprintf(stderr, "cannot read %ls\n", argv[i]);
      return 1;
    }
    const double w0 = WallSeconds(), c0 = CpuSeconds();
    DS_TextureInfo picture = LoadTextureInfoFromMemory(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const double w = WallSeconds() - w0, c = CpuSeconds() - c0;
    wall += w;
    cpu += c;
    D3DSURFACE_DESC desc{};
    if (picture.HasTexture()) {
      picture.texture->GetLevelDesc(0, &desc);
      textureBytes += 4ull * desc.Width * desc.Height;
    } else {
      ++refused;
    }
    std::printf("photograph %d: %u x %u -> texture %u x %u, %.3f s wall, %.3f s cpu\n", i - 1, picture.width,
                picture.height, desc.Width, desc.Height, w, c);
    kept.push_back(picture);
  }
  std::printf("decoded %d photographs: %.2f s wall, %.2f s cpu, textures %.1f MB, refused %d\n", argc - 2, wall, cpu,
              textureBytes / 1048576.0, refused);
  std::fflush(stdout);
  LocalFree(argv);
  std::printf("exit status 0\n");
  return 0;
}
