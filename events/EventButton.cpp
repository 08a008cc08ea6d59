/*
 * Drives an event button on the home and end-of-level screens: its progress ring, countdown, claim
 * badge and click. Start binds the click, subscribes to the win dialog and, for weekday events,
 * draws the first ring. Init, InitEndLevel and ShowEndLevelButtonWordSpelling then choose between
 * the filling and the full look from counts kept in Prefs and the collect-event hub. A tick once a
 * second refreshes the countdown and hides the button when time runs out. Weekday paths must pass
 * BuildData first, and word-spelling paths must run the level check before reading the slider
 * span, because that check stores the span's end.
 */
#include "events/EventButton.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/CollectEventManager.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/TweenControl.h"
#include "level/WinVeskoDialog.h"
#include "localisation/LanguageControl.h"
#include "modes/ModesSeam.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"

namespace {
// RestartTick and StopTick must use the same name, or the cancel would miss the running tick.
constexpr const char* kTick = "UpdateTime";

// Optional widgets may be unset, so an empty handle is skipped and callers need no checks of their
// own.
void Active(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
int L() { return ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0; }
// With no language control present the game counts as English, so word spelling stays available.
bool English() { return !LanguageControl::instance || LanguageControl::instance->idLanguage == 0; }
CollectEventManager* Hub() { return CollectEventManager::Instance; }

// The stored step index; a damaged (negative) value reads as the first step.
int Step() {
    int step = Prefs::WeekdayEventStepCollected();
    // There is no upper bound here, so callers that index the needs table must check for a step
    // past its end themselves.
    if (step >= 0) return step;
    MyLog::LogError("[Event] weekday step index " + std::to_string(step) + " read as 0");
    return 0;
}
}  // namespace

// Counts how many steps, from the current one on, the collected items can pay for, spending them
// step by step. With needs 5, 10, 15, step 1 and 27 collected, the total is capped at 25, then 10
// and 15 are both paid, giving 2.
int EventButton::ClaimableSteps(const std::vector<int>& needs, int step, int collected) {
    int sum = 0;
    for (int i = std::max(step, 0); i < int(needs.size()); ++i) sum += needs[i];
    int c = std::clamp(collected, 0, sum), n = 0;
    for (int i = std::max(step, 0); i < int(needs.size()); ++i)
        if (needs[i] <= c) c -= needs[i], ++n;
    return n;
}


// On invalid data the node is destroyed, so a caller that gets false must return at once and leave
// the button alone.
bool EventButton::BuildData() {
    eventData = WeekdayEventData(typeEvent);
    if (!eventData.IS_VALID) {
        node()->Destroy();
        return false;
    }
    return true;
}

bool EventButton::IsFullWeekday() const {
    if (!eventData.IS_VALID) return false;
    int step = Step();
    const auto& needs = *eventData.VALUE_COLLECT_NEED_EARN_BY_STEP;
    // A step past the end of the table has no need of its own, so 1000 stands in and keeps the
    // read inside the vector.
    int need = step >= 0 && step < int(needs.size()) ? needs[step] : 1000;
    return Prefs::WeekdayEventNumCollectedItem() - need >= 0;
}

void EventButton::Start() {
    auto subscribe = [this] { WinVeskoDialog::OnStart.Subscribe(lifetime(), [this] { InitStart(); }); };
    if (typeEvent == TypeEvent::MINIGAME) {
        subscribe();
        return;
    }
    auto bindClick = [this] {
        if (!btn) return;
        // Clearing first leaves this handler as the only one, so a click does not run twice.
        btn->onClick.Clear();
        btn->onClick.Subscribe(lifetime(), [this] { OnClick(); });
    };
    if (typeEvent == TypeEvent::CANDY || typeEvent == TypeEvent::WORDSPELLING) {
        bindClick();
        subscribe();
        return;
    }
    if (!IsWeekdayEvent(typeEvent)) return;
    bindClick();
    if (!BuildData()) return;
    // There are six steps, indexes 0 to 5, so a larger index means all are done. This check also
    // guards the table lookup below.
    if (Step() > 5) {
        node()->Destroy();
        return;
    }
    int lastLevel = Hub() ? Hub()->WeekdayEventItemCollectThisLevel : 0;
    // Runs after the count was copied to lastLevel, since the ring below still needs the old
    // value.
    if (onHomeScreen && !WinVeskoDialog::instance && Hub()) Hub()->WeekdayEventItemCollectThisLevel = 0;
    int step = Step();
    int need = (*eventData.VALUE_COLLECT_NEED_EARN_BY_STEP)[step];
    // The ring starts from the total before the last level's items. With 12 collected, 4 of them
    // last level, and a need of 10, the ratio is 0.8.
    if (slider) slider->fillAmount = RingFill(float(Prefs::WeekdayEventNumCollectedItem() - lastLevel) / float(need));
    subscribe();
}

// ShowAnimFull turns the gift on when its fill ends; hiding it here keeps it from showing at once
// when the button is enabled again.
void EventButton::OnDisable() { Active(giftFullAnimator, false); }

// OnStart is static and outlives this button, so the subscription made in Start has to be dropped
// here.
void EventButton::OnDestroy() { WinVeskoDialog::OnStart.UnsubscribeOwner(lifetime()); }

bool EventButton::ShowIfOn() {
    Active(pointRotate, false);
    bool on = Hub() && Hub()->IsOnEventCollect(typeEvent);
    node()->SetActive(on);
    return on;
}

void EventButton::InitStart() {
    _isFull = false;
    _timeSpan = {};
}

// Cancelling first keeps repeated Init calls from stacking ticks. The zero delay fills in the time
// without waiting a second.
void EventButton::RestartTick() {
    CancelInvoke(kTick);
    InvokeRepeating(kTick, 0.f, 1.f, [this] { UpdateTime(); });
}

void EventButton::StopTick() { CancelInvoke(kTick); }

void EventButton::Follow() {
    Active(timeLable, hasTime);
    if (slider) slider->node()->SetActive(hasSlider);
}

// Refreshes the button for its type. Paths that hide or destroy the node for good return early,
// the others end in Follow. numItemCollect serves only as the starting offset of the animated ring
// at the end of a level.
void EventButton::Init(bool isEndGame, int numItemCollect) {
    switch (typeEvent) {
        case TypeEvent::WORDSPELLING: {
            if (isEndGame || !English() || !Prefs::ViewBtnWordSpelling() ||
                Prefs::CurrentWordSpellingLevel() > Const::TOTAL_WORDSPELLING_LEVELS - 1) {
                node()->SetActive(false);
                return;
            }
            node()->SetActive(true);
            // Must come before GetProgressSlider: the check stores the next unlock level, which
            // GetPointSlider may read as the end of the span.
            bool ready = CheckLevelReadyPlayWordSpelling(false);
            float progress = GetProgressSlider();
            MyLog::Log("Progress: " + std::to_string(progress));
            SetSlider(progress * 0.815f, progress * 0.815f);
            // The stored count stays as it was when the check finds nothing waiting, so it is
            // asked for separately.
            if (ready || Prefs::NumBerPassNotCollectMiniGame() > 0) {
                ShowAnimFull(false);
            } else {
                OffAnimFull();
                Active(claimLable, false);
            }
            break;
        }
        case TypeEvent::CANDY: break;
        case TypeEvent::MINIGAME: {
            auto* keeper = DialogControllerNew::instance;
            if (keeper && keeper->CheckIfCanStartMiniGame()) {
                CUtils::ReloadMiniGame();
                keeper->StartMinigameEvent();
            }
            // Asked after the start attempt above, so an event begun in this very call can already
            // show its button.
            if (keeper && keeper->HasEventMiniGame() && CUtils::GetCurrentLandmarkMiniGame() <= 2) {
                node()->SetActive(true);
                if (hasTime) RestartTick();
            } else {
                node()->SetActive(false);
                return;
            }
            break;
        }
        default: {
            if (!IsWeekdayEvent(typeEvent) || !BuildData()) return;
            if (!ShowIfOn()) break;
            int current = Prefs::WeekdayEventNumCollectedItem();
            int step = Step();
            // Guards needs[step] below; index 5 is the last step.
            if (step > 5) {
                node()->Destroy();
                return;
            }
            const auto& needs = *eventData.VALUE_COLLECT_NEED_EARN_BY_STEP;
            int need = needs[step];
            // The clamp keeps the ratio between 0 and 1 when the items overshoot the need or the
            // starting value falls below zero.
            auto ring = [need](float v) {
                float p = std::clamp(v / float(need), 0.f, 1.f);
                return RingFill(p);
            };
            if (!isEndGame) {
                if (slider) slider->fillAmount = ring(float(current));
                if (Hub()->WeekdayEventItemCollectThisLevel != 0) OffAnimFull();
            } else if (current > 0) {
                if (!MonoUtils::instance) {
                    if (slider) slider->fillAmount = ring(float(current));
                    OffAnimFull();
                } else if (current < need) {
                    // The animation may outlive the image, so it holds a handle and checks it on
                    // every update. With 8 collected, 3 of them new, and a need of 10, the ratio
                    // runs from 0.5 to 0.8.
                    eng::Handle<eng::Image> s = slider;
                    MonoUtils::instance->ValueToByTime(
                        [s, ring](float v) {
                            if (s) s->fillAmount = ring(v);
                        },
                        float(current - numItemCollect), float(current), 1.f, nullptr, node());
                } else {
                    ShowAnimFull(true);
                }
            }
            if (current >= need) {
                // At the end of a level the full state was handled above. _isFull, set by
                // InitEndLevel, keeps the claim animation from playing again until InitStart
                // clears it.
                if (!isEndGame && claimLable && !_isFull) ShowAnimFull(false);
                if (textClaim) textClaim->text = std::to_string(ClaimableSteps(needs, step, current));
            } else {
                if (hasTime) RestartTick();
                OffAnimFull();
                Active(claimLable, false);
            }
            break;
        }
    }
    Follow();
}

// Shows the state as it was before this level's items, so that a later Init for the end of the
// game can animate the gain. With 12 collected, 4 from this level, and a need of 10, the ring
// stands at a ratio of 0.8 and is not yet full.
void EventButton::InitEndLevel() {
    if (!IsWeekdayEvent(typeEvent) || !BuildData() || !ShowIfOn()) return;
    int n = Hub()->WeekdayEventItemCollectThisLevel;
    int step = Step();
    const auto& needs = *eventData.VALUE_COLLECT_NEED_EARN_BY_STEP;
    int need = step >= 0 && step < int(needs.size()) ? needs[step] : 1000;
    int collected = Prefs::WeekdayEventNumCollectedItem();
    if (collected - n - need >= 0) {
        Active(claimLable, true);
        _isFull = true;
        SetSlider(1, 1);
        ShowAnimFull(false);
        Active(timeLable, false);
    } else {
        Active(timeLable, true);
        if (slider) slider->fillAmount = RingFill(float(collected - n) / float(need));
        OffAnimFull();
        Active(claimLable, false);
    }
    // Unlike the ring, the badge number already includes this level's items.
    if (textClaim) textClaim->text = std::to_string(ClaimableSteps(needs, step, collected));
    if (hasTime) RestartTick();
}

// Works out how many word-spelling levels are unlocked but not yet played. It is more than a
// query: it stores the next unlock level each time it gets past the first check, and the waiting
// count when that is positive.
bool EventButton::CheckLevelReadyPlayWordSpelling(bool) {
    if (!Prefs::ViewBtnWordSpelling() || Prefs::CurrentWordSpellingLevel() > Const::TOTAL_WORDSPELLING_LEVELS - 1)
        return false;
    int l = L();
    // Level 3 unlocks three at once, levels 8 and 15 one each, then one more every ten levels from
    // 25. At level 37 that makes 3 + 1 + 1 + 2 = 7, capped by the total; with a current level of
    // 4, three are waiting.
    int unlocked = (l >= 3 ? 3 : 0) + (l >= 8 ? 1 : 0) + (l >= 15 ? 1 : 0);
    for (int at = 25; at <= l; at += 10) ++unlocked;
    unlocked = std::min(unlocked, Const::TOTAL_WORDSPELLING_LEVELS);
    int waiting = unlocked - Prefs::CurrentWordSpellingLevel();
    MyLog::Log("Total level: " + std::to_string(waiting));
    int next = 0;
    if (l < 15) {
        for (int at : Const::NumLevelsHasEventWordSpelling)
            if (at > l) {
                next = at;
                break;
            }
    } else {
        // Level 24 gives 25, while 25 itself gives 35, so the result is strictly above the level
        // reached.
        next = (l + 5) / 10 * 10 + 5;  // smallest 10k + 5 above l
        if (next <= l) next += 10;
    }
    Prefs::NextLevelToPlayWordSpelling(next);
    if (waiting <= 0) return false;
    Prefs::NumBerPassNotCollectMiniGame(waiting);
    return true;
}

// Returns the unlock marks around level l. The lower mark is inclusive and the upper exclusive, so
// reaching a mark opens a new span with zero progress.
std::pair<int, int> EventButton::GetPointSlider(int l) const {
    const auto& at = Const::NumLevelsHasEventWordSpelling;
    if (!at.empty() && l < at.front()) return {0, at.front()};
    for (size_t i = 0; i + 1 < at.size(); ++i)
        if (at[i] <= l && l < at[i + 1]) return {at[i], at[i + 1]};
    // Beyond the table the marks lie at 15, 25, 35 and so on: level 37 starts from 35. The end
    // comes from Prefs, so CheckLevelReadyPlayWordSpelling must have run for the current level.
    int from = l < 5 ? 5 : (l - 5) / 10 * 10 + 5;
    return {from, Prefs::NextLevelToPlayWordSpelling()};
}

float EventButton::GetProgressSlider() const {
    auto [from, to] = GetPointSlider(L());
    MyLog::Log("GetPointSlider: " + std::to_string(from) + " " + std::to_string(to));
    MyLog::Log("LevelMaxReached: " + std::to_string(L()));
    // An empty span would divide by zero.
    if (to == from) return 0.f;
    return float(L() - from) / float(to - from);
}

void EventButton::SetSlider(float value, float valueRotate) {
    if (slider) slider->fillAmount = value;
    if (pointRotate) {
        // A full ring is one whole turn, so 0.25 turns the pointer by -90 degrees. It is hidden
        // while the fill is 0.07 or less.
        pointRotate->localRotation = -360.f * valueRotate;
        pointRotate->SetActive(value > 0.07f);
    }
}

// The animated form only fills the ring and then reveals the gift; it leaves labels and animator
// alone. Without a gift or slider it falls back to ShowAnim.
void EventButton::ShowAnimFull(bool anim) {
    if (anim && giftFullAnimator && slider) {
        eng::Handle<eng::Node> gift = giftFullAnimator;
        eng::Tweens::FillAmount(slider.get(), 1.f, 0.3f).OnComplete([gift] {
            if (gift) gift->SetActive(true);
        });
        return;
    }
    ShowAnim();
}

// Swaps the time and mini-game labels for the claim label, so the two looks do not overlap.
void EventButton::ShowAnim() {
    if (hasSlider) Active(effectsliderFull, true);
    Active(claimLable, true);
    Active(timeLable, false);
    Active(miniGameLable, false);
    if (typeEvent == TypeEvent::WORDSPELLING && textClaim) {
        int waiting = Prefs::NumBerPassNotCollectMiniGame();
        textClaim->text = waiting >= 10 ? "9+" : std::to_string(waiting);
    }
    if (claimLable)
        if (auto* tc = TweenControl::GetInstance()) tc->ScaleFromZero(claimLable.get(), 0.3f, nullptr, EaseType::OutBack);
    if (animator) animator->SetBool("IsFull", true);
}

// Leaves the claim label as it is, so callers that need it gone hide it themselves.
void EventButton::OffAnimFull() {
    if (hasSlider) Active(effectsliderFull, false);
    if (animator) animator->SetBool("IsFull", false);
}

void EventButton::ShowAnimTextClaim() {
    if (!claimLable) return;
    eng::Node* n = claimLable.get();
    eng::Tweens::Sequence(eng::Tweens::Scale(n, 1.1f, 0.25f), eng::Tweens::Scale(n, 1.f, 0.25f));
}

void EventButton::ShowEndLevelButtonWordSpelling() {
    int l = L();
    if ((l <= 2 && WinVeskoDialog::instance) || !English() || !Prefs::ViewBtnWordSpelling()) {
        node()->SetActive(false);
        return;
    }
    node()->SetActive(true);
    bool ready = CheckLevelReadyPlayWordSpelling(false);
    bool shown = false;
    if (ready || Prefs::NumBerPassNotCollectMiniGame() > 0) {
        ShowAnimFull(false);
        shown = true;
    }
    auto [a, b] = GetPointSlider(l);
    float from, to;
    // Reaching a mark has already opened the next span at zero, so the previous level's span is
    // used to let the ring finish. Over a span of 10 levels it runs from 0.9 to 1.
    if (l == a) {
        auto [a2, b2] = GetPointSlider(l - 1);
        int d = std::max(1, b2 - a2);
        from = float(d - 1) / float(d), to = 1.f;
    } else {
        // Inside a span the ring moves by one level: at level 37 between 35 and 45 it goes from
        // 0.1 to 0.2. The minimum of 1 prevents a division by zero.
        int d = std::max(1, b - a);
        from = float(l - a - 1) / float(d), to = float(l - a) / float(d);
    }
    eng::Handle<EventButton> self = eng::HandleOf(this);
    auto set = [self](float p) {
        if (self) self->SetSlider(RingFill(p), RingFill(p));
    };
    // Shows the full look once the ring has arrived, unless it was shown before the animation. The
    // handle check covers a button destroyed in the meantime.
    auto done = [self, shown] {
        if (!self || shown) return;
        if (self->CheckLevelReadyPlayWordSpelling(false) || Prefs::NumBerPassNotCollectMiniGame() > 0) self->ShowAnimFull(false);
    };
    // Without the animation helper the ring jumps to its end value and the completion step still
    // runs.
    if (MonoUtils::instance) MonoUtils::instance->ValueToByTime(set, from, to, 0.5f, done, node());
    else {
        set(to);
        done();
    }
}

// Runs once a second while the tick is on. When time is up it stops its own tick and hides the
// node, so only a later Init or InitEndLevel brings the countdown back.
void EventButton::UpdateTime() {
    if (typeEvent == TypeEvent::MINIGAME) {
        if (!hasTime) return;
        auto* keeper = DialogControllerNew::instance;
        // A missing keeper reads as no time left, which hides the button.
        _timeSpan = keeper ? keeper->GetRemainTimeOfMinigameEvent() : eng::TimeSpan();
        if (_timeSpan.Ticks() <= 0) {
            StopTick();
            node()->SetActive(false);
        } else if (timeText) {
            timeText->text = FormatTime(_timeSpan);
        }
        return;
    }
    if (!IsWeekdayEvent(typeEvent)) return;
    eng::TimeSpan left = Hub() ? Hub()->GetTimeRemainEventCollectInDay() : eng::TimeSpan();
    if (left.Ticks() > 0 && Hub() && Hub()->IsOnEventCollect(typeEvent)) {
        if (timeText) timeText->text = FormatTime(left);
    } else {
        StopTick();
        Active(timeLable, false);
        node()->SetActive(false);
        return;
    }
    Follow();
}

// CANDY matches neither branch, so its click only plays the button sound.
void EventButton::OnClick() {
    if (Sound::instance) Sound::instance->PlayButton();
    if (IsWeekdayEvent(typeEvent)) {
        if (DialogController::instance)
            DialogController::instance->ShowDialog(WeekdayEventData::DialogOf(typeEvent), DialogShow::REPLACE_CURRENT);
        if (auto* fa = FirebaseAnalyticsController::instance)
            fa->ViewGameEvent(FirebaseAnalyticsController::GetEventName(NameOf(typeEvent)));
    } else if (typeEvent == TypeEvent::WORDSPELLING) {
        ShowMiniGame();
    }
}

void EventButton::ShowMiniGame() {
    // Either a fresh unlock or a stored waiting count opens the main dialog; otherwise the guide
    // is shown.
    bool ready = CheckLevelReadyPlayWordSpelling(false) || Prefs::NumBerPassNotCollectMiniGame() > 0;
    if (auto* keeper = DialogControllerNew::instance)
        keeper->ShowDialogWordSpelling(ready ? WordSpellingDialogStatus::MAIN : WordSpellingDialogStatus::GUILDE, true);
}

// Shows the highlighted letter from a stored text with exactly one dash, taking the part after it,
// trimmed and in upper case: "12- e" shows "E". No dash, or more than one, leaves the label empty.
void LetterTextKey::Start() {
    auto* t = node()->GetComponent<eng::Text>();
    if (!t) return;
    std::string stored = Prefs::LetterHightLightInLevel();
    size_t dash = stored.find('-');
    if (dash == std::string::npos || stored.find('-', dash + 1) != std::string::npos) {
        t->text = "";
        return;
    }
    std::string letter = stored.substr(dash + 1);
    size_t a = letter.find_first_not_of(" \t"), b = letter.find_last_not_of(" \t");
    letter = a == std::string::npos ? "" : letter.substr(a, b - a + 1);
    // The cast matters because toupper is undefined for negative char values.
    for (char& c : letter) c = char(std::toupper((unsigned char)c));
    t->text = letter;
}
