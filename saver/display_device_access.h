// The desktop's display devices as the monitor list reads them, behind one small interface: the
// framework asks Windows through DS_DisplayDeviceCalls, and tests answer from tables of display
// devices that no machine of theirs has (devices not attached to the desktop, mirroring drivers,
// several monitors).
#pragma once

#include <windows.h>

class DS_DisplayDeviceAccess {
 public:
  virtual ~DS_DisplayDeviceAccess() = default;

  // EnumDisplayDevicesW: display device `index` of the system (`parent` null) or monitor `index`
  // of display device `parent`; FALSE past the last.
  virtual BOOL EnumDevice(const WCHAR* parent, DWORD index, DISPLAY_DEVICEW* device) = 0;
  // EnumDisplaySettingsW with ENUM_CURRENT_SETTINGS.
  virtual BOOL CurrentMode(const WCHAR* deviceName, DEVMODEW* mode) = 0;
  // The desktop's monitor of a display device, found by the device's name, with its rectangle
  // (left as it is when there is none); null when the desktop lists no monitor of that name.
  virtual HMONITOR MonitorOfDevice(const WCHAR* deviceName, RECT* rect) = 0;
  // MonitorFromRect with MONITOR_DEFAULTTONULL.
  virtual HMONITOR MonitorOfRect(const RECT& rect) = 0;
};

// The real calls.
class DS_DisplayDeviceCalls final : public DS_DisplayDeviceAccess {
 public:
  BOOL EnumDevice(const WCHAR* parent, DWORD index, DISPLAY_DEVICEW* device) override;
  BOOL CurrentMode(const WCHAR* deviceName, DEVMODEW* mode) override;
  HMONITOR MonitorOfDevice(const WCHAR* deviceName, RECT* rect) override;
  HMONITOR MonitorOfRect(const RECT& rect) override;
};
