// Which paths a document names the saver may open: device names in every spelling Windows reads
// as one, the device namespace, and the files, shares and look-alikes that stay allowed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/ds_string.h"
#include "core/data/document_paths.h"

namespace {

struct PathCase {
  std::u16string path;
  bool allowed;
};

void ExpectAll(const std::vector<PathCase>& cases) {
  for (const PathCase& c : cases)
    EXPECT_EQ(MayOpenDocumentPath(c.path), c.allowed) << '"' << DsToUtf8(c.path) << '"';
}

TEST(DocumentPaths, DeviceNamesAreRefusedAloneAndInFolders) {
  ExpectAll({
      {u"CON", false},
      {u"con", false},
      {u"Prn", false},
      {u"aux", false},
      {u"NUL", false},
      {u"COM1", false},
      {u"com5", false},
      {u"COM9", false},
      {u"LPT1", false},
      {u"lpt2", false},
      {u"LPT9", false},
      {u"CONIN$", false},
      {u"conout$", false},
      {u"COM\u00B9", false},  // superscript one, two, three
      {u"com\u00B2.mid", false},
      {u"COM\u00B3", false},
      {u"LPT\u00B9", false},
      {u"Lpt\u00B2", false},
      {u"LPT\u00B3.txt", false},
      // Before an extension, any number of them, with blanks before the dot.
      {u"nul.wav", false},
      {u"COM1.jpg", false},
      {u"Aux.mp3", false},
      {u"CON.tar.gz", false},
      {u"Nul .dds", false},
      {u"CON   .png", false},
      {u"NUL  ", false},
      {u"prn.", false},
      {u"conin$.txt", false},
      // On either side of a colon: a drive, a closing colon, a stream.
      {u"COM1:", false},
      {u"con::", false},
      {u"NUL:.txt", false},
      {u"C:CON", false},
      {u"d:lpt3.jpg", false},
      {u"picture.jpg:CON", false},
      // In a folder, after either separator.
      {u"C:\\Pictures\\CON", false},
      {u"C:\\Pictures\\com1.jpg", false},
      {u"D:/Music/nul.wav", false},
      {u"pictures\\Aux.png", false},
      {u"..\\..\\LPT2", false},
      {u"\\\\server\\share\\CON.jpg", false},
      {u"\\\\?\\C:\\Pictures\\NUL", false},
      {u"C:\\Pictures\\CONOUT$", false},
  });
}

// Windows tidies a path before it opens it: separators after the first two collapse, "." goes,
// ".." climbs, a name loses its trailing dots and blanks, and before Windows 11 a device name that
// opens a path is the device. The path as written hides what it opens.
TEST(DocumentPaths, DeviceNamesInAnyFolderAreRefused) {
  ExpectAll({
      {u"CON\\a.jpg", false},
      {u"COM1.TXT\\file1.txt", false},
      {u"NUL\\x.jpg", false},
      {u"C:\\dir\\NUL\\.", false},
      {u"C:\\dir\\NUL\\..\\a.jpg", false},
      {u"C:\\dir\\aux \\a.jpg", false},
      {u"C:\\CON\\a.jpg", false},
      {u"C:\\Music\\NUL\\dawn.wav", false},
      {u"d:/lpt1./a.jpg", false},
      {u"\\\\server\\share\\COM\u00B2\\a.jpg", false},
      {u"\\\\?\\C:\\NUL\\a.jpg", false},
  });
}

TEST(DocumentPaths, TheDeviceNamespaceIsRefused) {
  ExpectAll({
      {u"\\\\.\\COM3", false},
      {u"\\\\.\\C:\\Pictures\\a.jpg", false},  // a file, but through the device namespace
      {u"\\\\.\\PhysicalDrive0", false},
      {u"\\\\.\\pipe\\vorniquel", false},
      {u"\\\\.", false},
      {u"\\\\.\\", false},
      {u"//./COM3", false},
      {u"\\\\./COM3", false},
      {u"/\\.\\COM3", false},
      {u"\\\\?\\GLOBALROOT\\Device\\Serial0", false},
      {u"\\\\?\\Volume{01234567-89ab-cdef-0123-456789abcdef}\\a.jpg", false},
      {u"\\\\?\\C:", false},  // the volume itself
      {u"\\\\?\\C:a.jpg", false},
      {u"\\\\?\\COM3", false},
      {u"\\\\?\\UNC\\", false},
      {u"\\\\?", false},
      {u"//?/COM3", false},
      {u"\\??\\COM3", false},
      {u"\\??\\CON", false},
      {u"/?" u"?/GLOBALROOT/Device/Null", false},
      {u"\\??\\UNC", false},
      // Named pipes and mail slots of a machine, and a share without a server.
      {u"\\\\server\\pipe\\vorniquel", false},
      {u"\\\\localhost\\PIPE\\x.jpg", false},
      {u"\\\\server\\mailslot\\x", false},
      {u"\\\\?\\UNC\\server\\pipe\\x", false},
      {u"\\\\\\share\\a.jpg", false},
      // Nothing to open, or not what it says: Windows reads up to the first NUL.
      {u"", false},
      {std::u16string(u"CON\0.jpg", 8), false},
      {std::u16string(u"C:\\a.jpg\0\\x", 11), false},
  });
}

TEST(DocumentPaths, TheShareIsFoundAsWindowsFindsIt) {
  ExpectAll({
      // Refused: the pipes and mail slots behind collapsed, dropped and trimmed segments.
      {u"\\\\server\\\\pipe\\x", false},
      {u"\\\\server\\pipe.\\x", false},
      {u"\\\\server\\.\\pipe\\x", false},
      {u"\\\\server//./PIPE. . \\x", false},
      {u"\\\\server\\mailslot \\x", false},
      {u"\\\\?\\UNC\\server\\\\pipe\\x", false},
      {u"\\\\?\\UNC\\server\\.\\mailslot.\\x", false},
      {u"\\??\\UNC\\server\\pipe.\\x", false},
      // Refused: names no real share or server bears, which Windows may read otherwise (a server
      // ". " trimmed opens the device namespace).
      {u"\\\\server\\..\\pipe\\x", false},
      {u"\\\\server\\...\\pipe\\x", false},
      {u"\\\\server\\. \\pipe\\x", false},
      {u"\\\\server\\pipe:\\x", false},
      {u"\\\\. \\C:\\a.jpg", false},
      {u"\\\\..\\share\\a.jpg", false},
      {u"\\\\ \\share\\a.jpg", false},
      {u"\\\\?\\UNC\\.\\C:\\a.jpg", false},
      // Allowed: ".." does not climb above a share, and a folder below it may be named pipe.
      {u"\\\\server\\share\\..\\pipe\\x", true},
      {u"\\\\server\\share\\..\\..\\mailslot\\x.jpg", true},
      {u"\\\\?\\UNC\\server\\share\\..\\pipe\\x", true},
      {u"\\\\server\\\\share\\a.jpg", true},
      {u"\\\\server\\.\\share\\a.jpg", true},
      {u"\\\\server\\pipeline\\a.jpg", true},
      {u"\\\\server\\pipe.x\\a.jpg", true},
  });
}

TEST(DocumentPaths, FilesSharesAndLookAlikesAreAllowed) {
  ExpectAll({
      {u"C:\\Pictures\\a.jpg", true},
      {u"c:/pictures/a.jpg", true},
      {u"\\\\server\\share\\a.jpg", true},
      {u"//server/share/a.jpg", true},
      {u"\\\\?\\C:\\Pictures\\a.jpg", true},
      {u"\\\\?\\z:\\a.jpg", true},
      {u"\\\\?\\UNC\\server\\share\\a.jpg", true},
      {u"\\??\\C:\\Pictures\\a.jpg", true},
      {u"a.jpg", true},
      {u"pictures\\a.jpg", true},
      {u"C:\\CONSOLE\\a.jpg", true},  // folders whose names only look like a device
      {u"C:\\com10\\a.jpg", true},
      {u"C:\\LPT\\NULL\\a.jpg", true},
      {u"C:\\Pictures\\.\\a.jpg", true},  // "." and ".." segments
      {u"C:\\Pictures\\2019\\..\\a.jpg", true},
      {u"..\\pictures\\.\\a.jpg", true},
      {u"C:\\Pictures\\...\\a.jpg", true},
      {u"C:", true},
      {u"dawn.wav:stream", true},
      // Look-alikes.
      {u"CONSOLE.jpg", true},
      {u"CON_x", true},
      {u"COM10", true},
      {u"COM0", true},
      {u"LPT0.png", true},
      {u"LPT", true},
      {u"COM", true},
      {u"COM\u2074", true},  // superscript four
      {u"nul_ish.png", true},
      {u"NULL.wav", true},
      {u"AUX_1.mid", true},
      {u"mp3.con", true},
      {u"a.CON", true},
      {u"vq_CON.mp3", true},
      {u"CONIN", true},
      {u"CONOUT", true},
      {u"CONIN$$", true},
      {u"\\\\server\\pipes\\a.jpg", true},
      {u"\\\\server\\share\\pipe\\a.jpg", true},  // a folder named pipe on a real share
  });
}

}  // namespace
