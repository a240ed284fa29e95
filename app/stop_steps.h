// The undo of every start-up step, kept in start order and run newest first, so the
// shutdown is always the mirror of the start-up and every way out (the main window's
// destruction, the end of the loop, a start-up that fails half-way) runs the same list.
// Each subsystem's start and its undo live side by side in the subsystem's own file; the
// start-up only pushes the undo right after the start. UI thread only.
#pragma once

#include <array>
#include <cstddef>
#include <functional>

namespace bw {

class StopSteps {
public:
    static constexpr size_t kCapacity = 32;

    // What needs the main window is undone when the window is destroyed (its WM_DESTROY);
    // the rest when the process ends.
    enum class Stage { Window, Process };
    // An undo may hold a reference to what it stops (the program's parts); it must not
    // outlive them.
    using Undo = std::function<void()>;

    // The main window's destruction undoes its steps in one fixed order, which is not the
    // mirror of the start-up: the shell's registrations go before the save, so a crash in
    // the save cannot leave a strip reserved or a hotkey taken. A step with a rank runs in
    // rank order (lowest first), before the unranked ones (newest first).
    enum class Rank : int {
        None = 0,
        RawInput = 1,
        Strips,
        SecondaryViews,
        TrayIcon,
        Hotkeys,
        SessionNotices,
        Save,
    };

    // False (and the undo runs at once, so nothing is left behind) when the list is full.
    bool Push(Stage stage, Undo undo, Rank rank = Rank::None);
    // The stage's ranked steps in rank order, then the others newest first; each runs once
    // and leaves the list.
    void Run(Stage stage);
    // Only the stage's steps of one rank (the end of the session saves before anything else).
    void RunRank(Stage stage, Rank rank);
    // Every step still in the list, newest first.
    void RunAll();
    size_t Pending() const { return count_; }

private:
    struct Step {
        Stage stage = Stage::Process;
        Undo undo = nullptr;
        Rank rank = Rank::None;
    };
    // Takes step i out of the list and runs it.
    void RunAt(size_t i);
    std::array<Step, kCapacity> steps_{};
    size_t count_ = 0;
};

}  // namespace bw
