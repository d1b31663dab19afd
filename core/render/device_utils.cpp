/*
 * Creates and locks vertex and index buffers on the current device g_Device, waits for the device
 * to finish queued commands, reads the back-buffer description and copies textures. Each buffer
 * maker first clears the record it fills, so a failed call leaves the record with no buffer. Lock
 * and unlock both clear the record's lock pointer, which is the only sign a writer gets that an
 * address is usable, so each lock is followed by its unlock. The typed makers pass each vertex
 * kind's stride and format, and the formats are checked at compile time against the Direct3D
 * flags.
 */
#include "core/render/device_utils.h"

#include <d3dx9.h>

#include <cstring>

#include "core/render/device_globals.h"
#include "core/render/layout_maths.h"

// The records' format codes are the flexible-vertex-format flags they are bound with.
static_assert(DX_V::PT::kFormat == (D3DFVF_XYZ | D3DFVF_TEX1), "PT format");
static_assert(DX_V::TPCT::kFormat == (D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), "TPCT format");
static_assert(DX_V::TPC::kFormat == (D3DFVF_XYZRHW | D3DFVF_DIFFUSE), "TPC format");
static_assert(DX_V::PC::kFormat == (D3DFVF_XYZ | D3DFVF_DIFFUSE), "PC format");
static_assert(DX_V::PCT::kFormat == (D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), "PCT format");
static_assert(DX_V::PNT::kFormat == (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1), "PNT format");
static_assert(DX_V::PNCT::kFormat == (D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1), "PNCT format");

bool CreateVertexBuffer(int n, DS_VertexBufferRecord& record, DWORD usage, D3DPOOL pool, unsigned stride,
                        DWORD format) {
  record.vertexBuffer.Reset();
  record.lockPointer = nullptr;
  // The count is stored before the checks, so it stays n even when no buffer is made.
  record.vertexCount = n;
  // A buffer of length 0 is not asked for: Direct3D gives no promise about it.
  if (n <= 0 || !g_Device) return false;
  // The size in bytes is n times the vertex stride, computed in UINT once n is known to be
  // positive.
  const HRESULT hr = g_Device->CreateVertexBuffer(static_cast<UINT>(n) * stride, usage, format, pool,
                                                  record.vertexBuffer.Receive(), nullptr);
  if (FAILED(hr)) {
    // Reset after a failure so the record holds no buffer, whatever the call wrote.
    record.vertexBuffer.Reset();
    return false;
  }
  return true;
}

bool CreateVertexBufferPT(int n, DS_VertexBufferRecord& record, DWORD usage, D3DPOOL pool) {
  return CreateVertexBufferOf<DX_V::PT>(n, record, usage, pool);
}
bool CreateVertexBufferTPCT(int n, DS_VertexBufferRecord& record, DWORD usage, D3DPOOL pool) {
  return CreateVertexBufferOf<DX_V::TPCT>(n, record, usage, pool);
}
bool CreateVertexBufferTPC(int n, DS_VertexBufferRecord& record, DWORD usage, D3DPOOL pool) {
  return CreateVertexBufferOf<DX_V::TPC>(n, record, usage, pool);
}
bool CreateVertexBufferPC(int n, DS_VertexBufferRecord& record, DWORD usage, D3DPOOL pool) {
  return CreateVertexBufferOf<DX_V::PC>(n, record, usage, pool);
}

bool CreateIndexBuffer(UINT bytes, DS_IndexBufferRecord& record) {
  record.indexBuffer.Reset();
  record.indexLockPointer = nullptr;
  if (bytes == 0 || !g_Device) return false;
  const HRESULT hr = g_Device->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                                 record.indexBuffer.Receive(), nullptr);
  if (FAILED(hr)) {
    record.indexBuffer.Reset();
    return false;
  }
  return true;
}

void* LockVertexBuffer(DS_VertexBufferRecord& record) {
  // Cleared first so a stale address from an earlier lock never outlives a missing buffer or a
  // failed lock; offset and size 0 lock the whole buffer.
  record.lockPointer = nullptr;
  if (record.vertexBuffer && FAILED(record.vertexBuffer->Lock(0, 0, &record.lockPointer, 0)))
    record.lockPointer = nullptr;
  return record.lockPointer;
}

