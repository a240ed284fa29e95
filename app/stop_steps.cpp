#include "app/stop_steps.h"

namespace bw {

bool StopSteps::Push(Stage stage, Undo undo) {
    if (!undo) return false;
    if (count_ == steps_.size()) {
        undo();
        return false;
    }
    steps_[count_++] = {stage, undo};
    return true;
}

void StopSteps::Run(Stage stage) {
    // Newest first; a step leaves the list before it runs and the others close up in
    // their order, so the walk below it is not disturbed.
    for (size_t i = count_; i-- > 0;) {
        if (steps_[i].stage != stage) continue;
        const Undo undo = steps_[i].undo;
        for (size_t k = i; k + 1 < count_; ++k) steps_[k] = steps_[k + 1];
        --count_;
        undo();
    }
}

void StopSteps::RunAll() {
    while (count_ > 0) {
        const Undo undo = steps_[--count_].undo;
        undo();
    }
}

}  // namespace bw
