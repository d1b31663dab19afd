// The value types in which the document carries its resources, as far as the document stream
// reads them: a named block of bytes and one resource entry (embedded bytes, a file path, or an
// id in a resource library). The bytes are owned, or borrowed from a document that outlives
// the blob; no bytes of either kind means "no bytes".
#pragma once

#include <cstdint>
#include <vector>

#include "core/data/ds_string.h"

struct DS_NamedBlob {
  ds_string name;
  std::vector<uint8_t> bytes;  // owned bytes; empty while the blob borrows them
  // Bytes that the blob shares with a document that outlives it (the program's own scene, which
  // lives as long as the process), in place of a copy; copies of the blob share them too.
  const uint8_t* borrowed = nullptr;
  uint32_t borrowedSize = 0;

  bool HasBytes() const { return borrowedSize != 0 || !bytes.empty(); }
  const uint8_t* Data() const { return borrowedSize != 0 ? borrowed : bytes.empty() ? nullptr : bytes.data(); }
  uint32_t Size() const { return borrowedSize != 0 ? borrowedSize : static_cast<uint32_t>(bytes.size()); }
  bool Borrows() const { return borrowedSize != 0; }

  // A different name drops the bytes, which belonged to the old name; the same name keeps them.
  void SetName(const ds_string& newName) {
    if (newName == name) return;
    ClearBytes();
    name = newName;
  }
  // Replaces the bytes with a copy of `size` bytes at `data` (none when size is 0).
  void SetData(uint32_t size, const void* data) {
    ClearBytes();
    const auto* first = static_cast<const uint8_t*>(data);
    if (size != 0 && first != nullptr) bytes.assign(first, first + size);
  }
  // Shares `size` bytes at `data`, which must outlive the blob and every copy of it.
  void Borrow(uint32_t size, const uint8_t* data) {
    ClearBytes();
    if (size != 0 && data != nullptr) {
      borrowed = data;
      borrowedSize = size;
    }
  }
  void ClearBytes() {
    bytes.clear();
    borrowed = nullptr;
    borrowedSize = 0;
  }
  void Clear() {
    ClearBytes();
    name.clear();
  }
};

struct DS_ResourceEntry : DS_NamedBlob {
  int32_t resourceId = 0;
  ds_string libraryPath;

  DS_ResourceEntry() = default;
  DS_ResourceEntry(int id, const ds_string& library) : resourceId(id), libraryPath(library) {}
  explicit DS_ResourceEntry(const ds_string& entryName) { name = entryName; }
};
