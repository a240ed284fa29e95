/*
 * Carries calls both ways between the economy and the tank. The host applies the economy's list
 * changes to tank_.fish by index, so both lists must keep the same order, and the progress half
 * forwards creature reports to free functions on the shared Economy.
 */
#include "tank/economy_link.h"

#include <algorithm>
#include "tank/creature_util.h"
#include "tank/fish.h"

namespace bw {

namespace {
constexpr Color kRewardText = Rgb(0xFFD84D);
constexpr Color kRewardSparkle = Rgb(0xFFE066);
constexpr int kRewardSparkles = 12;
constexpr float kNameTagSeconds = 3;
}  // namespace

float TankEconomyHost::TankCentreX() const {
    const RectI& u = tank_.unionRect;
    return (static_cast<float>(u.left) + static_cast<float>(u.right)) * 0.5f;
}

void TankEconomyHost::PlaySound(sound::Sfx effect, float x, float volume) {
    EffectsOf(tank_).PlaySound(effect, x, volume, 1.0f);
}

void TankEconomyHost::ShowReward(Vec2 point, std::u16string_view text) {
    // The lift uses the scale of the view under the point: at scale 2 the text starts 36 px
    // higher.
    const float s = ViewAtX(tank_, point.x).scale;
    EffectsSink& fx = EffectsOf(tank_);
    fx.SpawnSparkles(point, kRewardSparkles, kRewardSparkle);
    fx.SpawnTextPopup({point.x, point.y - 18.0f * s}, text, kRewardText, true);
}

void TankEconomyHost::FishAppended(const FishRecord& fish) {
    // A full tank spawns no fish for the record.
    if (tank_.fish.size() >= static_cast<size_t>(kMaxFish)) return;
    SpawnFish(tank_, &SpeciesOrFallback(fish.species), 0, fish.shiny);
}

void TankEconomyHost::FishRemoved(size_t index) {
    // Erasing moves later fish down one index; an index past the end is ignored.
    if (index < tank_.fish.size())
        tank_.fish.erase(tank_.fish.begin() + static_cast<std::ptrdiff_t>(index));
}

void TankEconomyHost::FishRenamed(size_t index, std::u16string_view name) {
    if (index >= tank_.fish.size()) return;
    Fish& f = tank_.fish[index];
    f.name = name;
    // The max keeps a longer happy time running, and clearing the name shows no tag.
    if (!name.empty()) f.happyTime = std::max(f.happyTime, kNameTagSeconds);
}

void TankEconomyHost::FishCalled(size_t index) { CallFish(tank_, index); }

// The bw:: prefix is needed because the member of the same name hides the free function.
void EconomyProgress::Unlock(std::string_view api) { bw::Unlock(e_, api); }

void EconomyProgress::AddCoins(double amount, bool commit) { bw::AddCoins(e_, amount, commit); }

void EconomyProgress::AddCoinsShown(double amount) {
    bw::AddCoinsShown(e_, amount);
}

void EconomyProgress::Count(ProgressCounter counter) {
    switch (counter) {
        case ProgressCounter::Feeds: CountProgress(e_, Counter::Feeds); break;
        case ProgressCounter::Pokes: CountProgress(e_, Counter::Pokes); break;
        case ProgressCounter::AdultsRaised: CountProgress(e_, Counter::AdultsRaised); break;
    }
}

void EconomyProgress::DailyTask(DailyTaskType type, Vec2 point) {
    // Whatever is neither Feed nor Poke is reported as Crab.
    bw::DailyTask task = bw::DailyTask::Crab;
    if (type == DailyTaskType::Feed) task = bw::DailyTask::Feed;
    if (type == DailyTaskType::Poke) task = bw::DailyTask::Poke;
    DailyTaskEvent(e_, task, point);
}

double EconomyProgress::CoinBonusMultiplier() const { return e_.coinBonusMul; }

void EconomyProgress::Tick(double dt) { TickProgress(e_, dt); }

}  // namespace bw
