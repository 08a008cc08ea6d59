/*
 * Draws both views of the countdown chest from CollectEventManager, which owns the clock and the
 * list of waiting rewards. The button registers its callbacks in Init; the manager answers at once
 * with the present state and then once a second while the countdown runs. The dialog shows one
 * block at a time: countdown, ready to open, or reward. Opening leads through SetupReward, which
 * draws the reward, to Collect, which stores it before its flight starts, and then to
 * CheckOpenGiftNext, which goes on to the next waiting reward or closes.
 */
#include "events/CollectEventButton.h"

#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "events/CollectEventManager.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "level/MainController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/LineDrawer.h"

namespace {
// A link that is not set is skipped, so a layout can leave out any of these nodes or labels.
void Active(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
void Write(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}
MonoUtils* Mono() { return MonoUtils::instance; }
}  // namespace

// ------------------------------------------------------------------ chest button

std::string CollectEventButton::FomatTime(int time) {
    // Minutes are not carried into hours: 65 gives 01:05, 600 gives 10:00 and 3700 gives 61:40.
    int minutes = time / 60, seconds = time % 60;
    return (time < 600 ? "0" : "") + std::to_string(minutes) + ":" + (seconds <= 9 ? "0" : "") + std::to_string(seconds);
}

void CollectEventButton::Trigger(const std::string& name, bool& waiting) {
    if (!anim) return;
    // A hidden animator gets no trigger; the caller's flag holds it until OnEnable sends it.
    if (!anim->node()->activeInHierarchy()) {
        waiting = true;
        return;
    }
    anim->SetTrigger(name);
}

// Can be called again on the same button: the first call subscribes, later ones only have the
// present state replayed, so the button is not subscribed twice.
void CollectEventButton::Init() {
    // Stays true until the first tick. A chest that is already ready at Init therefore gets
    // full_loop, while one that runs out in front of the player gets full. It must be set before
    // registering, because the callbacks can run during that call.
    _ignoreAnimFull = true;
    Active(claimBlock, false);
    Active(timeBlock, true);
    Active(goldBlock, false);
    Active(arrowGuide, false);
    auto* hub = CollectEventManager::Instance;
    if (hub) {
        auto onTime = [this](int t) { OnCountTime(t); };
        auto onDone = [this] { OnDoneCountDown(); };
        auto onOff = [this] { OnOffCountDown(); };
        if (_isListenEvent) {
            hub->HandleListenEvent(onTime, onDone, onOff);
        } else {
            // Registering also replays the state, so a callback may change the blocks before this
            // returns. That is why they are reset above and not below.
            hub->AddListenEvent(lifetime(), onTime, onDone, onOff);
            _isListenEvent = true;
        }
        hub->CollectEventBtnTransform(node());
    }
    if (auto* mc = MainController::instance) {
        if (hub && hub->IsOnEvent())
            mc->HidePiggybankAndRemoveAds();
        else
            mc->CheckShowIconPiggyBankAndRemoveAds();
    }
}

// Gets the seconds left. A hidden button appears on a tick unless the level is already won; after
// a win it stays hidden, though its texts are still written.
void CollectEventButton::OnCountTime(int time) {
    bool won = MainController::instance && MainController::instance->IsWin;
    if (!IsShown() && !won) {
        Show();
        if (auto* mc = MainController::instance) mc->HidePiggybankAndRemoveAds();
        // The stored flag limits the guide to once per countdown; OnDoneCountDown clears it for
        // the next one.
        if (!Prefs::IsShowGuideCountDown()) {
            ShowGuide();
            Prefs::IsShowGuideCountDown(true);
        } else if (!_setIdle) {
            _setIdle = true;
            Trigger("idle", _isWaitingSetAnimIdle);
        }
    } else if (!_setIdle) {
        // _setIdle keeps the ticks that follow from sending the trigger again every second.
        _setIdle = true;
        Trigger("idle", _isWaitingSetAnimIdle);
    }
    Write(timeText, FomatTime(time));
    if (auto* hub = CollectEventManager::Instance) Write(goldText, std::to_string(hub->GetCoinToOpenReward()));
    if (++_count >= _timeShuflleUI) {
        _count = 0;
        ShuffleUI();
    }
    _ignoreAnimFull = false;
}

// The first call opens the guide. A call while the guide is still up falls through to the idle
// animation.
void CollectEventButton::ShowGuide() {
    if (!_isGuideShow) {
        Trigger("open_gift", _isWaitingSetAnimOpenGift);
        _isGuideShow = true;
    } else if (!_setIdle) {
        _setIdle = true;
        Trigger("idle", _isWaitingSetAnimIdle);
    }
}

void CollectEventButton::HideGuide() {
    // Without this test, hiding a guide that was never shown would still switch LineDrawer's touch
    // back on.
    if (!_isGuideShow) return;
    if (LineDrawer::instance) LineDrawer::instance->isTouch = true;
    Active(overlayGuide, false);
    Active(arrowGuide, false);
    _isGuideShow = false;
}

void CollectEventButton::ShuffleUI() {
    Active(timeBlock, true);
    Active(goldBlock, false);
}

void CollectEventButton::OnDoneCountDown() {
    Prefs::IsShowGuideCountDown(false);
    // The node is switched on before the trigger, or Trigger would find it hidden and only
    // remember it. If a parent is still hidden, the trigger waits for OnEnable.
    if (anim) anim->node()->SetActive(true);
    // _isSetFull remembers that full was chosen, so a later Init, which sets _ignoreAnimFull
    // again, does not change this button to full_loop.
    if (!_ignoreAnimFull || _isSetFull) {
        _isSetFull = true;
        Trigger("full", _isWatingSetAnimFull);
    } else {
        Trigger("full_loop", _isWatingSetAnimFull);
    }
    Active(timeBlock, false);
    Active(goldBlock, false);
    Active(claimBlock, true);
    // A chest that is ready when the level starts gets no tick that would show it.
    if (!IsShown()) Show();
}

void CollectEventButton::OnOffCountDown() {
    // The countdown layout is restored before hiding, so the next Show does not start with the
    // claim block.
    Active(claimBlock, false);
    Active(timeBlock, true);
    Active(goldBlock, false);
    Hide();
    HideGuide();
}

// Sends one remembered trigger. The finished chest comes before idle, and idle before the guide,
// so the state that matters most is the one shown.
void CollectEventButton::OnEnable() {
    if (!anim) return;
    if (_isWatingSetAnimFull) {
        _isWatingSetAnimFull = false;
        // _isSetFull was settled when the countdown ended, so the delayed trigger is the same one
        // that was held back.
        anim->SetTrigger(_isSetFull ? "full" : "full_loop");
    } else if (_isWaitingSetAnimIdle) {
        _isWaitingSetAnimIdle = false;
        anim->SetTrigger("idle");
    } else if (_isWaitingSetAnimOpenGift) {
        _isWaitingSetAnimOpenGift = false;
        anim->SetTrigger("open_gift");
    }
}

void CollectEventButton::OnDestroy() {
    // The manager can be destroyed before the button, and it clears Instance when that happens.
    if (CollectEventManager::Instance && _isListenEvent) {
        CollectEventManager::Instance->RemoveListenerEvent(lifetime());
        _isListenEvent = false;
    }
}

void CollectEventButton::OnShowCollectEventClick() {
    if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::CollectEvent, DialogShow::REPLACE_CURRENT);
}

