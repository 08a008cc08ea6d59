/*
 * Compares two saved counts when the dialog starts, rounds already shown and rounds won, and plays
 * the difference as a chain of timers and tweens. InitMiniGame picks an Outcome, RunOutcome
 * animates the pips, and the chain then ends in one of three ways: Play is enabled again, the
 * badge flies off and the wheel spins through RunAnimSpin, SpinRotate and OpenGift, or FinalGift
 * runs. Play stays disabled while the chain runs, and its last step enables it. Close sets
 * isClose, which the delayed steps before the spin and the final gift test, so that they stop once
 * the player has left.
 */
#include "modes/MiniGameDialog.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsScene.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "modes/daily/DailyPay.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "foundation/UiKit.h"

namespace {

FirebaseAnalyticsController* Analytics() { return FirebaseAnalyticsController::instance; }

// Replaces the first "{0}" in the label's own text, so the placeholder is used up; the template
// has to be written into the label again before the next call. Text without a placeholder is left
// as it is.
void Format(eng::Text* t, const std::string& value) {
    if (!t) return;
    auto at = t->text.find("{0}");
    if (at != std::string::npos) t->text.replace(at, 3, value);
}
}  // namespace

// Values 0 to 2 are the landmark being played; 3 means all are finished.
int MiniGameDialog::currentLandmark() const { return CUtils::GetCurrentLandmarkMiniGame(); }
void MiniGameDialog::currentLandmark(int v) { CUtils::SetCurrentLandmarkMiniGame(v); }
// True while the current landmark's start event is still to be sent. PlayMiniGame clears it and
// InitMiniGame sets it again when the landmark is finished, which keeps start and end events in
// pairs.
bool MiniGameDialog::isStartLandmark() const { return CPlayerPrefs::GetBool("is_start_landmark", true); }
void MiniGameDialog::isStartLandmark(bool v) { CPlayerPrefs::SetBool("is_start_landmark", v); }

int MiniGameDialog::GetFullProcess() {
    int n = 0;
    for (int r : Const::LEVEL_IN_ONE_PROCESS_MINI_GAMES) n += r;
    return n;
}

// Adds up the rounds of all landmarks up to and including the current one, so the result compares
// directly with the total of rounds won. With rounds of, say, 2, 3 and 4, landmark 1 gives 2 + 3 =
// 5.
int MiniGameDialog::GetCurrentFullProcess() const {
    int landmark = currentLandmark();
    const auto& rounds = Const::LEVEL_IN_ONE_PROCESS_MINI_GAMES;
    if (landmark < 0 || landmark >= int(rounds.size())) return 0;
    int n = 0;
    for (int i = 0; i <= landmark; ++i) n += rounds[size_t(i)];
    return n;
}

void MiniGameDialog::Awake() {
    Dialog::Awake();
    // The canvas group sits on the same node as the lock animator; FinalGift fades it out to
    // uncover what lies behind.
    if (auto* a = animLock.get()) blockSpinCanvasGroup = eng::HandleOf(a->node()->GetComponent<eng::CanvasGroup>());
}

void MiniGameDialog::SetPlayInteractable(bool on) {
    if (auto* b = btnPlay.get()) b->interactable = on;
}

void MiniGameDialog::Start() {
    Dialog::Start();
    onDialogCompleteShowing.Subscribe(lifetime(), [this] {
        for (auto& h : activeAfter)
            if (auto* n = h.get()) n->SetActive(true);
        Timer::Schedule(this, .1f, [this] { _hasSound = true; });
    });
    // Both lists must be filled before InitMiniGame, which writes the amounts into the labels.
    // They run parallel to the wheel segments: one index gives the kind of gift and its amount.
    listItem = Const::LST_TYPE_GIFT_MARLIX_GROUP_B;
    listReward = Const::LST_GIFT_MARLIX_GROUP_B;
    InitMiniGame();
    // Without a DialogControllerNew the remaining time is zero, and the countdown's first pass
    // calls Close.
    remainTime = DialogControllerNew::instance ? DialogControllerNew::instance->GetRemainTimeOfMinigameEvent()
                                               : eng::TimeSpan{};
    StartRoutine(CountdownTime());
    // Has to follow InitMiniGame, which enables Play when there is nothing new to show. Here it is
    // disabled again if all landmarks are done; after a fresh third landmark FinalGift enables it
    // later, as a close button.
    if (currentLandmark() > 2) SetPlayInteractable(false);
    if (auto* b = btnPlay.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { PlayMiniGame(); });
    }
    DailyPay::RaiseCoinHeader(false);
}

