/*
 * Decides which gift and which button look the end of a level offers. NextState moves through a
 * table and copies the chosen entry into _current, from which the getters answer. The bee flag is
 * read from MainController at each call, so an earned bee overrides amount and sprites without
 * moving the rotation. Other screens reach the current choice through two static hooks that live
 * as long as the registered instance.
 */
#include "level/RewardButtonControler.h"

#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "level/MainController.h"
#include "online/AdsController.h"
#include "online/RewardedButtonLook.h"
#include "online/RewardedVideoDialog.h"

namespace {
bool EarnedBee() { return MainController::instance && MainController::instance->isEarnedBeeEndLevel; }

const char* WordOf(RewardValueType t) {
    switch (t) {
        case RewardValueType::HINT: return "hint";
        case RewardValueType::PICK_UP: return "pick up";
        case RewardValueType::SPIN: return "spins";
        default: return "coins";
    }
}
}  // namespace

// The first instance wins. A later one returns before Build, so it has no gift table and leaves
// the hooks alone.
void RewardButtonControler::Awake() {
    if (Instance) return;
    Instance = this;
    // The gift button and the claim dialog ask the chooser through these.
    RewardedVideoDialog::endLevelReward = [] {
        RewardedVideoDialog::EndLevelReward r;
        if (auto* c = Instance) {
            // A bee replaces the amount and name, but kind still carries the type from the
            // rotation, so a reader must test earnedBee first. Without an instance the default
            // result is returned.
            r.earnedBee = EarnedBee();
            r.kind = c->GetValueReward();
            r.amount = c->GetNumGiftReward();
            r.name = r.earnedBee ? "Bee" : c->GetStrGiftReward();
        }
        return r;
    };
    UIRewardedButton::buttonSprite = [] { return Instance ? Instance->GetSpriteButton() : std::string(); };
    Build();
}

void RewardButtonControler::OnDestroy() {
    // A duplicate being destroyed must not cut the hooks of the registered instance.
    if (Instance != this) return;
    Instance = nullptr;
    RewardedVideoDialog::endLevelReward = nullptr;
    UIRewardedButton::buttonSprite = nullptr;
}

void RewardButtonControler::Build() {
    using T = RewardValueType;
    using C = ColorReward;
    lstRewardedEndLevel = {
        {T::STAR, 25, C::GREEN}, {T::STAR, 30, C::PURPLE}, {T::SPIN, 1, C::PURPLE}, {T::STAR, 40, C::PURPLE},
        {T::STAR, 45, C::PURPLE}, {T::STAR, 50, C::PURPLE}, {T::HINT, 1, C::BLUE},  {T::STAR, 60, C::PURPLE},
        {T::SPIN, 1, C::PURPLE}, {T::STAR, 35, C::PURPLE}, {T::SPIN, 1, C::PURPLE}, {T::STAR, 55, C::PURPLE},
        {T::SPIN, 1, C::PURPLE}, {T::HINT, 1, C::BLUE},
    };
    _countRewaredEndLevel = 0;
    _current = lstRewardedEndLevel[0];
}

void RewardButtonControler::NextState() {
    // Below level 13 the rotation stands still, so a new controller keeps offering its first gift,
    // 25 coins.
    if (!ConfigController::instance || ConfigController::instance->GetLevelCurrent() < 13) return;
    if (lstRewardedEndLevel.empty()) return;
    // Wraps at the end of the table: from position 13 the next is 14 % 14 = 0.
    _countRewaredEndLevel = (_countRewaredEndLevel + 1) % int(lstRewardedEndLevel.size());
    _current = lstRewardedEndLevel[size_t(_countRewaredEndLevel)];
}

int RewardButtonControler::GetNumGiftReward() const { return EarnedBee() ? 3 : _current.valueReward; }

// Ignores the bee, unlike the amount; the hook set in Awake puts in the name "Bee" itself.
std::string RewardButtonControler::GetStrGiftReward() const { return WordOf(_current.rewardedType); }

// The sprite lists are public and may be shorter than expected. A bad index is logged and falls
// back to the first sprite, or to an empty string for an empty list.
std::string RewardButtonControler::Pick(const std::vector<std::string>& list, size_t index, const char* what) const {
    if (index < list.size()) return list[index];
    MyLog::LogError(std::string("[RewardButton] no ") + what + " sprite " + std::to_string(index));
    return list.empty() ? std::string() : list[0];
}

std::string RewardButtonControler::GetSpriteGiftReward() const {
    if (EarnedBee()) return Pick(sp_rewards, 4, "gift");
    switch (_current.rewardedType) {
        case RewardValueType::HINT: return Pick(sp_rewards, 1, "gift");
        case RewardValueType::PICK_UP: return Pick(sp_rewards, 2, "gift");
        case RewardValueType::SPIN: return Pick(sp_rewards, 3, "gift");
        default: return Pick(sp_rewards, 0, "gift");
    }
}

std::string RewardButtonControler::GetSpriteButton() const {
    if (EarnedBee()) return Pick(sp_btn, 3, "button");
    switch (_current.rewardedType) {
        // Coin gifts above 25 get the special look: 25 uses sprite 0, while 30 uses sprite 3.
        case RewardValueType::STAR: return Pick(sp_btn, _current.valueReward > 25 ? 3 : 0, "button");
        case RewardValueType::HINT: return Pick(sp_btn, 1, "button");
        case RewardValueType::SPIN: return Pick(sp_btn, 3, "button");
        // Remaining types use their colour's enum value, 0 to 3, as the index, so the order of
        // ColorReward must match sp_btn.
        default: return Pick(sp_btn, size_t(_current.rewardedColor()), "button");
    }
}

// Sorts players by videos watched this session: 0 is NONE, 1 to 3 MINNOW, 4 to 6 DOLPHINS, 7 or
// more ADSWHALE.
RewardUserType RewardButtonControler::GetRewardTypeUser() {
    int n = AdsController::instance ? AdsController::instance->numWatchVideoOnSession : 0;
    if (n > 6) return RewardUserType::ADSWHALE;
    if (n > 3) return RewardUserType::DOLPHINS;
    if (n > 0) return RewardUserType::MINNOW;
    return RewardUserType::NONE;
}
