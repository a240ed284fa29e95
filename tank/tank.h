// The whole living state of the aquarium and its frame update. The program owns one Tank,
// on the UI thread; the drawing code reads it, the shell changes it through the
// operations declared at the bottom.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include "base/color.h"
#include "base/geom.h"
#include "base/rng.h"
#include "game/catalogue.h"
#include "save/records.h"
#include "tank/desktop_iface.h"
#include "tank/effects_iface.h"
#include "tank/progress_iface.h"
#include "tank/terrain.h"

namespace bw {

// The swim phase stays below kSwimPhaseWrap: past it, whole periods of kSwimPhasePeriod
// (40 pi) are taken off. Every rate the drawing reads the phase at (0.7, 0.85, 1, 1.3, 1.4,
// 1.45, 2) turns a whole number of times in one period, so the wrap never shows, and the
// float keeps its precision in a tank that runs for days.
constexpr float kSwimPhasePeriod = 40 * kPi;
constexpr float kSwimPhaseWrap = 256 * kSwimPhasePeriod;

struct Fish {
    Vec2 position;
    Vec2 velocity;
    float heading = 0;
    float size = 0;
    float swimPhase = 0;
    float wanderAngle = 0;
    float fleeTime = 0;
    float facing = 1;
    float orbitAngle = 0;
    bool resident = false;
    bool hiding = false;
    float coveredTime = 0;
    float fullTime = 0;
    float gulpTime = 0;
    float growthCooldown = 0;
    Vec2 fleeDirection;
    const SpeciesInfo* species = nullptr;
    int meals = 0;
    bool shiny = false;
    std::u16string name;
    int love = 0;
    float happyTime = 0;
    float turnTime = 0;
    float loveCooldown = 0;
    int pokeCount = 0;
    float pokeWindow = 0;
    float callTime = 0;
    Vec2 callTarget;
};

struct Crab {
    Vec2 position;
    Vec2 velocity;
    WindowHandle ledgeWindow = 0;
    bool airborne = false;
    bool shakenOff = false;
    float direction = 1;
    float walkSpeed = 0;
    float walkPhase = 0;
    float pauseTime = 0;
    float landingSquash = 0;
    float size = 1;
    float jumpTime = 0;
    float cheerTime = 0;
    int waveSide = 1;
    float bounce = 0;
    float spinAngle = 0;
    float spinSpeed = 0;
    float sparkleTime = 0;
    int riderOf = -1;
    float rideTime = 0;
    float socialCooldown = 0;
    float greetTime = 0;
};

struct FoodPellet {
    Vec2 position;
    float fallSpeed = 0;
    float swayPhase = 0;
    float life = 0;
    bool settled = false;
    bool taken = false;
    bool crumb = false;
};

struct Jellyfish {
    Vec2 position;
    float pulsePhase = 0;
    float size = 0;
    float opacity = 0;
    float driftPhase = 0;
    Color colour;
    bool leaving = false;
};

struct ShootingStar {
    Vec2 head;
    Vec2 velocity;
    float age = 0;
    float duration = 0;
    bool Active() const { return duration > 0; }
};

struct Whale {
    bool active = false;
    Vec2 centre;
    float direction = 1;
    float speed = 56;
    float size = 420;
    float bobPhase = 0;
    float baseHeight = 260;
    float opacity = 0;
    float reactionTime = 0;
    float spoutTime = 0;
    float trailTime = 0;
    bool clicked = false;
    float interval = 540;
    float summonCooldown = 0;
};

struct SeasonParticle {
    Vec2 position;
    float fallSpeed = 0;
    float swayAmplitude = 0;
    float swayPhase = 0;
    float size = 0;
    float spin = 0;
};

struct Bubble {
    Vec2 position;
    float radius = 0;
    float riseSpeed = 0;
    float wobblePhase = 0;
    WindowHandle clingWindow = 0;
    float slideDirection = 1;
    bool coin = false;
    bool faster = false;
};

struct Heart {
    Vec2 position;
    float age = 0;
    float life = 0;
    float size = 0;
    float swayPhase = 0;
};

struct Ripple {
    Vec2 position;
    float age = 0;
    float life = 0.65f;
    float size = 0;
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float life = 0;
    float size = 0;
    Color colour = kWhite;
    bool falling = false;
    bool sparkle = false;
};

struct IconPop {
    Vec2 position;
    Vec2 velocity;
    float age = 0;
    float life = 0;
    float size = 0;
    int kind = 0;  // 0 note, 1 exclamation mark, 2 drops, 3 heart
    Color colour = kWhite;
};

struct TextPopup {
    Vec2 position;
    std::u16string text;
    Color colour = kWhite;
    float age = 0;
    float life = 1.25f;
    bool coin = false;
};

struct SeaweedStrand {
    float x = 0;
    float height = 0;  // unscaled
    float swayPhase = 0;
    float bubbleTime = 0;
    Color colour;
};

struct Pebble {
    float x = 0;
    float depth = 0;  // below the floor line, unscaled
    float size = 0;   // unscaled
    Color colour;
};

struct DecorTimers {
    float castleBubbleTime = 0;
    float chestTime = 0;
    float chestOpenTime = 0;
};

// Entity limits of the tank. The fish and crab limits are the ranges of their settings
// (kMaxFish, kMaxCrabs in save/records.h).
namespace limits {
constexpr size_t kPelletsFromFeeding = 60;
constexpr size_t kPellets = 72;
constexpr size_t kBubbles = 140;
constexpr size_t kHearts = 40;
constexpr size_t kRipples = 24;
constexpr size_t kParticles = 160;
constexpr size_t kWhaleParticles = 200;
constexpr size_t kIconPops = 48;
constexpr size_t kTextPopups = 30;
}  // namespace limits

// The seasonal event in force (the command line's, or the manifest's while it runs).
enum class SeasonEvent : u8 { None, Snow, Sakura };
// However wide the views, no more flakes or petals than this.
constexpr size_t kMaxSeasonParticles = 2048;

struct Tank;

// What the tank tells the rest of the program of its own accord.
class TankWatcher {
public:
    virtual ~TankWatcher() = default;
    // Something the settings page shows has changed on its own (the whale left).
    virtual void PageStateChanged() = 0;
};

// The creatures' answers that the click and key handling reach through the tank: the
// whale's to a click on it, the crabs' to a key press (CreatureReactions, tank/typing.h).
class TankReactions {
public:
    virtual ~TankReactions() = default;
    virtual void WhaleClicked(Tank& t, Vec2 click) = 0;
    virtual void KeyTyped(Tank& t, bool forced) = 0;
};

// What the tank reads from the rest of the program. Pointers are owned elsewhere and
// outlive the tank; a null desktop or clock means "nothing there".
struct TankEnv {
    Records* records = nullptr;
    bool progressRecorded = false;
    Desktop* desktop = nullptr;
    Clock* clock = nullptr;
    float hourOverride = -1;  // negative: follow the clock
    SeasonEvent event = SeasonEvent::None;
    TankWatcher* watcher = nullptr;    // null: nobody is told
    EffectsSink* effects = nullptr;    // null: nothing is shown or played
    ProgressHooks* progress = nullptr;  // used only while progress is recorded
    // Null: a hit on the whale still takes the click, and a key press does nothing.
    TankReactions* reactions = nullptr;
};

struct Tank {
    TankEnv env;
    // Every random choice of the simulation draws from this, in a fixed order, so a tank
    // seeded alike replays identically. Seeded from the system's random source at first.
    Rng rng;

