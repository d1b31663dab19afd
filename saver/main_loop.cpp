// The main loop: outputs opened per monitor or window, one frame on every output whenever the
// message queue is empty, device loss and reset through the application's hooks, and shutdown.
#include <cstring>
#include <cwchar>

#include "saver/frame_clock.h"
#include "saver/saver_shell.h"

// A negative OnStartup result returns before any output opens. In error mode both startup and
// outputs are skipped, and the loop only moves the error box.
HRESULT CSaverShell::MainLoop() {
  StartFrameClock();
  if (!m_ErrorMode) {
    const HRESULT startup = OnStartup();
    if (startup < 0) return startup;
    OpenOutputs();
  }
  // Cleared again in Quit for the same run mode.
  if (m_RunMode == RunMode_FullScreen) SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, TRUE, nullptr, 0);

  for (;;) {
    MSG message;
    // All pending messages are handled first. A frame runs only on a turn when the queue was
    // empty.
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) break;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      continue;
    }
    // Caps the loop at about 33 frames a second, less the time rendering takes.
    Sleep(30);
    if (m_ErrorMode)
      MoveErrorBox();
    else
      RenderOutputs();
  }
  return 0;
}

DS_SaverAdapter* CSaverShell::FullScreenAdapter(UINT monitor) const {
  DS_SaverAdapter* adapter = AdapterOfMonitor(static_cast<int>(monitor));
  // Null when the monitor has no adapter record, is to stay black, or its adapter has no
  // full-screen device.
  if (!adapter || adapter->leaveBlack || !HasFullScreenDevice(*adapter)) return nullptr;
  return adapter;
}

UINT CSaverShell::OutputsToOpen() const {
  // Full-screen counts each qualifying monitor, so two monitors sharing an adapter count twice.
  if (m_RunMode == RunMode_Preview || m_RunMode == RunMode_TestWindow) return 1;
  UINT count = 0;
  for (UINT m = 0; m < m_MonitorCount; ++m) {
    if (FullScreenAdapter(m)) ++count;
  }
  return count;
}

// Adds one output slot; false when the table is full.
static DS_SaverOutput* AddOutputSlot(DS_SaverOutput* outputs, UINT* count, UINT adapter) {
  // Gives null when the table is full. Otherwise the slot is zeroed, so every field but adapter
  // starts at zero.
  if (*count >= kMaxOutputs) return nullptr;
  DS_SaverOutput& output = outputs[(*count)++];
  std::memset(&output, 0, sizeof(output));
  output.adapter = adapter;
  return &output;
}

HRESULT CSaverShell::OpenOutputs() {
  if (m_RunMode == RunMode_Preview || m_RunMode == RunMode_TestWindow) {
    m_Windowed = TRUE;
    GetClientRect(m_MainWindow, &m_ScreenRect);
    m_OutputRect = m_ScreenRect;
    const int adapter = PickPreferredAdapter();
    // A negative result means no adapter can be used, so no output opens and the error is set.
    if (adapter < 0) {
      SetError(kErrCreateDeviceFailed);
    } else {
      m_Adapters[adapter]->deviceWindow = m_MainWindow;
      DS_SaverOutput* output = AddOutputSlot(m_Outputs, &m_OutputCount, static_cast<UINT>(adapter));
      if (output && OpenWindowedOutput(*output) < 0) {
        // A failed open hands the slot back by shrinking the count.
        --m_OutputCount;
        SetError(m_RunMode == RunMode_Preview ? kErrNoPreview : kErrCreateDeviceFailed);
      }
    }
  } else {
    m_Windowed = FALSE;
    for (UINT m = 0; m < m_MonitorCount; ++m) {
      DS_SaverAdapter* adapter = FullScreenAdapter(m);
      if (!adapter) {
        // Hardware disabled without a software device leaves the monitor black, as if so chosen.
        DS_SaverAdapter* claimed = AdapterOfMonitor(static_cast<int>(m));
        // Only a disabled-hardware record is marked. A monitor skipped for another reason is left
        // as it is.
        if (claimed && claimed->disableHardware) claimed->leaveBlack = TRUE;
        continue;
      }
      adapter->deviceWindow = m_Monitors[m].saverWindow;
      const UINT index = static_cast<UINT>(m_Monitors[m].adapterIndex);
      DS_SaverOutput* output = AddOutputSlot(m_Outputs, &m_OutputCount, index);
      // A full table stops the loop, and the remaining monitors get no output.
      if (!output) break;
      if (OpenFullScreenOutput(*output) < 0) {
        --m_OutputCount;
        SetError(kErrCreateDeviceFailed);
      }
    }
  }

  for (UINT m = 0; m < m_MonitorCount; ++m) {
    DS_SaverMonitor& monitor = m_Monitors[m];
    if (!monitor.monitor) continue;
    MONITORINFO info;
    info.cbSize = sizeof(info);
    // Screen rectangles are refreshed from the system. In full screen each saver window is then
    // moved topmost over its monitor without taking focus.
    if (GetMonitorInfoW(monitor.monitor, &info)) monitor.screenRect = info.rcMonitor;
    if (!m_Windowed && monitor.saverWindow) {
      const RECT& r = monitor.screenRect;
      SetWindowPos(monitor.saverWindow, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOACTIVATE);
    }
  }

  if (!m_Windowed) {
    // Becomes the union of the opened outputs' monitors. Two 1920 by 1080 monitors side by side
    // give 0, 0, 3840, 1080.
    SetRectEmpty(&m_ScreenRect);
    for (UINT i = 0; i < m_OutputCount; ++i) {
      if (m_Outputs[i].monitor < m_MonitorCount)
        UnionRect(&m_ScreenRect, &m_ScreenRect, &m_Monitors[m_Outputs[i].monitor].screenRect);
    }
  }

  if (!m_ErrorMode) {
    for (UINT i = 0; i < m_OutputCount; ++i) {
      DS_SaverOutput& output = m_Outputs[i];
      // The flags record which hooks succeeded, so CloseOutputs undoes only those. A failed create
      // skips the reset hook.
      MakeOutputCurrent(i);
      if (OnDeviceCreated() < 0) {
        SetError(kErrDeviceHookFailed);
        continue;
      }
      output.deviceObjectsCreated = TRUE;
      if (OnDeviceReset() < 0) {
        SetError(kErrDeviceHookFailed);
        continue;
      }
      output.deviceObjectsReset = TRUE;
    }
    DescribeDevice();
  }
  m_MouseMoveCount = 0;
  return 0;
}

