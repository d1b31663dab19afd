#include "saver/display_device_access.h"

#include <cstring>

namespace {

struct DeviceMonitorSearch {
  const WCHAR* deviceName;
  RECT rect;
  HMONITOR handle;
};

BOOL CALLBACK MatchDeviceMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  auto* search = reinterpret_cast<DeviceMonitorSearch*>(data);
  MONITORINFOEXW info;
  std::memset(&info, 0, sizeof(info));
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info) && lstrcmpiW(info.szDevice, search->deviceName) == 0) {
    search->rect = info.rcMonitor;
    search->handle = monitor;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL DS_DisplayDeviceCalls::EnumDevice(const WCHAR* parent, DWORD index, DISPLAY_DEVICEW* device) {
  return EnumDisplayDevicesW(parent, index, device, 0);
}

BOOL DS_DisplayDeviceCalls::CurrentMode(const WCHAR* deviceName, DEVMODEW* mode) {
  return EnumDisplaySettingsW(deviceName, ENUM_CURRENT_SETTINGS, mode);
}

// By name, not by rectangle: screens that overlap (Wine's Xinerama driver places every screen at
// the origin) make a search by rectangle find the same monitor for all of them.
HMONITOR DS_DisplayDeviceCalls::MonitorOfDevice(const WCHAR* deviceName, RECT* rect) {
  DeviceMonitorSearch search = {deviceName, {0, 0, 0, 0}, nullptr};
  EnumDisplayMonitors(nullptr, nullptr, MatchDeviceMonitor, reinterpret_cast<LPARAM>(&search));
  if (search.handle) *rect = search.rect;
  return search.handle;
}

HMONITOR DS_DisplayDeviceCalls::MonitorOfRect(const RECT& rect) {
  return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
}
