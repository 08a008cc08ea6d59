/*
 * Drives a rewarded-video button from two lookups by type: kTapRows gives the ad placement and
 * what a tap hides, PaceOf the cool-down between videos. UpdateButton turns the answer of IsUnLock
 * into a visible, hidden or greyed button; it runs on enable, on return from the background and on
 * the video events of AdsController. Those events carry no reward type, so an enabled button
 * refreshes whichever button asked for the video. OnClick stores the reward context in
 * ConfigController, then goes through the checks that can end the tap, and last asks AdsController
 * for the video.
 */
#include "online/RewardedButton.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/web/WebConfig.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/MyLog.h"
#include "foundation/Sound.h"
#include "foundation/Toast.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "online/AdsController.h"
#include "online/RemoteValuesSeam.h"
#include "online/AdsControllerAnalytics.h"

namespace {

// RowOf takes the first row of a type, so a second row for the same type would never be reached. A
// type without a row has no placement, and OnClick drops its tap after the reward context is
// stored.
struct TapRow {
    VideoRewardType type;
    const char* placement;
    const char* placement5s;  // null: the 5-second flag is not used
    bool hideContent;
};

// How each type asks for its video.
constexpr TapRow kTapRows[] = {
    {VideoRewardType::BONUS_GIFT, "rw_ingame", nullptr, false},
    {VideoRewardType::IN_GAME, "rw_ingame", nullptr, false},
    {VideoRewardType::SPIN, "rw_spin", "is_rw_spin", false},
    {VideoRewardType::DAILY_REWARD, "rw_daily", nullptr, false},
    {VideoRewardType::COME_BACK, "rw_comeback", nullptr, true},
    {VideoRewardType::END_LEVEL, "rw_endlevel", "is_rw_endlevel", true},
    {VideoRewardType::END_CHAPTER, "rw_endchapter", nullptr, true},
    {VideoRewardType::EXTRA_WORD, "rw_extrawords", nullptr, true},
    {VideoRewardType::WATCH_VIDEO, "rw_shop", nullptr, true},
    {VideoRewardType::SPECIAL_DEAL, "rw_shop", nullptr, true},
    {VideoRewardType::LOSE_MINI_GAME, "rw_minigame", nullptr, true},
    {VideoRewardType::MULTI_STREAT, "rw_multi_win_streak", nullptr, true},
    {VideoRewardType::DOUBLE_REWARD_STREAK, "rw_multi_win_streak", nullptr, true},
    {VideoRewardType::QUEST, "rw_quest", nullptr, true},
    {VideoRewardType::ACORNMASTER, "rw_acorn", nullptr, true},
    {VideoRewardType::WATCH_VIDEO_X2, "rw_daily", nullptr, true},
    {VideoRewardType::CANDY, "rw_candy", nullptr, true},
    {VideoRewardType::CELL_HINT_REWARD, "is_rw_cell", nullptr, false},
    {VideoRewardType::REWARD_VIP_RECLAIM, "rw_vip_reclaim", nullptr, true},
    {VideoRewardType::REPLAY_DAILY, "rw_replaydaily", "rw_replaydaily", true},
};

const TapRow* RowOf(VideoRewardType type) {
    for (const auto& r : kTapRows)
        if (r.type == type) return &r;
    return nullptr;
}

// The remote pace a type waits before it is offered again, or -1 for none.
int PaceOf(VideoRewardType type) {
    // Zero and -1 differ: a pace of 0 still goes through the availability check in OnClick, while
    // -1 skips it.
    switch (type) {
        case VideoRewardType::BONUS_GIFT: return RemoteValuesSeam::rewardInGamePace;
        case VideoRewardType::SPIN: return RemoteValuesSeam::rewardSpinPace;
        case VideoRewardType::WATCH_VIDEO:
        case VideoRewardType::SPECIAL_DEAL: return RemoteValuesSeam::rewardShopPace;
        default: return -1;
    }
}

std::string Trim(std::string s) {
    // isspace is undefined for negative values, which a plain char can hold for UTF-8 bytes, hence
    // the unsigned char parameter.
    auto sp = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!s.empty() && sp(s.back())) s.pop_back();
    size_t i = 0;
    while (i < s.size() && sp(s[i])) ++i;
    return s.substr(i);
}

