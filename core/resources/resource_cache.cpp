/*
 * Loads textures, picture headers and meshes for the current device and keeps what it decodes in
 * maps keyed by resource id, file name, library module or library path. Each load first asks
 * ServesCurrentDevice; while a device other than the cache's own is current, results are made and
 * returned but not stored. A stored slot whose texture is empty is decoded again on the next
 * request, so a failed load is retried. Library modules come from GetModule, where an empty path
 * means the program itself (a null module).
 */
#include "core/resources/resource_cache.h"

#include <d3dx9.h>

#include "core/data/document_paths.h"
#include "core/render/device_globals.h"
#include "core/resources/mesh_decoders.h"
#include "core/resources/picture_decoders.h"
#include "core/resources/resource_library.h"
#include "core/resources/wide_path.h"

// Process-wide: each manager built names its cache here, whichever output is current.
DS_ResourceCacheHolder* g_ResourceCache = nullptr;

// The first call made with a device binds the cache to it; later calls are true only while that
// same device is current.
bool DS_ResourceCache::ServesCurrentDevice() {
  if (!g_Device) return false;
  if (!m_Device) m_Device = g_Device;
  return m_Device == g_Device;
}

DS_ResourceCache::Texture DS_ResourceCache::GetResourceTexture(int id) {
  if (!ServesCurrentDevice()) {
    Texture uncached;
    LoadResourceTexture(uncached, id, true);
    return uncached;
  }
  // operator[] adds an empty slot on the first request, and a failed load leaves it empty, so the
  // next call loads again.
  Texture& slot = m_OwnTextures[id];
  if (!slot) LoadResourceTexture(slot, id, true);
  return slot;
}

DS_TextureInfo DS_ResourceCache::LoadTextureFile(const DS_ResourceEntry& entry) {
  // A path that names a device is a missing file: not even looked up.
  if (!MayOpenDocumentPath(entry.name)) return DS_TextureInfo();
  auto decode = [&entry](DS_TextureInfo& info) {
    info = DS_TextureInfo();
    if (!g_Device || entry.name.empty()) return;
    D3DXIMAGE_INFO image{};
    Texture texture;
    if (SUCCEEDED(CreateTextureFromFile(WidePath(entry.name), image, texture)))
      info.Assign(image.Width, image.Height, texture);
  };
  if (!ServesCurrentDevice()) {
    DS_TextureInfo uncached;
    decode(uncached);
    return uncached;
  }
  // Keyed by the entry's name as given, so two spellings of one path get two slots.
  DS_TextureInfo& slot = m_FilePictures[entry.name];
  if (!slot.texture) decode(slot);
  return slot;
}

bool DS_ResourceCache::GetModule(const ds_string& libraryPath, HMODULE& module) {
  const auto found = m_Modules.find(libraryPath);
  if (found != m_Modules.end()) {
    module = found->second;
    return true;
  }
  HMODULE loaded = nullptr;
  // An empty path is remembered as the null module, which stands for the program itself. A library
  // that fails to load is not remembered, so a later call tries it again.
  if (!libraryPath.empty()) {
    loaded = LoadResourceLibrary(libraryPath);
    if (!loaded) return false;
  }
  m_Modules.emplace(libraryPath, loaded);
  module = loaded;
  return true;
}

