#include "app/raw_input_win.h"

namespace bw {

namespace {

bool gRegistered = false;

RAWINPUTDEVICE Keyboard(DWORD flags, HWND target) {
    RAWINPUTDEVICE dev{};
    dev.usUsagePage = 1;
    dev.usUsage = 6;
    dev.dwFlags = flags;
    dev.hwndTarget = target;
    return dev;
}

}  // namespace

void StartKeyboardRawInput(HWND window) {
    const RAWINPUTDEVICE dev = Keyboard(RIDEV_INPUTSINK, window);
    gRegistered = RegisterRawInputDevices(&dev, 1, sizeof(dev)) != FALSE;
}

void StopKeyboardRawInput() {
    if (!gRegistered) return;
    const RAWINPUTDEVICE dev = Keyboard(RIDEV_REMOVE, nullptr);
    RegisterRawInputDevices(&dev, 1, sizeof(dev));
    gRegistered = false;
}

}  // namespace bw
