// The dispatch table of a window procedure: one row per message id, each naming the
// handler that lives in the subsystem the message is for, with the object of that
// subsystem it acts on. The procedure itself only looks the message up, so it stays the
// same size however many messages arrive.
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

// A row's handler with the object it was added with.
struct MessageRoute {
    std::optional<i64> (*call)(void* owner, const WindowMessage& message) = nullptr;
    void* owner = nullptr;

    explicit operator bool() const { return call != nullptr; }
    std::optional<i64> operator()(const WindowMessage& message) const {
        return call(owner, message);
    }
};

class MessageTable {
public:
    static constexpr size_t kCapacity = 32;

    // A handler that needs only the message: Add<OnX>(id).
    template <auto Handler>
    bool Add(u32 id) {
        return AddRoute(id, {[](void*, const WindowMessage& m) { return Handler(m); }, nullptr});
    }
    // A handler of a subsystem's object, OnX(Owner&, const WindowMessage&): Add<OnX>(id, owner).
    // The owner must outlive the table's use.
    template <auto Handler, class Owner>
    bool Add(u32 id, Owner& owner) {
        return AddRoute(id, {[](void* o, const WindowMessage& m) {
                                 return Handler(*static_cast<Owner*>(o), m);
                             },
                             &owner});
    }
    // False (and no row) for id 0, a null handler, an id that has a row already, or a
    // full table. Ids registered at run time are 0 when the registration failed, so their
    // row is simply left out.
    bool AddRoute(u32 id, MessageRoute route);
    // The row of the id; empty when the table has none.
    MessageRoute Find(u32 id) const;
    size_t Size() const { return count_; }

private:
    struct Row {
        u32 id = 0;
        MessageRoute route;
    };
    std::array<Row, kCapacity> rows_{};
    size_t count_ = 0;
};

}  // namespace bw