void CSaverShell::MakeOutputCurrent(UINT index) {
  // An index out of range changes nothing. lstrcpynW counts the terminator, so at most 89 and 39
  // characters are copied.
  if (index >= m_OutputCount) return;
  DS_SaverOutput& output = m_Outputs[index];
  m_Device = output.device;
  if (!m_Windowed && output.monitor < m_MonitorCount) m_OutputRect = m_Monitors[output.monitor].screenRect;
  if (m_Device) {
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(m_Device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) && backBuffer) {
      backBuffer->GetDesc(&m_BackBufferDesc);
      backBuffer->Release();
    }
  }
  lstrcpynW(m_DeviceText, output.deviceText, 90);
  lstrcpynW(m_FrameText, output.frameText, 40);
  SelectOutput(index);
}

HRESULT CSaverShell::TestOutputDevice(DS_SaverOutput& output) { return output.device->TestCooperativeLevel(); }

HRESULT CSaverShell::ResetOutputDevice(DS_SaverOutput& output) {
  D3DPRESENT_PARAMETERS parameters = output.presentParameters;  // Reset may rewrite what it is given
  return output.device->Reset(&parameters);
}

HRESULT CSaverShell::PresentOutputDevice(DS_SaverOutput& output) {
  return output.device->Present(nullptr, nullptr, nullptr, nullptr);
}

HRESULT CSaverShell::RenderOutputs() {
  m_AppTime = static_cast<float>(FrameClockSeconds());
  // Drawing and presenting are two passes, so all outputs present together. A lost device returns
  // before any present, including for outputs already drawn.
  MeasureFrameRate();

  // An output whose reset failed is neither drawn nor presented: its device objects are gone.
  bool resetFailed[kMaxOutputs] = {};
  for (UINT i = 0; i < m_OutputCount; ++i) {
    DS_SaverOutput& output = m_Outputs[i];
    MakeOutputCurrent(i);
    if (!output.device) continue;
    const HRESULT state = TestOutputDevice(output);
    if (state == D3DERR_DEVICELOST) return 0;  // the whole frame waits for the device
    if (state == D3DERR_DEVICENOTRESET) {
      if (m_Windowed && output.adapter < m_AdapterCount && m_Adapters[output.adapter])
        Direct3D().GetAdapterDisplayMode(output.adapter, &m_Adapters[output.adapter]->desktopMode);
      // OnDeviceLost runs only for objects that were actually reset, keeping the lost and reset
      // hooks paired.
      if (output.deviceObjectsReset) {
        OnDeviceLost();
        output.deviceObjectsReset = FALSE;
      }
      if (ResetOutputDevice(output) >= 0 && OnDeviceReset() >= 0) {
        output.deviceObjectsReset = TRUE;
      } else {
        m_ErrorMode = TRUE;  // the error box takes over on the next loop turn
        resetFailed[i] = true;
        continue;
      }
    }
    DrawFrame();
  }

  for (UINT i = 0; i < m_OutputCount; ++i) {
    MakeOutputCurrent(i);
    if (m_Outputs[i].device && !resetFailed[i]) PresentOutputDevice(m_Outputs[i]);
  }
  return 0;
}

void CSaverShell::CloseOutputs() {
  // Undoes each output in reverse order of opening: lost hook, destroyed hook, then the device
  // release.
  for (UINT i = 0; i < m_OutputCount; ++i) {
    DS_SaverOutput& output = m_Outputs[i];
    MakeOutputCurrent(i);
    if (output.deviceObjectsReset) {
      OnDeviceLost();
      output.deviceObjectsReset = FALSE;
    }
    if (output.deviceObjectsCreated) {
      OnDeviceDestroyed();
      output.deviceObjectsCreated = FALSE;
    }
    if (output.device) {
      output.device->Release();
      output.device = nullptr;
    }
  }
  m_OutputCount = 0;
  m_Device = nullptr;  // no copy of a released device stays behind
  if (m_D3D) {
    m_D3D->Release();
    m_D3D = nullptr;
  }
}

void CSaverShell::Quit() {
  // Outputs close before OnShutdown. The posted WM_QUIT ends MainLoop on its next peek.
  if (m_RunMode == RunMode_FullScreen) SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, FALSE, nullptr, 0);
  CloseOutputs();
  OnShutdown();
  PostQuitMessage(0);
}
