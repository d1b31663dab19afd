// The monitor list read from a table of display devices, and how many outputs it gives: only the
// monitors on the desktop whose adapter shows the saver full screen decode a scene, so only they
// share the pictures' budget. A PC with one monitor often lists several display devices that are
// not attached to the desktop; Wine lists one device per screen and never shows it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_direct3d.h"
#include "test_shell.h"

namespace {

HMONITOR FakeMonitor(int n) { return reinterpret_cast<HMONITOR>(static_cast<uintptr_t>(0x3000 + n)); }

// One display device of the table; the n-th is named \\.\DISPLAYn.
struct TableDisplay {
  std::wstring adapterString;  // the device's DeviceString
  std::wstring monitorString;  // its first monitor's DeviceString; empty: it lists none
  DWORD flags;                 // StateFlags
  RECT rect;                   // where its current mode lies on the desktop
  HMONITOR monitor;            // the desktop's monitor of the device's name; null: none
};

TableDisplay Attached(const wchar_t* card, HMONITOR monitor, RECT rect, DWORD more = 0) {
  return {card, L"Generic PnP Monitor", DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | more, rect, monitor};
}
TableDisplay Primary(const wchar_t* card, HMONITOR monitor, RECT rect) {
  return Attached(card, monitor, rect, DISPLAY_DEVICE_PRIMARY_DEVICE);
}
TableDisplay Detached(const wchar_t* card) { return {card, L"", 0, {0, 0, 0, 0}, nullptr}; }

// EnumDisplayDevicesW, EnumDisplaySettingsW and the monitor lookups, answered from the table.
class TableDisplayDevices : public DS_DisplayDeviceAccess {
 public:
  std::vector<TableDisplay> devices;

