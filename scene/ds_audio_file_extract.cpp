#include <string>

#include "scene/ds_audio_file.h"
#include "sound/music_file.h"

void DS_AudioFile::ExtractToTempFile() {
  const std::wstring storedPath = DsToWide(file.name);
  std::wstring target;
  switch (ExtractMusicBytes(storedPath, file.Data(), file.Size(), &target)) {
    case DS_MusicExtraction::Nothing:
      break;
    case DS_MusicExtraction::PlayInPlace:
      file.ClearBytes();
      break;
    case DS_MusicExtraction::Renamed:
    case DS_MusicExtraction::Refused:
      // Renaming keeps the bytes when the name does not change (an empty stored path is refused
      // to the same empty name): they go in any case.
      file.SetName(ds_string(target.begin(), target.end()));
      file.ClearBytes();
      break;
  }
}

std::vector<std::wstring> ExtractMusicFiles(const std::vector<DS_RefPtr<DS_AudioFile>>& files) {
  std::vector<std::wstring> paths;
  for (const DS_RefPtr<DS_AudioFile>& music : files) {
    music->ExtractToTempFile();
    // A refused file is left out: its empty path has nothing to play.
    if (!music->file.name.empty()) paths.push_back(DsToWide(music->file.name));
  }
  return paths;
}
