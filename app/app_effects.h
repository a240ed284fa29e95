// The effects the running program attaches to its tank. Sound requests go to the sound
// module; the visual effects have no records to fill in this build and are dropped.
#pragma once

#include "tank/effects_iface.h"

namespace bw {

class AppEffects final : public EffectsSink {
public:
    void SpawnBubble(Vec2, float, bool, bool) override {}
    void SpawnHeart(Vec2, float, float) override {}
    void SpawnRipple(Vec2, float) override {}
    void SpawnSparkles(Vec2, int, Rgba) override {}
    void SpawnSplash(Vec2, int) override {}
    void SpawnDustPuff(Vec2) override {}
    void SpawnParticle(const ParticleSpec&) override {}
    void SpawnIconPop(Vec2, int, Rgba, float, Vec2, float) override {}
    void SpawnTextPopup(Vec2, std::u16string_view, Rgba, bool) override {}
    void PlaySound(int effect, float x, float volume, float pitch) override;
};

}  // namespace bw
