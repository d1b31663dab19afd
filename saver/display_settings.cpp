/*
 * Stores each screen's display choices in the registry and runs the display settings dialog that
 * edits them. LoadScreenSettings reads the "AllScreensSame" flag and a "Screen N" subkey for each
 * monitor that has an adapter record, and SaveScreenSettings writes the same values back together
 * with the adapter's identifier. On WM_INITDIALOG the dialog copies the flag and the adapter
 * records into a process-wide backup. The controls then edit the live records, Cancel copies the
 * backup back, and OK drops it. FillMonitorPage draws the page for the selected monitor tab, and
 * every command looks up that same monitor, so what is shown and what is edited are one adapter.
 */
#include "saver/display_settings.h"

#include <commctrl.h>
#include <strsafe.h>

#include <cstring>
#include <initializer_list>
#include <memory>

#include "saver/dialog_ids.h"
#include "saver/saver_shell.h"

namespace {

// Value names in the registry: "AllScreensSame" sits directly under the settings key, and the rest
// sit under each "Screen N" subkey.
constexpr WCHAR kAllScreensSameValue[] = L"AllScreensSame";
constexpr WCHAR kAdapterIdValue[] = L"Adapter ID";
constexpr WCHAR kLeaveBlackValue[] = L"Leave Black";
constexpr WCHAR kDisableHardwareValue[] = L"Disable Hardware";
constexpr WCHAR kWidthValue[] = L"Width";
constexpr WCHAR kHeightValue[] = L"Height";
constexpr WCHAR kFormatValue[] = L"Format";

// Sizes in WCHARs of the buffers that LoadStringW fills for the help box and the rendering line.
// LoadStringW cuts longer strings to fit these sizes.
constexpr int kHelpTextCapacity = 500;
constexpr int kRenderingTextCapacity = 200;

// Reads a 4-byte value into an adapter or framework field; a missing or oversized value keeps
// what the field holds.
template <typename Field>
void ReadDwordInto(HKEY key, const WCHAR* name, Field& field) {
  // Keeps the registry's 4-byte value and the field the same size, so a narrower field cannot
  // silently drop bits in the cast below.
  static_assert(sizeof(Field) == sizeof(DWORD), "settings fields are 4-byte values");
  DWORD value = 0;
  // size is both input and output. A stored value larger than 4 bytes makes the call fail, and a
  // smaller one succeeds with size below 4. In both cases the field keeps its value.
  DWORD size = sizeof(value);
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) ==
          ERROR_SUCCESS &&
      size == sizeof(value)) {
    field = static_cast<Field>(value);
  }
}

