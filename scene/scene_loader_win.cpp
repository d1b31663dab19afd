// The program's scene document and the product's readers of the device parts of a slide.
#include <windows.h>

#include "core/data/class_registry.h"
#include "core/layer/ds_2d_light.h"
#include "core/layer/ds_abobj.h"
#include "core/layer/layer_registry.h"
#include "core/resources/doc_res_manager.h"
#include "core/resources/resource_cache.h"
#include "scene/scene_document.h"

namespace {

// An empty result from ReadLightObject becomes an empty reference pointer rather than a throw, so
// the caller decides what a missing layer means.
DS_RefPtr<DS_2D_Light> ReadLayer(DS_IOF_Virtual& in) {
  std::unique_ptr<DS_2D_Light> layer = ReadLightObject<DS_2D_Light>(in);
  if (!layer) return DS_RefPtr<DS_2D_Light>();
  return DS_RefPtr<DS_2D_Light>(std::move(layer));
}

void WriteLayer(const DS_2D_Light& layer, DS_IOF_Virtual& out) { layer.Write(out); }

void WriteObject(const DS_ABObj& object, DS_IOF_Virtual& out) {
  if (const DS_ABObj_Constructor* set = object.Control()) set->Write(out);
}

// A const object at namespace scope: its constructor runs during static initialisation and hands
// the three callbacks to DS_SetSlidePartsIO before any scene is read.
struct InstallSlideParts {
  InstallSlideParts() {
    DS_SlidePartsIO io;
    io.readLayer = &ReadLayer;
    io.writeLayer = &WriteLayer;
    io.writeObject = &WriteObject;
    DS_SetSlidePartsIO(io);
  }
} const g_InstallSlideParts;

}  // namespace

// Captures the current global manager and cache at construction.
DS_CurrentResourcesGuard::DS_CurrentResourcesGuard() : m_Manager(g_DocResManager), m_Cache(g_ResourceCache) {}

// Unless Commit was called, restores both globals, so a throw while reading leaves them as they
// were.
DS_CurrentResourcesGuard::~DS_CurrentResourcesGuard() {
  if (m_Committed) return;
  g_DocResManager = m_Manager;
  g_ResourceCache = m_Cache;
}

std::unique_ptr<DS_SlideShow_Light> LoadSceneFromBytes(const uint8_t* data, size_t size, std::string* reason,
                                                       DS_DocumentBytes bytes) {
  // A null or zero-length buffer fills `reason` when it is given, then throws.
  if (!data || size == 0) {
    if (reason) *reason = "the document is empty";
    throw DS_E_DOCUMENT_UNUSABLE;
  }
  // Made before the manager, so that a rejected document's manager is gone when it restores.
  DS_CurrentResourcesGuard guard;
  auto manager = std::make_unique<DS_DocResManager>();
  std::unique_ptr<DS_SlideShow_Light> show =
      ReadSceneDocument(data, size, [&](DS_IOF_Virtual& in, uint32_t version) {
        if (!manager->ReadFields(in, version)) throw DS_DocumentError("the resource record cannot be read");
      }, reason, bytes);
  // Committed before the global changes, so the guard's destructor keeps the new manager;
  // ownership then passes to the show, which the global points into.
  guard.Commit();
  g_DocResManager = manager.get();
  show->AdoptResourceManager(std::move(manager));
  return show;
}

std::unique_ptr<DS_SlideShow_Light> LoadSceneDocument() {
  // Each lookup step runs only if the one before succeeded; a missing or empty resource, or a
  // failed load or lock, ends in the throw.
  HRSRC found = FindResourceW(nullptr, MAKEINTRESOURCEW(107), L"DDS");
  const DWORD size = found ? SizeofResource(nullptr, found) : 0;
  HGLOBAL loaded = size ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) throw DS_E_DOCUMENT_UNUSABLE;
  // The program's resources stay mapped until the process ends.
  return LoadSceneFromBytes(static_cast<const uint8_t*>(bytes), size, nullptr, DS_DocumentBytes::kOutliveScene);
}
