#include "app/app_effects.h"

#include "sound/sound.h"

namespace bw {

void RefreshSoundGate(const AppState& app, bool soundOn, const RectI& overlayBounds) {
    sound::SoundGate gate;
    gate.normalRun = !app.probe;
    gate.progressRecorded = app.progressRecorded;
    gate.soundOn = soundOn;
    gate.allViewsHidden = app.allViewsHidden;
    gate.overlayBounds = overlayBounds;
    sound::SetGate(gate);
}

void SetAllViewsHidden(AppState& app, bool hidden, bool soundOn, const RectI& overlayBounds) {
    app.allViewsHidden = hidden;
    RefreshSoundGate(app, soundOn, overlayBounds);
}

void AppEffects::PlaySound(sound::Sfx effect, float x, float volume, float pitch) {
    sound::PlayEffect(effect, x, volume, pitch);
}

}  // namespace bw
