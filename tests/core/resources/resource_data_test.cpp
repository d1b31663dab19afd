// The platform-free resource types and their bounded parsers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "core/data/file_links.h"
#include "core/resources/image_set_container.h"
#include "core/resources/mask_entry.h"
#include "core/resources/noise.h"
#include "core/resources/picture_bound.h"
#include "core/resources/picture_header.h"
#include "core/resources/resource_entry.h"
#include "core/resources/resource_record.h"
#include "tests/support/dds_bytes.h"
#include "tests/support/test_bytes.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> list) { return std::vector<uint8_t>(list); }

TestBytes Container(const std::vector<float>& times, int frames) {
  TestBytes c;
  c.U32(static_cast<uint32_t>(times.size()));
  for (float t : times) c.F32(t);
  c.U32(static_cast<uint32_t>(frames));
  for (int k = 0; k < frames; ++k)
    c.Entry(0, u"", Bytes({1, 2, 3, static_cast<uint8_t>(k)}), u"frame" + std::u16string(1, u'0' + k) + u".png");
  return c;
}

TEST(ResourceEntry, ParseReportsConsumedBytesAndKeepsNoBufferForEmptyData) {
  TestBytes e;
  e.Entry(7, u"lib.dll", {}, u"name");
  DS_ResourceEntry entry;
  ASSERT_EQ(ParseResourceEntry(e.bytes.data(), e.bytes.size(), entry), 4u + (4 + 14) + 4 + (4 + 8));
  EXPECT_EQ(entry.resourceId, 7);
  EXPECT_EQ(entry.libraryPath, u"lib.dll");
  EXPECT_EQ(entry.name, u"name");
  EXPECT_FALSE(entry.HasBytes());
  EXPECT_EQ(entry.Size(), 0u);
}

TEST(ResourceEntry, EveryTruncationOfAnEntryFailsWithoutChangingIt) {
  TestBytes e;
  e.Entry(3, u"common_res.dll", Bytes({9, 8, 7, 6, 5}), u"pic.png");
  for (size_t n = 0; n < e.bytes.size(); ++n) {
    std::vector<uint8_t> prefix(e.bytes.begin(), e.bytes.begin() + static_cast<long>(n));
    DS_ResourceEntry entry(u"kept");
    EXPECT_EQ(ParseResourceEntry(prefix.data(), prefix.size(), entry), 0u) << n;
    EXPECT_EQ(entry.name, u"kept");
    EXPECT_FALSE(entry.HasBytes());
  }
  DS_ResourceEntry entry;
  EXPECT_EQ(ParseResourceEntry(e.bytes.data(), e.bytes.size(), entry), e.bytes.size());
  EXPECT_EQ(entry.bytes, Bytes({9, 8, 7, 6, 5}));
}

TEST(ResourceEntry, HugeSizesAndCountsFailBeforeAllocating) {
  TestBytes hugeBlob;
  hugeBlob.I32(0).Str(u"").U32(0xFFFFFFFFu);
  DS_ResourceEntry entry;
  EXPECT_EQ(ParseResourceEntry(hugeBlob.bytes.data(), hugeBlob.bytes.size(), entry), 0u);

  std::vector<float> times;
  std::vector<DS_ResourceEntry> entries;
  TestBytes hugeCounts;
  hugeCounts.U32(0xFFFFFFFFu).U32(0);
  EXPECT_FALSE(ParseImageSetContainer(hugeCounts.bytes.data(), hugeCounts.bytes.size(), times, entries));
  TestBytes hugeEntries;
  hugeEntries.U32(0).U32(0xFFFFFFFFu);
  EXPECT_FALSE(ParseImageSetContainer(hugeEntries.bytes.data(), hugeEntries.bytes.size(), times, entries));
}

TEST(ImageSetContainer, ParsesFrameTimesAndEntries) {
  const TestBytes c = Container({0.1f, 0.2f, 0.3f}, 3);
  std::vector<float> times;
  std::vector<DS_ResourceEntry> entries;
  ASSERT_TRUE(ParseImageSetContainer(c.bytes.data(), c.bytes.size(), times, entries));
  EXPECT_EQ(times, (std::vector<float>{0.1f, 0.2f, 0.3f}));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[2].name, u"frame2.png");
  EXPECT_EQ(entries[2].bytes, Bytes({1, 2, 3, 2}));

  // No frame times still gives every frame.
  const TestBytes untimed = Container({}, 2);
  ASSERT_TRUE(ParseImageSetContainer(untimed.bytes.data(), untimed.bytes.size(), times, entries));
  EXPECT_TRUE(times.empty());
  EXPECT_EQ(entries.size(), 2u);
}

TEST(ImageSetContainer, EveryPrefixFailsCleanly) {
  const TestBytes c = Container({0.5f, 0.5f}, 2);
  for (size_t n = 0; n < c.bytes.size(); ++n) {
    // A buffer of exactly n bytes: the sanitizers see any read past it.
    std::vector<uint8_t> prefix(c.bytes.begin(), c.bytes.begin() + static_cast<long>(n));
    std::vector<float> times{9.0f};
    std::vector<DS_ResourceEntry> entries(1);
    EXPECT_FALSE(ParseImageSetContainer(prefix.data(), prefix.size(), times, entries)) << n;
    EXPECT_TRUE(times.empty());
    EXPECT_TRUE(entries.empty());
  }
}

TEST(ImageSetContainer, ARawPictureIsNotAContainer) {
  // A PNG's first four bytes read as F = 0x474E5089 frame times.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  std::vector<float> times;
  std::vector<DS_ResourceEntry> entries;
  EXPECT_FALSE(ParseImageSetContainer(png.data(), png.size(), times, entries));
}

TEST(ImageSetContainer, EntryListReplacesWhatTheVectorHeld) {
  // An entry held before (a library entry appended by an earlier lookup) must not leak its
  // library path or name into a frame whose stored strings are empty.
  TestBytes list;
  list.U32(1).Entry(5, u"", {}, u"");
  std::vector<DS_ResourceEntry> entries;
  entries.emplace_back(77, u"common_res.dll");
  entries.back().name = u"old";
  ResourceBuffer buffer(list.bytes.data(), list.bytes.size());
  ReadEntryListRaw(buffer, entries);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].resourceId, 5);
  EXPECT_TRUE(entries[0].libraryPath.empty());
  EXPECT_TRUE(entries[0].name.empty());
}