// Visibility is the canvas group's alpha and not the node's active state, so showing and hiding do
// not run OnEnable.
void CollectEventButton::Show() {
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->blocksRaycasts = true;
    }
}

void CollectEventButton::Hide() {
    // A hidden chest takes no taps either.
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = false;
    }
}

// Without a canvas group the button cannot be hidden, so it counts as shown.
bool CollectEventButton::IsShown() const { return canvasGroup ? canvasGroup->alpha > 0 : true; }

// ------------------------------------------------------------------ chest dialog

void CollectEventDialog::Start() {
    Dialog::Start();
    // The gold indicator is raised here and lowered by CloseAndLower, so the dialog has to leave
    // through that method and not through Dialog::Close alone.
    if (Mono()) Mono()->SetIndicatorGold_PlayerUp(false, nullptr);
    Init();
}

void CollectEventDialog::OnDestroy() {
    if (_isListenEvent && CollectEventManager::Instance) CollectEventManager::Instance->RemoveListenerEvent(lifetime());
    _isListenEvent = false;
}

void CollectEventDialog::CloseAndLower() {
    if (Mono()) Mono()->SetIndicatorGold_PlayerDown();
    Dialog::Close();
}

void CollectEventDialog::RefreshCounts() {
    std::string n = std::to_string(CollectEventManager::Instance ? CollectEventManager::Instance->GetNumReward() : 0);
    Write(numText1, n);
    Write(numText2, n);
    Write(numText3, n);
}

void CollectEventDialog::Init() {
    auto* hub = CollectEventManager::Instance;
    // Only DONE goes straight to the open block. With the countdown OFF the time block is shown,
    // but no tick fills it until a countdown begins.
    if (hub && hub->GettateCountDown() == StateCountDown::DONE) ShowOpenGiftBlock();
    else ShowTimeBlock();
    RefreshCounts();
}

void CollectEventDialog::ShowTimeBlock() {
    Active(counDownBlock, true);
    Active(openGift, false);
    Active(rewardBlock, false);
    if (auto* hub = CollectEventManager::Instance) {
        // No off callback is passed: paying to open raises the off event while this dialog is
        // still up and about to show the reward. The time callback can run before this call
        // returns and fill in the text and the price.
        hub->AddListenEvent(lifetime(), [this](int t) { OnCountTime(t); }, [this] { ShowOpenGiftBlock(); }, nullptr);
        _isListenEvent = true;
    }
}

