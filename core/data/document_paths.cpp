#include "core/data/document_paths.h"

#include <initializer_list>

namespace {

constexpr size_t kNone = std::u16string_view::npos;

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Whether `text` spells `word` (given in capitals) in any case.
bool SameLetters(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (Upper(text[i]) != word[i]) return false;
  return true;
}

// Windows numbers its ports 1 to 9 and also reads a superscript one, two or three as a number.
bool IsPortDigit(char16_t c) { return (c >= u'1' && c <= u'9') || c == u'\u00B9' || c == u'\u00B2' || c == u'\u00B3'; }

bool IsDeviceStem(std::u16string_view stem) {
  for (std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
    if (SameLetters(stem, device)) return true;
  return stem.size() == 4 && (SameLetters(stem.substr(0, 3), u"COM") || SameLetters(stem.substr(0, 3), u"LPT")) &&
         IsPortDigit(stem[3]);
}

// Windows drops the trailing dots and blanks of a name: "pipe. " is "pipe".
std::u16string_view WithoutTrailingDotsAndBlanks(std::u16string_view name) {
  const size_t last = name.find_last_not_of(u". ");
  return name.substr(0, last == kNone ? 0 : last + 1);
}

// Splits the first segment off `rest` (the text before its first '\' or '/') and leaves `rest`
// after that separator; false once nothing is left.
bool TakeSegment(std::u16string_view& rest, std::u16string_view& segment) {
  if (rest.empty()) return false;
  const size_t end = rest.find_first_of(u"\\/");
  segment = rest.substr(0, end);
  rest = end == kNone ? std::u16string_view() : rest.substr(end + 1);
  return true;
}

// Windows takes a name for a device by what stands before its first '.', blanks before that dot
// dropped, whatever the extension. A ':' ends a name as well: after a drive ("C:CON"), before a
// closing colon ("COM1:", "NUL:.txt") or a stream; every part between colons is looked at.
bool IsDeviceName(std::u16string_view name) {
  size_t start = 0;
  for (;;) {
    const size_t colon = name.find(u':', start);
    const std::u16string_view part = name.substr(start, colon == kNone ? kNone : colon - start);
    if (IsDeviceStem(WithoutTrailingDotsAndBlanks(part.substr(0, part.find(u'.'))))) return true;
    if (colon == kNone) return false;
    start = colon + 1;
  }
}

// A drive and its root: "C:\".
bool BeginsWithDriveRoot(std::u16string_view path) {
  if (path.size() < 3 || path[1] != u':' || !IsSeparator(path[2])) return false;
  const char16_t letter = Upper(path[0]);
  return letter >= u'A' && letter <= u'Z';
}

// "server\share\...": a server must be named, and the named pipes and mail slots of a machine,
// reached as if they were shares, are not files. The share is found as Windows finds it: empty
// and "." segments after the server are skipped and the share's trailing dots and blanks dropped
// ("server\.\pipe.\x" is a pipe); the segments after the share cannot climb above it. A server or
// a share of dots and blanks alone ("..", ". ") and a share holding a ':' are refused: no real one
// is named so, and Windows may read them as something else.
bool IsShareOfFiles(std::u16string_view serverAndShare) {
  std::u16string_view rest = serverAndShare;
  std::u16string_view server;
  std::u16string_view segment;
  TakeSegment(rest, server);
  if (WithoutTrailingDotsAndBlanks(server).empty()) return false;
  while (TakeSegment(rest, segment)) {
    if (segment.empty() || segment == u".") continue;
    const std::u16string_view share = WithoutTrailingDotsAndBlanks(segment);
    return !share.empty() && share.find(u':') == kNone && !SameLetters(share, u"PIPE") &&
           !SameLetters(share, u"MAILSLOT");
  }
  return true;
}

// Whether the prefix of the path leaves it naming a file: "\\.\" hands the rest to the device
// namespace; "\\?\" and "\??\" hand it over unchanged, which is a file only on a drive's root
// or a share.
bool IsInFileNamespace(std::u16string_view path) {
  const bool twoSeparators = path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
  const bool localDevice = twoSeparators && path.size() >= 3 && (path[2] == u'.' || path[2] == u'?') &&
                           (path.size() == 3 || IsSeparator(path[3]));
  const bool objectNamespace =
      path.size() >= 4 && IsSeparator(path[0]) && path[1] == u'?' && path[2] == u'?' && IsSeparator(path[3]);
  if (localDevice && path[2] == u'.') return false;
  if (localDevice || objectNamespace) {
    const std::u16string_view rest = path.substr(path.size() >= 4 ? 4 : path.size());
    if (BeginsWithDriveRoot(rest)) return true;
    if (rest.size() < 4 || !SameLetters(rest.substr(0, 3), u"UNC") || !IsSeparator(rest[3])) return false;
    return IsShareOfFiles(rest.substr(4));
  }
  return !twoSeparators || IsShareOfFiles(path.substr(2));
}

}  // namespace

bool MayOpenDocumentPath(std::u16string_view path) {
  // Windows reads a path up to its first NUL: what it would open is not what the path says.
  if (path.empty() || path.find(u'\0') != kNone) return false;
  if (!IsInFileNamespace(path)) return false;
  // Every segment as written, not only those Windows keeps: it drops empty and "." segments, lets
  // ".." take one away and trims trailing dots and blanks (which IsDeviceName ignores), so the
  // names it reads are among these.
  std::u16string_view segment;
  for (std::u16string_view rest = path; TakeSegment(rest, segment);)
    if (IsDeviceName(segment)) return false;
  return true;
}
