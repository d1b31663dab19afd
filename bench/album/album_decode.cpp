// The decoding alone of an album's photographs, for the album bench to set the saver's start-up
// against, decoded as the saver's load decodes a scene: every photograph's header read first, one
// side chosen for all of them from the output's and the scene's share of the texture budget, then
// each decoded once on a device with the saver's picture decoder within that side. Timed in wall
// and CPU seconds, the header reads included.
//
//   vq_bench_album_decode <longest output side> <photograph>...
//   vq_bench_album_decode <longest output side> --plan <count> <photograph>
// The first prints one line per photograph (picture and texture size, seconds) and a closing
// summary; the second decodes nothing and says which texture an album of <count> photographs like
// the one given gets on that output.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <vector>

#include "bench/bench_support.h"
#include "core/resources/picture_bound.h"
#include "core/resources/picture_decoders.h"
#include "core/resources/picture_header.h"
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

// The texture a picture gets within `side` on this device, as "W x H (MB)".
void PrintTexture(const DS_PictureHeader& picture, unsigned side, const DS_TextureLimits& limits) {
  const DS_PictureTexture texture = PictureTextureSize(picture, side, limits);
  std::printf("texture %u x %u (%.1f MB)", texture.width, texture.height,
              PictureTextureBytes(picture, side, limits) / 1048576.0);
}

// The side the album's photographs get on this output, what it gives each of them, and what the
// output alone would give them: two lines the album bench reads.
unsigned ChooseAlbumSide(const std::vector<DS_PictureHeader>& pictures) {
  const DS_TextureLimits limits = CurrentDeviceTextureLimits();
  const unsigned output = PictureOutputSide();
  const unsigned side = ScenePictureSide(pictures, output, limits, ScenePictureBudget());
  if (pictures.empty()) return side;
  uint64_t together = 0;
  for (const DS_PictureHeader& picture : pictures) together += PictureTextureBytes(picture, side, limits);
  std::printf("output %u: ", output);
  PrintTexture(pictures.front(), output, limits);
  std::printf("\nscene side %u for %zu photographs: ", side, pictures.size());
  PrintTexture(pictures.front(), side, limits);
  std::printf(" each, %.1f MB together of a budget of %.1f MB\n", together / 1048576.0,
              ScenePictureBudget() / 1048576.0);
  return side;
}

}  // namespace

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const bool plan = argc == 5 && std::wcscmp(argv[2], L"--plan") == 0;
  if (argc < 3 || (!plan && std::wcscmp(argv[2], L"--plan") == 0)) {
    std::fprintf(stderr,
                 "usage: vq_bench_album_decode <longest output side> <photograph>...\n"
                 "       vq_bench_album_decode <longest output side> --plan <count> <photograph>\n");
    return 2;
  }
  DS_WindowDevice device;
  if (!device.Open(64, 64, L"album decode")) {
    std::fprintf(stderr, "no Direct3D device\n");
    return 1;
  }
  // One output, as the saver on one monitor.
  SetPictureOutputs(static_cast<unsigned>(_wtoi(argv[1])), 1);

  if (plan) {
    DS_PictureHeader picture;
    if (!ReadPictureFileHeader(argv[4], picture)) {
      std::fprintf(stderr, "no picture header in %ls\n", argv[4]);
      return 1;
    }
    ChooseAlbumSide(std::vector<DS_PictureHeader>(static_cast<size_t>(_wtoi(argv[3])), picture));
    LocalFree(argv);
    return 0;
  }

  const double h0 = WallSeconds(), hc0 = CpuSeconds();
  std::vector<DS_PictureHeader> pictures;
  for (int i = 2; i < argc; ++i) {
    DS_PictureHeader picture;
    if (ReadPictureFileHeader(argv[i], picture)) pictures.push_back(picture);
  }
  const unsigned side = ChooseAlbumSide(pictures);
  const double headerWall = WallSeconds() - h0, headerCpu = CpuSeconds() - hc0;
  double wall = headerWall, cpu = headerCpu;

  unsigned long long textureBytes = 0;
  int refused = 0;
  unsigned firstWidth = 0, firstHeight = 0;
  bool alike = true;
  std::vector<DS_TextureInfo> kept;  // held to the end, as the saver holds its album
  {
    const DS_ScenePictureSide sceneSide(side);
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
      if (i == 2) {
        firstWidth = desc.Width;
        firstHeight = desc.Height;
      }
      alike = alike && desc.Width == firstWidth && desc.Height == firstHeight;
      std::printf("photograph %d: %u x %u -> texture %u x %u, %.3f s wall, %.3f s cpu\n", i - 1, picture.width,
                  picture.height, desc.Width, desc.Height, w, c);
      kept.push_back(picture);
    }
  }
  std::printf("decoded %d photographs: %.2f s wall, %.2f s cpu (headers %.2f s wall), textures %.1f MB, ", argc - 2,
              wall, cpu, headerWall, textureBytes / 1048576.0);
  if (alike)
    std::printf("each %u x %u", firstWidth, firstHeight);
  else
    std::printf("of several sizes");
  std::printf(", refused %d\n", refused);
  std::fflush(stdout);
  LocalFree(argv);
  std::printf("exit status 0\n");
  return 0;
}
