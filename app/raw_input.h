// What a keyboard raw-input record says, read from its bytes as the system lays them out
// on x64: a 24-byte header (type, size, device, wParam), then the keyboard part (make
// code, flags, ...). Only the fact of a key press is ever used, never which key.
#pragma once

#include <cstddef>
#include "base/platform.h"

namespace bw {

constexpr u32 kRawInputHeaderSize = 24;
constexpr u32 kRawInputBufferSize = 48;
constexpr u32 kRawTypeKeyboard = 1;  // RIM_TYPEKEYBOARD
constexpr u16 kRawKeyBreak = 1;      // RI_KEY_BREAK: the key went up

// True for a keyboard record of a key going down; false for a release, another device,
// or a record too short to hold the keyboard part.
bool IsRawKeyPress(const u8* data, size_t size);

// Whether raw keyboard input is read at all: the setting is on and the aquarium can be seen.
struct TypingGate {
    bool typingReact = false;
    bool paused = false;
    bool allViewsHidden = false;
    bool sessionLocked = false;
};
bool TypingReactionOpen(const TypingGate& gate);

}  // namespace bw
