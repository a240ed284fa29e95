// The economy joined to the tank: the progress hooks the creatures call land in the
// economy, and the economy's changes to the fish list reach the live fish, its sounds and
// rewards the tank's effects. What only the platform knows (the save file, the clock, the
// input state, the tray, the settings page) is left to a derived host.
#pragma once

#include "game/economy.h"
#include "tank/progress_iface.h"
#include "tank/tank.h"

namespace bw {

class TankEconomyHost : public EconomyHost {
public:
    explicit TankEconomyHost(Tank& tank) : tank_(tank) {}

    float TankCentreX() const override;
    void PlaySound(sound::Sfx effect, float x, float volume) override;
    // Gold sparkles at the point and the text, with a coin, 18 scaled pixels above it.
    void ShowReward(Vec2 point, std::u16string_view text) override;
    // A bought fish swims in at a random place with 0 meals.
    void FishAppended(const FishRecord& fish) override;
    void FishRemoved(size_t index) override;
    // A new name shows the fish's tag for 3 seconds.
    void FishRenamed(size_t index, std::u16string_view name) override;
    void FishCalled(size_t index) override;

protected:
    Tank& tank_;
};

// The creatures' progress reports, handed to the economy.
class EconomyProgress final : public ProgressHooks {
public:
    explicit EconomyProgress(Economy& economy) : e_(economy) {}

    void Unlock(std::string_view api) override;
    void AddCoins(double amount, bool commit) override;
    void AddCoinsShown(double amount) override;
    void Count(ProgressCounter counter) override;
    void DailyTask(DailyTaskType type, Vec2 point) override;
    double CoinBonusMultiplier() const override;
    void Tick(double dt) override;

private:
    Economy& e_;
};

}  // namespace bw