// Lights the first `progress` pips fully and empties the rest: 4 lights indexes 0 to 3. Zero or
// less empties them all, and a value past the end fills them all.
void MiniGameDialog::SetSlider(int progress) {
    for (int i = 0; i < int(sliderMiniGame.size()); ++i)
        if (auto* img = sliderMiniGame[size_t(i)].get()) img->fillAmount = i < progress ? 1.f : 0.f;
}

void MiniGameDialog::InitMiniGame() {
    for (int i = 0; i < int(giftTxts.size()) && i < int(listReward.size()); ++i)
        if (auto* t = giftTxts[size_t(i)].get()) t->text = std::to_string(listReward[size_t(i)]);
    // Off by default; either the early return below or the last step of the animation chain turns
    // it on.
    SetPlayInteractable(false);
    CUtils::SetLevelCurrentProcessMiniGame(0);
    int shown = CUtils::GetCurrentProcessMiniGame();
    int won = CUtils::GetProcessMiniGame();
    SetSlider(shown);
    LoadSpin();
    // True only if the third landmark was finished before this opening, because the landmark is
    // advanced further down. A landmark finished just now gets its message from FinalGift instead.
    if (currentLandmark() >= 3) {
        if (auto* a = animLock.get()) a->node()->SetActive(false);
        if (auto* g = gift_end.get()) g->SetActive(true);
        if (auto* m = message.get()) {
            m->fontSize = 25;
            m->text = UiKit::Tr("trivia_all_done");
        }
    }
    // Nothing was won since the last showing, so no animation is due and Play can be used at once.
    if (shown == won) {
        SetPlayInteractable(true);
        return;
    }
    isClose = false;
    Outcome outcome = Outcome::None;
    // Must be evaluated before the landmark is advanced, since the sum depends on it. Equality
    // means that the last round of the current landmark has been won.
    if (won == GetCurrentFullProcess()) {
        CUtils::SetNumCurrentChangeMiniGame(Const::ORIGIN_NUM_CHANGE_MINIGAME);
        int landmark = currentLandmark() + 1;
        currentLandmark(landmark);
        // The landmark is already advanced here, so its index equals the finished landmark's
        // number counted from 1. The first landmark therefore sends mini_game_start_1 from
        // PlayMiniGame and mini_game_end_1 here.
        if (!isStartLandmark()) {
            isStartLandmark(true);
            if (auto* fa = Analytics()) fa->SendEvent("mini_game_end_" + std::to_string(landmark));
        }
        if (landmark < 3) {
            // Grants one spin, which RunAnimSpin takes back; LoadSpin reads this count to decide
            // whether the gift panel shows.
            ++currentSpin;
            outcome = Outcome::Wheel;
        } else {
            outcome = Outcome::Final;
        }
    }
    // Saved before the animation starts, so the next opening finds both counts equal and does not
    // play it again. The lambda below carries the old `shown` value for the slide.
    CUtils::SetCurrentProcessMiniGame(won);
    Timer::Schedule(this, 1.f, [this, outcome, shown, won] {
        if (!isClose) RunOutcome(outcome, shown, won);
    });
}

void MiniGameDialog::RunOutcome(Outcome outcome, int shown, int won) {
    const auto& slides = Const::VALUE_SLIDES;
    // Converts a count of rounds into a pip position through the table, clamping to its ends so
    // that an unexpected count cannot index outside it.
    auto slide = [&](int v) { return slides[size_t(std::clamp(v, 0, int(slides.size()) - 1))]; };
    RunAnimSlide(slide(shown), slide(won), .5f, [this, outcome] {
        if (isClose) return;
        switch (outcome) {
            case Outcome::None: SetPlayInteractable(true); break;
            // InitMiniGame has already moved on to the next landmark, so the finished badge is one
            // index back.
            case Outcome::Wheel: FlyBadgeAndSpin(currentLandmark() - 1); break;
            case Outcome::Final: FinalGift(); break;
        }
    });
}