std::string UiText(const char* key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }

void ShowToast(const std::string& msg) {
    if (Toast::instance) Toast::instance->ShowMessage(msg, 1.5f);
}

}  // namespace

std::string RewardedButton::PlacementOf(VideoRewardType type, bool isReward5s) {
    const TapRow* row = RowOf(type);
    if (!row) return "";
    // The 5-second name needs both the flag and a row that has one: SPIN gives "is_rw_spin" with
    // the flag and "rw_spin" without, while QUEST gives "rw_quest" either way.
    return isReward5s && row->placement5s ? row->placement5s : row->placement;
}

namespace {
// Declared ahead because GetTimeLeftReward uses it before its body. The unnamed namespaces of one
// source file are the same namespace, so this is the function defined below.
std::string Clock(int left);
}

std::string RewardedButton::GetTimeLeftReward(VideoRewardType type) {
    if (type != VideoRewardType::BONUS_GIFT && type != VideoRewardType::SPIN && type != VideoRewardType::WATCH_VIDEO)
        return "";
    // What the time since the recorded action leaves of the pace, in seconds: a pace of 90 with 25
    // gone leaves 65, shown as "01:05".
    int left = int(PaceOf(type) - CUtils::GetActionDeltaTime(AdsController::ShowRewardAction(type)));
    if (left <= 0) return "";
    return Clock(left);
}

namespace {
std::string Clock(int left) {
    char buf[32];
    // Hours appear from 3600 on: 3599 gives "59:59", 3600 gives "01:00:00" and 3725 gives
    // "01:02:05".
    if (left < 3600) std::snprintf(buf, sizeof buf, "%02d:%02d", left / 60, left % 60);
    else std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", left / 3600, left / 60 % 60, left % 60);
    return buf;
}
}  // namespace

std::string RewardedButton::GetTimeLeftRewardFullCap(VideoRewardType type) {
    eng::DateTime now = eng::Clock::Now();
    // Counts to 23:59:59 and not to midnight, so the last second of the day gives 0. At 22:30:15
    // it is 3600 + 29 * 60 + 44 = 5384, shown as "01:29:44".
    int left = (23 - now.Hour()) * 3600 + (59 - now.Minute()) * 60 + (59 - now.Second());
    if (left <= 0) {
        CUtils::SetRewardCapping(type, 0);
        return "";
    }
    return Clock(left);
}

void RewardedButton::Awake() {
    if (auto* b = node()->GetComponent<eng::Button>())
        b->onClick.Subscribe(lifetime(), [this] { OnClick(); });
}

void RewardedButton::Subscribe(bool on) {
    if (on) {
        // Each slot belongs to one event. The branch below must keep the same order, since a token
        // goes back to the event that gave it.
        tokens_[0] = AdsController::RewardedVideoAdsRewardedUser.Subscribe(lifetime(), [this] { VideoAdsRewardedUser(); });
        tokens_[1] = AdsController::RewardedVideoAdsRewardedUserByInterBackUp.Subscribe(lifetime(),
                                                                                         [this] { VideoAdsRewardedUser(); });
        tokens_[2] = AdsController::RewardedVideoAdsClosed.Subscribe(lifetime(), [this] { VideoRewardedClosed(); });
    } else {
        AdsController::RewardedVideoAdsRewardedUser.Unsubscribe(tokens_[0]);
        AdsController::RewardedVideoAdsRewardedUserByInterBackUp.Unsubscribe(tokens_[1]);
        AdsController::RewardedVideoAdsClosed.Unsubscribe(tokens_[2]);
    }
}

void RewardedButton::OnEnable() {
    UpdateButton();
    Subscribe(true);
    _addListenner = true;
}

void RewardedButton::OnDisable() {
    // Without an earlier OnEnable there are no tokens to give back.
    if (!_addListenner) return;
    Subscribe(false);
    if (auto* c = content.get()) c->SetActive(false);
    _addListenner = false;
}

void RewardedButton::OnApplicationPause(bool paused) {
    if (!paused && !ignoreUpdateButtonFromPause) UpdateButton();
}

