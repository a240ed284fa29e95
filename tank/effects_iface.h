// What the creatures ask the effects and the sound to show and play. The simulation only
// says what happened where; the effects own their records, limits and random draws, so a
// call must be made at the moment the event happens to keep the draw order.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "base/color.h"
#include "base/geom.h"
#include "base/sfx.h"

namespace bw {

// One freely described particle (position, velocity, life and look).
struct ParticleSpec {
    Vec2 position;
    Vec2 velocity;
    float life = 0;
    float size = 0;  // px
    Color colour = kWhite;
    bool falling = false;
    bool sparkle = false;
};

class EffectsSink {
public:
    virtual ~EffectsSink() = default;
    // Sizes and radii are in pixels unless a comment says otherwise.
    virtual void SpawnBubble(Vec2 p, float radius, bool coin, bool faster) = 0;
    virtual void SpawnHeart(Vec2 p, float size, float delay) = 0;
    // size is unscaled; the effect scales it.
    virtual void SpawnRipple(Vec2 p, float size) = 0;
    virtual void SpawnSparkles(Vec2 p, int count, Color colour) = 0;
    virtual void SpawnSplash(Vec2 p, int count) = 0;
    virtual void SpawnDustPuff(Vec2 p) = 0;
    virtual void SpawnParticle(const ParticleSpec& spec) = 0;
    // kind: 0 note, 1 exclamation mark, 2 drops, 3 heart; velocity unscaled.
    virtual void SpawnIconPop(Vec2 p, int kind, Color colour, float size, Vec2 velocity,
                              float life) = 0;
    virtual void SpawnTextPopup(Vec2 p, std::u16string_view text, Color colour, bool coin) = 0;
    virtual void PlaySound(sound::Sfx effect, float x, float volume, float pitch) = 0;
};

// Shows and plays nothing: a tank without effects attached still simulates. A sink that
// handles only some requests derives from it.
class NullEffects : public EffectsSink {
public:
    void SpawnBubble(Vec2, float, bool, bool) override {}
    void SpawnHeart(Vec2, float, float) override {}
    void SpawnRipple(Vec2, float) override {}
    void SpawnSparkles(Vec2, int, Color) override {}
    void SpawnSplash(Vec2, int) override {}
    void SpawnDustPuff(Vec2) override {}
    void SpawnParticle(const ParticleSpec&) override {}
    void SpawnIconPop(Vec2, int, Color, float, Vec2, float) override {}
    void SpawnTextPopup(Vec2, std::u16string_view, Color, bool) override {}
    void PlaySound(sound::Sfx, float, float, float) override {}
};

// Keeps every request in order, for tests and the tool modes' checks.
class RecordingEffects final : public EffectsSink {
public:
    enum class Kind {
        Bubble,
        Heart,
        Ripple,
        Sparkles,
        Splash,
        DustPuff,
        Particle,
        IconPop,
        TextPopup,
        Sound
    };
    struct Event {
        Kind kind = Kind::Bubble;
        Vec2 position;
        float size = 0;     // radius, size or volume
        float extra = 0;    // delay, pitch or life
        int number = 0;     // count or icon kind
        sound::Sfx sfx = sound::Sfx::Bloop;
        bool flag = false;  // coin
        bool faster = false;
        Color colour = kWhite;
        Vec2 velocity;
        std::u16string text;
    };
    std::vector<Event> events;

    size_t Count(Kind k) const {
        size_t n = 0;
        for (const Event& e : events) n += e.kind == k ? 1 : 0;
        return n;
    }
    size_t CountSound(sound::Sfx effect) const {
        size_t n = 0;
        for (const Event& e : events) n += (e.kind == Kind::Sound && e.sfx == effect) ? 1 : 0;
        return n;
    }
    const Event* Last(Kind k) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == k) return &*it;
        return nullptr;
    }

    void SpawnBubble(Vec2 p, float radius, bool coin, bool faster) override {
        Event& e = Add(Kind::Bubble, p);
        e.size = radius;
        e.flag = coin;
        e.faster = faster;
    }
    void SpawnHeart(Vec2 p, float size, float delay) override {
        Event& e = Add(Kind::Heart, p);
        e.size = size;
        e.extra = delay;
    }
    void SpawnRipple(Vec2 p, float size) override { Add(Kind::Ripple, p).size = size; }
    void SpawnSparkles(Vec2 p, int count, Color colour) override {
        Event& e = Add(Kind::Sparkles, p);
        e.number = count;
        e.colour = colour;
    }
    void SpawnSplash(Vec2 p, int count) override { Add(Kind::Splash, p).number = count; }
    void SpawnDustPuff(Vec2 p) override { Add(Kind::DustPuff, p); }
    void SpawnParticle(const ParticleSpec& spec) override {
        Event& e = Add(Kind::Particle, spec.position);
        e.velocity = spec.velocity;
        e.size = spec.size;
        e.extra = spec.life;
        e.colour = spec.colour;
        e.flag = spec.sparkle;
    }
    void SpawnIconPop(Vec2 p, int kind, Color colour, float size, Vec2 velocity,
                      float life) override {
        Event& e = Add(Kind::IconPop, p);
        e.number = kind;
        e.colour = colour;
        e.size = size;
        e.velocity = velocity;
        e.extra = life;
    }
    void SpawnTextPopup(Vec2 p, std::u16string_view text, Color colour, bool coin) override {
        Event& e = Add(Kind::TextPopup, p);
        e.text = std::u16string(text);
        e.colour = colour;
        e.flag = coin;
    }
    void PlaySound(sound::Sfx effect, float x, float volume, float pitch) override {
        Event& e = Add(Kind::Sound, {x, 0});
        e.sfx = effect;
        e.size = volume;
        e.extra = pitch;
    }

private:
    Event& Add(Kind kind, Vec2 p) {
        Event& e = events.emplace_back();
        e.kind = kind;
        e.position = p;
        return e;
    }
};

}  // namespace bw
