// The scene document: an archive-string version tag (not compared), the slide show object and
// the resource manager object, nothing before or between them; bytes after them are ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/data/ds_stream.h"
#include "scene/ds_slide_show.h"

// Reads the manager's record after its header, with the header's version.
using DS_ManagerRecordReader = std::function<void(DS_IOF_Virtual& in, uint32_t version)>;

// Whether the bytes begin as a scene document: a version tag, then the root object's header (a
// class name of any text and a version), whatever marker bytes the strings carry. A layer record
// begins with its class name and version, which read as a tag and an empty name: bytes that begin
// so are a scene document only if they read as a whole one. An empty or cut tag or header is no
// scene document at all.
bool BeginsAsSceneDocument(const uint8_t* data, size_t size);

// Whether a document's bytes outlive the scene read from them, as the program's own resource
// does (it lives as long as the process): its pictures, sounds, masks and music files then share
// their bytes with the document in place of keeping copies.
enum class DS_DocumentBytes { kCopied, kOutliveScene };

// Reads a whole document from `size` bytes at `data`. A missing, empty, truncated or damaged
// document, one that names a class no registry holds and one without a slide are rejected by
// throwing the unsigned code DS_E_DOCUMENT_UNUSABLE (0x8200000B), with what was wrong in
// `reason` when one is given; the manager reader is then either not called or its result is to
// be dropped by the caller.
std::unique_ptr<DS_SlideShow_Light> ReadSceneDocument(const uint8_t* data, size_t size,
                                                      const DS_ManagerRecordReader& readManager,
                                                      std::string* reason = nullptr,
                                                      DS_DocumentBytes bytes = DS_DocumentBytes::kCopied);

#ifdef _WIN32
class DS_DocResManager;
struct DS_ResourceCacheHolder;

// The current resource manager and decoding cache (g_DocResManager, g_ResourceCache) as they
// were when the guard was made, put back when it goes unless the load it guards succeeded
// (Commit): a new manager names its cache as the process-wide one, and a load that fails must
// leave the scenes already playing (the other outputs') with theirs. Guards may nest.
class DS_CurrentResourcesGuard {
 public:
  DS_CurrentResourcesGuard();
  ~DS_CurrentResourcesGuard();
  DS_CurrentResourcesGuard(const DS_CurrentResourcesGuard&) = delete;
  DS_CurrentResourcesGuard& operator=(const DS_CurrentResourcesGuard&) = delete;
  void Commit() { m_Committed = true; }

 private:
  DS_DocResManager* const m_Manager;
  DS_ResourceCacheHolder* const m_Cache;
  bool m_Committed = false;
};

// The same over a document in memory, with a new resource manager. On success the show owns the
// manager, which is also stored in g_DocResManager; on failure g_DocResManager is left as it was
// and the code is thrown.
std::unique_ptr<DS_SlideShow_Light> LoadSceneFromBytes(const uint8_t* data, size_t size,
                                                       std::string* reason = nullptr,
                                                       DS_DocumentBytes bytes = DS_DocumentBytes::kCopied);
// The program's own document, resource "DDS" 107, whose bytes the scene borrows.
std::unique_ptr<DS_SlideShow_Light> LoadSceneDocument();
#endif