bool RewardedButton::IsUnLock() const {
    switch (videoRewardType) {
        case VideoRewardType::BONUS_GIFT:
        case VideoRewardType::DAILY_REWARD:
        case VideoRewardType::COME_BACK:
        case VideoRewardType::CELL_HINT_REWARD: {
            auto* ads = AdsController::instance;
            // With no controller running, a temporary one answers, so the cap is still checked.
            return ads ? ads->CheckCappingDailyBonusComeback() : AdsController{}.CheckCappingDailyBonusComeback();
        }
        // A stored count of 9 still offers the spin, 10 no longer does.
        case VideoRewardType::SPIN: return CUtils::GetRewardCapping(VideoRewardType::SPIN) < 10;
        case VideoRewardType::END_CHAPTER: {
            // Without a config the level counts as 0, which passes only when levelEnableReward is
            // 0 or lower.
            int level = ConfigController::instance ? ConfigController::instance->GetLevelCurrent() : 0;
            return AdsRemote::enableRewardEndChapter && level >= AdsRemote::levelEnableReward;
        }
        case VideoRewardType::EXTRA_WORD: return AdsRemote::enableRewardExtraWord;
        case VideoRewardType::WATCH_VIDEO:
        case VideoRewardType::WATCH_VIDEO_X2:
        case VideoRewardType::REPLAY_DAILY: return true;
        // Types without a case, such as END_LEVEL, come out as not offered, and UpdateButton then
        // hides their content.
        default: return false;
    }
}

void RewardedButton::UpdateButton() {
    eng::Node* c = content.get();
    if (!node()->activeInHierarchy()) {
        if (c) c->SetActive(false);
        return;
    }
    const bool offered = IsUnLock();
    // A spin button is greyed in place rather than hidden: sprite, tap and animation follow the
    // answer. An empty sprite name keeps the current image.
    if (videoRewardType == VideoRewardType::SPIN && c) {
        const std::string& sprite = offered ? enableButtonImage : disableButtonImage;
        if (auto* img = c->GetComponent<eng::Image>(); img && !sprite.empty()) img->sprite = sprite;
        if (auto* b = c->GetComponent<eng::Button>()) b->interactable = offered;
        if (auto* a = c->GetComponent<eng::Animator>()) a->SetEnabled(offered);
        return;
    }
    if (c) c->SetActive(offered);
}

void RewardedButton::OnClick() {
    MyLog::Log("[ADS] RewardedButton Click");
    if (Sound::instance) Sound::instance->PlayButton();
    // The reset and the new context come before the checks below, so a tap that ends in a toast
    // has replaced the earlier type and value too.
    AdsController::ResetCallBackReward();
    if (auto* config = ConfigController::instance) {
        config->videoRewardType = videoRewardType;
        config->videoRewardValue.clear();
    }
    // Sent ahead of the network and pace checks, so taps that lead to no video are reported as
    // well.
    AdsAnalytics::PushEventTapReward(videoRewardType);
    if (MainController::instance) MainController::instance->HideIntrolRewardInCell();
    if (!eng::WebConfig::IsReachable()) {
        ShowToast(UiText("iap_text_check_internet"));
        return;
    }
    const TapRow* row = RowOf(videoRewardType);
    if (!row) return;
    // BONUS_GIFT has a pace but is let through here, which leaves SPIN, WATCH_VIDEO and
    // SPECIAL_DEAL to be checked.
    if (int pace = PaceOf(videoRewardType); pace >= 0 && videoRewardType != VideoRewardType::BONUS_GIFT) {
        if (!CUtils::IsActionAvailable(AdsController::ShowRewardAction(videoRewardType), pace)) {
            ShowToast(Trim(UiText("toast_more_videos_in")) + " " + GetTimeLeftReward(videoRewardType));
            return;
        }
    }
    // REPLAY_DAILY has the same placement name in both columns, so for that type only this flag
    // tells the two kinds of video apart.
    const bool fiveSeconds = row->placement5s && _isReward5s;
    if (auto* ads = AdsController::instance) ads->ShowRewardBasedVideo(PlacementOf(videoRewardType, _isReward5s), fiveSeconds);
    // Hidden at once, without waiting for the video's outcome. The reward and close events run
    // UpdateButton, which shows it again if the type is still offered.
    if (row->hideContent)
        if (auto* c = content.get()) c->SetActive(false);
}