DS_TextureInfo DS_ResourceCache::LoadImage(const DS_ResourceEntry& entry) {
  if (!entry.name.empty()) {
    if (entry.HasBytes()) return LoadTextureInfoFromMemory(entry.Data(), entry.Size());
    return LoadTextureFile(entry);
  }
  const bool cached = ServesCurrentDevice();
  HMODULE module = nullptr;
  if (GetModule(entry.libraryPath, module)) {
    DS_TextureInfo uncached;
    // With another device current, the slot is this local and nothing is stored.
    DS_TextureInfo& slot = cached ? m_LibraryPictures[{module, entry.resourceId}] : uncached;
    if (slot.texture) return slot;
    D3DXIMAGE_INFO info{};  // a failed decode reports 0 x 0
    Texture texture;
    // When the library's resource does not decode, the entry's own copy of the bytes is tried.
    // info is cleared first because CreateTextureFromMemory writes it only on success, so a second
    // failure reports 0 x 0.
    if (FAILED(LoadModuleTextureResource(module, entry.resourceId, texture, info))) {
      texture.Reset();
      info = D3DXIMAGE_INFO{};
      CreateTextureFromMemory(info, entry.Size(), entry.Data(), texture);
    }
    slot = DS_TextureInfo();
    slot.Assign(info.Width, info.Height, texture);
    return slot;
  }
  // Reached only when a non-empty library path failed to load.
  DS_TextureInfo uncached;
  DS_TextureInfo& slot = cached ? m_FallbackPictures[{entry.libraryPath, entry.resourceId}] : uncached;
  if (slot.texture) return slot;
  D3DXIMAGE_INFO info{};
  // CreateTextureFromMemory overwrites these only on success, so a failed decode keeps 800 x 600
  // with no texture.
  info.Width = 800;  // the size a picture of a missing library keeps
  info.Height = 600;
  Texture texture;
  CreateTextureFromMemory(info, entry.Size(), entry.Data(), texture);
  slot = DS_TextureInfo();
  slot.Assign(info.Width, info.Height, texture);
  return slot;
}

bool DS_ResourceCache::PictureHeader(const DS_ResourceEntry& entry, DS_PictureHeader& header) {
  if (!entry.name.empty()) {
    if (entry.HasBytes()) return ReadPictureHeader(entry.Data(), entry.Size(), header);
    return MayOpenDocumentPath(entry.name) && ReadPictureFileHeader(WidePath(entry.name), header);
  }
  // The library's resource, else the entry's own copy of it, as LoadImage decodes them.
  HMODULE module = nullptr;
  const void* data = nullptr;
  DWORD size = 0;
  // Reads the same sources in the same order as LoadImage, so the header describes the picture
  // LoadImage would decode.
  if (GetModule(entry.libraryPath, module) && FindModuleResource(module, entry.resourceId, L"DDS", data, size))
    return ReadPictureHeader(data, size, header);
  return ReadPictureHeader(entry.Data(), entry.Size(), header);
}

// Only (module, id) pairs whose texture was actually made are listed.
std::vector<std::pair<HMODULE, int>> DS_ResourceCache::LibraryPictures() const {
  std::vector<std::pair<HMODULE, int>> ids;
  for (const auto& picture : m_LibraryPictures)
    if (picture.second.texture) ids.push_back(picture.first);
  return ids;
}

DS_MeshBuffers DS_ResourceCache::LoadMesh(const DS_ResourceEntry& entry, unsigned vertexSize) {
  const bool cached = ServesCurrentDevice();
  if (cached) {
    const auto found = m_LibraryMeshes.find(entry.resourceId);
    // The map is keyed by resourceId alone; a cached mesh is returned only when that id holds
    // exactly one record.
    if (found != m_LibraryMeshes.end() && found->second.size() == 1) return found->second.front();
  }
  DS_MeshBuffers record;
  HMODULE module = nullptr;
  // An empty library path always succeeds here, so the byte and file branches run only for a
  // library that failed to load.
  if (GetModule(entry.libraryPath, module)) {
    // A mesh that failed is not remembered, so that the next request tries again.
    if (LoadMeshResource(module, entry.resourceId, vertexSize, record) && cached)
      m_LibraryMeshes[entry.resourceId].push_back(record);
  } else if (entry.HasBytes()) {
    CreateMeshFromMemory(entry.Data(), entry.Size(), vertexSize, record);
  } else {
    LoadMeshFromFile(entry.name, vertexSize, record);
  }
  return record;
}

DS_TextureInfo LoadImageThrough(DS_ResourceCacheHolder* holder, const DS_ResourceEntry& entry) {
  // A missing holder or cache gives an empty result, not an error.
  if (!holder || !holder->cache) return DS_TextureInfo();
  return holder->cache->LoadImage(entry);
}

DS_MeshBuffers LoadMeshThrough(DS_ResourceCacheHolder* holder, const DS_ResourceEntry& entry, unsigned vertexSize) {
  if (!holder || !holder->cache) return DS_MeshBuffers();
  return holder->cache->LoadMesh(entry, vertexSize);
}
