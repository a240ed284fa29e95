// What the creatures ask the effects and the sound to show and play. The simulation only
// says what happened where; the effects own their records, limits and random draws, so a
// call must be made at the moment the event happens to keep the draw order.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "base/geom.h"

namespace bw {

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Rgba&) const = default;
};

// 0xRRGGBB with an alpha.
constexpr Rgba RgbHex(u32 rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            a};
}

// One freely described particle (position, velocity, life and look).
struct ParticleSpec {
    Vec2 position;
    Vec2 velocity;
    float life = 0;
    float size = 0;  // px
    Rgba colour;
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
    virtual void SpawnSparkles(Vec2 p, int count, Rgba colour) = 0;
    virtual void SpawnSplash(Vec2 p, int count) = 0;
    virtual void SpawnDustPuff(Vec2 p) = 0;
    virtual void SpawnParticle(const ParticleSpec& spec) = 0;
    // kind: 0 note, 1 exclamation mark, 2 drops, 3 heart; velocity unscaled.
    virtual void SpawnIconPop(Vec2 p, int kind, Rgba colour, float size, Vec2 velocity,
                              float life) = 0;
    virtual void SpawnTextPopup(Vec2 p, std::u16string_view text, Rgba colour, bool coin) = 0;
    virtual void PlaySound(int effect, float x, float volume, float pitch) = 0;
};

// Shows and plays nothing: a tank without effects attached still simulates. A sink that
// handles only some requests derives from it.
class NullEffects : public EffectsSink {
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
    void PlaySound(int, float, float, float) override {}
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
        int number = 0;     // count, icon kind or sound effect
        bool flag = false;  // coin
        bool faster = false;
        Rgba colour;
        Vec2 velocity;
        std::u16string text;
    };
    std::vector<Event> events;

    size_t Count(Kind k) const {
        size_t n = 0;
        for (const Event& e : events) n += e.kind == k ? 1 : 0;
        return n;
    }
    size_t CountSound(int effect) const {
        size_t n = 0;
        for (const Event& e : events) n += (e.kind == Kind::Sound && e.number == effect) ? 1 : 0;
        return n;
    }
    const Event* Last(Kind k) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->kind == k) return &*it;
        return nullptr;
    }

    void SpawnBubble(Vec2 p, float radius, bool coin, bool faster) override {
        Event e;
        e.kind = Kind::Bubble;
        e.position = p;
        e.size = radius;
        e.flag = coin;
        e.faster = faster;
        events.push_back(e);
    }
    void SpawnHeart(Vec2 p, float size, float delay) override {
        Event e;
        e.kind = Kind::Heart;
        e.position = p;
        e.size = size;
        e.extra = delay;
        events.push_back(e);
    }
    void SpawnRipple(Vec2 p, float size) override {
        Event e;
        e.kind = Kind::Ripple;
        e.position = p;
        e.size = size;
        events.push_back(e);
    }
    void SpawnSparkles(Vec2 p, int count, Rgba colour) override {
        Event e;
        e.kind = Kind::Sparkles;
        e.position = p;
        e.number = count;
        e.colour = colour;
        events.push_back(e);
    }
    void SpawnSplash(Vec2 p, int count) override {
        Event e;
        e.kind = Kind::Splash;
        e.position = p;
        e.number = count;
        events.push_back(e);
    }
    void SpawnDustPuff(Vec2 p) override {
        Event e;
        e.kind = Kind::DustPuff;
        e.position = p;
        events.push_back(e);
    }
    void SpawnParticle(const ParticleSpec& spec) override {
        Event e;
        e.kind = Kind::Particle;
        e.position = spec.position;
        e.velocity = spec.velocity;
        e.size = spec.size;
        e.extra = spec.life;
        e.colour = spec.colour;
        e.flag = spec.sparkle;
        events.push_back(e);
    }
    void SpawnIconPop(Vec2 p, int kind, Rgba colour, float size, Vec2 velocity,
                      float life) override {
        Event e;
        e.kind = Kind::IconPop;
        e.position = p;
        e.number = kind;
        e.colour = colour;
        e.size = size;
        e.velocity = velocity;
        e.extra = life;
        events.push_back(e);
    }
    void SpawnTextPopup(Vec2 p, std::u16string_view text, Rgba colour, bool coin) override {
        Event e;
        e.kind = Kind::TextPopup;
        e.position = p;
        e.text = std::u16string(text);
        e.colour = colour;
        e.flag = coin;
        events.push_back(e);
    }
    void PlaySound(int effect, float x, float volume, float pitch) override {
        Event e;
        e.kind = Kind::Sound;
        e.position = {x, 0};
        e.number = effect;
        e.size = volume;
        e.extra = pitch;
        events.push_back(e);
    }
};

}  // namespace bw