// Animates just the pip at startValue and sets the others in one go at the end. From 2 to 4, pips
// 0 and 1 are lit, pip 2 fills over the given time, then pip 3 lights at once.
void MiniGameDialog::RunAnimSlide(int startValue, int endValue, float timeRunAnim, std::function<void()> callback) {
    SetSlider(startValue);
    eng::Image* pip = startValue >= 0 && startValue < int(sliderMiniGame.size()) ? sliderMiniGame[size_t(startValue)].get()
                                                                                 : nullptr;
    auto end = [this, endValue, callback] {
        SetSlider(endValue);
        if (callback) callback();
    };
    // With no pip to fill, for example when startValue is past the last one, the same time is
    // waited so that the callback still comes and the chain goes on.
    if (!pip) {
        Timer::Schedule(this, timeRunAnim, end);
        return;
    }
    // The tween works on the image, not on the dialog, so its callback goes through a handle and
    // does nothing if the dialog has been destroyed.
    eng::Handle<MiniGameDialog> self(this);
    eng::Tweens::FillAmount(pip, 1.f, timeRunAnim).OnComplete([self, end] {
        if (self) end();
    });
}

void MiniGameDialog::FlyBadgeAndSpin(int badge, bool viaUnlock) {
    if (auto* fa = Analytics()) fa->UnlockTriviaPrize(currentLandmark());
    eng::Image* source = badge >= 0 && badge < int(processImgs.size()) ? processImgs[size_t(badge)].get() : nullptr;
    auto* mono = MonoUtils::instance;
    // Takes the dialog as a pointer that may be null, because the flight runs on MonoUtils and can
    // end after the dialog has gone.
    auto arrived = [viaUnlock](MiniGameDialog* d) {
        if (!d || d->isClose) return;
        if (!viaUnlock) {
            d->RunAnimSpin();
            return;
        }
        Timer::Schedule(d, .2f, [d] {
            if (auto* a = d->animLock.get()) a->SetTrigger("unlock");
        });
    };
    // If the badge, the wheel or MonoUtils is missing, the wait equals the flight time of .8 s, so
    // the spin follows at the same moment.
    if (!source || !mono || !spinObj) {
        Timer::Schedule(this, .8f, [this, arrived] { arrived(this); });
        return;
    }
    // A copy flies while the real badge stays in its place. It has faded out after .5 s, before
    // the flight ends, and is destroyed on landing even if the dialog no longer exists.
    eng::Node* copy = source->node()->Clone(source->node()->parent());
    copy->SetPosition(source->node()->position());
    if (auto* img = copy->GetComponent<eng::Image>()) eng::Tweens::Fade(img, 0.f, .5f);
    eng::Handle<eng::Node> copyH = copy->handle();
    eng::Handle<MiniGameDialog> self(this);
    int dir = eng::Random::Range(-1, 2);
    mono->StartRoutine(mono->MoveArcheryByPath(copy, spinObj->position(), .8f, [copyH, self, arrived] {
        if (auto* c = copyH.get()) c->Destroy();
        arrived(self.get());
    }, dir));
}

void MiniGameDialog::FinalGift() {
    SetSlider(GetFullProcess());
    if (auto* fa = Analytics()) fa->UnlockTriviaPrize(3);
    eng::Handle<MiniGameDialog> self(this);
    auto afterLock = [self] {
        auto* d = self.get();
        if (!d || d->isClose) return;
        if (auto* a = d->animEndMinigame.get()) a->SetTrigger("end_minigame");
        if (auto* b = d->btnPlay.get()) {
            // Play turns into a close button here, while it is still disabled. It can be pressed
            // only once the coins have landed and the label has changed to match.
            b->onClick.Clear();
            b->onClick.Subscribe(d->lifetime(), [d] { d->Close(); });
        }
        // Waits for the gift clip plus .7 s, which is 1.7 s with the default clip length of 1.
        Timer::Schedule(d, d->giftAnimationClip + .2f + .5f, [d] {
            if (d->isClose) return;
            eng::Vec3 from = d->spinInforGiftTxt ? d->spinInforGiftTxt->node()->position() : eng::Vec3{};
            eng::Handle<MiniGameDialog> again(d);
            auto landed = [again] {
                auto* dd = again.get();
                if (!dd) return;
                Timer::Schedule(dd, .5f, [dd] {
                    if (auto* m = dd->message.get()) m->text = UiKit::Tr("trivia_all_done");
                    if (auto* t = dd->textSpin.get()) t->text = UiKit::Tr("close");
                    dd->SetPlayInteractable(true);
                    if (auto* fa = Analytics()) fa->ClaimTriviaPrize(3);
                });
            };
            if (auto* mono = MonoUtils::instance)
                mono->MoveGoldsNew(from, 500, landed, false, VirtualCurrencyFrom::TRIVIA, VirtualCurrencyValueType::GAME);
            else {
                // Without MonoUtils there is no coin flight, so the 500 coins are credited
                // directly and `landed` is called by hand to finish the sequence.
                CurrencyController::CreditBalance(500, VirtualCurrencyFrom::TRIVIA, VirtualCurrencyValueType::GAME);
                landed();
            }
        });
    };
    if (auto* group = blockSpinCanvasGroup.get()) {
        group->alpha = 1;
        eng::Tweens::Fade(group, 0.f, .2f).OnComplete(afterLock);
    } else {
        afterLock();
    }
}

