// The dispatch table of a window procedure: one row per message id, each naming the
// handler that lives in the subsystem the message is for. The procedure itself only looks
// the message up, so it stays the same size however many messages arrive.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include "base/platform.h"

namespace bw {

// One window message in portable numbers (WPARAM and LPARAM are 64-bit on x64).
struct WindowMessage {
    WindowHandle window = 0;
    u32 id = 0;
    u64 wParam = 0;
    i64 lParam = 0;
};

// The answer to the message, or nothing to pass it on to the default procedure.
using MessageHandler = std::optional<i64> (*)(const WindowMessage& message);

class MessageTable {
public:
    static constexpr size_t kCapacity = 32;

    // False (and no row) for id 0, a null handler, an id that has a row already, or a
    // full table. Ids registered at run time are 0 when the registration failed, so their
    // row is simply left out.
    bool Add(u32 id, MessageHandler handler);
    // The handler of the id; null when the table has no row for it.
    MessageHandler Find(u32 id) const;
    size_t Size() const { return count_; }

private:
    struct Row {
        u32 id = 0;
        MessageHandler handler = nullptr;
    };
    std::array<Row, kCapacity> rows_{};
    size_t count_ = 0;
};

}  // namespace bw
