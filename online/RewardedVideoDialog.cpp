/*
 * Shows what a watched video pays and hands it over when the player claims. On start UpLabel()
 * works out the amount for the current VideoRewardType, then OweReward() records it as an owed
 * grant and keeps its id in grantId_. Claim() pays that grant after a short delay, then closes at
 * once for gifts or sends coins flying first; Close() settles a grant that was not claimed.
 * reward_, _goldReward and grantId_ carry the result between these steps.
 */
#include "online/RewardedVideoDialog.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/BaseController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/OwedGrants.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "foundation/UiKit.h"

namespace {
VideoRewardType CurrentType() {
    return ConfigController::instance ? ConfigController::instance->videoRewardType : VideoRewardType::BONUS_GIFT;
}

VirtualCurrencyFrom SourceOf(VideoRewardType type) {
    switch (type) {
        case VideoRewardType::BONUS_GIFT: return VirtualCurrencyFrom::AD_FOR_BONUS_GIFT;
        case VideoRewardType::END_LEVEL: return VirtualCurrencyFrom::LEVEL_COMPLETED;
        case VideoRewardType::END_CHAPTER: return VirtualCurrencyFrom::END_CHAPTER;
        case VideoRewardType::WATCH_VIDEO: return VirtualCurrencyFrom::SHOP_COIN;
        default: return VirtualCurrencyFrom::NONE;
    }
}

void Earn(VirtualCurrencyNameType type, int amount) {
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(type, amount, VirtualCurrencyFrom::LEVEL_COMPLETED,
                                FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                FirebaseAnalyticsController::GetCurrentLevelName(), "");
}
}  // namespace

void RewardedVideoDialog::Start() {
    Dialog::Start();
    // UpLabel() fills reward_ and _goldReward, which OweReward() reads; in the other order the
    // grant would be made from their initial values, 0 coins.
    UpLabel();
    OweReward();
}

// What the watched video pays is owed from the moment this dialog shows it: a kill before the
// claim, or with the coins in the air, leaves it to the next start to pay, once. (The doubled
// chapter gift is owed by its win.)
void RewardedVideoDialog::OweReward() {
    const VideoRewardType type = CurrentType();
    if (type == VideoRewardType::END_CHAPTER) return;
    OwedGrants::Grant g;
    // The id joins the reward type and the watched-video count, so at a count of 12 it ends in
    // ":12". Two videos of the same type get separate grants as long as the count moves between
    // them.
    g.id = std::string("video:") + BaseController::NameOf(type) + ":" + std::to_string(Prefs::NumWatchVideoAchievement());
    g.from = SourceOf(type);
    g.valueType = VirtualCurrencyValueType::REWARDED_AD;
    // Either items or coins is filled, not both. The bee is tested first because earnedBee
    // outranks kind. Kind HINT with amount 2 owes two hints, while STAR falls to the last branch
    // and owes _goldReward coins.
    if (type == VideoRewardType::END_LEVEL && reward_.earnedBee) g.items = {{VirtualCurrencyNameType::BEE, 3}};
    else if (type == VideoRewardType::END_LEVEL && reward_.kind == RewardValueType::HINT) g.items = {{VirtualCurrencyNameType::HINT, reward_.amount}};
    else if (type == VideoRewardType::END_LEVEL && reward_.kind == RewardValueType::PICK_UP) g.items = {{VirtualCurrencyNameType::PICK_UP, reward_.amount}};
    else if (type == VideoRewardType::END_LEVEL && reward_.kind == RewardValueType::SPIN) g.items = {{VirtualCurrencyNameType::SPIN, reward_.amount}};
    else g.coins = _goldReward;
    OwedGrants::Owe(g);
    grantId_ = g.id;
}

void RewardedVideoDialog::ShowIcon(int index) {
    for (auto* list : {&icon_bigs, &icon_smalls})
        if (index >= 0 && index < int(list->size()))
            if (auto* n = (*list)[size_t(index)].get()) n->SetActive(true);
}

void RewardedVideoDialog::EndLevelLabel() {
    // The first icon is put out before the offer is known; coin kinds leave icon at 0, so
    // ShowIcon() lights it again.
    for (auto* list : {&icon_bigs, &icon_smalls})
        if (!list->empty())
            if (auto* n = list->front().get()) n->SetActive(false);
    if (auto* s = shine.get()) s->SetActive(true);
    if (auto* l = light.get()) l->SetActive(true);
    reward_ = endLevelReward ? endLevelReward() : EndLevelReward{};
    int icon = 0;
    if (reward_.earnedBee) {
        // A bee pays three whatever amount came with the offer. OweReward() and AddGift() use the
        // same 3, so the three places must change together.
        reward_.amount = 3;
        reward_.name = "Bee";
        icon = 4;
    } else {
        switch (reward_.kind) {
            case RewardValueType::HINT: icon = 1; break;
            case RewardValueType::PICK_UP: icon = 2; break;
            case RewardValueType::SPIN: icon = 3; break;
            case RewardValueType::DEFAULT:
            case RewardValueType::STAR:
                if (auto* s = shine.get()) s->SetActive(false);
                if (auto* l = light.get()) l->SetActive(false);
                break;
        }
    }
    // For gifts this is a count of items, not coins: UpLabel() prints it, but the gift path of
    // Claim() does not use it.
    _goldReward = reward_.amount;
    _strReward = reward_.name;
    ShowIcon(icon);
}

