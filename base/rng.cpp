#include "base/rng.h"

namespace bw {

void Rng::SeedRandom() {
    std::random_device rd;
    engine_.seed(rd());
}

Rng& TheRng() {
    static Rng rng = [] {
        Rng r;
        r.SeedRandom();
        return r;
    }();
    return rng;
}

}  // namespace bw
