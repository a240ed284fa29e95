#include "shell/autostart_win.h"

#include <shellapi.h>

#include "base/win_util.h"
#include "shell/autostart.h"

namespace bw {

namespace {

const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

}  // namespace

std::u16string ExecutablePath() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return {};
    return FromW(exe, n);
}

void SetAutostart(bool on) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, W(kRunKeyPath), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS)
        return;
    if (on) {
        const std::u16string path = ExecutablePath();
        // A path cut short would start nothing, or something else.
        if (!path.empty()) {
            const std::u16string command = AutostartCommand(path);
            RegSetValueExW(key, W(kRunValueName), 0, REG_SZ,
                           reinterpret_cast<const BYTE*>(command.c_str()),
                           AutostartDataBytes(command));
        }
    } else {
        RegDeleteValueW(key, W(kRunValueName));
    }
    RegCloseKey(key);
}

bool AutostartEnabled() {
    return RegGetValueW(HKEY_CURRENT_USER, W(kRunKeyPath), W(kRunValueName), RRF_RT_REG_SZ,
                        nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

int RunWaitingRelauncher(int processId) {
    if (processId > 0) {
        UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
        if (process.Valid()) WaitForSingleObject(process.Get(), 30000);
    }
    Sleep(1000);
    const std::u16string exe = ExecutablePath();
    if (!exe.empty()) ShellExecuteW(nullptr, L"open", WStr(exe), nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}

}  // namespace bw