// Write failures are ignored. A value that was not written reads back later as whatever the
// registry still holds.
void WriteDword(HKEY key, const WCHAR* name, DWORD value) {
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// Monitor index 0 opens or creates "Screen 1", index 1 opens "Screen 2", and so on. The result is
// null on failure, and the caller must close any key returned.
HKEY OpenScreenKey(HKEY settingsKey, int monitorIndex) {
  WCHAR name[32];
  StringCchPrintfW(name, 32, L"Screen %d", monitorIndex + 1);
  HKEY key = nullptr;
  if (RegCreateKeyExW(settingsKey, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

// What Cancel puts back: the adapter records and "AllScreensSame" as the dialog found them.
// One display settings dialog is open at a time on the one thread.
struct DisplayDialogBackup {
  // Set only by WM_INITDIALOG. Cancel restores only while it is set, and both OK and Cancel reset
  // the whole struct, which also frees the copies.
  bool active = false;
  UINT allScreensSame = 0;
  // Indexed like m_Adapters. An empty slot means there is nothing to restore at that index.
  std::unique_ptr<DS_SaverAdapter> adapters[kMaxAdapters];
};
// Process-wide: one display settings dialog is open at a time.
DisplayDialogBackup g_DisplayBackup;

void EnableControl(HWND dialog, int id, bool enable) {
  // A control missing from the dialog template is skipped instead of passing null to EnableWindow.
  if (HWND control = GetDlgItem(dialog, id)) EnableWindow(control, enable ? TRUE : FALSE);
}

// The mode controls only matter while the screen saver shows on the monitor.
void EnableModeControls(HWND dialog, bool enable) {
  for (int id : {IDC_DISPLAY_MODE, IDC_DISPLAY_MODE_LABEL, IDC_DISPLAY_MODE_GROUP, IDC_DISPLAY_MODE_NOTE}) {
    EnableControl(dialog, id, enable);
  }
}

bool IsChecked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// The device kind whose modes the mode list shows, or null when the adapter has none.
const DS_SaverDevice* ChosenDevice(const DS_SaverAdapter& adapter) {
  // chosenDevice must be below both the adapter's own deviceCount and the array bound. Otherwise
  // the mode list gets only its automatic entry.
  if (adapter.chosenDevice >= adapter.deviceCount || adapter.chosenDevice >= kMaxDeviceKinds) return nullptr;
  return &adapter.devices[adapter.chosenDevice];
}

const DS_SaverMonitor* MonitorAt(const CSaverShell& saver, int monitor) {
  // Checks both the counted monitors and the array size. Any other index gives null, which callers
  // treat as no monitor.
  if (monitor < 0 || monitor >= static_cast<int>(saver.m_MonitorCount) || monitor >= kMaxMonitors) return nullptr;
  return &saver.m_Monitors[monitor];
}

// Hardware is chosen when it is present, usable and not disabled, then software when usable,
// otherwise none. Example: a usable HAL with disableHardware set and a usable software device
// gives IDS_RENDERING_SOFTWARE.
UINT RenderingStringId(const DS_SaverAdapter* adapter) {
  if (adapter && adapter->hasHAL && adapter->hasUsableHAL && !adapter->disableHardware) return IDS_RENDERING_HARDWARE;
  if (adapter && adapter->hasSW && adapter->hasUsableSW) return IDS_RENDERING_SOFTWARE;
  return IDS_RENDERING_NONE;
}

}  // namespace

// Three cases are checked: hardware present and enabled, hardware present but disabled, and no
// hardware. Each case then splits on whether a software device exists and is usable. Example:
// hasHAL true, disableHardware false, hasUsableHAL false, hasSW true, hasUsableSW false gives
// IDS_HELP_HAL_LACKS_FEATURES_SW_UNUSABLE.
UINT DisplayHelpStringId(const DS_SaverMonitor& monitor, const DS_SaverAdapter* adapter) {
  if (!monitor.monitor || !adapter) return IDS_HELP_NO_HAL_NO_SW;
  if (adapter->hasHAL && !adapter->disableHardware) {
    if (adapter->hasUsableHAL) return IDS_HELP_HAL;
    if (!adapter->hasSW) return IDS_HELP_HAL_LACKS_FEATURES_NO_SW;
    return adapter->hasUsableSW ? IDS_HELP_HAL_LACKS_FEATURES_SW : IDS_HELP_HAL_LACKS_FEATURES_SW_UNUSABLE;
  }
  if (adapter->hasHAL) {
    if (!adapter->hasSW) return IDS_HELP_HAL_DISABLED_NO_SW;
    return adapter->hasUsableSW ? IDS_HELP_HAL_DISABLED_SW : IDS_HELP_HAL_DISABLED_SW_UNUSABLE;
  }
  if (!adapter->hasSW) return IDS_HELP_NO_HAL_NO_SW;
  return adapter->hasUsableSW ? IDS_HELP_NO_HAL_SW : IDS_HELP_NO_HAL_SW_UNUSABLE;
}

UINT DisplayModeBitDepth(D3DFORMAT format) {
  // The depth shown in a mode's name. The three 8-bit-per-channel formats count as 32 and every
  // other format as 16, so D3DFMT_R5G6B5 shows 16.
  return (format == D3DFMT_R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) ? 32 : 16;
}

INT_PTR CALLBACK DisplayDialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Returns FALSE, meaning "not handled", while no shell object exists.
  return g_Saver ? g_Saver->HandleDisplayDialog(dialog, message, wParam, lParam) : FALSE;
}

void CSaverShell::LoadScreenSettings(HKEY settingsKey) {
  // A flag missing from the registry keeps its current value.
  ReadDwordInto(settingsKey, kAllScreensSameValue, m_AllScreensSame);
  // When two monitors share one adapter record, the later "Screen N" values overwrite those read
  // for the earlier monitor.
  for (UINT i = 0; i < m_MonitorCount && i < static_cast<UINT>(kMaxMonitors); ++i) {
    DS_SaverAdapter* adapter = AdapterOfMonitor(static_cast<int>(i));
    if (!adapter) continue;
    HKEY screenKey = OpenScreenKey(settingsKey, static_cast<int>(i));
    if (!screenKey) continue;

    GUID storedId;
    std::memset(&storedId, 0, sizeof(storedId));
    DWORD size = sizeof(storedId);
    if (RegQueryValueExW(screenKey, kAdapterIdValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&storedId),
                         &size) != ERROR_SUCCESS ||
        size != sizeof(storedId)) {
      // A missing or wrongly sized identifier is treated like one never recorded, so the choices
      // below still apply.
      std::memset(&storedId, 0, sizeof(storedId));
    }
    // Leave Black applies whichever adapter the key was written for.
    ReadDwordInto(screenKey, kLeaveBlackValue, adapter->leaveBlack);

    // The device and mode choices belong to the adapter they were made for; settings written
    // before any adapter was recorded (no identifier) count as this adapter's.
    const GUID noId = {};
    if (IsEqualGUID(storedId, adapter->identifier.DeviceIdentifier) || IsEqualGUID(storedId, noId)) {
      ReadDwordInto(screenKey, kDisableHardwareValue, adapter->disableHardware);
      ReadDwordInto(screenKey, kWidthValue, adapter->savedWidth);
      ReadDwordInto(screenKey, kHeightValue, adapter->savedHeight);
      ReadDwordInto(screenKey, kFormatValue, adapter->savedFormat);
    }
    RegCloseKey(screenKey);
  }
}

void CSaverShell::SaveScreenSettings(HKEY settingsKey) const {
  // Every monitor with an adapter gets its subkey created if needed. Monitors sharing a record get
  // identical values.
  WriteDword(settingsKey, kAllScreensSameValue, m_AllScreensSame);
  for (UINT i = 0; i < m_MonitorCount && i < static_cast<UINT>(kMaxMonitors); ++i) {
    const DS_SaverAdapter* adapter = AdapterOfMonitor(static_cast<int>(i));
    if (!adapter) continue;
    HKEY screenKey = OpenScreenKey(settingsKey, static_cast<int>(i));
    if (!screenKey) continue;
    WriteDword(screenKey, kLeaveBlackValue, static_cast<DWORD>(adapter->leaveBlack));
    WriteDword(screenKey, kDisableHardwareValue, static_cast<DWORD>(adapter->disableHardware));
    WriteDword(screenKey, kWidthValue, adapter->savedWidth);
    WriteDword(screenKey, kHeightValue, adapter->savedHeight);
    WriteDword(screenKey, kFormatValue, adapter->savedFormat);
    // The identifier is stored as raw bytes, and LoadScreenSettings accepts it back only at
    // exactly this size.
    RegSetValueExW(screenKey, kAdapterIdValue, 0, REG_BINARY,
                   reinterpret_cast<const BYTE*>(&adapter->identifier.DeviceIdentifier),
                   sizeof(adapter->identifier.DeviceIdentifier));
    RegCloseKey(screenKey);
  }
}

INT_PTR CSaverShell::ShowDisplaySettingsDialog(HWND owner) {
  // The return value is what EndDialog passes (IDOK or IDCANCEL), or -1 if the box cannot be
  // created.
  const int dialogId = m_AdapterCount < 2 ? IDD_DISPLAY_ONE_ADAPTER : IDD_DISPLAY_SEVERAL_ADAPTERS;
  return DialogBoxParamW(m_Instance, MAKEINTRESOURCEW(dialogId), owner, DisplayDialogThunk, 0);
}

int CSaverShell::SelectedMonitor(HWND dialog) const {
  HWND tabs = GetDlgItem(dialog, IDC_MONITOR_TABS);
  if (!tabs) return 0;  // the one-adapter dialog always describes the first monitor
  const LRESULT selection = SendMessageW(tabs, TCM_GETCURSEL, 0, 0);
  // TCM_GETCURSEL gives -1 when no tab is selected, and that also maps to monitor 0.
  return selection < 0 ? 0 : static_cast<int>(selection);
}

DS_SaverAdapter* CSaverShell::AdapterOfMonitor(int monitor) const {
  // Two steps: the monitor index gives its adapterIndex, and that indexes m_Adapters. Either index
  // out of range gives null, and the slot itself may also be null.
  if (monitor < 0 || monitor >= static_cast<int>(m_MonitorCount) || monitor >= kMaxMonitors) return nullptr;
  const int index = m_Monitors[monitor].adapterIndex;
  if (index < 0 || index >= static_cast<int>(m_AdapterCount) || index >= kMaxAdapters) return nullptr;
  return m_Adapters[index];
}

// Shows the settings of the selected monitor. Every command acts on the selected monitor too,
// so the page must never describe another one (such as a focused but unselected button tab):
// the mode list's item data index that monitor's adapter.
void CSaverShell::FillMonitorPage(HWND dialog) {
  const int monitor = SelectedMonitor(dialog);
  const DS_SaverMonitor* shown = MonitorAt(*this, monitor);
  const DS_SaverAdapter* adapter = AdapterOfMonitor(monitor);

  // With no monitor the name is blanked rather than left showing the previous tab's adapter.
  SetDlgItemTextW(dialog, IDC_ADAPTER_NAME, shown ? shown->adapterDeviceString : L"");

  WCHAR text[kRenderingTextCapacity];
  // A string that cannot be loaded leaves the line empty.
  if (LoadStringW(m_Instance, RenderingStringId(adapter), text, kRenderingTextCapacity) <= 0) text[0] = 0;
  SetDlgItemTextW(dialog, IDC_RENDERING_TEXT, text);

  const bool canUseHardware = adapter && adapter->hasHAL && adapter->hasUsableHAL;
  EnableControl(dialog, IDC_DISABLE_HARDWARE, canUseHardware);
  // The box shows unchecked whenever hardware cannot be used. The stored disableHardware flag is
  // not changed here.
  CheckDlgButton(dialog, IDC_DISABLE_HARDWARE, canUseHardware && adapter->disableHardware ? BST_CHECKED : BST_UNCHECKED);

  const bool canShow = adapter && HasFullScreenDevice(*adapter);
  for (int id : {IDC_SHOW_SAVER, IDC_LEAVE_BLACK, IDC_MONITOR_USAGE_GROUP}) EnableControl(dialog, id, canShow);
  // Without a full-screen device the radios are forced to Leave Black and disabled.
  // adapter->leaveBlack keeps its value, and the mode controls below follow the radio.
  CheckRadioButton(dialog, IDC_SHOW_SAVER, IDC_LEAVE_BLACK,
                   !canShow || adapter->leaveBlack ? IDC_LEAVE_BLACK : IDC_SHOW_SAVER);
  EnableModeControls(dialog, !IsChecked(dialog, IDC_LEAVE_BLACK));

  HWND modes = GetDlgItem(dialog, IDC_DISPLAY_MODE);
  if (!modes) return;
  // The list is emptied before the adapter check, so a monitor without an adapter shows an empty
  // list.
  SendMessageW(modes, CB_RESETCONTENT, 0, 0);
  if (!adapter) return;

  WCHAR automatic[64];
  if (GetDlgItemTextW(dialog, IDC_AUTOMATIC_TEXT, automatic, 64) == 0) automatic[0] = 0;
  LRESULT entry = SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(automatic));
  // Position 0 is the automatic entry, with item data -1. HandleDisplayDialog treats choosing it
  // as clearing the saved mode.
  SendMessageW(modes, CB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(-1));

  WCHAR format[64];
  // The format text is given width, height and bit depth in that order. A 1024 by 768 X8R8G8B8
  // mode passes 1024, 768, 32.
  if (GetDlgItemTextW(dialog, IDC_MODE_FORMAT, format, 64) == 0) format[0] = 0;
  // Stays on the automatic entry unless a mode matches the saved width, height and format exactly.
  // When several match, the last one wins.
  LRESULT selected = 0;
  if (const DS_SaverDevice* device = ChosenDevice(*adapter)) {
    const UINT count = device->modeCount < static_cast<UINT>(kMaxDisplayModes) ? device->modeCount : kMaxDisplayModes;
    for (UINT i = 0; i < count; ++i) {
      const DS_SaverDisplayMode& mode = device->modes[i];
      WCHAR name[128];
      // A name that fails to format is added empty, so every mode still gets its entry.
      if (FAILED(StringCchPrintfW(name, 128, format, mode.width, mode.height, DisplayModeBitDepth(mode.format)))) {
        name[0] = 0;
      }
      entry = SendMessageW(modes, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      // The item data is the mode's index in device->modes, not its list position, which is one
      // higher.
      SendMessageW(modes, CB_SETITEMDATA, static_cast<WPARAM>(entry), static_cast<LPARAM>(i));
      if (mode.width == adapter->savedWidth && mode.height == adapter->savedHeight &&
          static_cast<UINT>(mode.format) == adapter->savedFormat) {
        selected = entry;
      }
    }
  }
  SendMessageW(modes, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

INT_PTR CSaverShell::HandleDisplayDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      WCHAR tabFormat[64];
      // The tab names come from a dialog text formatted with the one-based monitor number.
      if (GetDlgItemTextW(dialog, IDC_MONITOR_TAB_FORMAT, tabFormat, 64) == 0) tabFormat[0] = 0;
      if (HWND tabs = GetDlgItem(dialog, IDC_MONITOR_TABS)) {
        for (UINT i = 0; i < m_MonitorCount && i < static_cast<UINT>(kMaxMonitors); ++i) {
          WCHAR name[64];
          if (FAILED(StringCchPrintfW(name, 64, tabFormat, static_cast<int>(i + 1)))) name[0] = 0;
          TCITEMW item = {};
          item.mask = TCIF_TEXT | TCIF_IMAGE;
          item.iImage = -1;
          item.pszText = name;
          SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
        }
      }
      // The backup is taken before the first fill, so Cancel undoes every edit made while the
      // dialog is open.
      g_DisplayBackup.active = true;
      g_DisplayBackup.allScreensSame = m_AllScreensSame;
      for (int i = 0; i < kMaxAdapters; ++i) {
        // Each slot is reset first, so copies from an earlier dialog never survive. Slots past
        // m_AdapterCount stay empty.
        g_DisplayBackup.adapters[i].reset();
        if (i < static_cast<int>(m_AdapterCount) && m_Adapters[i]) {
          g_DisplayBackup.adapters[i] = std::make_unique<DS_SaverAdapter>(*m_Adapters[i]);
        }
      }
      FillMonitorPage(dialog);
      CheckDlgButton(dialog, IDC_ALL_SCREENS_SAME, m_AllScreensSame ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }

    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      // Only a tab selection change redraws the page, always for the newly selected tab.
      if (header && header->code == static_cast<UINT>(TCN_SELCHANGE)) {
        FillMonitorPage(dialog);
        return TRUE;
      }
      return FALSE;
    }

    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int monitor = SelectedMonitor(dialog);
      // May be null. Each case below that writes to the adapter checks it first.
      DS_SaverAdapter* adapter = AdapterOfMonitor(monitor);
      switch (id) {
        case IDOK:
          // OK keeps the live edits and frees the copies.
          g_DisplayBackup = {};
          EndDialog(dialog, IDOK);
          break;
        case IDCANCEL:
          if (g_DisplayBackup.active) {
            m_AllScreensSame = g_DisplayBackup.allScreensSame;
            for (int i = 0; i < kMaxAdapters; ++i) {
              // Restores by value into the existing records, so pointers to them stay valid. Slots
              // whose live record is null are skipped.
              if (g_DisplayBackup.adapters[i] && m_Adapters[i]) *m_Adapters[i] = *g_DisplayBackup.adapters[i];
            }
          }
          g_DisplayBackup = {};
          EndDialog(dialog, IDCANCEL);
          break;
        case IDC_DISPLAY_HELP: {
          // Stands in when no monitor is at the index. Its null monitor handle selects the
          // no-hardware, no-software text.
          const DS_SaverMonitor emptyMonitor = {};
          const DS_SaverMonitor* found = MonitorAt(*this, monitor);
          const DS_SaverMonitor& shown = found ? *found : emptyMonitor;
          WCHAR help[kHelpTextCapacity];
          if (LoadStringW(m_Instance, DisplayHelpStringId(shown, adapter), help, kHelpTextCapacity) <= 0) help[0] = 0;
          MessageBoxW(dialog, help, shown.adapterDeviceString, MB_ICONINFORMATION);
          break;
        }
        case IDC_DISABLE_HARDWARE:
          if (adapter) adapter->disableHardware = IsChecked(dialog, IDC_DISABLE_HARDWARE) ? TRUE : FALSE;
          // Redraws the page so the rendering line and the checkbox follow the new flag.
          FillMonitorPage(dialog);
          break;
        case IDC_SHOW_SAVER:
        case IDC_LEAVE_BLACK: {
          // Both radios are handled alike: the Leave Black state is read after the click.
          const bool leaveBlack = IsChecked(dialog, IDC_LEAVE_BLACK);
          if (adapter) adapter->leaveBlack = leaveBlack ? TRUE : FALSE;
          EnableModeControls(dialog, !leaveBlack);
          break;
        }
        case IDC_DISPLAY_MODE:
          if (HIWORD(wParam) == CBN_SELCHANGE && adapter) {
            const LRESULT selection = SendDlgItemMessageW(dialog, IDC_DISPLAY_MODE, CB_GETCURSEL, 0, 0);
            if (selection == 0) {
              // Clears the saved mode so the automatic entry is selected next time. A selection of
              // -1, meaning nothing selected, falls through and changes nothing.
              adapter->savedWidth = adapter->savedHeight = adapter->savedFormat = 0;
            } else if (selection > 0) {
              const LRESULT modeIndex =
                  SendDlgItemMessageW(dialog, IDC_DISPLAY_MODE, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
              const DS_SaverDevice* device = ChosenDevice(*adapter);
              // Only an index into this adapter's own list names a mode.
              if (device && modeIndex >= 0 && modeIndex < static_cast<LRESULT>(device->modeCount) &&
                  modeIndex < kMaxDisplayModes) {
                const DS_SaverDisplayMode& mode = device->modes[modeIndex];
                adapter->savedWidth = mode.width;
                adapter->savedHeight = mode.height;
                adapter->savedFormat = static_cast<UINT>(mode.format);
              }
            }
          }
          break;
        case IDC_ALL_SCREENS_SAME:
          // Stored as 1 or 0 whatever the checkbox state value is.
          m_AllScreensSame = IsChecked(dialog, IDC_ALL_SCREENS_SAME) ? 1 : 0;
          break;
        default:
          break;
      }
      // Every WM_COMMAND is reported as handled, including ids not listed.
      return TRUE;
    }

    default:
      return FALSE;
  }
}
