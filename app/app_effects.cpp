#include "app/app_effects.h"

#include "sound/sound.h"

namespace bw {

void AppEffects::PlaySound(sound::Sfx effect, float x, float volume, float pitch) {
    sound::PlayEffect(effect, x, volume, pitch);
}

}  // namespace bw
