// The tank's own effects: the sink that turns event requests into records in the tank's
// lists (keeping each list's limit), and the per-frame motion of those records.
#pragma once

#include "tank/effects_iface.h"
#include "tank/tank.h"

namespace bw {

// Fills the effect lists of the tank it holds. The random draws of each effect are made
// here, at the moment of the request, so they interleave with the tank's own draws.
// Sounds are not the tank's: PlaySound does nothing here, and the program's sink derives
// from this one to hand them to the sound engine.
class TankEffects : public EffectsSink {
public:
    explicit TankEffects(Tank& tank) : t_(tank) {}

    void SpawnBubble(Vec2 p, float radius, bool coin, bool faster) override;
    void SpawnHeart(Vec2 p, float size, float delay) override;
    void SpawnRipple(Vec2 p, float size) override;
    void SpawnSparkles(Vec2 p, int count, Color colour) override;
    void SpawnSplash(Vec2 p, int count) override;
    void SpawnDustPuff(Vec2 p) override;
    void SpawnParticle(const ParticleSpec& spec) override;
    void SpawnIconPop(Vec2 p, int kind, Color colour, float size, Vec2 velocity,
                      float life) override;
    void SpawnTextPopup(Vec2 p, std::u16string_view text, Color colour, bool coin) override;
    void PlaySound(sound::Sfx, float, float, float) override {}

    Tank& tank() { return t_; }

private:
    Tank& t_;
};

// Per-frame motion of the effect records; each drops what has ended.
void UpdateBubbles(Tank& t, float dt);
void UpdateHearts(Tank& t, float dt);
// Ripples, particles, icon pops and text popups; raises the activity while any ripple,
// icon pop or text popup remains.
void UpdateEffects(Tank& t, float dt);

// Where a new text popup goes: below the top margin and off the popups already there.
Vec2 PlaceTextPopup(const Tank& t, Vec2 p);

}  // namespace bw
