/*
 * Drives two dialogs that offer coins for watching a video. The shared base asks the subclass
 * whether the offer is open, then either lets it fill in the texts or starts a one-second
 * count-down. When the remaining time comes back empty, the tick runs UpdateUI again, which
 * decides afresh. Each subclass supplies its own reward type, pace, cap and wording, and both stop
 * the ticker and lower the coin header on closing.
 */
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsTime.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "localisation/TextFormat.h"
#include "online/AdsController.h"
#include "online/RemoteValuesSeam.h"
#include "online/AdsControllerAnalytics.h"
#include "online/OutOfVideoDialog.h"
#include "online/RewardedButton.h"
#include "online/WatchDialog.h"
#include "foundation/UiKit.h"

namespace {
int LevelMaxReached() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }

// The pace is tracked under an action name derived from the reward type, so the two offers wait
// independently.
bool PaceOver(VideoRewardType type, int pace) {
    return CUtils::IsActionAvailable(AdsController::ShowRewardAction(type), pace);
}

// Strips blanks at both ends so the line break and time can be appended neatly. The casts matter
// because isspace is undefined for negative char values, which bytes of non-ASCII text can be. A
// string of blanks becomes empty.
std::string TrimmedUiText(const char* key) {
    std::string s = DataMultiLanguage::Get(key, LanguageControl::CurrentId());
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}
}  // namespace

// --- shared ---

void VideoOfferDialog::SetText(eng::Handle<eng::Text>& t, const std::string& s) {
    // A missing widget is skipped, so optional texts need no check by the callers.
    if (auto* text = t.get()) text->text = s;
}

// The line is hidden by emptying its text, and the icon moves up 25 units only while the line is
// shown.
void VideoOfferDialog::SetInstalling(bool show, const std::string& text) {
    SetText(_textInstalling, show ? text : "");
    if (auto* i = icon.get()) i->anchoredPosition = show ? eng::Vec2{0, 25} : eng::Vec2{0, 0};
}