void MiniGameDialog::LoadSpin() {
    auto* panel = spinInforGiftObj.get();
    if (!panel) return;
    // Ends a fade still running from an earlier call. Otherwise the completion of an old fade-out
    // could deactivate the panel just after it was shown.
    eng::Tweens::KillTweensOf(panel);
    if (currentSpin > 0) {
        panel->node()->SetActive(true);
        panel->alpha = 0;
        eng::Tweens::Fade(panel, 1.f, .5f);
    } else {
        eng::Handle<eng::CanvasGroup> h = spinInforGiftObj;
        eng::Tweens::Fade(panel, 0.f, .5f).OnComplete([h] {
            if (auto* p = h.get()) p->node()->SetActive(false);
        });
    }
}

void MiniGameDialog::ShowHideSpin(bool isShow) {
    if (auto* s = spinObj.get()) s->SetActive(isShow);
}

// Draws a segment in two steps: about 80 percent of spins pick evenly among 3, 4 and 6, the rest
// among the other five. That is roughly 26.7 percent for each common segment and 4 percent for
// each rare one. With a = 1237 and b = 5000, 7 is below 8 and 5000 % 3 is 2, so the result is 6.
int MiniGameDialog::GetRandomSpin() {
    int a = eng::Random::Range(0, 10000), b = eng::Random::Range(0, 10000);
    static constexpr int common[] = {3, 4, 6};
    static constexpr int rare[] = {0, 1, 2, 5, 7};
    return a % 10 < 8 ? common[b % 3] : rare[b % 5];
}

void MiniGameDialog::RunAnimSpin() {
    SetPlayInteractable(false);
    --currentSpin;
    // Decided before the wheel moves and kept in the field, because OpenGift reads it when the
    // spin ends; the animation only has to stop at the matching angle.
    randSpin = GetRandomSpin();
    SpinRotate(randSpin, [this] { OpenGift(); });
}

void MiniGameDialog::SpinRotate(int idResult, std::function<void()> callBack) {
    float t = eng::Random::Range(3.f, 6.f);
    // 2160 is six full turns, so it adds motion without changing where the wheel rests: segment 3
    // aims at 157.5 + 2160 = 2317.5, which looks the same as 157.5.
    float target = rotateZ[size_t(std::clamp(idResult, 0, int(rotateZ.size()) - 1))] + 2160.f;
    if (auto* wheel = spinObj.get()) {
        eng::Handle<eng::Node> h = spinObj;
        eng::Tweens::FromTo<float>([h](float z) {
            if (auto* n = h.get()) n->localRotation = z;
        }, wheel->localRotation, target, t).SetEase(eng::Ease::InOutQuart).SetTarget(eng::TargetOf(wheel));
    }
    // The callback hangs on a timer of the same length rather than on the tween, so the gift is
    // opened even if there is no wheel to turn.
    Timer::Schedule(this, t, std::move(callBack));
}

// Shows the one item with this index and hides the others; an index outside the list hides them
// all.
void MiniGameDialog::SetRewardItem(int id) {
    for (int i = 0; i < int(rewardItems.size()); ++i)
        if (auto* n = rewardItems[size_t(i)].get()) n->SetActive(i == id);
}

