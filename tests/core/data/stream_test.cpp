// The document stream: archive-string forms and boundaries, typed reads, blobs and entries,
// the end bound, and the writer producing exactly the bytes the reader consumes.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "core/data/ds_stream.h"
#include "tests/support/test_bytes.h"

namespace {

// Holds a buffer over the test's bytes and a reader on that buffer. The buffer is declared first,
// so it is built before the reader is handed its address. The bytes must outlive the Reading,
// because the buffer only points at them.
struct Reading {
  explicit Reading(const std::vector<uint8_t>& bytes) : buffer(bytes.data(), bytes.size()), reader(&buffer) {}
  // Counts the bytes read so far as the distance from the start of the vector to the buffer's
  // cursor. It is only meaningful for the same vector the Reading was built from.
  size_t Consumed(const std::vector<uint8_t>& bytes) const { return static_cast<size_t>(buffer.cursor - bytes.data()); }
  ResourceBuffer buffer;
  DS_DocumentReader reader;
};

// Produces text that cycles through a to z, so a misplaced or dropped unit shows as a wrong letter
// rather than as a silent match.
std::u16string Letters(size_t n) {
  std::u16string s(n, u'a');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char16_t>(u'a' + i % 26);
  return s;
}

TEST(ArchiveString, FormsAndBoundaries) {
  struct Case {
    size_t length;
    int headerBytes;
  };
  // 254 fits the length byte; 255 needs the 16-bit escape; 65535 is itself the 32-bit escape.
  for (const Case c : {Case{1, 4}, Case{254, 4}, Case{255, 6}, Case{65534, 6}, Case{65535, 10}, Case{70000, 10}}) {
    const std::u16string text = Letters(c.length);
    // The trailing 0x5A byte sits past the string, so reading too far would show in the consumed
    // count.
    const auto bytes = TestBytes().StrForm(text, c.headerBytes).U8(0x5A).bytes;
    Reading r(bytes);
    // The target starts non-empty so that a read which only appends, or keeps old content, fails
    // the comparison.
    ds_string value = u"old";
    r.reader.ReadString(value);
    EXPECT_EQ(value, text) << c.length;
    EXPECT_EQ(r.Consumed(bytes), static_cast<size_t>(c.headerBytes) + 2 * c.length) << c.length;

    DS_IOF_ByteWriter writer;
    writer.WriteString(text);
    // The writer must choose the shortest header that can hold the length, byte for byte the same
    // as the test builder's form.
    EXPECT_EQ(writer.Bytes(), TestBytes().Str(text).bytes) << "shortest form for " << c.length;
    EXPECT_EQ(writer.Bytes().size(), static_cast<size_t>(c.headerBytes) + 2 * c.length);
  }
}

TEST(ArchiveString, EmptyLeavesTargetAndMarkersAreNotChecked) {
  // The first string has length 0 and takes 4 bytes. The second has markers 12 34 56, which the
  // reader does not check, and holds one unit, 'Q'.
  const auto bytes = TestBytes().U8(0xFF).U8(0xFE).U8(0xFF).U8(0).U8(0x12).U8(0x34).U8(0x56).U8(1).U16(u'Q').bytes;
  Reading r(bytes);
  ds_string value = u"Arial";
  r.reader.ReadString(value);
  // An empty string leaves the previous value in place instead of clearing it.
  EXPECT_EQ(value, u"Arial");
  EXPECT_EQ(r.Consumed(bytes), 4u);
  r.reader.ReadString(value);  // any three marker bytes
  EXPECT_EQ(value, u"Q");
  // A longer form than needed is accepted, and an empty one in the 16-bit form too.
  const auto longer = TestBytes().StrForm(u"0123456789", 6).StrForm(u"", 10).bytes;
  Reading l(longer);
  l.reader.ReadString(value);
  EXPECT_EQ(value, u"0123456789");
  l.reader.ReadString(value);
  EXPECT_EQ(value, u"0123456789");
  EXPECT_EQ(l.Consumed(longer), longer.size());
}

TEST(ArchiveString, ZeroUnitCutsButAllUnitsAreConsumed) {
  // The length is 3 but the second unit is zero. The value stops at 'A', yet all 3 units are
  // consumed: 4 header bytes plus 6, which makes 10.
  const auto bytes = TestBytes().U8(0xFF).U8(0xFE).U8(0xFF).U8(3).U16(u'A').U16(0).U16(u'B').U32(7).bytes;
  Reading r(bytes);
  ds_string value;
  r.reader.ReadString(value);
  EXPECT_EQ(value, u"A");
  EXPECT_EQ(r.Consumed(bytes), 10u);
  uint32_t next = 0;
  // The next field must start right after the third unit. If the read stopped at the zero, this
  // would read the wrong bytes.
  r.reader.ReadULong(next);
  EXPECT_EQ(next, 7u);
}

TEST(ArchiveString, ParseFromMemoryReportsBytesOrZero) {
  const auto bytes = TestBytes().Str(u"QXJ v 4.0.0").bytes;
  ds_string tag;
  // Eleven units take 4 header bytes plus 22 unit bytes, which is 26.
  EXPECT_EQ(ParseArchiveString(bytes.data(), bytes.size(), tag), 26u);
  EXPECT_EQ(tag, u"QXJ v 4.0.0");
  // Every cut short of the full block must report 0 and leave the target untouched, including a
  // cut in the middle of the header.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ds_string t = u"kept";
    EXPECT_EQ(ParseArchiveString(bytes.data(), cut, t), 0u) << cut;
    EXPECT_EQ(t, u"kept");
  }
}