    std::vector<Fish> fish;
    std::vector<Crab> crabs;
    std::vector<FoodPellet> pellets;
    std::vector<Jellyfish> jellyfish;
    Whale whale;
    ShootingStar star;
    std::vector<Bubble> bubbles;
    std::vector<Heart> hearts;
    std::vector<Ripple> ripples;
    std::vector<Particle> particles;
    std::vector<IconPop> iconPops;
    std::vector<TextPopup> popups;
    std::vector<SeaweedStrand> seaweed;
    std::vector<Pebble> pebbles;
    std::vector<SeasonParticle> season;
    DecorTimers decorTimers;
    std::vector<WindowInfo> windows;
    std::vector<Ledge> ledges;
    MovementMemory movement;

    // The views the simulation lives in (set by the overlay layout), and their union.
    std::vector<ViewGeom> views;
    RectI unionRect;

    double runTime = 0;  // seconds; double, so a tank running for weeks keeps exact time
    float night = 0;
    float twilight = 0;
    float activityTime = 0;
    Vec2 cursorPos;
    bool cursorSampled = false;  // the first sample only sets the position
    Vec2 cursorVelocity;
    float cursorRestTime = 0;
    bool buttonDown = false;
    float scanTime = 0;
    float fastScanTime = 0;
    ForegroundInfo lastForeground;
    float coinBubbleTime = 135;

    // Countdown timers, lowered by the update and never below 0.
    float eatComboTime = 0;
    int eatComboStep = 0;
    float keystrokeCooldown = 0;
    float typingComboTime = 0;
    int typingComboCount = 0;
    float typingBonusCooldown = 0;
    float dropComboTime = 0;
    int dropComboCount = 0;
    float dropBonusCooldown = 0;

    // Tool modes script the desktop: the scan copies this list and the cursor is not read.
    std::optional<std::vector<WindowInfo>> scriptedWindows;

    Tank();
};

// --- View geometry -------------------------------------------------------------------

// The views the simulation uses: the real ones, or the union rectangle standing in.
const ViewGeom& ViewAtIndex(const Tank& t, size_t i);
size_t ViewCount(const Tank& t);
// The view whose window rectangle spans x; else the nearest; ties keep the first.
const ViewGeom& ViewAtX(const Tank& t, float x);
// View number r mod count for the next random output.
const ViewGeom& RandomView(Tank& t);
// The DPI scale of view 0.
float Scale0(const Tank& t);
// Sets the views and their union; with no views the union stands in with scale 1. When
// the same views changed size (a display mode change), every fish keeps its place
// relative to its view: see FitFishToResizedViews.
void SetTankViews(Tank& t, const std::vector<ViewGeom>& views);
// After t.views replaced `before` with views of the same count: each fish moves from the
// view at its x to the same view resized, x in proportion across the window, y in
// proportion across the open water above the strip, or, in the strip, at the same
// (scaled) height above the floor; kept 10 px inside the window and above the floor.
void FitFishToResizedViews(Tank& t, const std::vector<ViewGeom>& before);

// --- Operations ----------------------------------------------------------------------

// The longest step the update takes. The frame loop caps its frame time at 0.05 s and the
// tools step by 1/60 s; a longer step, a negative one or one that is not a number comes
// from a broken clock or caller and counts as 0, so it cannot push the clocks out of reach.
constexpr float kMaxTankStep = 1.0f;

void UpdateTank(Tank& t, float dt);
// species may be null: a random starter species is chosen.
Fish& SpawnFish(Tank& t, const SpeciesInfo* species, int meals, bool shiny);
Crab& SpawnCrab(Tank& t);
void SyncPopulation(Tank& t);
// Empties fish, crabs, food, bubbles and jellyfish (the tank reset of a layout change).
void ResetTankCreatures(Tank& t);

inline void RaiseActivity(Tank& t, float a) {
    if (t.activityTime < a) t.activityTime = a;
}

}  // namespace bw