void UnlockVertexBuffer(DS_VertexBufferRecord& record) {
  // Cleared before unlocking so no writer uses the address once the buffer is unlocked.
  record.lockPointer = nullptr;
  if (record.vertexBuffer) record.vertexBuffer->Unlock();
}

// Returns the record itself so a caller can test indexLockPointer in one expression, as
// CreateGridIndices8x8 does.
DS_IndexBufferRecord& LockIndexBuffer(DS_IndexBufferRecord& record) {
  record.indexLockPointer = nullptr;
  if (record.indexBuffer && FAILED(record.indexBuffer->Lock(0, 0, &record.indexLockPointer, 0)))
    record.indexLockPointer = nullptr;
  return record;
}

void UnlockIndexBuffer(DS_IndexBufferRecord& record) {
  record.indexLockPointer = nullptr;
  if (record.indexBuffer) record.indexBuffer->Unlock();
}

void CreateGridIndices8x8(DS_IndexBufferRecord& record) {
  // With 8 cells a side this is 2 x 8 x 8 = 128, two triangles per cell; it is set before
  // creation, so it stays even when no buffer is made.
  record.triangleCount = 2 * kGridCells * kGridCells;
  if (!CreateIndexBuffer(2048, record)) return;
  if (LockIndexBuffer(record).indexLockPointer) {
    // The indices are built on the stack and copied in one memcpy: 384 16-bit indices fill 768 of
    // the 2048 bytes.
    std::uint16_t indices[kGridIndexCount];
    FillGridIndices8x8(indices);
    std::memcpy(record.indexLockPointer, indices, sizeof indices);
  }
  UnlockIndexBuffer(record);
}

void WaitForEventQuery(IDirect3DQuery9* query) {
  if (!query) return;
  query->Issue(D3DISSUE_END);
  // Each poll flushes the command buffer so the event can complete. S_FALSE means not yet, and any
  // other result, done or error, ends the wait; 5000 polls of about 1 ms give the 5 s bound.
  for (int i = 0; i < 5000 && query->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE; ++i) Sleep(1);
}

void FinishDeviceCommands() {
  DS_ComHolder<IDirect3DQuery9> query;
  // The query lives only for this wait; a device that cannot create an event query makes this
  // return at once.
  if (g_Device && SUCCEEDED(g_Device->CreateQuery(D3DQUERYTYPE_EVENT, query.Receive()))) WaitForEventQuery(query.Get());
}

D3DSURFACE_DESC& GetBackBufferDesc(D3DSURFACE_DESC& desc) {
  // Zeroed first so every early return gives an all-zero description.
  std::memset(&desc, 0, sizeof desc);
  if (!g_Device) return desc;
  DS_ComHolder<IDirect3DSurface9> backBuffer;
  if (SUCCEEDED(g_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, backBuffer.Receive())) && backBuffer)
    backBuffer->GetDesc(&desc);
  return desc;
}

DS_ComHolder<IDirect3DTexture9> CopyTexture(const DS_ComHolder<IDirect3DTexture9>& source, UINT width, UINT height,
                                            D3DFORMAT format) {
  DS_ComHolder<IDirect3DTexture9> copy;
  if (!source || !g_Device) return copy;
  // Mip levels 0 asks for the full chain; usage 0 with the managed pool.
  if (FAILED(D3DXCreateTexture(g_Device, width, height, 0, 0, format, D3DPOOL_MANAGED, copy.Receive())) || !copy) {
    copy.Reset();
    return copy;
  }
  DS_ComHolder<IDirect3DSurface9> from, to;
  if (FAILED(source->GetSurfaceLevel(0, from.Receive())) || FAILED(copy->GetSurfaceLevel(0, to.Receive()))) {
    copy.Reset();
    return copy;
  }
  // Only level 0 is filled, resampled with a triangle filter when the sizes differ; the lower
  // levels keep what the creation gave them.
  D3DXLoadSurfaceFromSurface(to.Get(), nullptr, nullptr, from.Get(), nullptr, nullptr, D3DX_FILTER_TRIANGLE, 0);
  return copy;
}
