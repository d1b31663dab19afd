// Music files of the scene are embedded whole, under the path they had when the document was
// made, or linked by that path alone (no bytes). Before playing, each embedded file is written to
// the temporary directory, unless a file exists at its stored path, which is then played from
// there; a linked file plays from its stored path.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class DS_MusicExtraction {
  Nothing,      // the entry held no bytes: it plays from its stored path
  PlayInPlace,  // a file exists at the stored path: drop the bytes, keep the path
  Renamed,      // the entry's name becomes the target path, which drops the bytes
  Refused,      // the saver may not open the stored path: nothing to play, the bytes are dropped
};

// The file-name part of a stored path: the text after its last '\\' or '/', empty without one.
std::wstring MusicFileNamePart(const std::wstring& storedPath);

// Decides where the music file of `storedPath` plays from and writes its bytes when needed. A
// stored path that the saver may not open (MayOpenDocumentPath: a device name such as "CON",
// "nul.wav" or "C:\Music\COM1.mp3", the device namespace) is Refused whatever the entry holds,
// before any file-system call: `*target` is then empty, as the entry has nothing to play and its
// bytes are never written. On Renamed, `*target` is the temporary directory followed by the
// file-name part; a file-name part that is empty, "." or "..", or holds ':' is not written, and
// the target is the directory itself, which does not play. `*target` is left alone on Nothing and
// PlayInPlace. Write failures are not reported.
DS_MusicExtraction ExtractMusicBytes(const std::wstring& storedPath, const unsigned char* bytes, size_t size,
                                     std::wstring* target);

// One music file as the playlist needs it: its current path and its bytes until extracted.
struct DS_MusicFileData {
  std::wstring path;
  std::vector<unsigned char> bytes;

  void ExtractToTempFile();
};
