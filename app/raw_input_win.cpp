/*
 * Registers the keyboard for raw input and turns each WM_INPUT message into at most one typing
 * reaction. KeyboardInput remembers whether the registration stands, and Stop does nothing without
 * one, so the settings page and the exit step can both call it. OnRawInput checks the gate before
 * it fetches the record, then leaves the reading of the bytes to IsRawKeyPress.
 */
#include "app/raw_input_win.h"

#include "app/program_win.h"
#include "app/raw_input.h"
#include "desktop/power.h"
#include "diag/diagfile_win.h"
#include "tank/typing.h"

namespace bw {

namespace {

// IsRawKeyPress reads the record at offsets from its own constants; these checks stop the build if
// the Windows layout differs.
static_assert(sizeof(RAWINPUTHEADER) == kRawInputHeaderSize, "the x64 raw-input header");
static_assert(RIM_TYPEKEYBOARD == kRawTypeKeyboard && RI_KEY_BREAK == kRawKeyBreak,
              "the raw-input constants");
static_assert(offsetof(RAWINPUT, data.keyboard.Flags) == kRawInputHeaderSize + 2,
              "the keyboard flags' place");

RAWINPUTDEVICE Keyboard(DWORD flags, HWND target) {
    RAWINPUTDEVICE dev{};
    dev.usUsagePage = 1;
    dev.usUsage = 6;
    dev.dwFlags = flags;
    dev.hwndTarget = target;
    return dev;
}

}  // namespace

void KeyboardInput::Start(HWND window) {
    const RAWINPUTDEVICE dev = Keyboard(RIDEV_INPUTSINK, window);
    registered_ = RegisterRawInputDevices(&dev, 1, sizeof(dev)) != FALSE;
}

void KeyboardInput::Stop() {
    if (!registered_) return;
    // Removal must name no window: with RIDEV_REMOVE and a target set, the call fails.
    const RAWINPUTDEVICE dev = Keyboard(RIDEV_REMOVE, nullptr);
    RegisterRawInputDevices(&dev, 1, sizeof(dev));
    registered_ = false;
}

void KeyboardInput::StartTyping(HWND window, bool typingReact, StopSteps& stops) {
    if (typingReact) Start(window);
    stops.Push(
        StopSteps::Stage::Window, [this] { Stop(); }, StopSteps::Rank::RawInput);
}

std::optional<i64> OnRawInput(Program& p, const WindowMessage& m) {
    const AwarenessState& aw = p.awareness;
    const TypingGate gate{p.records.settings.typingReact, aw.paused, p.state.allViewsHidden,
                          aw.sessionLocked};
    if (!TypingReactionOpen(gate)) return std::nullopt;
    alignas(8) u8 buffer[kRawInputBufferSize];
    UINT size = sizeof(buffer);
    const UINT got = GetRawInputData(reinterpret_cast<HRAWINPUT>(m.lParam), RID_INPUT, buffer,
                                     &size, kRawInputHeaderSize);
    // A record that does not fit, or a handle that is none, fails with (UINT)-1.
    if (got == static_cast<UINT>(-1) || got == 0) return std::nullopt;
    if (IsRawKeyPress(buffer, got)) {
        const bool reacted = RunTypingReaction(p.tank, false);
        // The developer modes count the presses that reached the reaction, for the tests.
        DiagLine(L"typing: key press %u%ls", ++p.keyboard.presses,
                 reacted ? L"" : L" (no reaction set)");
    }
    // Even a handled press returns no result, so that DefWindowProcW still runs and the system can
    // clean up after the message.
    return std::nullopt;
}

}  // namespace bw
