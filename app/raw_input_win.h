// Keyboard raw input on the main window, for the crabs' cheer while the user types. Only
// the fact of a key press is ever used, never which key.
#pragma once

#include <windows.h>

#include <optional>
#include "base/message_table.h"

namespace bw {

struct Program;
class StopSteps;

class KeyboardInput {
public:
    // Start-up step 20 and its undo: usage page 1, usage 6, delivered even while another
    // program has the focus. A refused registration leaves the program without it.
    void Start(HWND window);
    void Stop();
    // Start-up step 20: the registration when the typing reaction is on, and its removal at
    // the window's destruction in any case, since the page may turn it on later.
    void StartTyping(HWND window, bool typingReact, StopSteps& stops);

    // Key presses that reached the reaction, for the developer modes' lines.
    u32 presses = 0;

private:
    bool registered_ = false;
};

// The main window's row for WM_INPUT: while typing reacts and the aquarium can be seen, a
// key press runs the typing reaction. Always passed on to DefWindowProcW.
std::optional<i64> OnRawInput(Program& program, const WindowMessage& message);

}  // namespace bw
