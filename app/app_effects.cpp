#include "app/app_effects.h"

#include "sound/sound.h"

namespace bw {

void AppEffects::PlaySound(int effect, float x, float volume, float pitch) {
    if (effect < 0) return;
    sound::PlayEffect(sound::SfxFromNumber(effect), x, volume, pitch);
}

}  // namespace bw