TEST(ArchiveString, HugeLengthsFailWithoutAllocating) {
  // 32-bit lengths up to 0xFFFFFFFF (2^33 bytes of units) in a 14-byte block.
  for (uint32_t length : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 3u}) {
    // Each length claims more units than the two present, so the read must throw before it builds
    // the string.
    const auto bytes = TestBytes().U8(0xFF).U8(0xFE).U8(0xFF).U8(0xFF).U16(0xFFFF).U32(length).U16(u'x').U16(u'y').bytes;
    Reading r(bytes);
    ds_string value = u"kept";
    EXPECT_THROW(r.reader.ReadString(value), DS_DocumentError) << length;
    EXPECT_EQ(value, u"kept");
    // A failed read marks the reader as failed, not just the single call.
    EXPECT_TRUE(r.reader.Failed());
  }
}

TEST(TypedReads, ValuesAndWidths) {
  // The layout adds up to 4 + 4 + 4 + 4 + 8 + 8 + 1 + 1 + 1 = 35 bytes. ReadUInt takes 4 bytes,
  // and ReadPoint takes two 32-bit ints.
  const auto bytes = TestBytes()
                         .I32(-7)
                         .U32(0xDEADBEEF)
                         .U32(4000000000u)
                         .F32(1.5f)
                         .I64(-2)
                         .I32(-3)
                         .I32(9)
                         .U8(0xC8)
                         .U8(1)
                         .U8(0)
                         .bytes;
  Reading r(bytes);
  int32_t i = 0;
  uint32_t ul = 0, ui = 0;
  float f = 0;
  int64_t i64 = 0;
  DS_Point p;
  uint8_t byte = 0;
  bool b1 = false, b0 = true;
  r.reader.ReadInt(i);
  r.reader.ReadULong(ul);
  r.reader.ReadUInt(ui);
  r.reader.ReadFloat(f);
  r.reader.ReadInt64(i64);
  r.reader.ReadPoint(p);
  r.reader.ReadByte(byte);
  r.reader.ReadBool(b1);
  r.reader.ReadBool(b0);
  EXPECT_EQ(i, -7);
  EXPECT_EQ(ul, 0xDEADBEEFu);
  EXPECT_EQ(ui, 4000000000u);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(i64, -2);
  EXPECT_EQ(p, (DS_Point{-3, 9}));
  EXPECT_EQ(byte, 0xC8);
  EXPECT_TRUE(b1);
  EXPECT_FALSE(b0);
  EXPECT_EQ(r.Consumed(bytes), bytes.size());
  EXPECT_EQ(r.reader.Remaining(), 0u);
}