  BOOL EnumDevice(const WCHAR* parent, DWORD index, DISPLAY_DEVICEW* device) override {
    if (parent == nullptr) {
      if (index >= devices.size()) return FALSE;
      lstrcpynW(device->DeviceName, Name(index).c_str(), 32);
      lstrcpynW(device->DeviceString, devices[index].adapterString.c_str(), 128);
      device->StateFlags = devices[index].flags;
      return TRUE;
    }
    const TableDisplay* d = Named(parent);
    if (!d || index != 0 || d->monitorString.empty()) return FALSE;
    lstrcpynW(device->DeviceName, (std::wstring(parent) + L"\\Monitor0").c_str(), 32);
    lstrcpynW(device->DeviceString, d->monitorString.c_str(), 128);
    return TRUE;
  }
  BOOL CurrentMode(const WCHAR* deviceName, DEVMODEW* mode) override {
    const TableDisplay* d = Named(deviceName);
    if (!d || !(d->flags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) return FALSE;
    mode->dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode->dmPosition = {d->rect.left, d->rect.top};
    mode->dmPelsWidth = static_cast<DWORD>(d->rect.right - d->rect.left);
    mode->dmPelsHeight = static_cast<DWORD>(d->rect.bottom - d->rect.top);
    return TRUE;
  }
  HMONITOR MonitorOfDevice(const WCHAR* deviceName, RECT* rect) override {
    const TableDisplay* d = Named(deviceName);
    if (!d || !d->monitor) return nullptr;
    *rect = d->rect;
    return d->monitor;
  }
  HMONITOR MonitorOfRect(const RECT& rect) override {
    for (const TableDisplay& d : devices) {
      if ((d.flags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) && EqualRect(&d.rect, &rect)) return d.monitor;
    }
    return nullptr;
  }

 private:
  static std::wstring Name(size_t index) { return L"\\\\.\\DISPLAY" + std::to_wstring(index + 1); }
  const TableDisplay* Named(const WCHAR* name) const {
    for (size_t i = 0; i < devices.size(); ++i) {
      if (lstrcmpiW(Name(i).c_str(), name) == 0) return &devices[i];
    }
    return nullptr;
  }
};

// One Direct3D adapter of a row, with the per-monitor settings loaded for it.
struct RowAdapter {
  HMONITOR monitor;
  bool hal = true;
  bool sw = false;
  BOOL leaveBlack = FALSE;
  BOOL disableHardware = FALSE;
};

// One record of the monitor list FindMonitors makes.
struct Slot {
  const wchar_t* adapterString;
  HMONITOR monitor;  // null for a device not attached to the desktop
  RECT rect;
};

struct Row {
  const char* name;
  DS_RunMode mode;
  std::vector<TableDisplay> displays;
  std::vector<RowAdapter> adapters;
  std::vector<Slot> monitors;
  UINT outputs;  // the outputs that decode a scene, and so share the budget
};

constexpr RECT kLeft = {0, 0, 1920, 1080};
constexpr RECT kRight = {1920, 0, 3200, 1024};
constexpr RECT kNone = {0, 0, 0, 0};

TEST(MonitorOutputs, OnlyMonitorsWhoseAdapterShowsTheSaverCountAsOutputs) {
  const HMONITOR m1 = FakeMonitor(1), m2 = FakeMonitor(2);
  const std::vector<TableDisplay> two = {Primary(L"Card 1", m1, kLeft), Attached(L"Card 2", m2, kRight)};
  const std::vector<Slot> twoSlots = {{L"Card 1", m1, kLeft}, {L"Card 2", m2, kRight}};
  const Row rows[] = {
      {"one monitor and three devices not attached", RunMode_FullScreen,
       {Primary(L"Card 1", m1, kLeft), Detached(L"Card 2"), Detached(L"Card 3"), Detached(L"Card 4")},
       {{m1}},
       {{L"Card 1", m1, kLeft}, {L"Card 2", nullptr, kNone}, {L"Card 3", nullptr, kNone}, {L"Card 4", nullptr, kNone}},
       1},
      {"a mirroring driver takes no slot", RunMode_FullScreen,
       {Primary(L"Card 1", m1, kLeft), Attached(L"Mirror", m2, kLeft, DISPLAY_DEVICE_MIRRORING_DRIVER)},
       {{m1}},
       {{L"Card 1", m1, kLeft}},
       1},
      {"two attached monitors", RunMode_FullScreen, two, {{m1}, {m2}}, twoSlots, 2},
      {"an adapter left black", RunMode_FullScreen, two, {{m1}, {m2, true, false, TRUE}}, twoSlots, 1},
      {"hardware disabled without a software device", RunMode_FullScreen, two,
       {{m1}, {m2, true, false, FALSE, TRUE}}, twoSlots, 1},
      {"hardware disabled with a software device", RunMode_FullScreen, two, {{m1}, {m2, true, true, FALSE, TRUE}},
       twoSlots, 2},
      {"an adapter without a usable device", RunMode_FullScreen, two, {{m1}, {m2, false}}, twoSlots, 1},
      {"a monitor no adapter claims", RunMode_FullScreen, two, {{m1}}, twoSlots, 1},
      {"the test window", RunMode_TestWindow,
       {Primary(L"Card 1", m1, kLeft), Attached(L"Card 2", m2, kRight), Detached(L"Card 3")},
       {{m1}, {m2}},
       {{L"Card 1", m1, kLeft}, {L"Card 2", m2, kRight}, {L"Card 3", nullptr, kNone}},
       1},
      {"the preview", RunMode_Preview, two, {{m1}, {m2}}, twoSlots, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TableDirect3D table;  // outlives the shell, whose devices it makes
    TableDisplayDevices display;
    TestShell shell;
    display.devices = row.displays;
    for (const RowAdapter& a : row.adapters) {
      table.adapters.emplace_back();
      table.adapters.back().monitor = a.monitor;
      table.adapters.back().modes = {Mode(640, 480), Mode(800, 600)};
      table.adapters.back().hal = a.hal;
      table.adapters.back().sw = a.sw;
    }
    shell.m_DisplayDeviceAccess = &display;
    shell.m_Direct3DAccess = &table;
    shell.m_DepthBufferWanted = TRUE;
    shell.m_RunMode = row.mode;

    shell.FindMonitors();
    ASSERT_EQ(shell.m_MonitorCount, row.monitors.size());
    for (UINT m = 0; m < shell.m_MonitorCount; ++m) {
      const DS_SaverMonitor& record = shell.m_Monitors[m];
      EXPECT_STREQ(record.adapterDeviceString, row.monitors[m].adapterString) << "monitor " << m;
      EXPECT_EQ(record.monitor, row.monitors[m].monitor) << "monitor " << m;
      EXPECT_TRUE(EqualRect(&record.screenRect, &row.monitors[m].rect)) << "monitor " << m;
      EXPECT_STREQ(record.monitorDeviceString, record.monitor ? L"Generic PnP Monitor" : L"") << "monitor " << m;
      EXPECT_EQ(record.adapterIndex, -1) << "monitor " << m;
    }

    ASSERT_EQ(shell.EnumerateDevices(), S_OK);
    // The per-monitor settings, as LoadSettings reads them after the enumeration.
    for (UINT a = 0; a < row.adapters.size(); ++a) {
      shell.m_Adapters[a]->leaveBlack = row.adapters[a].leaveBlack;
      shell.m_Adapters[a]->disableHardware = row.adapters[a].disableHardware;
    }
    EXPECT_EQ(shell.OutputsToOpen(), row.outputs);

    // With every device made, the outputs opened are the ones counted.
    table.createResult = [](const CreateCall&) { return D3D_OK; };
    shell.OpenOutputs();
    EXPECT_FALSE(shell.m_ErrorMode);
    EXPECT_EQ(shell.m_OutputCount, row.outputs);
  }
}

}  // namespace
