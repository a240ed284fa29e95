/*
 * Reseeds the generator with a single 32-bit draw from std::random_device.
 */
#include "base/rng.h"

namespace bw {

void Rng::SeedRandom() {
    std::random_device rd;
    engine_.seed(rd());
}

}  // namespace bw