TEST(TypedReads, BoolTargetsNeverReceiveARawByte) {
  // A bool read stores 1 for any nonzero byte, while a byte read keeps the raw value.
  const auto bytes = TestBytes().U8(0x02).U8(0xFF).U8(0x02).bytes;
  Reading r(bytes);
  bool a = false, b = false;
  uint8_t raw = 0;
  r.reader.ReadBool(a);
  r.reader.ReadBool(b);
  r.reader.ReadByte(raw);
  unsigned char stored;
  // The bool's object representation is checked directly, because comparing it as a bool would
  // hide a stored 2.
  std::memcpy(&stored, &a, 1);
  EXPECT_EQ(stored, 1u);
  EXPECT_TRUE(b);
  EXPECT_EQ(raw, 0x02);  // byte targets keep the raw value
}

TEST(Blobs, NamedBlobAndResourceEntry) {
  // A named blob is a 32-bit size, the bytes, then the name. A resource entry is a 32-bit id, the
  // library path, a size, the bytes, then the name.
  const auto bytes = TestBytes()
                         .U32(3).U8(9).U8(8).U8(7).Str(u"song.mp3")
                         .U32(0).Str(u"empty")
                         .I32(-1).Str(u"common_res.dll").U32(2).U8(0xAA).U8(0xBB).Str(u"")
                         .I32(0).Str(u"").U32(0).Str(u"pic.png")
                         .bytes;
  Reading r(bytes);
  DS_NamedBlob blob;
  r.reader.ReadNamedBlob(blob);
  EXPECT_EQ(blob.bytes, (std::vector<uint8_t>{9, 8, 7}));
  EXPECT_EQ(blob.name, u"song.mp3");
  // Read again into the same blob: no bytes stored means no bytes kept (the old ones neither
  // leak nor stay behind).
  r.reader.ReadNamedBlob(blob);
  EXPECT_FALSE(blob.HasBytes());
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_EQ(blob.name, u"empty");

  DS_ResourceEntry entry;
  r.reader.ReadResourceEntry(entry);
  EXPECT_EQ(entry.resourceId, -1);
  EXPECT_EQ(entry.libraryPath, u"common_res.dll");
  EXPECT_EQ(entry.bytes, (std::vector<uint8_t>{0xAA, 0xBB}));
  EXPECT_TRUE(entry.name.empty());
  DS_ResourceEntry file;
  const size_t before = r.Consumed(bytes);
  r.reader.ReadResourceEntry(file);
  // The id, the empty path and the zero size take 4 bytes each. "pic.png" takes a 4-byte header
  // plus 14 bytes of units, so 30 in all.
  EXPECT_EQ(r.Consumed(bytes) - before, 4u + 4u + 4u + 4u + 14u);
  EXPECT_FALSE(file.HasBytes());
  EXPECT_EQ(file.name, u"pic.png");
  EXPECT_EQ(r.reader.Remaining(), 0u);
}

