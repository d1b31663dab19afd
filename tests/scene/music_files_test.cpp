// The scene's music files as a scene record hands them to its playlist: each is extracted in
// list order, and only those that have something to play are handed on. Needs no sound server.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "scene/ds_audio_file.h"

namespace {

std::wstring TempDir() {
  WCHAR buffer[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH, buffer);
  return std::wstring(buffer, n);
}

struct Entry {
  std::wstring storedPath;
  std::vector<uint8_t> bytes;  // none: the file is linked by its stored path
  std::wstring playsFrom;      // the entry's path after extraction; empty when refused
};

TEST(SceneMusicFiles, FilesNamedByADeviceAreLeftOutAndTheOthersKeepTheirOrder) {
  const std::wstring linked = TempDir() + L"vq_scene_music_linked.wav";
  { std::ofstream(linked.c_str(), std::ios::binary) << "RIFF"; }
  const std::wstring written = TempDir() + L"vq_scene_music_song.wav";
  DeleteFileW(written.c_str());
  const std::vector<uint8_t> tone = {1, 2, 3};

  struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<std::wstring> paths;  // handed to the playlist, in play order
  };
  const Case cases[] = {
      {"refused files before and after the playable ones",
       {{L"CON", {}, L""},
        {L"nul.wav", tone, L""},
        {L"\\\\.\\" + linked, {}, L""},
        {linked, {}, linked},
        {L"D:\\Music\\vq_scene_music_song.wav", tone, written},
        {L"COM1.wav", {}, L""}},
       {linked, written}},
      {"only refused files", {{L"CON", {}, L""}, {L"D:\\Music\\COM1.wav", tone, L""}, {L"", {}, L""}}, {}},
      {"a linked file that is missing is handed on all the same",
       {{L"D:\\Music\\vq_missing.wav", {}, L"D:\\Music\\vq_missing.wav"}},
       {L"D:\\Music\\vq_missing.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<DS_RefPtr<DS_AudioFile>> files;
    for (const Entry& entry : c.entries) {
      auto file = std::make_unique<DS_AudioFile>();
      file->file.name = DsFromWide(entry.storedPath.c_str());
      file->file.bytes = entry.bytes;
      files.emplace_back(std::move(file));
    }
    EXPECT_EQ(ExtractMusicFiles(files), c.paths);
    for (size_t i = 0; i < files.size(); ++i) {
      EXPECT_EQ(DsToWide(files[i]->file.name), c.entries[i].playsFrom) << i;
      EXPECT_FALSE(files[i]->file.HasBytes()) << i;
    }
  }
  EXPECT_NE(GetFileAttributesW(written.c_str()), INVALID_FILE_ATTRIBUTES);
  DeleteFileW(linked.c_str());
  DeleteFileW(written.c_str());
}

}  // namespace
