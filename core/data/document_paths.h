// The one rule for the paths a document names (a picture, mesh or library file, a music file's
// stored path): whether the saver may hand such a path to the file system at all. A document is
// input like any other; Windows reads some names as devices (a console, a serial or printer
// port), and a port opened by a decoder can block the saver's only thread.
#pragma once

#include <string_view>

// False for a path Windows would take for a device rather than a file:
//  - any of its segments (the texts between its '\' and '/' separators, the whole text without
//    one) is a device name: CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$, or COM or
//    LPT with a superscript one, two or three; in any case, alone or before an extension, with
//    blanks before the dot, and on either side of a ':' ("C:CON", "COM1:", "NUL:.txt"). Folders
//    count as well as the file name ("CON\a.jpg", "C:\dir\NUL\."): before Windows 11 a device name
//    opening a path is the device, and no folder on Windows bears one. Every segment as written
//    is looked at, so whatever Windows makes of "." and ".." and of trailing dots and blanks, no
//    name it reads is a device;
//  - it is in the device namespace: "\\.\" anything; "\\?\" or "\??\" not followed by a drive
//    and its root ("C:\") or by "UNC\" (the volume "\\?\C:" and "\\?\GLOBALROOT\..." are
//    devices); '/' counts as '\' in these prefixes;
//  - it names a share's named pipe or mail slot ("\\server\pipe\...", "\\?\UNC\host\mailslot\...",
//    "\??\UNC\..." alike), the share found as Windows finds it: after the server, empty and "."
//    segments are skipped and the share's trailing dots and blanks dropped ("\\server\\pipe\x",
//    "\\server\.\pipe.\x"), while ".." after the share never climbs above it
//    ("\\server\share\..\pipe\x" stays allowed);
//  - its server or share is one Windows may read otherwise and no real one is: a server missing
//    or of dots and blanks alone ("\\\share\a.jpg", "\\. \C:\a.jpg"), a share of dots and blanks
//    alone ("\\server\..\pipe\x") or holding a ':'.
// False too for an empty path and for one that holds a NUL (Windows would read only the part before
// it). Full paths and shares ("C:\Pictures\a.jpg", "\\server\share\a.jpg", "\\?\C:\a.jpg",
// "\\?\UNC\server\share\a.jpg") and relative names are allowed, "." and ".." segments among
// them, and so are names that only look like a device ("CONSOLE.jpg", "COM10", "COM0",
// "nul_ish.png", "LPT"), for a folder too ("C:\CONSOLE\a.jpg", "C:\com10\a.jpg").
bool MayOpenDocumentPath(std::u16string_view path);

#ifdef _WIN32
// Windows' wide strings are UTF-16 too.
inline bool MayOpenDocumentPath(std::wstring_view path) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");
  return MayOpenDocumentPath(std::u16string_view(reinterpret_cast<const char16_t*>(path.data()), path.size()));
}
inline bool MayOpenDocumentPath(const wchar_t* path) {
  return path && MayOpenDocumentPath(std::wstring_view(path));
}
#endif
