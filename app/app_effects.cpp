/*
 * Builds the sound player's gate from the run state, the sound setting and the overlay bounds, and
 * passes the tank's sound requests on to the same player unchanged.
 */
#include "app/app_effects.h"

#include "sound/sound.h"

namespace bw {

void RefreshSoundGate(sound::SoundPlayer& player, const AppState& app, bool soundOn,
                      const RectI& overlayBounds) {
    sound::SoundGate gate;
    gate.normalRun = !app.probe;
    gate.progressRecorded = app.progressRecorded;
    gate.soundOn = soundOn;
    gate.allViewsHidden = app.allViewsHidden;
    gate.overlayBounds = overlayBounds;
    player.SetGate(gate);
}

void SetAllViewsHidden(sound::SoundPlayer& player, AppState& app, bool hidden, bool soundOn,
                       const RectI& overlayBounds) {
    // Stored before the refresh, which reads this flag; in the other order the gate would carry
    // the previous visibility.
    app.allViewsHidden = hidden;
    RefreshSoundGate(player, app, soundOn, overlayBounds);
}

void AppEffects::PlaySound(sound::Sfx effect, float x, float volume, float pitch) {
    player_.PlayEffect(effect, x, volume, pitch);
}

}  // namespace bw