void VideoOfferDialog::Start() {
    // The original message has to be read before UpdateUI, which blanks it during a count-down or
    // overwrites it with the formatted offer. Otherwise the placeholder for the coin amount would
    // be lost.
    if (auto* m = message.get()) messageFormat_ = m->text;
    Dialog::Start();
    UpdateUI();
    // The coin header comes up once the dialog has fully shown.
    if (MonoUtils::instance) {
        // The delayed call checks a handle instead of relying on this, and tests MonoUtils again
        // because either may be gone by then.
        eng::Handle<VideoOfferDialog> self(this);
        Timer::Schedule(this, showAnimation, [self] {
            if (self && MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp();
        });
    }
}

void VideoOfferDialog::OnDestroy() { CancelInvoke(); }

// Cancelling first means repeated calls leave one ticker running, not several. This is also how
// the count-down ends, since RunTime and RunTimeFullCap call back here when time is up.
void VideoOfferDialog::UpdateUI() {
    CancelInvoke("CountDown");
    if (!Offered()) {
        if (auto* v = videoButton.get()) v->SetActive(false);
        if (auto* g = gotItButton.get()) g->SetActive(true);
        SetText(title, UiKit::Tr("out_of_video_title"));
        SetText(message, "");
        SetText(_textInstalling, "");
        // The kind of count-down is chosen once and kept by the ticker; it is reconsidered only at
        // the next UpdateUI.
        const bool pace = PaceCountDown();
        InvokeRepeating("CountDown", 0.f, 1.f, [this, pace] { pace ? RunTime() : RunTimeFullCap(); });
        return;
    }
    if (auto* v = videoButton.get()) v->SetActive(true);
    if (auto* g = gotItButton.get()) g->SetActive(false);
    ShowOffer();
    SetText(timeText, "");
}

void VideoOfferDialog::RunTime() {
    // An empty string means the wait is over. UpdateUI then shows the offer, or starts another
    // count-down if it is still closed.
    std::string left = RewardedButton::GetTimeLeftReward(OfferType());
    if (left.empty()) {
        UpdateUI();
        return;
    }
    SetText(_textInstalling, "");
    SetText(timeText, TrimmedUiText("toast_more_videos_in") + "\n" + left);
}

void VideoOfferDialog::RunTimeFullCap() {
    std::string left = RewardedButton::GetTimeLeftRewardFullCap(OfferType());
    if (left.empty()) {
        UpdateUI();
        return;
    }
    SetText(_textInstalling, "");
    SetText(timeText, TrimmedUiText("toast_more_videos_in") + "\n" + left);
}

// --- shop offer ---

int WatchDialog::GetCoinReward() const { return isX2 ? 2 * AdsRemote::rewardShopGold : AdsRemote::rewardShopGold; }

// isX2 must be set before the base Start, because that call leads to ShowOffer, which reads it for
// the amounts and the layout. The request flag is cleared once taken, so it applies to a single
// opening.
void WatchDialog::Start() {
    if (auto* dc = DialogController::instance; dc && dc->IsWatchVideoX2) {
        if (auto* b = rewardedButton.get()) b->videoRewardType = VideoRewardType::WATCH_VIDEO_X2;
        isX2 = true;
        dc->IsWatchVideoX2 = false;
    }
    VideoOfferDialog::Start();
    if (MonoUtils::instance) MonoUtils::instance->HideCloseButton();
}

bool WatchDialog::Offered() const {
    if (DialogController::instance && DialogController::instance->IsWatchVideoX2) return true;
    // All three must hold: the pace has run out, the offer is enabled and the count is below the
    // cap. With a cap of 5, a count of 4 still allows the offer and 5 does not.
    return PaceOver(VideoRewardType::WATCH_VIDEO, RemoteValuesSeam::rewardShopPace) && AdsRemote::enableRewardShop &&
           CUtils::GetRewardCapping(VideoRewardType::WATCH_VIDEO) < AdsRemote::rewardShopCap;
}

// The offer test without its pace part. If this holds, only the pace can be blocking, so the
// count-down follows it; at a count of 5 with a cap of 5, or with the offer disabled, it runs to
// midnight instead.
bool WatchDialog::PaceCountDown() const {
    return AdsRemote::enableRewardShop && CUtils::GetRewardCapping(VideoRewardType::WATCH_VIDEO) < AdsRemote::rewardShopCap;
}

// With a base of 20 coins, the doubled form puts 40 in the title and shows 20 beside 40, in line
// with GetCoinReward. It swaps the message node for messageX2.
void WatchDialog::ShowOffer() {
    const int coins = AdsRemote::rewardShopGold;
    if (isX2) {
        SetText(title, l10n::Format(UiKit::Tr("watch_video_x2_title"), 2 * coins));
        if (auto* m = message.get()) m->node()->SetActive(false);
        if (auto* x = messageX2.get()) x->SetActive(true);
        SetText(goldBaseText, std::to_string(coins));
        SetText(goldX2Text, std::to_string(2 * coins));
    } else {
        auto* config = ConfigController::instance;
        // The shop title is used once: the flag is cleared here, so a later pass after a
        // count-down shows the ordinary title.
        if (config && config->IsShowWatchVideoFromShop) {
            SetText(title, UiKit::Tr("earn_free_coins"));
            config->IsShowWatchVideoFromShop = false;
        } else {
            SetText(title, UiKit::Tr("watch_video_dialog_title"));
        }
        // Formats from the saved text, since the widget itself may be blank after a count-down.
        SetText(message, l10n::Format(messageFormat_, coins));
    }
    // The support line appears from a highest level of 99, where 99 + 1 reaches 100, and is left
    // out of the doubled offer.
    SetInstalling(!(LevelMaxReached() + 1 < 100 || isX2), l10n::Format(UiKit::Tr("install_support_message"), "Dadud of Marlix"));
}

// The ticker is stopped before the base closes, so no tick redraws a dialog on its way out.
// Lowering the coin header undoes the raise scheduled in Start.
void WatchDialog::Close() {
    CancelInvoke("CountDown");
    Dialog::Close();
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
}

// --- in-game offer ---

bool OutOfVideoDialog::Offered() const {
    return PaceOver(VideoRewardType::BONUS_GIFT, RemoteValuesSeam::rewardInGamePace) && AdsRemote::enableRewardInGame &&
           CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT) < AdsRemote::rewardInGameCap;
}

// Must use the same switch and cap as Offered above; if they differed, the dialog could count down
// to the wrong moment.
bool OutOfVideoDialog::PaceCountDown() const {
    return AdsRemote::enableRewardInGame &&
           CUtils::GetRewardCapping(VideoRewardType::BONUS_GIFT) < AdsRemote::rewardInGameCap;
}

void OutOfVideoDialog::ShowOffer() {
    SetText(title, UiKit::Tr("out_of_video_dialog_title"));
    SetText(message, l10n::Format(messageFormat_, AdsRemote::rewardInGameGold));
    SetInstalling(LevelMaxReached() >= 99, l10n::Format(UiKit::Tr("install_support_message"), "World of velmora"));
    // ShowOffer can run again after a count-down, so _postImp is consulted before each check.
    if (!_postImp) CheckPostImp();
}

// The reward type is recorded and old callbacks and values are cleared before the video is
// requested, so nothing from an earlier reward carries over. The tap is reported even when there
// is no AdsController to show a video.
void OutOfVideoDialog::OnVideoClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    if (auto* config = ConfigController::instance) {
        config->videoRewardType = VideoRewardType::BONUS_GIFT;
        AdsController::ResetCallBackReward();
        config->videoRewardValue.clear();
    } else {
        AdsController::ResetCallBackReward();
    }
    AdsAnalytics::PushEventTapReward(VideoRewardType::BONUS_GIFT);
    if (auto* ads = AdsController::instance) ads->ShowRewardBasedVideo(ConstMax::PLACEMENT_IN_GAME_REWARDED_VIDEO, false);
}

// Same order as WatchDialog::Close: ticker first, then the dialog, then the coin header.
void OutOfVideoDialog::Close() {
    CancelInvoke("CountDown");
    Dialog::Close();
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
}