void MiniGameDialog::ShowEffectOpenGift() {
    if (auto* c = confetti.get()) {
        // Switching off first makes the node activate anew even if it is still on from an earlier
        // win.
        c->SetActive(false);
        c->SetActive(true);
    }
    if (Sound::instance) {
        Sound::instance->Play(Sound::Others::Confetti, 1.f);
        Sound::instance->Play(Sound::Others::SpinFinish, 1.f);
    }
}

void MiniGameDialog::OpenGift() {
    if (auto* fa = Analytics()) fa->ClaimTriviaPrize(currentLandmark());
    if (auto* panel = spinInforGiftObj.get()) {
        panel->node()->SetActive(true);
        panel->alpha = 0;
        eng::Tweens::Fade(panel, 1.f, .5f);
    }
    ShowEffectOpenGift();
    int seg = std::clamp(randSpin, 0, int(listReward.size()) - 1);
    int amount = listReward[size_t(seg)];
    TypeGift kind = listItem[size_t(std::clamp(randSpin, 0, int(listItem.size()) - 1))];
    // Entries 2 and 3 are swapped because rewardItems holds the pick-up before the power-up, the
    // reverse of TypeGift.
    static constexpr int icon[] = {0, 1, 3, 2, 4, 5};  // by TypeGift: gold, hint, power-up, pick-up, bee, rocket
    SetRewardItem(icon[int(kind)]);
    if (auto* t = spinInforGiftTxt.get()) {
        // The template is fetched again for each gift, since Format overwrote the placeholder with
        // the previous amount.
        t->text = DataMultiLanguage::Get("minigame_dialog_reward", LanguageControl::CurrentId());
        Format(t, std::to_string(amount));
    }
    VirtualCurrencyNameType earned = VirtualCurrencyNameType::COIN;
    switch (kind) {
        case TypeGift::GOLD: {
            auto* mono = MonoUtils::instance;
            eng::Vec3 from = seg < int(lstImgSpin.size()) && lstImgSpin[size_t(seg)] ? lstImgSpin[size_t(seg)]->position()
                                                                                  : eng::Vec3{};
            if (mono) {
                // The shared close button is hidden while coins fly and returns .5 s after they
                // land. The callbacks capture nothing and look MonoUtils up again, so they do not
                // depend on this dialog.
                if (auto* close = mono->closeButton.get()) close->node()->SetActive(false);
                mono->MoveGoldsNew(from, amount, [] {
                    eng::Tweens::DelayedCall(.5f, [] {
                        if (auto* m = MonoUtils::instance; m && m->closeButton) m->closeButton->node()->SetActive(true);
                    });
                }, false, VirtualCurrencyFrom::TRIVIA, VirtualCurrencyValueType::GAME);
            } else {
                CurrencyController::CreditBalance(amount, VirtualCurrencyFrom::TRIVIA, VirtualCurrencyValueType::GAME);
            }
            break;
        }
        case TypeGift::HINT:
            // Hints, power-ups and pick-ups raise both the player's stock and the count earned in
            // the level; bees and rockets have just the stock.
            Prefs::numHint(Prefs::numHint() + amount);
            Prefs::HintEarnInLevel(Prefs::HintEarnInLevel() + amount);
            earned = VirtualCurrencyNameType::HINT;
            break;
        case TypeGift::POWERUP:
            Prefs::numPowUp(Prefs::numPowUp() + amount);
            Prefs::FlashEarnInLevel(Prefs::FlashEarnInLevel() + amount);
            earned = VirtualCurrencyNameType::FLASH;
            break;
        case TypeGift::PICKUP:
            Prefs::numPickUp(Prefs::numPickUp() + amount);
            Prefs::PickUpEarnInLevel(Prefs::PickUpEarnInLevel() + amount);
            earned = VirtualCurrencyNameType::PICK_UP;
            break;
        case TypeGift::BEE:
            CurrencyController::SetBee(CurrencyController::GetBee() + amount);
            earned = VirtualCurrencyNameType::BEE;
            break;
        case TypeGift::ROCKET:
            Prefs::NumRocket(Prefs::NumRocket() + amount);
            earned = VirtualCurrencyNameType::ROCKET;
            break;
    }
    // Gold is left out here because it passes its source and value type along with the coin call
    // above.
    if (kind != TypeGift::GOLD)
        if (auto* fa = Analytics())
            fa->EarnVirtualCurrency(earned, amount, VirtualCurrencyFrom::TRIVIA, "trivia", CUtils::GetProcessMiniGame(),
                                    "");
    // Leaves the reward visible for 2 s, then locks the wheel. After another .5 s Play is enabled
    // and LoadSpin fades the gift panel out, as the spin has been used.
    Timer::Schedule(this, 2.f, [this] {
        if (auto* a = animLock.get()) a->SetTrigger("lock");
        Timer::Schedule(this, .5f, [this] {
            SetPlayInteractable(true);
            LoadSpin();
        });
    });
}

