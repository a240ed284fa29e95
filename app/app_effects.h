// The effects the running program attaches to its tank. Sound requests go to the sound
// module; the visual effects have no records to fill in this build and are dropped.
#pragma once

#include "tank/effects_iface.h"

namespace bw {

class AppEffects final : public NullEffects {
public:
    void PlaySound(sound::Sfx effect, float x, float volume, float pitch) override;
};

}  // namespace bw
