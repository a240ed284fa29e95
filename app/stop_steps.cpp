#include "app/stop_steps.h"

#include <utility>

namespace bw {

bool StopSteps::Push(Stage stage, Undo undo, Rank rank) {
    if (!undo) return false;
    if (count_ == steps_.size()) {
        undo();
        return false;
    }
    steps_[count_++] = {stage, std::move(undo), rank};
    return true;
}

void StopSteps::RunAt(size_t i) {
    // The step leaves the list before it runs and the others close up in their order.
    const Undo undo = std::move(steps_[i].undo);
    for (size_t k = i; k + 1 < count_; ++k) steps_[k] = std::move(steps_[k + 1]);
    steps_[--count_] = {};
    undo();
}

void StopSteps::Run(Stage stage) {
    // Ranked steps: the lowest rank left, each time (the list is short).
    for (;;) {
        size_t best = count_;
        for (size_t i = 0; i < count_; ++i) {
            if (steps_[i].stage != stage || steps_[i].rank == Rank::None) continue;
            if (best == count_ || steps_[i].rank < steps_[best].rank) best = i;
        }
        if (best == count_) break;
        RunAt(best);
    }
    // Then newest first; the walk goes down, so a removal does not disturb it.
    for (size_t i = count_; i-- > 0;)
        if (steps_[i].stage == stage) RunAt(i);
}

void StopSteps::RunRank(Stage stage, Rank rank) {
    for (size_t i = count_; i-- > 0;)
        if (steps_[i].stage == stage && steps_[i].rank == rank) RunAt(i);
}

void StopSteps::RunAll() {
    while (count_ > 0) {
        const Undo undo = std::move(steps_[--count_].undo);
        steps_[count_] = {};
        undo();
    }
}

}  // namespace bw