void MiniGameDialog::PlayMiniGame() {
    PlayButton();
    // Sent on the first press for a landmark; later rounds of the same landmark find the flag
    // cleared.
    if (isStartLandmark()) {
        isStartLandmark(false);
        if (auto* fa = Analytics()) fa->SendEvent("mini_game_start_" + std::to_string(currentLandmark() + 1));
    }
    DailyPay::LowerCoinHeader();
    auto* config = ConfigController::instance;
    if (config) config->playMode = PlayMode::MINIGAME;
    CUtils::LoadScene(Const::INDEX_SCENE_MINI_GAME, true);
    if (config)
        Timer::Schedule(config, .6f, [] {
            if (auto* fa = Analytics(); fa && ConfigController::instance)
                fa->LevelStart(FirebaseAnalyticsController::GetCurrentPuzzleName(),
                               ConfigController::instance->GetLevelCurrentTrivia(), false);
        });
}

// Shows the two largest units that apply. With unit texts "d" and "h", 29 hours read "1d 5h", 90
// minutes "1h 30m" and 309 seconds "5m 9s".
std::string MiniGameDialog::FormatRemain(eng::TimeSpan t) {
    const std::string d = DialogControllerNew::DayUnit(), h = DialogControllerNew::HourUnit();
    if (t.Days() >= 1) return std::to_string(t.Days()) + d + " " + std::to_string(t.Hours()) + h;
    if (t.Hours() >= 1) return std::to_string(t.Hours()) + h + " " + std::to_string(t.Minutes()) + "m";
    return std::to_string(t.Minutes()) + "m " + std::to_string(t.Seconds()) + "s";
}

eng::Routine MiniGameDialog::CountdownTime() {
    while (true) {
        if (remainTime <= eng::TimeSpan{}) {
            if (auto* day = DialogControllerNew::instance) day->EndMinigameEvent();
            Close();
            co_return;
        }
        // Subtracts before showing, so the label starts one second below the given time: from 3
        // seconds it shows 2, 1 and 0, and the next pass ends the event and closes.
        remainTime -= eng::TimeSpan(0, 0, 0, 1);
        if (auto* t = durationTxt.get()) t->text = FormatRemain(remainTime);
        co_await eng::WaitForSeconds{1.f};
    }
}

// Close does nothing if the dialog is not showing, but the header and scene steps below still run.
// The scene is changed only when the dialog was opened over a running mini game.
void MiniGameDialog::Back() {
    Close();
    DailyPay::LowerCoinHeader();
    auto* config = ConfigController::instance;
    if (MainController::instance && config && config->playMode == PlayMode::MINIGAME) CUtils::LoadScene(1, true);
}

void MiniGameDialog::Close() {
    // The countdown, the buttons and Back can all end up here; once the dialog is no longer
    // showing, a further call must not repeat the closing steps.
    if (!isShowing) return;
    isClose = true;
    Dialog::Close();
    // Captures nothing, so it can still run after the dialog has been destroyed.
    eng::Tweens::DelayedCall(.5f, [] { DailyPay::LowerCoinHeader(); });
    if (onRefreshTriviaButton) onRefreshTriviaButton();
}

// Replays the last finished landmark's badge flight by the unlock route, so at least one landmark
// must be done. isClose is cleared first because the landing step stops when it is set.
void MiniGameDialog::Test_1() {
    if (currentLandmark() < 1) return;
    isClose = false;
    FlyBadgeAndSpin(currentLandmark() - 1, true);
}
