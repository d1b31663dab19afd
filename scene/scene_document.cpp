#include "scene/scene_document.h"

#include "core/data/ds_string.h"

bool BeginsAsSceneDocument(const uint8_t* data, size_t size) {
  // A scene document opens with two strings, its version tag and its root object's class name
  // (whatever that name is, the loader reads past it), then the root's version. A layer document
  // opens with one string, its class name, then its version: a small number, whose four bytes
  // read as a string of no units. The strings' marker bytes are not looked at: the reader skips
  // them unseen, so a document written by another tool may carry others.
  if (!data) return false;
  ds_string tag;
  const size_t tagBytes = ParseArchiveString(data, size, tag);
  if (tagBytes == 0) return false;
  ds_string rootName;
  const size_t rootNameBytes = ParseArchiveString(data + tagBytes, size - tagBytes, rootName);
  if (rootNameBytes == 0 || size - tagBytes - rootNameBytes < 4) return false;
  if (!rootName.empty()) return true;
  // An empty root name, or a record's class name and version: a scene document only when the
  // scene reader reads it (the manager's record aside), which no layer record's fields survive.
  try {
    ReadSceneDocument(data, size, [](DS_IOF_Virtual&, uint32_t) {});
    return true;
  } catch (uint32_t) {
    return false;
  }
}

std::unique_ptr<DS_SlideShow_Light> ReadSceneDocument(const uint8_t* data, size_t size,
                                                      const DS_ManagerRecordReader& readManager,
                                                      std::string* reason, DS_DocumentBytes bytes) {
  if (!data || size == 0) {
    if (reason) *reason = "the document is empty";
    throw DS_E_DOCUMENT_UNUSABLE;
  }
  ResourceBuffer buffer(data, size);
  buffer.lendsBytes = bytes == DS_DocumentBytes::kOutliveScene;
  try {
    ds_string tag;
    const size_t tagBytes = ParseArchiveString(buffer.cursor, buffer.Remaining(), tag);
    if (tagBytes == 0) throw DS_DocumentError("the version tag does not fit");
    buffer.cursor += tagBytes;

    DS_DocumentReader reader(&buffer);
    auto show = ReadSlideShowObject(reader);
    // A show without a slide has nothing to make current; its resources are not decoded.
    if (show->Slides().empty()) throw DS_DocumentError("the document holds no slide");
    const DS_ObjectHeader manager = DS_ReadHeader(reader);
    readManager(reader, manager.version);
    return show;
  } catch (const DS_DocumentError& error) {
    // A read that ran past the end marked the buffer: the document was cut short.
    if (reason) *reason = buffer.failed ? std::string("the document is cut short: ") + error.what() : error.what();
    throw DS_E_DOCUMENT_UNUSABLE;
  }
}