void RewardedVideoDialog::UpLabel() {
    const VideoRewardType type = CurrentType();
    switch (type) {
        case VideoRewardType::BONUS_GIFT: _goldReward = AdsRemote::rewardInGameGold; break;
        case VideoRewardType::END_LEVEL: EndLevelLabel(); break;
        // The chapter gift is doubled here, so a hook returning 40 gives 80; without the hook it
        // is a flat 25.
        case VideoRewardType::END_CHAPTER: _goldReward = endLevelGoldReward ? 2 * endLevelGoldReward() : 25; break;
        case VideoRewardType::WATCH_VIDEO: _goldReward = AdsRemote::rewardShopGold; break;
        case VideoRewardType::WATCH_VIDEO_X2: _goldReward = 2 * AdsRemote::rewardShopGold; break;
        default: _goldReward = 25; break;
    }
    std::string text;
    if (type == VideoRewardType::END_LEVEL) {
        text = l10n::Format(UiKit::Tr("rewarded_video_dialog_reward_end_level"), _goldReward, _strReward);
    } else {
        const char* key = "rewardedVideoDialog_text_messagerVideoFinish";
        // When the table lacks the key, the text already on the label serves as the format; with
        // no label either, the bare number is used.
        std::string format = DataMultiLanguage::Has(key) ? DataMultiLanguage::Get(key, LanguageControl::CurrentId())
                                                         : (message ? message->text : std::string("{0}"));
        text = l10n::Format(format, _goldReward);
    }
    if (auto* m = message.get()) m->text = text;
    if (auto* g = goldText.get()) g->text = std::to_string(_goldReward);
}

void RewardedVideoDialog::Claim() {
    // Disabled at once, so a second tap cannot schedule another payout during the half-second
    // wait.
    if (auto* b = buttonClaim.get()) b->interactable = false;
    if (Sound::instance) Sound::instance->PlayButton();
    const VideoRewardType type = CurrentType();
    const VirtualCurrencyFrom source = SourceOf(type);
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(true);
    Timer::Schedule(this, 0.5f, [this, type, source] {
        const bool gift = type == VideoRewardType::END_LEVEL &&
                          (reward_.earnedBee || reward_.kind == RewardValueType::HINT ||
                           reward_.kind == RewardValueType::PICK_UP || reward_.kind == RewardValueType::SPIN);
        // What is owed is paid now, with its strike-off; the flight only shows it.
        const bool paid = !grantId_.empty() && OwedGrants::Pay(grantId_).has_value();
        // paid is false when no grant was recorded, as for END_CHAPTER, or when Pay() returned
        // nothing; the branches below then credit the reward themselves.
        if (gift) {
            // Gifts are stored at once; their icons' flight is the end-of-level dialog's look.
            if (onEndLevelGiftUpdated) onEndLevelGiftUpdated();
            if (!paid) AddGift();
            Close();
            return;
        }
        auto landed = [this, type] {
            if (type == VideoRewardType::END_LEVEL && onEndLevelGiftUpdated) onEndLevelGiftUpdated();
            if (type == VideoRewardType::END_CHAPTER && onEndChapterGoldMoved) onEndChapterGoldMoved();
            Close();
        };
        eng::Vec3 from = posGold ? posGold->position() : eng::Vec3{};
        if (auto* mono = MonoUtils::instance) {
            // The flight is run by MonoUtils and may end after this dialog is gone, so the
            // callback tests a handle before landed() uses its captured this.
            eng::Handle<RewardedVideoDialog> self(this);
            auto arrived = [self, landed] {
                if (self) landed();
            };
            // A grant that is already paid gets the flight that leaves the balance alone;
            // otherwise the coins would be counted twice.
            if (paid)
                mono->MoveGoldsAndNotCreditBalance(from, _goldReward, arrived, true, source,
                                                   VirtualCurrencyValueType::REWARDED_AD);
            else
                mono->MoveGolds(from, _goldReward, arrived, true, source, VirtualCurrencyValueType::REWARDED_AD);
        } else {
            if (!paid) CurrencyController::CreditBalance(_goldReward, source, VirtualCurrencyValueType::REWARDED_AD);
            else CurrencyController::UpdateCoinUI(_goldReward);
            landed();
        }
    });
}

// Stores the gift directly, for a claim whose grant did not pay. The bee is handled first and ends
// the method, so reward_.kind is ignored for it, the same precedence as in OweReward(). Coin kinds
// store nothing here.
void RewardedVideoDialog::AddGift() {
    if (reward_.earnedBee) {
        CurrencyController::SetBee(CurrencyController::GetBee() + 3);
        Earn(VirtualCurrencyNameType::BEE, 3);
        return;
    }
    switch (reward_.kind) {
        case RewardValueType::SPIN:
            Prefs::NumLuckySpin(Prefs::NumLuckySpin() + reward_.amount);
            Earn(VirtualCurrencyNameType::SPIN, reward_.amount);
            break;
        case RewardValueType::PICK_UP:
            Prefs::numPickUp(Prefs::numPickUp() + reward_.amount);
            Earn(VirtualCurrencyNameType::PICK_UP, reward_.amount);
            break;
        case RewardValueType::HINT:
            Prefs::numHint(Prefs::numHint() + reward_.amount);
            Earn(VirtualCurrencyNameType::HINT, reward_.amount);
            break;
        default: break;
    }
}

void RewardedVideoDialog::Close() {
    // The coin landing and a close from elsewhere can both arrive here; the flag lets the first
    // through, so the base close runs once.
    if (_close) return;
    _close = true;
    // Closed without its claim: the video is paid all the same.
    if (!grantId_.empty()) OwedGrants::Pay(grantId_, /*updateLabels*/ true);
    Dialog::Close();
}
