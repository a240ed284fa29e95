// The sound effects as the engine sees them: their names (base/sfx.h) and its sample rate.
#pragma once

#include "base/sfx.h"

namespace bw::sound {

constexpr u32 kSampleRate = 48000;

}  // namespace bw::sound