TEST(NamedBlob, SetNameDropsBytesOnlyForAnotherName) {
  DS_NamedBlob blob;
  blob.name = u"a";
  const uint8_t data[] = {1, 2, 3};
  blob.SetData(3, data);
  blob.SetName(u"a");
  EXPECT_EQ(blob.Size(), 3u);
  blob.SetName(u"b");
  EXPECT_EQ(blob.Size(), 0u);
  EXPECT_EQ(blob.name, u"b");
  EXPECT_EQ(blob.Data(), nullptr);
}

TEST(ResourceNames, FileNamePartAndLibraryTest) {
  EXPECT_EQ(GetFileNamePart(u"C:\\dir\\song.mp3"), u"song.mp3");
  EXPECT_EQ(GetFileNamePart(u"song.mp3"), u"");
  EXPECT_TRUE(NamesResourceLibrary(u"common_res.dll"));
  EXPECT_TRUE(NamesResourceLibrary(u"C:\\x\\Common_Res.DLL"));
  EXPECT_FALSE(NamesResourceLibrary(u"picture.png"));
  EXPECT_FALSE(NamesResourceLibrary(u"dll"));
  EXPECT_FALSE(NamesResourceLibrary(u"x.dlls"));
  EXPECT_FALSE(NamesResourceLibrary(u""));
}

TEST(MaskKeys, OrderByMemoryBytesOfTheGuid) {
  auto key = [](const char16_t* text) {
    DS_MaskKey k;
    EXPECT_TRUE(DS_GuidFromString(text, k.id));
    return k;
  };
  const DS_MaskKeyLess less;
  EXPECT_TRUE(less(key(u"{00000100-0000-0000-0000-000000000000}"), key(u"{00000001-0000-0000-0000-000000000000}")));
  EXPECT_FALSE(less(key(u"{00000001-0000-0000-0000-000000000000}"), key(u"{00000100-0000-0000-0000-000000000000}")));
  EXPECT_TRUE(less(key(u"{01000000-0000-0000-0000-000000000000}"), key(u"{00000002-0000-0000-0000-000000000000}")));
  EXPECT_TRUE(less(key(u"{00000000-0100-0000-0000-000000000000}"), key(u"{00000000-0001-0000-0000-000000000000}")));
  DS_MaskKey a = key(u"{12345678-9ABC-DEF0-1234-56789ABCDEF0}"), b = a;
  a.name = u"one";
  b.name = u"two";
  b.flag = false;
  EXPECT_FALSE(less(a, b));
  EXPECT_FALSE(less(b, a));
}

// The record of the resource manager.
TestBytes Record(uint32_t version, bool duplicateMask) {
  TestBytes r;
  r.U32(2);  // table 1
  r.Key(u"pic", 1).U32(3);
  for (int k = 0; k < 3; ++k) r.Entry(0, u"", Bytes({static_cast<uint8_t>(k)}), u"f.png");
  r.Key(u"pic", 1).U32(1).Entry(0, u"", Bytes({99}), u"dropped.png");  // duplicate key: dropped
  r.U32(1).Key(u"pic", 1).U32(3).F32(0.1f).F32(0.2f).F32(0.3f);      // table 2
  if (version == 1) return r;
  r.U32(1).Key(u"common_res.dll", 77).U32(1).Entry(77, u"common_res.dll", Bytes({0xFE, 0xFF}), u"");
  if (version == 2) return r;
  r.U32(duplicateMask ? 2 : 1);
  r.Str(u"{00000001-0000-0000-0000-000000000000}").Str(u"first").U8(1).Blob(Bytes({1}), u"m1.png");
  if (duplicateMask)
    r.Str(u"{00000001-0000-0000-0000-000000000000}").Str(u"second").U8(1).Blob(Bytes({2}), u"m2.png");
  return r;
}

TEST(ResourceRecord, TablesFollowTheVersion) {
  for (uint32_t version : {1u, 2u, 3u, 0u, 4u}) {
    const TestBytes r = Record(version == 0 || version == 4 ? 3 : version, true);
    ResourceBuffer buffer(r.bytes.data(), r.bytes.size());
    DS_DocumentReader reader(&buffer);
    DS_ResourceRecordTables tables;
    ReadResourceRecordTables(reader, version, tables);
    EXPECT_EQ(buffer.Remaining(), 0u) << version;
    ASSERT_EQ(tables.pictureEntries.size(), 1u);
    EXPECT_EQ(tables.pictureEntries.begin()->second.size(), 3u);  // the first of two equal keys
    EXPECT_EQ(tables.frameTimes.begin()->second.size(), 3u);
    EXPECT_EQ(tables.savedResources.size(), version == 1 ? 0u : 1u) << version;
    EXPECT_EQ(tables.pendingMasks.size(), version == 1 || version == 2 ? 0u : 1u) << version;
    if (!tables.pendingMasks.empty()) {
      EXPECT_EQ(tables.pendingMasks.begin()->name, u"first");
    }
  }
}

TEST(ResourceRecord, EveryPrefixFailsAndHugeCountsAreRejected) {
  const TestBytes r = Record(3, false);
  for (size_t n = 0; n < r.bytes.size(); ++n) {
    std::vector<uint8_t> prefix(r.bytes.begin(), r.bytes.begin() + static_cast<long>(n));
    ResourceBuffer buffer(prefix.data(), prefix.size());
    DS_DocumentReader reader(&buffer);
    DS_ResourceRecordTables tables;
    EXPECT_THROW(ReadResourceRecordTables(reader, 3, tables), DS_DocumentError) << n;
  }
  for (int table = 0; table < 4; ++table) {
    TestBytes huge;
    for (int k = 0; k < 4; ++k) huge.U32(k == table ? 0xFFFFFFFFu : 0);
    ResourceBuffer buffer(huge.bytes.data(), huge.bytes.size());
    DS_DocumentReader reader(&buffer);
    DS_ResourceRecordTables tables;
    EXPECT_THROW(ReadResourceRecordTables(reader, 3, tables), DS_DocumentError) << table;
  }
}

