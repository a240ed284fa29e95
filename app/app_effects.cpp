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

void AppEffects::PlaySound(int effect, float x, float volume, float pitch) {
    if (effect < 0) return;
    sound::PlayEffect(sound::SfxFromNumber(effect), x, volume, pitch);
}

}  // namespace bw
