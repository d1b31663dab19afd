/*
 * Reads and writes the shared sprite parameters through the generic record walker. Two steps carry
 * the pictures and frame times that version 1 embedded. On Windows, PrepareImageLinks turns those
 * embedded data into resource-manager links.
 */
#include "objects/base_sprite_prop/ds_base_sprite_prop.h"

#include "core/resources/resource_record.h"
#ifdef _WIN32
#include "core/resources/doc_res_manager.h"
#endif

namespace {
void ReadFloatList(DS_IOF_Virtual& in, std::vector<float>& values) {
  // The list is a count followed by that many floats, and values is sized to the count first, so a
  // count of 0 leaves it empty.
  const uint32_t n = DS_ReadCount(in, 4);
  values.assign(n, 0.0f);
  for (float& v : values) in.ReadFloat(v);
}
}  // namespace

// This maps transparency in percent onto the alpha byte: 0 gives 255, 50 gives 127.5 and 100 gives
// 0.
DS_BaseSpriteProp::DS_BaseSpriteProp() { transparency.SetScale(-2.55f, 255.0f); }

DS_BaseSpriteProp::~DS_BaseSpriteProp() = default;

// With 4 sheet frames, frame 3 wraps to 0, and SheetFrames keeps the divisor at least 1.
uint32_t DS_BaseSpriteProp::NextFrame(uint32_t frame) { return (frame + 1) % SheetFrames(); }

void DS_BaseSpriteProp::WriteObject(DS_IOF_Virtual& out) const { DS_WriteRecord(out, *this, "DS_BaseSpriteProp"); }

void DS_BaseSpriteProp::WriteFields(DS_IOF_Virtual& out) const {
  DS_RecordWriter writer(out, kVersion);
  DS_WalkRecord(const_cast<DS_BaseSpriteProp&>(*this), writer);
}

void DS_BaseSpriteProp::ReadObject(DS_IOF_Virtual& in) { DS_ReadNestedRecord(in, *this); }

void DS_BaseSpriteProp::ReadFields(DS_IOF_Virtual& in, uint32_t version) { DS_ReadRecordFields(in, *this, version); }

DS_Step DS_BaseSpriteProp::LegacyPictures() {
  return {"the pictures version 1 embedded: the sprite frames and the overlay picture", DS_Only(1),
          [this](DS_IOF_Virtual& in, uint32_t) {
            std::vector<DS_ResourceEntry> entries;
            ReadEntryList(in, entries);
            legacyImages = std::move(entries);
            // The overlay is reset before it is read, so nothing from an earlier read survives.
            legacyOverlay = DS_ResourceEntry();
            in.ReadResourceEntry(legacyOverlay);
          },
          [this](DS_IOF_Virtual& out, uint32_t) {
            WriteEntryList(out, legacyImages);
            out.WriteResourceEntry(legacyOverlay);
          }};
}

DS_Step DS_BaseSpriteProp::LegacyFrameTimes() {
  return {"the frame times of the embedded sprite frames of version 1", DS_Only(1),
          [this](DS_IOF_Virtual& in, uint32_t) { ReadFloatList(in, legacyFrameTimes); },
          [this](DS_IOF_Virtual& out, uint32_t) { WriteFrameTimes(out, legacyFrameTimes); }};
}

#ifdef _WIN32
void DS_BaseSpriteProp::PrepareImageLinks() {
  const DS_ResourceKey& key = image.Key();
  // An image link that has a name or a nonzero stamp is kept as it is, and nothing is converted
  // without a resource manager.
  if (!key.name.empty() || key.stamp != 0 || !g_DocResManager) return;
  // An empty legacy list makes no link: the kind shows no picture.
  g_DocResManager->MakeMultiFrameImageLink(legacyFrameTimes, image, legacyImages);
  if (legacyOverlay.HasBytes()) g_DocResManager->MakeImageLink(legacyOverlay, overlayImage);
  // Once converted, the embedded data are dropped, so a later call finds nothing left to convert.
  legacyFrameTimes.clear();
  legacyImages.clear();
  legacyOverlay = DS_ResourceEntry();
}
#endif