void CollectEventDialog::OnCountTime(int time) {
    Write(timeText, l10n::Format(UiKit::Tr("chest_open_in"), FomatTime(time)));
    // The price of the last tick is kept, and OpenGift charges it: 5 coins with 600 seconds left,
    // 3 with 300, 1 with 120.
    if (auto* hub = CollectEventManager::Instance) coinToOpen = hub->GetCoinToOpenReward();
}

// Reached for a chest that is ready at Start, from the done event while the dialog is open, and
// from CheckOpenGiftNext.
void CollectEventDialog::ShowOpenGiftBlock() {
    Active(counDownBlock, false);
    Active(openGift, true);
    Active(rewardBlock, false);
}

void CollectEventDialog::OpenGift() {
    // With too few coins the dialog lowers the indicator and makes way for the shop; the countdown
    // goes on untouched.
    if (CurrencyController::GetBalance() < coinToOpen) {
        CloseAndLower();
        if (auto* fa = FirebaseAnalyticsController::instance) fa->SalePlacementIAP = "other";
        if (DialogController::instance) DialogController::instance->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
        return;
    }
    // A refused debit ends here, before the countdown is stopped or a reward is drawn.
    if (!CurrencyController::DebitBalance(ItemName::OPEN_GIFT, coinToOpen, VirtualCurrencyFrom::NONE, "")) return;
    Prefs::SetCurrencyUsedThisLevel(VirtualCurrencyNameType::COIN, coinToOpen);
    // The waiting rewards must survive this call, because SetupReward and Collect read the front
    // of the list. OffCountDown would empty it.
    if (auto* hub = CollectEventManager::Instance) hub->EndCountDownKeepRewards();
    ShowRewardBlock();
}

void CollectEventDialog::ShowRewardBlock() {
    Active(counDownBlock, false);
    Active(openGift, false);
    Active(rewardBlock, true);
    SetupReward();
}

void CollectEventDialog::SetupReward() {
    auto* hub = CollectEventManager::Instance;
    if (!hub || hub->GetNumReward() == 0) {
        CloseAndLower();
        return;
    }
    // The front entry is only looked at here. Collect takes it off the list, together with the
    // payment.
    switch (hub->RewardList().front()) {
        case RewardEventType::BUTTERFLY: {
            Active(comonReward, true);
            // A reward shown earlier in the same dialog may have left its picture on, so all six
            // go off before one is chosen.
            for (auto* h : {&coinImage, &beeImage, &rocketImage, &coinImageSmall, &beeImageSmall, &rocketImageSmall})
                Active(*h, false);
            // Tier 1 draws from the silver table, tier 2 from the gold one and any other value
            // from bronze.
            int tier = Prefs::TypeBTFOpenGift();
            const auto& table = tier == 1   ? Const::REWARD_COLLECT_EVENT_SILVER
                                : tier == 2 ? Const::REWARD_COLLECT_EVENT_GOLD
                                            : Const::REWARD_COLLECT_EVENT_BRONZE;
            // Each entry has an equal chance. This relies on Range leaving out its upper bound and
            // on a table that is not empty. The draw is kept in reward, since Collect pays exactly
            // what was shown.
            reward = table[size_t(eng::Random::Range(0, int(table.size())))];
            _coinReward = reward.second;
            std::string word;
            switch (reward.first) {
                case VirtualCurrencyNameType::ROCKET:
                    Active(rocketImage, true), Active(rocketImageSmall, true), word = UiKit::Tr("rocket");
                    break;
                case VirtualCurrencyNameType::BEE: Active(beeImage, true), Active(beeImageSmall, true), word = UiKit::Tr("reward_fire_flies"); break;
                case VirtualCurrencyNameType::COIN: Active(coinImage, true), Active(coinImageSmall, true), word = UiKit::Tr("reward_coins_word"); break;
                default: break;
            }
            Active(zoomlendImage, false);
            Write(valueText, "x" + std::to_string(reward.second));
            // A copy is filled in, so the template keeps its placeholders for the next reward.
            std::string msg = messageTemplate;
            auto put = [&msg](const std::string& key, const std::string& v) {
                // The search goes on behind the inserted text, so a value that contained the key
                // could not loop forever. With 5 and the word coins, the default template becomes
                // "You got 5 coins!".
                for (size_t at = msg.find(key); at != std::string::npos; at = msg.find(key, at + v.size()))
                    msg.replace(at, key.size(), v);
            };
            put("{0}", std::to_string(reward.second));
            put("{1}", word);
            Write(messageText, msg);
            break;
        }
        case RewardEventType::BUTTERFLY_GOLD:
            Active(comonReward, true);
            Active(coinImage, false);
            Active(zoomlendImage, true);
            Write(valueText, "x100");
            break;
        default: break;
    }
}

