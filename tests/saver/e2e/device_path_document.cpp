// Writes the scene document of the end-to-end run that watches which files the saver opens:
//   vq_device_path_document <document out> <folder>
// Its pictures, resource libraries and music files are named by device names and by paths in the
// device namespace, none of which the saver may open, beside controls that it must open: a
// picture named by its full path, the resource library beside the program, a music file with a
// plain name, which is written to the temporary folder, and a music file linked by its full path
// (no bytes), which the music graph opens where it is. Before that linked control the list links
// a music file that is not there (moved_away.wav, never written): the graph cannot start it, and
// the saver must go on to the control. All of them are read when the scene starts. Files the
// document names are written into <folder> (a Windows path): control.dds and linked_control.wav,
// and namespace.dds, namespace.wav and linked.wav, which it names only through the device
// namespace ("\\.\<folder>\..."). The test puts namespace_res.dll there.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/dds_bytes.h"
#include "tests/support/test_bytes.h"
#include "tools/fixtures/test_wav.h"

namespace {

bool WriteFile(const std::wstring& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    std::printf("usage: vq_device_path_document <document out> <folder>\n");
    return 2;
  }
  const std::wstring folder = std::wstring(argv[2]) + L"\\";
  TestDds picture;
  picture.format = test_dds::kA8R8G8B8;
  picture.width = picture.height = 16;
  const std::vector<uint8_t> tone = MakeToneWav(440.0, 0.2, 8000);
  if (!WriteFile(folder + L"control.dds", picture.Bytes()) || !WriteFile(folder + L"namespace.dds", picture.Bytes()) ||
      !WriteFile(folder + L"namespace.wav", tone) || !WriteFile(folder + L"linked.wav", tone) ||
      !WriteFile(folder + L"linked_control.wav", tone)) {
    std::printf("cannot write into %ls\n", folder.c_str());
    return 1;
  }
  const std::u16string in(folder.begin(), folder.end());
  const std::u16string controlPicture = in + u"control.dds";
  const std::u16string inNamespace = u"\\\\.\\" + in;

  // The manager's picture table is decoded as the document is read: pictures named by a path
  // (read from the file), then pictures of resource libraries (an empty name).
  std::vector<TestPicture> pictures;
  int64_t stamp = 100;
  for (const std::u16string& path :
       {std::u16string(u"CON"), std::u16string(u"COM1.jpg"), std::u16string(u"aux"), std::u16string(u"CONIN$"),
        std::u16string(u"Nul .dds"), std::u16string(u"\\\\.\\COM3"), std::u16string(u"C:\\windows\\LPT1.png"),
        std::u16string(u"COM\u00B2.png"), inNamespace + u"namespace.dds", controlPicture})
    pictures.push_back({path, ++stamp, path, {}, 0, u""});
  for (const std::u16string& library :
       {std::u16string(u"COM2.dll"), inNamespace + u"namespace_res.dll", std::u16string(u"common_res.dll")})
    pictures.push_back({library, 5, u"", {}, 5, library});

  // Two slides: one whose picture is a device, which falls back, and the control picture.
  std::vector<TestSlide> slides(2);
  slides[0].picture = u"CON";
  slides[0].pictureStamp = 101;
  slides[1].picture = controlPicture;
  slides[1].pictureStamp = stamp;
  for (TestSlide& slide : slides) {
    slide.fadeIn = slide.fadeOut = 0;
    slide.display = 1;
  }

  // Every music file is extracted at the start, in order; the first that has something to play is
  // handed to the music graph. The refused files come first, the linked ones (no bytes) before
  // all, so that a saver that hands a refused file on opens the device as its music starts. The
  // missing linked file is then the first file handed to the graph, which cannot start it; the
  // linked control after it is the first to play, and the graph opens it only when the saver
  // goes on past the missing one. The embedded control is opened as it is written.
  std::vector<TestMusic> music;
  for (const std::u16string& path : {std::u16string(u"CON"), std::u16string(u"COM1.wav"), std::u16string(u"nul"),
                                     inNamespace + u"linked.wav"})
    music.push_back({u"linked device", path, {}});
  for (const std::u16string& path :
       {std::u16string(u"CON"), std::u16string(u"nul.wav"), std::u16string(u"COM1.txt"), std::u16string(u"lpt2"),
        std::u16string(u"CONIN$"), std::u16string(u"Aux.mp3"), std::u16string(u"\\\\.\\COM3"),
        inNamespace + u"namespace.wav"})
    music.push_back({u"device", path, tone});
  music.push_back({u"linked missing", in + u"moved_away.wav", {}});
  music.push_back({u"linked control", in + u"linked_control.wav", {}});
  music.push_back({u"control", u"D:\\Music\\vq_control_song.wav", tone});

  if (!WriteFile(argv[1], MakeDocument(slides, music, u"QXJ v 4.0.0", u"DS_SlideShow_Light", pictures))) {
    std::printf("cannot write %ls\n", argv[1]);
    return 1;
  }
  return 0;
}
