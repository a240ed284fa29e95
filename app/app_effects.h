// The effects the running program attaches to its tank: the visual effects fill the tank's
// own lists, and sound requests go to the sound module.
#pragma once

#include "app/app_state.h"
#include "base/geom.h"
#include "sound/sound.h"
#include "tank/effects.h"

namespace bw {

// The sound gate from the run state: sounds are heard in a normal run with progress
// recorded and the sound setting on, while a view is visible, panned over the bounds.
void RefreshSoundGate(sound::SoundPlayer& player, const AppState& app, bool soundOn,
                      const RectI& overlayBounds);

// The loop's visibility outcome of a pass, hidden or not: the all-views-hidden flag and,
// with it, the sound gate, so a sound asked for from a message while nothing is visible
// finds the gate already closed.
void SetAllViewsHidden(sound::SoundPlayer& player, AppState& app, bool hidden, bool soundOn,
                       const RectI& overlayBounds);

class AppEffects final : public TankEffects {
public:
    AppEffects(Tank& tank, sound::SoundPlayer& player) : TankEffects(tank), player_(player) {}
    void PlaySound(sound::Sfx effect, float x, float volume, float pitch) override;

private:
    sound::SoundPlayer& player_;
};

}  // namespace bw