TEST(Noise, ValueNoiseAtAndBetweenLatticePoints) {
  // The lattice value of n, written out from its definition.
  auto lattice = [](uint32_t n) {
    n ^= n << 13;
    return 1.0 - static_cast<double>((n * (n * n * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu) / 1073741824.0;
  };
  for (uint32_t n : {0u, 1u, 2u, 17u, 123456u}) {
    EXPECT_DOUBLE_EQ(ValueNoise1D(n), lattice(n)) << n;
    EXPECT_NEAR(ValueNoise1D(n + 0.5), (lattice(n) + lattice(n + 1)) / 2, 1e-12) << n;
  }
  for (double x = 0; x < 50; x += 0.37) {
    EXPECT_LE(std::fabs(ValueNoise1D(x)), 1.0);
    EXPECT_DOUBLE_EQ(FractalNoise1D(x, 3.0, 0.5, 1), ValueNoise1D(x / 3.0));
  }
  EXPECT_EQ(FractalNoise1D(2.5, 1.0, 0.5, 0), 0.0);
  EXPECT_EQ(FractalNoise1D(2.5, 1.0, 0.5, -3), 0.0);
  EXPECT_NEAR(FractalNoise1D(2.5, 2.0, 0.5, 2), ValueNoise1D(1.25) + 0.5 * ValueNoise1D(2.5), 1e-12);
}

TEST(Noise, RandomInRangeStaysBetweenTheBounds) {
  std::srand(7);
  for (int i = 0; i < 2000; ++i) {
    const float up = RandomInRange(2.0f, 5.0f), down = RandomInRange(5.0f, 2.0f);
    EXPECT_GE(up, 2.0f);
    EXPECT_LE(up, 5.0f);
    EXPECT_GE(down, 2.0f);
    EXPECT_LE(down, 5.0f);
  }
  EXPECT_EQ(RandomInRange(3.5f, 3.5f), 3.5f);
}

}  // namespace

// The part of the picture a mask's non-zero alpha can reach: its texels widened by the half texel
// a filtered sample mixes in, cut to the picture; the whole picture without alpha values, nothing
// for a mask clear everywhere.
TEST(MaskBounds, TheTexelsWithAlphaWidenedByHalfATexel) {
  const struct {
    const char* what;
    std::vector<std::pair<unsigned, unsigned>> opaque;  // (x, y) of the 8 x 4 mask
    DS_MaskBounds expected;
  } cases[] = {
      {"one texel", {{3, 1}}, {2.5f / 8, 0.5f / 4, 4.5f / 8, 2.5f / 4}},
      {"two corners", {{0, 0}, {7, 3}}, {0, 0, 1, 1}},
      {"a row at the right", {{6, 2}, {7, 2}}, {5.5f / 8, 1.5f / 4, 1, 3.5f / 4}},
      {"clear", {}, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Four bytes a texel with alpha last, rows 40 bytes apart, as a locked A8R8G8B8 surface.
    std::vector<uint8_t> texels(40 * 4, 0x7F);
    for (size_t i = 3; i < texels.size(); i += 4) texels[i] = 0;
    for (const auto& [x, y] : c.opaque) texels[y * 40 + x * 4 + 3] = 1;
    const DS_MaskBounds bounds = MaskBoundsOfAlpha(texels.data() + 3, 8, 4, 40, 4);
    EXPECT_FLOAT_EQ(bounds.left, c.expected.left) << c.what;
    EXPECT_FLOAT_EQ(bounds.top, c.expected.top) << c.what;
    EXPECT_FLOAT_EQ(bounds.right, c.expected.right) << c.what;
    EXPECT_FLOAT_EQ(bounds.bottom, c.expected.bottom) << c.what;
    EXPECT_EQ(bounds.Empty(), c.opaque.empty()) << c.what;
    EXPECT_EQ(bounds.Whole(), c.what == std::string("two corners")) << c.what;
  }
  EXPECT_TRUE(MaskBoundsOfAlpha(nullptr, 8, 4, 40, 4).Whole());
  EXPECT_TRUE(MaskBoundsOfAlpha(std::vector<uint8_t>(4).data(), 0, 0, 0, 4).Whole());
}

// A picture's texture: the loader's own size (a power of two at or above each side) while the
// picture is no larger than the largest output's longer side and that size fits the device;
// otherwise the largest that fits both, with the picture's aspect (on a device of powers of two,
// the nearest power of two on each side); refused when decoding it would not fit the process.
TEST(PictureBound, TextureSizeForOutputsDeviceAndDecodingBudget) {
  const DS_TextureLimits anySize{16384, 16384, false}, powersOfTwo{16384, 16384, true};
  using P = DS_PictureTexture;
  const struct {
    const char* what;
    unsigned width, height, output;
    DS_TextureLimits limits;
    P::Kind kind;
    unsigned expectedWidth, expectedHeight;
  } cases[] = {
      {"a scene picture on a 1024 x 768 screen", 1024, 768, 1024, anySize, P::kLoaderSize, 0, 0},
      {"a scene picture, no output known", 1024, 768, 0, anySize, P::kLoaderSize, 0, 0},
      {"a picture within the screen whose loader size passes it", 1900, 1000, 1920, anySize, P::kLoaderSize, 0, 0},
      {"a 12 MP photograph on 1920 x 1080", 4032, 3024, 1920, anySize, P::kBounded, 1920, 1440},
      {"the same held upright", 3024, 4032, 1920, anySize, P::kBounded, 1440, 1920},
      {"the same on 2560 x 1440", 4032, 3024, 2560, anySize, P::kBounded, 2560, 1920},
      {"the same on 3840 x 2160", 4032, 3024, 3840, anySize, P::kBounded, 3840, 2880},
      {"the same on 4096 x 2160: within it", 4032, 3024, 4096, anySize, P::kLoaderSize, 0, 0},
      {"on 1920 x 1080, powers of two: 1920 nearer 2048, 1440 nearer 1024", 4032, 3024, 1920, powersOfTwo,
       P::kBounded, 2048, 1024},
      {"on 3840 x 2160, powers of two", 4032, 3024, 3840, powersOfTwo, P::kBounded, 4096, 2048},
      {"a 108 MP photograph", 12000, 9000, 1920, anySize, P::kBounded, 1920, 1440},
      {"a 108 MP photograph, no output known", 12000, 9000, 0, anySize, P::kLoaderSize, 0, 0},
      {"a device smaller than the output", 4032, 3024, 4000, {2048, 1024, false}, P::kBounded, 1365, 1024},
      {"a device smaller than the output, powers of two", 4032, 3024, 4000, {2048, 1024, true}, P::kBounded, 1024,
       1024},
      {"a picture one pixel larger than the screen", 1025, 800, 1024, anySize, P::kBounded, 1024, 799},
      {"a strip, powers of two", 1025, 10, 1024, powersOfTwo, P::kBounded, 1024, 8},
      {"a strip thinner than a texel once scaled", 60000, 10, 1024, anySize, P::kBounded, 1024, 1},
      {"decoding exactly at the budget", 16384, 8192, 1920, anySize, P::kBounded, 1920, 960},
      {"decoding one row past the budget", 16384, 8193, 1920, anySize, P::kRefused, 0, 0},
      {"16000 x 12000", 16000, 12000, 1920, anySize, P::kRefused, 0, 0},
      {"a 40000 x 40000 bomb, no output known", 40000, 40000, 0, anySize, P::kRefused, 0, 0},
      {"no pixels: left to the loader", 0, 768, 1920, anySize, P::kLoaderSize, 0, 0},
  };
  for (const auto& c : cases) {
    const P chosen = ChoosePictureTexture(c.width, c.height, c.output, c.limits);
    EXPECT_EQ(chosen.kind, c.kind) << c.what;
    const uint64_t bytes = PictureTextureBytes({c.width, c.height, 4}, c.output, c.limits);
    if (c.kind == P::kRefused || c.width == 0) {
      EXPECT_EQ(bytes, 0u) << c.what;
    } else if (c.kind == P::kLoaderSize) {
      EXPECT_EQ(bytes, uint64_t{PowerOfTwoAtOrAbove(c.width)} * PowerOfTwoAtOrAbove(c.height) * 4) << c.what;
    }
    if (chosen.kind != P::kBounded || c.kind != P::kBounded) continue;
    EXPECT_EQ(chosen.width, c.expectedWidth) << c.what;
    EXPECT_EQ(chosen.height, c.expectedHeight) << c.what;
    EXPECT_EQ(bytes, uint64_t{c.expectedWidth} * c.expectedHeight * 4) << c.what;
  }
  // A 16-bit source is refused where an 8-bit one of its size is taken.
  EXPECT_EQ(ChoosePictureTexture(11000, 11000, 1920, anySize, 8).kind, P::kRefused);
  EXPECT_EQ(ChoosePictureTexture(11000, 11000, 1920, anySize, 4).kind, P::kBounded);
  EXPECT_EQ(PowerOfTwoAtOrAbove(0xFFFFFFFFu), 1u << 31);
}

// The pictures of a scene share one budget: where their textures at the output's side would
// take more, every picture larger than a smaller side is bounded by it, the largest side at which
// the sum fits. An album of 12 MP photographs (4032 x 3024) on the screens sold today, with the
// budget of one output or shared by two.
TEST(PictureBound, OneBudgetForTheScenesPictures) {
  const DS_TextureLimits anySize{16384, 16384, false}, powersOfTwo{16384, 16384, true};
  const DS_PictureHeader photo{4032, 3024, 3};
  const struct {
    const char* what;
    unsigned photographs, output, outputs;
    DS_TextureLimits limits;
    unsigned side;
  } cases[] = {
      {"10 on 3840 x 2160: as the output needs", 10, 3840, 1, anySize, 3840},
      {"100 on 1920 x 1080: as the output needs", 100, 1920, 1, anySize, 1920},
      {"100 on 2560 x 1440", 100, 2560, 1, anySize, 2115},
      {"100 on 3840 x 2160: the same as on 2560 x 1440", 100, 3840, 1, anySize, 2115},
      {"50 on 3840 x 2160", 50, 3840, 1, anySize, 2991},
      {"300 on 1920 x 1080", 300, 1920, 1, anySize, 1221},
      {"1000 on 1920 x 1080", 1000, 1920, 1, anySize, 668},
      {"100 on two 1920 x 1080 screens", 100, 1920, 2, anySize, 1495},
      {"30 on two 3840 x 2160 screens", 30, 3840, 2, anySize, 2730},
      {"100 on 2560 x 1440, powers of two", 100, 2560, 1, powersOfTwo, 1931},
      {"300 on 1920 x 1080, powers of two", 300, 1920, 1, powersOfTwo, 1448},
  };
  for (const auto& c : cases) {
    const uint64_t budget = kPictureTextureBudget / c.outputs;
    const std::vector<DS_PictureHeader> album(c.photographs, photo);
    const unsigned side = ScenePictureSide(album, c.output, c.limits, budget);
    EXPECT_EQ(side, c.side) << c.what;
    // The sum fits at the side chosen and not one pixel above it, unless that is the output's.
    const uint64_t each = PictureTextureBytes(photo, side, c.limits);
    EXPECT_LE(each * c.photographs, budget) << c.what;
    if (side < c.output) {
      EXPECT_GT(PictureTextureBytes(photo, side + 1, c.limits) * c.photographs, budget) << c.what;
    }
  }

  // Pictures within the side keep the loader's size, and are bounded once the side shrinks below
  // them; refused ones count nothing. No output known: no bound and no budget.
  std::vector<DS_PictureHeader> mixed(600, photo);
  mixed.push_back({1024, 768, 4});
  mixed.push_back({40000, 40000, 3});
  const unsigned side = ScenePictureSide(mixed, 1920, anySize, kPictureTextureBudget);
  EXPECT_LT(side, 1024u);
  EXPECT_EQ(ChoosePictureTexture(1024, 768, side, anySize).width, side);
  EXPECT_LT(PictureTextureBytes(mixed[600], side, anySize), uint64_t{side} * side * 4);
  EXPECT_EQ(PictureTextureBytes(mixed[600], 1024, anySize), uint64_t{1024} * 1024 * 4);
  EXPECT_EQ(PictureTextureBytes(mixed[601], side, anySize), 0u);
  EXPECT_EQ(ScenePictureSide(mixed, 0, anySize, kPictureTextureBudget), 0u);
  EXPECT_EQ(ScenePictureSide({}, 1920, anySize, kPictureTextureBudget), 1920u);
  EXPECT_EQ(ScenePictureSide(mixed, 1920, anySize, 0), 1u);

  // The budget is shared by the outputs; the scene's side replaces the output's while it lives.
  SetPictureOutputs(1920, 2);
  EXPECT_EQ(ScenePictureBudget(), kPictureTextureBudget / 2);
  EXPECT_EQ(PictureOutputSide(), 1920u);
  {
    const DS_ScenePictureSide scene(1495);
    EXPECT_EQ(PictureOutputSide(), 1495u);
  }
  EXPECT_EQ(PictureOutputSide(), 1920u);
  SetPictureOutputs(0, 0);
  EXPECT_EQ(ScenePictureBudget(), kPictureTextureBudget);
  EXPECT_EQ(PictureOutputSide(), 0u);
}

// The decoding estimate: the source's own pixels, never counted below 32 bits (the measured peak
// of an 8-bit JPEG or PNG stays within it), and the loader's 32-bit copy; against the budget.
TEST(PictureBound, DecodingEstimateCountsTheSourcesOwnPixels) {
  const struct {
    const char* what;
    unsigned width, height, sourceBytesPerPixel;
    uint64_t bytes;
    bool withinBudget;
  } cases[] = {
      {"a 108 MP JPEG", 12000, 9000, 3, 864000000, true},
      {"an 8-bit RGBA PNG exactly at the budget", 16384, 8192, 4, uint64_t{1} << 30, true},
      {"the same one row higher", 16384, 8193, 4, (uint64_t{1} << 30) + 16384 * 8, false},
      {"an 8-bit RGBA PNG of 11000 x 11000", 11000, 11000, 4, 968000000, true},
      {"a 16-bit RGBA PNG of 11000 x 11000", 11000, 11000, 8, 1452000000, false},
      {"a one-bit bitmap", 1000, 1000, 1, 8000000, true},
      {"a source whose pixel its header does not state", 1000, 1000, 0, 8000000, true},
      {"a colour float map", 8000, 6000, 12, 768000000, true},
      {"a DDS of four floats", 8192, 8192, 16, uint64_t{8192} * 8192 * 20, false},
      {"sides whose bytes pass 64 bits", 1u << 31, 1u << 31, 4, UINT64_MAX, false},
      {"the largest sides", 0xFFFFFFFFu, 0xFFFFFFFFu, 16, UINT64_MAX, false},
      {"the largest sides of no more than 64 bits", 0xFFFFFFFFu, 0xFFFFFFFFu / 20, 16,
       uint64_t{0xFFFFFFFFu} * (0xFFFFFFFFu / 20) * 20, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PictureDecodingBytes(c.width, c.height, c.sourceBytesPerPixel), c.bytes) << c.what;
    EXPECT_EQ(PictureDecodingBytes(c.width, c.height, c.sourceBytesPerPixel) <= kPictureDecodingBudget,
              c.withinBudget) << c.what;
  }
  // Without the source's pixel: one of 8-bit samples, as the texture's choice counts it.
  EXPECT_EQ(PictureDecodingBytes(16384, 8192), kPictureDecodingBudget);
}

namespace {

std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<uint8_t> Big32Bytes(uint32_t v) {
  return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
          static_cast<uint8_t>(v)};
}
std::vector<uint8_t> Little32Bytes(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// A JPEG segment: marker, big-endian length counting itself, body.
std::vector<uint8_t> Segment(uint8_t marker, const std::vector<uint8_t>& body) {
  const size_t length = body.size() + 2;
  return Concat({{0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)}, body});
}
// A frame header body: the bits of a sample, height, width and `components` components.
std::vector<uint8_t> Frame(unsigned width, unsigned height, uint8_t components = 1, uint8_t precision = 8) {
  std::vector<uint8_t> body = {precision,
                               static_cast<uint8_t>(height >> 8),
                               static_cast<uint8_t>(height),
                               static_cast<uint8_t>(width >> 8),
                               static_cast<uint8_t>(width),
                               components};
  for (unsigned c = 1; c <= components; ++c) body.insert(body.end(), {static_cast<uint8_t>(c), 0x11, 0});
  return body;
}

std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A PNG's signature and IHDR chunk (its checksum left out: nothing before the decoder reads it).
std::vector<uint8_t> PngHeader(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType) {
  return Concat({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, Big32Bytes(13), {'I', 'H', 'D', 'R'},
                 Big32Bytes(width), Big32Bytes(height), {depth, colourType, 0, 0, 0}});
}

// A DDS header alone, of a pixel format given by its bits or by a four-character code.
std::vector<uint8_t> DdsHeader(uint32_t width, uint32_t height, TestDdsPixelFormat format, uint32_t fourCC = 0) {
  TestDds dds;
  dds.width = width;
  dds.height = height;
  dds.format = format;
  dds.fourCC = fourCC;
  dds.texelBytes = 0;
  return dds.Bytes();
}

}  // namespace

// The size a picture's header states, and the bytes a pixel of its source, for every format the
// loaders take, without decoding; a header of another format, a damaged one, one its decoder
// refuses or one cut anywhere gives nothing.
TEST(PictureHeader, SizeAndSourcePixelFromEachFormatsHeader) {
  const std::vector<uint8_t> png = PngHeader(40000, 30000, 8, 2);
  const std::vector<uint8_t> app1(60000, 0x45);  // a long block of camera data first
  const std::vector<uint8_t> jpeg = Concat({{0xFF, 0xD8}, Segment(0xE0, {'J', 'F', 'I', 'F', 0}), Segment(0xE1, app1),
                                            Segment(0xC4, {0, 1, 2}), {0xFF, 0xFF}, Segment(0xC2, Frame(4032, 3024, 3)),
                                            Segment(0xDA, {1, 1, 0, 0, 0x3F, 0})});
  const std::vector<uint8_t> scanFirst = Concat({{0xFF, 0xD8}, Segment(0xDA, {1}), Segment(0xC0, Frame(8, 8))});
  const std::vector<uint8_t> jfif = Concat({{0xFF, 0xD8}, Segment(0xE0, {'J', 'F', 'I', 'F', 0})});
  const std::vector<uint8_t> tables = Segment(0xDB, std::vector<uint8_t>(65, 1));
  const std::vector<uint8_t> frame = Segment(0xC0, Frame(4032, 3024));
  const std::vector<uint8_t> scan = Segment(0xDA, {1, 1, 0, 0, 0x3F, 0});
  // What the JPEG library skips before a marker: stray bytes, a stuffed zero (0xFF 0x00), fill
  // bytes, a segment whose length is below its own two bytes.
  const std::vector<uint8_t> strayBytes = Concat({jfif, {0, 0}, tables, frame, scan});
  const std::vector<uint8_t> strayStuffedAndFill =
      Concat({jfif, {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xFF}, tables, {0xFF, 0xE5, 0, 1}, frame, scan});
  // An EXIF block that carries a whole small JPEG, its own frame header and all, before the
  // picture's; and a second picture after the picture, as multi-picture files carry.
  const std::vector<uint8_t> thumbnail =
      Concat({{0xFF, 0xD8}, tables, Segment(0xC0, Frame(160, 120)), scan, {0x55, 0xAA, 0xFF, 0xD9}});
  const std::vector<uint8_t> exif =
      Concat({jfif, Segment(0xE1, Concat({{'E', 'x', 'i', 'f', 0, 0}, thumbnail})), tables, frame, scan});
  const std::vector<uint8_t> twoPictures = Concat({jfif, tables, frame, scan, {0x55, 0xAA, 0xFF, 0xD9}, jfif,
                                                   Segment(0xC0, Frame(1920, 1080)), scan});
  const std::vector<uint8_t> strayBeforeScan = Concat({jfif, tables, {0, 0}, scan, frame});
  const std::vector<uint8_t> secondStart = Concat({jfif, {0xFF, 0xD8}, frame});
  const std::vector<uint8_t> strayToTheEnd = Concat({jfif, tables, {0, 1, 2, 3, 0xFF, 0x00, 0xFF}});
  const std::vector<uint8_t> twelveBits = Concat({jfif, Segment(0xC1, Frame(640, 480, 3, 12)), scan});
  const std::vector<uint8_t> noComponents = Concat({jfif, Segment(0xC0, Frame(640, 480, 0)), scan});
  // The bytes up to the end of the frame header, where `all` ends with `tail`.
  auto upToTheFrame = [](const std::vector<uint8_t>& all, size_t tail) { return all.size() - tail; };
  constexpr size_t kAll = SIZE_MAX;
  const std::vector<uint8_t> bmpInfo = Concat({{'B', 'M'}, std::vector<uint8_t>(12), Little32Bytes(40),
                                               Little32Bytes(640), Little32Bytes(static_cast<uint32_t>(-480)),
                                               {1, 0, 24, 0}});
  const std::vector<uint8_t> bmpCore = Concat({{'B', 'M'}, std::vector<uint8_t>(12), Little32Bytes(12),
                                               {0x20, 0x03, 0x58, 0x02}, {1, 0, 8, 0}});
  const std::vector<uint8_t> dib(bmpInfo.begin() + 14, bmpInfo.end());
  const std::vector<uint8_t> ppm = Text("P6\n# made by a camera\n6000 4000\n255\n");
  const std::vector<uint8_t> tga = Concat({{0, 0, 2}, std::vector<uint8_t>(9), {64, 0, 32, 0, 24, 0}});
  // Bits of a sample that no JPEG has (a lossless frame, SOF3, alone takes 2 to 16), and more
  // components than a picture's colours.
  auto jpegFrame = [&](uint8_t marker, uint8_t components, uint8_t precision) {
    return Concat({jfif, Segment(marker, Frame(7, 5, components, precision)), scan});
  };
  auto bmpOfBits = [&](uint16_t bits, bool core = false) {
    std::vector<uint8_t> bmp = core ? bmpCore : bmpInfo;
    bmp[core ? 24 : 28] = static_cast<uint8_t>(bits);
    bmp[core ? 25 : 29] = static_cast<uint8_t>(bits >> 8);
    return bmp;
  };
  auto ddsOfBits = [](uint32_t bits) { return DdsHeader(8, 8, {0x41, bits, 0xFF0000, 0xFF00, 0xFF, 0}); };
  const std::vector<uint8_t> lossless16 = jpegFrame(0xC3, 1, 16), cmyk = jpegFrame(0xC0, 4, 8);

  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool found;
    unsigned width, height, bytesPerPixel;
    size_t needed;  // the bytes up to the end of the last field read (kAll: every byte)
  } cases[] = {
      {"PNG, 8-bit RGB", png, true, 40000, 30000, 3, 26},
      {"PNG, 16-bit RGBA", PngHeader(11000, 11000, 16, 6), true, 11000, 11000, 8, 26},
      {"PNG, 16-bit RGB", PngHeader(300, 200, 16, 2), true, 300, 200, 6, 26},
      {"PNG, 8-bit grey and alpha", PngHeader(300, 200, 8, 4), true, 300, 200, 2, 26},
      {"PNG, 16-bit grey", PngHeader(300, 200, 16, 0), true, 300, 200, 2, 26},
      {"PNG, 4-bit palette", PngHeader(300, 200, 4, 3), true, 300, 200, 1, 26},
      {"a PNG of a colour type PNG has not", PngHeader(300, 200, 8, 5), false, 0, 0, 0, 0},
      {"a PNG of 12 bits a sample", PngHeader(300, 200, 12, 2), false, 0, 0, 0, 0},
      {"PNG, 1-bit RGB", PngHeader(300, 200, 1, 2), false, 0, 0, 0, 0},
      {"PNG, 16-bit palette", PngHeader(300, 200, 16, 3), false, 0, 0, 0, 0},
      {"PNG, 4-bit grey and alpha", PngHeader(300, 200, 4, 4), false, 0, 0, 0, 0},
      {"PNG, 2-bit RGBA", PngHeader(300, 200, 2, 6), false, 0, 0, 0, 0},
      {"PNG, 1-bit grey", PngHeader(300, 200, 1, 0), true, 300, 200, 1, 26},
      {"PNG, 8-bit palette", PngHeader(300, 200, 8, 3), true, 300, 200, 1, 26},
      {"a PNG of no pixels", PngHeader(0, 30000, 8, 2), false, 0, 0, 0, 0},
      {"JPEG with camera data, tables and fill bytes before a progressive frame", jpeg, true, 4032, 3024, 3,
       upToTheFrame(jpeg, scan.size())},
      {"JPEG whose scan comes before any frame", scanFirst, false, 0, 0, 0, 0},
      {"JPEG with two stray bytes before its tables", strayBytes, true, 4032, 3024, 1,
       upToTheFrame(strayBytes, scan.size())},
      {"JPEG with stray bytes, a stuffed zero, fill bytes and a segment too short for its length", strayStuffedAndFill,
       true, 4032, 3024, 1, upToTheFrame(strayStuffedAndFill, scan.size())},
      {"JPEG with an EXIF thumbnail before its frame", exif, true, 4032, 3024, 1, upToTheFrame(exif, scan.size())},
      {"JPEG followed by a second picture", twoPictures, true, 4032, 3024, 1,
       upToTheFrame(twoPictures, twoPictures.size() - jfif.size() - tables.size() - frame.size())},
      {"JPEG with stray bytes before a scan that comes before any frame", strayBeforeScan, false, 0, 0, 0, 0},
      {"JPEG with a second image start", secondStart, false, 0, 0, 0, 0},
      {"JPEG whose stray bytes run to the end", strayToTheEnd, false, 0, 0, 0, 0},
      {"JPEG of 12-bit colour samples", twelveBits, true, 640, 480, 6, upToTheFrame(twelveBits, scan.size())},
      {"JPEG whose frame has no component", noComponents, false, 0, 0, 0, 0},
      {"JPEG of 0-bit samples", jpegFrame(0xC0, 3, 0), false, 0, 0, 0, 0},
      {"JPEG of 255-bit samples and 255 components", jpegFrame(0xC0, 255, 255), false, 0, 0, 0, 0},
      {"JPEG of 16-bit samples in a frame that is not lossless", jpegFrame(0xC0, 3, 16), false, 0, 0, 0, 0},
      {"progressive JPEG of 4-bit samples", jpegFrame(0xC2, 1, 4), false, 0, 0, 0, 0},
      {"JPEG of five components", jpegFrame(0xC0, 5, 8), false, 0, 0, 0, 0},
      {"lossless JPEG of 16-bit samples", lossless16, true, 7, 5, 2, upToTheFrame(lossless16, scan.size())},
      {"lossless JPEG of 17-bit samples", jpegFrame(0xC3, 1, 17), false, 0, 0, 0, 0},
      {"CMYK JPEG", cmyk, true, 7, 5, 4, upToTheFrame(cmyk, scan.size())},
      {"BMP stored top row first", bmpInfo, true, 640, 480, 3, 30},
      {"BMP with the old core header", bmpCore, true, 800, 600, 1, 26},
      {"a bitmap without its file header", dib, true, 640, 480, 3, 16},
      {"BMP of 0 bits a pixel", bmpOfBits(0), false, 0, 0, 0, 0},
      {"BMP of 65535 bits a pixel", bmpOfBits(65535), false, 0, 0, 0, 0},
      {"BMP of 12 bits a pixel", bmpOfBits(12), false, 0, 0, 0, 0},
      {"BMP of 32 bits a pixel", bmpOfBits(32), true, 640, 480, 4, 30},
      {"BMP with the core header, 32 bits a pixel", bmpOfBits(32, true), false, 0, 0, 0, 0},
      {"BMP with the core header, 24 bits a pixel", bmpOfBits(24, true), true, 800, 600, 3, 26},
      {"DDS, A8R8G8B8", DdsHeader(512, 256, test_dds::kA8R8G8B8), true, 512, 256, 4, 128},
      {"DDS, V8U8", DdsHeader(8, 4, test_dds::kV8U8), true, 8, 4, 2, 128},
      {"DDS, A16B16G16R16F by its format's number", DdsHeader(64, 32, {}, 113), true, 64, 32, 8, 128},
      {"DDS, A32B32G32R32F by its format's number", DdsHeader(64, 32, {}, 116), true, 64, 32, 16, 128},
      {"DDS, DXT5", DdsHeader(64, 32, {}, 0x35545844), true, 64, 32, 2, 128},
      {"DDS without a format code, 0 bits a pixel", ddsOfBits(0), false, 0, 0, 0, 0},
      {"DDS without a format code, 0xFFFFFFF8 bits a pixel", ddsOfBits(0xFFFFFFF8u), false, 0, 0, 0, 0},
      {"DDS without a format code, 0xFFFFFFFF bits a pixel", ddsOfBits(0xFFFFFFFFu), false, 0, 0, 0, 0},
      {"DDS without a format code, 12 bits a pixel", ddsOfBits(12), false, 0, 0, 0, 0},
      {"DDS without a format code, 24 bits a pixel", ddsOfBits(24), true, 8, 8, 3, 128},
      {"PPM with a comment", ppm, true, 6000, 4000, 3, kAll},
      {"PPM of 16-bit samples", Text("P6 300 200 65535\n"), true, 300, 200, 6, kAll},
      {"PGM of 10-bit samples", Text("P5\n300 200\n1023\n"), true, 300, 200, 2, kAll},
      {"PBM", Text("P4\n300 200\n"), true, 300, 200, 1, kAll},
      {"PPM whose width passes 32 bits", Text("P6 99999999999 2 255\n"), false, 0, 0, 0, 0},
      {"PFM, colour", Text("PF\n300 200\n-1.0\n"), true, 300, 200, 12, 11},
      {"PFM, grey", Text("Pf\n300 200\n-1.0\n"), true, 300, 200, 4, 11},
      {"Radiance, rows first", Text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 768 +X 1024\n"), true, 1024, 768, 12,
       kAll},
      {"Radiance, columns first", Text("#?RGBE\n\n+X 50 +Y 70\n"), true, 50, 70, 12, kAll},
      {"TGA", tga, true, 64, 32, 3, 18},
      {"no picture", Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), false, 0, 0, 0, 0},
  };
  const DS_PictureHeader untouched{7, 7, 7};
  for (const auto& c : cases) {
    DS_PictureHeader header = untouched;
    EXPECT_EQ(ReadPictureHeader(c.bytes.data(), c.bytes.size(), header), c.found) << c.what;
    EXPECT_EQ(header.width, c.found ? c.width : 7u) << c.what;
    EXPECT_EQ(header.height, c.found ? c.height : 7u) << c.what;
    EXPECT_EQ(header.bytesPerPixel, c.found ? c.bytesPerPixel : 7u) << c.what;
    if (!c.found) continue;
    // Cut anywhere before the last field read, the header gives nothing (and reads nothing past
    // the cut: the sanitizers watch a copy of exactly that length); cut right after it, all of it.
    const size_t needed = std::min(c.needed, c.bytes.size());
    const std::vector<uint8_t> enough(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(needed));
    header = untouched;
    EXPECT_TRUE(ReadPictureHeader(enough.data(), enough.size(), header)) << c.what << " cut at " << needed;
    EXPECT_EQ(header.bytesPerPixel, c.bytesPerPixel) << c.what << " cut at " << needed;
    for (size_t cut = 0; cut < needed; cut += cut < 64 ? 1 : 997) {
      const std::vector<uint8_t> prefix(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      header = untouched;
      EXPECT_FALSE(ReadPictureHeader(prefix.data(), prefix.size(), header)) << c.what << " cut at " << cut;
      EXPECT_EQ(header.width, 7u) << c.what << " cut at " << cut;
    }
  }
  DS_PictureHeader header;
  EXPECT_FALSE(ReadPictureHeader(nullptr, 100, header));
}