// A block that outlives what is read from it lends its bytes: entries and blobs point into it,
// copies share it, the writer writes the same bytes, and giving a blob other bytes or another
// name ends the loan without touching the block.
TEST(Blobs, ABlockThatOutlivesItsReadersLendsItsBytes) {
  const auto bytes = TestBytes()
                         .I32(0).Str(u"").U32(4).U8(1).U8(2).U8(3).U8(4).Str(u"photo.jpg")
                         .U32(2).U8(9).U8(8).Str(u"song.wav")
                         .U32(0).Str(u"empty")
                         .bytes;
  Reading r(bytes);
  // When the buffer lends its bytes, entries read from it point into the block instead of copying.
  r.buffer.lendsBytes = true;
  DS_ResourceEntry entry;
  // Preloaded owned data shows that a borrowing read drops the earlier copy.
  entry.SetData(3, "old");
  r.reader.ReadResourceEntry(entry);
  EXPECT_TRUE(entry.Borrows());
  EXPECT_TRUE(entry.bytes.empty());  // the old copy went
  // The data starts after the id, the empty path and the size field, at offset 12.
  EXPECT_EQ(entry.Data(), bytes.data() + 4 + 4 + 4);
  EXPECT_EQ(entry.Size(), 4u);
  DS_NamedBlob blob, empty;
  r.reader.ReadNamedBlob(blob);
  r.reader.ReadNamedBlob(empty);
  EXPECT_EQ(std::vector<uint8_t>(blob.Data(), blob.Data() + blob.Size()), (std::vector<uint8_t>{9, 8}));
  EXPECT_FALSE(empty.HasBytes());
  // A zero-size blob neither owns nor borrows bytes.
  EXPECT_FALSE(empty.Borrows());

  // Copying the entry keeps the same data pointer into the block.
  const DS_ResourceEntry copy = entry;
  EXPECT_EQ(copy.Data(), entry.Data());
  DS_IOF_ByteWriter writer;
  writer.WriteResourceEntry(copy);
  writer.WriteNamedBlob(blob);
  writer.WriteNamedBlob(empty);
  // Borrowed and empty blobs must write back exactly the bytes they were read from.
  EXPECT_EQ(writer.Bytes(), bytes);

  // Each copy starts out borrowing. Renaming drops its bytes, SetData gives it its own copy, and
  // ClearBytes empties it, while the original blob keeps its loan.
  DS_NamedBlob renamed = blob, replaced = blob, cleared = blob;
  renamed.SetName(u"other.wav");
  replaced.SetData(1, "x");
  cleared.ClearBytes();
  EXPECT_FALSE(renamed.HasBytes());
  EXPECT_EQ(replaced.Size(), 1u);
  EXPECT_EQ(*replaced.Data(), 'x');
  EXPECT_FALSE(cleared.HasBytes());
  EXPECT_EQ(blob.Size(), 2u);  // the others' changes leave the lender's bytes to the rest
  EXPECT_EQ(bytes[4 + 4 + 4], 1u);
}

TEST(Blobs, SizesBeyondTheBlockFailBeforeAllocating) {
  for (uint32_t size : {5u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    // Only four bytes follow each size, so every size listed is larger than the block can supply.
    const auto bytes = TestBytes().U32(size).U8(1).U8(2).U8(3).U8(4).bytes;
    Reading r(bytes);
    DS_NamedBlob blob;
    blob.SetData(2, "ab");
    EXPECT_THROW(r.reader.ReadNamedBlob(blob), DS_DocumentError);
    EXPECT_EQ(blob.Size(), 2u);  // target unchanged
  }
}

TEST(EndBound, EveryPrefixFailsCleanlyAndTheFailureSticks) {
  // The block holds a header, the typed values, a named blob and a resource entry, which is one
  // read of each kind that readAll performs.
  const auto bytes = TestBytes()
                         .Header(u"DS_SlideShow_Light", 1)
                         .U32(2).F32(0.25f).I64(5).U8(1).I32(1).I32(2)
                         .U32(1).U8(0x55).Str(u"b")
                         .I32(5).Str(u"lib.dll").U32(1).U8(0x66).Str(u"n")
                         .bytes;
  // Reads every field in the block's order. It returns a value built from two of them, so the
  // reads count as used.
  auto readAll = [](DS_IOF_Virtual& in) {
    DS_ObjectHeader h = DS_ReadHeader(in);
    uint32_t u = 0;
    float f = 0;
    int64_t s = 0;
    bool b = false;
    DS_Point p;
    DS_NamedBlob blob;
    DS_ResourceEntry entry;
    in.ReadULong(u);
    in.ReadFloat(f);
    in.ReadInt64(s);
    in.ReadBool(b);
    in.ReadPoint(p);
    in.ReadNamedBlob(blob);
    in.ReadResourceEntry(entry);
    return h.className.size() + u;
  };
  {
    Reading whole(bytes);
    EXPECT_NO_THROW(readAll(whole.reader));
    EXPECT_EQ(whole.reader.Remaining(), 0u);
  }
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    // A copy of exactly `cut` bytes, so that the sanitizer sees any read beyond it.
    std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    ResourceBuffer buffer(prefix.data(), prefix.size());
    DS_DocumentReader reader(&buffer);
    EXPECT_THROW(readAll(reader), DS_DocumentError) << cut;
    // The failure is recorded on the buffer itself, not only thrown.
    EXPECT_TRUE(buffer.failed);
    uint8_t byte = 0;
    EXPECT_THROW(reader.ReadByte(byte), DS_DocumentError);  // sticky
    // After a failure the reader reports nothing remaining, whatever the cut was.
    EXPECT_EQ(reader.Remaining(), 0u);
  }
}