void CollectEventDialog::TapToCollect() {
    // The flag stays set until CheckOpenGiftNext, so taps made during the flight do not collect
    // again.
    if (!_onProgessCollect) {
        _onProgessCollect = true;
        auto* hub = CollectEventManager::Instance;
        if (!hub || hub->GetNumReward() == 0) {
            CloseAndLower();
        } else {
            // Closing a ready chest before its reward panel showed still pays a drawn reward.
            if (hub->RewardList().front() == RewardEventType::BUTTERFLY && reward.second <= 0) SetupReward();
            Collect(hub->RewardList().front());
        }
    }
    // From now on HandleTotalTime no longer uses the short 180 second base.
    Prefs::FirstCountDownEvent(true);
}

void CollectEventDialog::Collect(RewardEventType type) {
    if (type != RewardEventType::BUTTERFLY) {
        CheckOpenGiftNext();
        return;
    }
    // The flight can outlast the dialog. The handle is then empty and the callback does nothing,
    // where a plain this would dangle.
    eng::Handle<CollectEventDialog> self = eng::HandleOf(this);
    auto landed = [self] {
        if (self) self->CheckOpenGiftNext();
    };
    // A missing picture lets the flight start from the origin instead of stopping the payment.
    auto from = [](const eng::Handle<eng::Node>& n) { return n ? n->position() : eng::Vec3(); };
    auto* fa = FirebaseAnalyticsController::instance;
    const VirtualCurrencyNameType kind = reward.first;
    const int amount = reward.second;
    {
        // The chest's reward and its removal from the waiting rewards reach the disk in one save,
        // so a kill while it flies neither loses it nor leaves it to be collected again.
        CPlayerPrefs::HeldSaves held;
        // When this empties the list, the manager also goes OFF and raises the off event, which
        // hides the chest button.
        if (CollectEventManager::Instance) CollectEventManager::Instance->RemoveEvent(RewardEventType::BUTTERFLY);
        if (kind == VirtualCurrencyNameType::ROCKET || kind == VirtualCurrencyNameType::BEE) {
            if (kind == VirtualCurrencyNameType::ROCKET) Prefs::NumRocket(Prefs::NumRocket() + amount);
            else CurrencyController::SetBee(CurrencyController::GetBee() + amount);
            if (fa)
                fa->EarnVirtualCurrency(kind, amount, VirtualCurrencyFrom::COUNTDOWN,
                                        FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                        FirebaseAnalyticsController::GetCurrentLevelName(), "");
        } else if (kind == VirtualCurrencyNameType::COIN) {
            // Without the header the coins are labelled at once.
            CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::COUNTDOWN, VirtualCurrencyValueType::FREE, "",
                                              !Mono());
        }
    }
    // Placed after the block, so that held has ended before this save is asked for.
    CPlayerPrefs::Save();
    // The flights only show what is stored.
    if (!Mono()) {
        // landed has to run on every path: it clears _onProgessCollect, and without it the dialog
        // would ignore further taps.
        landed();
    } else if (kind == VirtualCurrencyNameType::ROCKET || kind == VirtualCurrencyNameType::BEE) {
        const bool rocket = kind == VirtualCurrencyNameType::ROCKET;
        Mono()->MoveGolds(rocket ? ItemFly::ROCKET : ItemFly::BEE, from(rocket ? rocketImage : beeImage), landed, 300,
                          false, VirtualCurrencyFrom::COUNTDOWN, VirtualCurrencyValueType::FREE);
    } else if (kind == VirtualCurrencyNameType::COIN) {
        // The balance already has the amount from above, so the variant that does not credit is
        // used; crediting on landing would pay twice.
        Mono()->MoveGoldsAndNotCreditBalance(from(coinImage), amount, landed, false, VirtualCurrencyFrom::COUNTDOWN,
                                             VirtualCurrencyValueType::FREE);
    } else {
        landed();
    }
}

void CollectEventDialog::CheckOpenGiftNext() {
    _onProgessCollect = false;
    RefreshCounts();
    auto* hub = CollectEventManager::Instance;
    // With more rewards waiting, the same dialog returns to its open block instead of closing.
    if (hub && hub->GetNumReward() > 0) ShowOpenGiftBlock();
    else CloseAndLower();
}

void CollectEventDialog::Close() {
    auto* hub = CollectEventManager::Instance;
    // Closing a ready chest means collecting it: the dialog stays until CheckOpenGiftNext closes
    // it. In other states it closes at once.
    if (hub && hub->GettateCountDown() == StateCountDown::DONE) {
        TapToCollect();
        return;
    }
    CloseAndLower();
}