// The budget counts a picture's texture in the texels the loader makes of it: 32-bit ones of
// every picture but a DDS file, whose texture keeps the file's format, 24-bit pixels excepted
// (no device takes them), and a PNG of 16-bit samples. A scene of float pictures is bounded where
// one of photographs is not.
TEST(PictureHeader, TheTexelsOfTheTextureTheLoaderMakes) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    unsigned texelBytes;
  } cases[] = {
      {"PNG, 16-bit RGBA", PngHeader(64, 32, 16, 6), 8},
      {"PNG, 16-bit grey", PngHeader(64, 32, 16, 0), 8},
      {"PNG, 8-bit grey", PngHeader(64, 32, 8, 0), 4},
      {"JPEG", Concat({{0xFF, 0xD8}, Segment(0xC0, Frame(64, 32, 3))}), 4},
      {"PFM, colour", Text("PF\n64 32\n-1.0\n"), 4},
      {"DDS, A8R8G8B8", DdsHeader(64, 32, test_dds::kA8R8G8B8), 4},
      {"DDS, 24-bit RGB", DdsHeader(64, 32, {0x40, 24, 0xFF0000, 0xFF00, 0xFF, 0}), 4},
      {"DDS, L8", DdsHeader(64, 32, test_dds::kL8), 1},
      {"DDS, V8U8", DdsHeader(64, 32, test_dds::kV8U8), 2},
      {"DDS, A16B16G16R16", DdsHeader(64, 32, {}, 36), 8},
      {"DDS, A16B16G16R16F", DdsHeader(64, 32, {}, 113), 8},
      {"DDS, G32R32F", DdsHeader(64, 32, {}, 115), 8},
      {"DDS, A32B32G32R32F", DdsHeader(64, 32, {}, 116), 16},
      {"DDS, R16F", DdsHeader(64, 32, {}, 111), 2},
      {"DDS, R32F", DdsHeader(64, 32, {}, 114), 4},
      {"DDS, DXT1", DdsHeader(64, 32, {}, 0x31545844), 1},
      {"DDS, DXT5", DdsHeader(64, 32, {}, 0x35545844), 1},
      {"DDS, YUY2", DdsHeader(64, 32, {}, 0x32595559), 4},
  };
  const DS_TextureLimits anySize{16384, 16384, false};
  for (const auto& c : cases) {
    DS_PictureHeader header;
    ASSERT_TRUE(ReadPictureHeader(c.bytes.data(), c.bytes.size(), header)) << c.what;
    EXPECT_EQ(header.texelBytes, c.texelBytes) << c.what;
    EXPECT_EQ(PictureTextureBytes(header, 0, anySize), uint64_t{64} * 32 * c.texelBytes) << c.what;
  }

  DS_PictureHeader floats, photograph;
  const std::vector<uint8_t> floatDds = DdsHeader(2048, 2048, {}, 116), png = PngHeader(2048, 2048, 8, 6);
  ASSERT_TRUE(ReadPictureHeader(floatDds.data(), floatDds.size(), floats));
  ASSERT_TRUE(ReadPictureHeader(png.data(), png.size(), photograph));
  // 16 pictures of 2048 x 2048: 256 MB in 32-bit texels, within the budget; 1 GB in float ones.
  const uint64_t budget = uint64_t{512} << 20;
  EXPECT_EQ(ScenePictureSide(std::vector<DS_PictureHeader>(16, photograph), 2048, anySize, budget), 2048u);
  const unsigned side = ScenePictureSide(std::vector<DS_PictureHeader>(16, floats), 2048, anySize, budget);
  EXPECT_EQ(side, 1448u);  // 1448 x 1448 x 16 bytes x 16 pictures is just within 512 MB
  EXPECT_LE(PictureTextureBytes(floats, side, anySize) * 16, budget);
}