TEST(EndBound, CountsAreBoundedByTheBytesThatRemain) {
  const auto bytes = TestBytes().U32(0xFFFFFFFFu).Header(u"A", 1).bytes;
  Reading r(bytes);
  try {
    // The count is checked against the bytes left: 2^32-1 items, each of at least the minimum
    // header size, cannot fit, so the call throws.
    DS_ReadCount(r.reader, DS_MIN_HEADER_BYTES);
    FAIL() << "a count of 2^32-1 headers in 10 bytes was accepted";
  } catch (const DS_DocumentError& error) {
    EXPECT_EQ(error.Code(), 0x8200000Bu);
  }
  const auto fits = TestBytes().U32(1).Header(u"A", 1).bytes;
  Reading f(fits);
  // One header does fit in the bytes left, so the count is returned as it is.
  EXPECT_EQ(DS_ReadCount(f.reader, DS_MIN_HEADER_BYTES), 1u);
  const auto zero = TestBytes().U32(0).U32(77).bytes;
  Reading z(zero);
  EXPECT_EQ(DS_ReadCount(z.reader, DS_MIN_HEADER_BYTES), 0u);
  uint32_t next = 0;
  z.reader.ReadULong(next);
  EXPECT_EQ(next, 77u);  // a list of 0 is followed directly by what comes next
}

TEST(EndBound, EmptyOrMissingBlock) {
  // A default buffer has no bytes at all, so the first read throws and leaves its target
  // unchanged.
  ResourceBuffer none;
  DS_DocumentReader reader(&none);
  uint32_t v = 3;
  EXPECT_THROW(reader.ReadULong(v), DS_DocumentError);
  EXPECT_EQ(v, 3u);
  ds_string s;
  // A null pointer with zero length parses as nothing and returns 0.
  EXPECT_EQ(ParseArchiveString(nullptr, 0, s), 0u);
}

TEST(Writer, ProducesTheReadersBytes) {
  DS_IOF_ByteWriter w;
  DS_ResourceEntry entry(7, u"common_res.dll");
  entry.name = u"x";
  entry.SetData(2, "\x01\x02");
  DS_NamedBlob blob;
  blob.name = u"m";
  w.WriteResourceEntry(entry);
  w.WriteNamedBlob(blob);
  w.WriteString(u"ab");
  w.WriteInt64(int64_t{-5});
  w.WriteFloat(2.0f);
  w.WritePoint(DS_Point{3, -4});
  w.WriteULong(1u);
  w.WriteUInt(2u);
  w.WriteByte(uint8_t{0xEE});
  w.WriteBool(true);
  w.WriteInt(-1);
  // The expected bytes use the same layouts the reader tests consume, so a writer that matches
  // them feeds the reader directly.
  const auto expected = TestBytes()
                            .I32(7).Str(u"common_res.dll").U32(2).U8(1).U8(2).Str(u"x")
                            .U32(0).Str(u"m")
                            .Str(u"ab").I64(-5).F32(2.0f).I32(3).I32(-4).U32(1).U32(2).U8(0xEE).U8(1).I32(-1)
                            .bytes;
  EXPECT_EQ(w.Bytes(), expected);
  uint32_t v;
  // The byte writer cannot read, and reading from it throws.
  EXPECT_THROW(w.ReadULong(v), std::logic_error);
  // The reader's own writes do nothing.
  ResourceBuffer buffer(expected.data(), expected.size());
  DS_DocumentReader reader(&buffer);
  reader.WriteULong(5u);
  // The reader's writes do not move the cursor.
  EXPECT_EQ(buffer.cursor, expected.data());
}

}  // namespace
