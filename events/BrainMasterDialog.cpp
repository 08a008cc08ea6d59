/*
 * Runs the reward ladder as a self-driving loop. InitCurrentState fills the current box, the end
 * of the fill raises that box's click, Claim checks and pays it, and OffPrevState plays the
 * closing animation and then starts InitCurrentState on the next box. The loop stops when a box
 * does not fill or the ladder ends, and the close button is released there. Progress lives in
 * Prefs, so the dialog and the progress button both read it from there, and Claim calls InitStart
 * on the buttons after a step is paid. The button's InitStart must run before its Init, which
 * relies on the full flag left by it.
 */
#include "events/BrainMasterDialog.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/WinVeskoDialog.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/LanguageControl.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "shell/HomeController.h"

namespace {

std::string Tr(std::string_view key) { return DataMultiLanguage::Get(key, LanguageControl::CurrentId()); }
void SetText(const eng::Handle<eng::Text>& t, const std::string& v) {
    if (auto* p = t.get()) p->text = v;
}
// Null for an index outside the list as well as for a dead handle, so callers need only one check.
template <class T>
T* At(const std::vector<eng::Handle<T>>& v, int i) {
    return i >= 0 && i < int(v.size()) ? v[size_t(i)].get() : nullptr;
}
int Step() { return Prefs::CurrentStepBrainMaster(); }
std::string TimeRefreshQuest() {
    return AchievementController::Instance ? AchievementController::Instance->TimeRefreshQuest : std::string("00:00:00");
}
bool OnHome() { return HomeController::instance != nullptr; }
BrainMasterButton* ButtonOf(const eng::Handle<eng::Node>& n) {
    return n ? n->GetComponent<BrainMasterButton>() : nullptr;
}
bool EndLevelDialogShown() { return bool(WinVeskoDialog::instance); }
int Steps() { return AchievementController::AllPointBrainMaster; }
// Time left of the double-reward window; zero when none is stored.
eng::TimeSpan TimeLeftX2() {
    int64_t end = Prefs::TimeBrainX2();
    return end == 0 ? eng::TimeSpan{} : eng::DateTime::FromTicks(end) - eng::Clock::Now();
}
std::string Remaining() {
    auto r = TimeLeftX2();
    return r.Minutes() > 0 ? l10n::Format("{0} min", r.Minutes()) : l10n::Format("{0} sec", r.Seconds());
}
// Sets the starting alpha at once, before the tween's first step, so a group that was just
// activated does not flash at its old alpha.
void FadeGroup(eng::CanvasGroup* g, float from, float to, std::function<void()> done = {}) {
    g->alpha = from;
    auto t = eng::Tweens::Fade(g, to, .25f);
    if (done) t.OnComplete(std::move(done));
}

}  // namespace

void CRotate::Update() { node()->localRotation += speed * eng::Time::deltaTime; }

// --- Dialog ---

void BrainMasterDialog::Start() {
    Dialog::Start();
    CountTime();
    Init();
    // On the very first showing the guide opens instead of the ladder; ShowGuide(false) then
    // starts InitCurrentState, so boxes do not fill and pay behind the guide.
    Timer::Schedule(this, timeShowDialog, [this] {
        if (Prefs::FirstShowBrainMaster() == 1) {
            firstShowGuide = true;
            ShowGuide(true);
            Prefs::FirstShowBrainMaster(2);
        } else {
            InitCurrentState();
        }
    });
    bool home = OnHome();
    if (home && MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerUp(false);
    isHideButtonShop = !home;
    SetText(title, Tr("brainMasterTitle"));
    SetText(guideTitle, Tr("brainMasterTitle"));
    // The text keys count from 1: entry 0 takes brainMasterGuide1 and entry 3 takes
    // brainMasterGuide4.
    for (int i = 0; i < 4; ++i) SetText(guideTexts[size_t(i)], Tr("brainMasterGuide" + std::to_string(i + 1)));
    SetText(tapToContinueText, Tr("tap_to_continue"));
}

void BrainMasterDialog::Update() {
    Dialog::Update();
    tick_ += eng::Time::unscaledDeltaTime;
    if (tick_ >= 1.f) {
        // Subtracting a second instead of zeroing keeps the leftover fraction, so the countdown
        // does not drift with the frame rate.
        tick_ -= 1.f;
        CountTime();
    }
}

void BrainMasterDialog::OnDestroy() {
    if (MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    // The fill and guide tweens call back through a raw this when they complete, so they must not
    // outlive the dialog.
    for (auto& b : progressBoxes)
        if (auto* p = b.get()) eng::Tweens::KillTweensOf(p);
    if (auto* g = labelX2.get()) eng::Tweens::KillTweensOf(g);
    if (auto* g = guideBlock.get()) eng::Tweens::KillTweensOf(g);
}

void BrainMasterDialog::SetCloseInteractable(bool on) {
    if (auto* b = closeButton.get()) b->interactable = on;
}

// Clears the spinner from each box before adding one, so at most one box turns. A step of -1 only
// clears.
void BrainMasterDialog::PlaceSpinner(int step) {
    for (auto& b : boxes) {
        eng::Node* light = b ? b->node()->Find("Light") : nullptr;
        if (auto* r = light ? light->GetComponent<CRotate>() : nullptr) eng::Node::Destroy(r);
    }
    if (step < 0 || step >= int(boxes.size()) - 1) return;  // the last box has no spinner
    if (eng::Node* light = boxes[size_t(step)] ? boxes[size_t(step)]->node()->Find("Light") : nullptr)
        light->AddComponent<CRotate>()->speed = 10;
}

// Draws the ladder at rest, without animation or payment. With step 3, boxes 0 to 2 are ticked
// with their content hidden, and box 3 gets the current sprite and the spinner. Fills start at 0
// because InitCurrentState animates them.
void BrainMasterDialog::Init() {
    int s = Step();
    int n = int(boxes.size());
    PlaceSpinner(s < Steps() ? s : -1);
    if (s < Steps())
        if (auto* b = At(boxes, s)) b->sprite = currentBoxSprite;
    for (int i = 0; i < n; ++i) {
        if (auto* f = At(progressBoxes, i)) f->fillAmount = 0;
        bool done = s >= Steps() || i < s;
        if (auto* t = At(tickIcons, i)) t->SetActive(done);
        if (auto* c = At(boxesContent, i)) c->SetActive(!done);
        int line = s >= Steps() ? std::min(i, int(lines.size()) - 1) : i;
        if (done && line >= 0)
            if (auto* a = At(lines, line)) a->SetBool("Active", true);
        if (auto* b = At(boxesButton, i)) {
            // Clearing first keeps a repeated Init from stacking handlers, which would call Claim
            // more than once for a click.
            b->onClick.Clear();
            if (i == n - 1)
                b->onClick.Subscribe(lifetime(), [this, i] {
                    // The last of ten boxes pays entries 9, 10 and 11. Only the third call
                    // advances the step; advancing earlier would make Step() differ from the id
                    // and the remaining calls would be refused.
                    Claim(i, i, false);
                    Claim(i, i + 1, false);
                    Claim(i, i + 2, true);
                });
            else
                b->onClick.Subscribe(lifetime(), [this, i] { Claim(i, i, true); });
        }
    }
    if (auto* g = labelX2.get()) g->node()->SetActive(Prefs::TimeBrainX2() != 0);
}

// One turn of the loop. It is entered from Start, from the end of the first guide, and half a
// second after a line changes state.
void BrainMasterDialog::InitCurrentState() {
    int s = Step();
    if (s >= int(boxes.size())) {
        SetText(message, ALL_DONE);
        return;
    }
    PlaceSpinner(s);
    // Closing stays locked while the fill and payout run; Claim unlocks it on refusal,
    // OffPrevState when no line follows.
    SetCloseInteractable(false);
    if (auto* b = At(boxes, s)) b->sprite = currentBoxSprite;
    // Not capped at 1: 7 words against a target of 2 give 3.5, and Claim only asks for a fill of
    // at least 1. A negative balance counts as 0.
    float share = float(std::max(0, Prefs::TotalWordsBrainMaster())) / float(AchievementController::CurrentTargetBrainMaster());
    if (auto* f = At(progressBoxes, s)) {
        eng::Handle<eng::Image> fh = progressBoxes[size_t(s)];
        eng::Tweens::FromTo<float>([fh](float v) {
            if (auto* p = fh.get()) p->fillAmount = v;
        }, f->fillAmount, share, 1.5f)
            .SetTarget(eng::TargetOf(f))
            .OnComplete([this, s] {
                // Raised after a partial fill too. Claim then refuses it and gives the close
                // button back.
                if (auto* b = At(boxesButton, s)) b->onClick.Raise();
            });
    }
    int remaining = 0;
    // Called for the words still missing, which come back through the reference; the returned
    // count is not needed here.
    AchievementController::GetNumBrainMasterCanClaim(remaining);
    SetText(message, l10n::Format(UiKit::Tr("brainMasterMessage"), remaining));
    // With no words there is nothing to watch, so closing need not wait 1.5 seconds for the tween
    // to end.
    if (share <= 0) SetCloseInteractable(true);
}

// Pays one reward entry for box id. It needs a covered target, the current step and a visibly full
// bar, so a click on another box, or a second click after the step has advanced, pays nothing. A
// refusal unlocks the close button.
void BrainMasterDialog::Claim(int id, int idReward, bool reUpdate) {
    int remaining = 0;
    auto* fill = At(progressBoxes, id);
    if (AchievementController::GetNumBrainMasterCanClaim(remaining) <= 0 || Step() != id || !fill || fill->fillAmount < 1) {
        SetCloseInteractable(true);
        return;
    }
    {
        // The step's reward and the step's advance reach the disk in one save: a kill between
        // them would pay the step twice or never.
        CPlayerPrefs::HeldSaves held;
        Pay(id, idReward);
        if (reUpdate) {
            // Must come before the step advances, because it subtracts the target of the current
            // step. With 7 words at step 0 it leaves 7 - 2 = 5, and step 1 then needs 5.
            AchievementController::UpdateWordBrainMasterAfterClaim();
            Prefs::CurrentStepBrainMaster(Step() + 1);
        }
    }
    CPlayerPrefs::Save();
    // The effects and button refresh below run once for a box, on its final reward, not for each
    // entry of the last box.
    if (!reUpdate) return;
    if (auto* c = confettiEffect.get()) {
        // Off and on again, so an effect still active from the previous box is enabled afresh.
        c->SetActive(false);
        c->SetActive(true);
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::Confetti);
    // The claim changed the balance and step, so the buttons outside the dialog are redrawn from
    // Prefs.
    if (auto* home = HomeController::instance)
        if (auto* b = ButtonOf(home->brainMasterButton)) b->InitStart();
    if (auto* win = WinVeskoDialog::instance.get())
        if (auto* b = ButtonOf(win->brainMasterButton)) b->InitStart();
}

// Grants the entry immediately and leaves only the visuals to timers. Each kind ends by calling
// off, which closes the box and carries the ladder on; a path that skipped it would leave the
// close button locked.
void BrainMasterDialog::Pay(int id, int idReward) {
    int kind = rewardTypes[size_t(std::clamp(idReward, 0, 11))];
    int value = rewardValues[size_t(std::clamp(idReward, 0, 11))];
    auto* mono = MonoUtils::instance;
    eng::Vec3 from = At(boxesButton, id) ? boxesButton[size_t(id)]->node()->position() : node()->position();
    // The callbacks are handed to timers and to MonoUtils, which can finish after the dialog is
    // gone, so they hold a handle and check it.
    eng::Handle<BrainMasterDialog> self(this);
    auto off = [self] {
        if (auto* d = self.get()) d->OffPrevState();
    };
    if (kind == 4) {
        needShowAnimLabel = true;
        int64_t end = Prefs::TimeBrainX2();
        // A stored end is extended, not replaced: 5 minutes on a window ending at 12:10 move it to
        // 12:15. With none stored, the window starts now.
        eng::DateTime base = end != 0 ? eng::DateTime::FromTicks(end) : eng::Clock::Now();
        Prefs::TimeBrainX2((base + eng::TimeSpan::FromMinutes(value)).Ticks());
        Timer::Schedule(this, .25f, off);
        return;
    }
    if (mono) mono->SetIndicatorGold_PlayerUp();
    if (kind == 0) {
        // Credited with the claim; the coins fly a moment later for the look.
        CurrencyController::CreditBalance(value, VirtualCurrencyFrom::BRAIN_MASTER, VirtualCurrencyValueType::GAME, "",
                                          /*needUpdateCoinUI*/ !mono);
        // The flight must use the call that does not credit, since the balance already has these
        // coins.
        Timer::Schedule(this, .5f, [self, from, value, off] {
            auto* d = self.get();
            if (!d) return;
            if (auto* m = MonoUtils::instance)
                m->MoveGoldsAndNotCreditBalance(from, value, off, d->isHideButtonShop, VirtualCurrencyFrom::BRAIN_MASTER,
                                                VirtualCurrencyValueType::GAME);
            else
                off();
        });
        return;
    }
    // Kinds other than 0, 1, 2 and 4 fall through to FLASH, and the flight below has to follow the
    // same mapping.
    VirtualCurrencyNameType type = kind == 1 ? VirtualCurrencyNameType::BEE
                                 : kind == 2 ? VirtualCurrencyNameType::HINT
                                             : VirtualCurrencyNameType::FLASH;
    ItemFly fly = kind == 1 ? ItemFly::BEE : kind == 2 ? ItemFly::HINT : ItemFly::MAGIC_WAND;
    CurrencyController::SetItems(type, value, VirtualCurrencyFrom::BRAIN_MASTER, VirtualCurrencyValueType::GAME);
    Timer::Schedule(this, .5f, [self, from, fly, off] {
        auto* d = self.get();
        if (!d) return;
        if (auto* m = MonoUtils::instance)
            m->MoveGolds(fly, from, off, 300, d->isHideButtonShop, VirtualCurrencyFrom::BRAIN_MASTER,
                         VirtualCurrencyValueType::GAME);
        else
            off();
    });
}

// Closes the box just paid. The step has already advanced, so that box is Step() - 1: after paying
// box 2 the step is 3 and p is 2.
void BrainMasterDialog::OffPrevState() {
    int n = int(boxes.size());
    if (n == 0) return;
    int p = std::clamp(Step() - 1, 0, n - 1);
    if (auto* b = At(boxes, p)) b->sprite = normalBoxSprite;
    if (auto* f = At(progressBoxes, p)) f->fillAmount = 0;
    if (p == n - 1) SetText(message, ALL_DONE);
    bool home = OnHome();
    // With a line after the box, its state changes and the next box starts. Without one the ladder
    // is over and closing is allowed.
    auto afterTick = [this, p, home] {
        if (auto* a = At(lines, p)) {
            a->SetTrigger("ChangeState");
            Timer::Schedule(this, .5f, [this] { InitCurrentState(); });
        } else {
            SetCloseInteractable(true);
        }
        // On the home screen the indicator stays raised for the whole dialog and goes down in
        // OnDestroy.
        if (!home && MonoUtils::instance) MonoUtils::instance->SetIndicatorGold_PlayerDown();
    };
    eng::Node* content = At(boxesContent, p);
    // Hidden content means this box has been closed before, so the animation and the restart of
    // the loop are not repeated.
    if (!content || !content->activeSelf()) return;
    eng::Tweens::Scale(content, {0, 0, 1}, .5f).OnComplete([this, p, afterTick] {
        if (auto* c = At(boxesContent, p)) c->SetActive(false);
        eng::Node* tick = At(tickIcons, p);
        if (!tick) {
            afterTick();
            return;
        }
        // The tick's own scale is remembered so that it grows from 70% back to its set size,
        // whatever that is.
        eng::Vec3 own = tick->localScale;
        tick->SetActive(true);
        tick->localScale = {own.x * .7f, own.y * .7f, own.z};
        eng::Tweens::Scale(tick, own, .5f).OnComplete(afterTick);
    });
}

void BrainMasterDialog::CountTime() {
    SetText(timeText, TimeRefreshQuest());
    auto* g = labelX2.get();
    if (Prefs::TimeBrainX2() != 0 && TimeLeftX2().Ticks() >= 0) {
        // Fades in only after a claim has just added minutes. A window that was already running is
        // shown plainly by the line below.
        if (g && !g->node()->activeSelf() && needShowAnimLabel) {
            needShowAnimLabel = false;
            g->node()->SetActive(true);
            FadeGroup(g, 0, 1);
        }
        if (g) g->node()->SetActive(true);
        SetText(timeBrainX2Text, Remaining());
    } else if (g && g->node()->activeSelf()) {
        eng::Handle<eng::CanvasGroup> h = labelX2;
        FadeGroup(g, g->alpha, 0, [h] {
            if (auto* p = h.get()) {
                p->node()->SetActive(false);
                // Alpha returns to 1 while hidden, because the label can be shown again without a
                // fade.
                p->alpha = 1;
            }
        });
    }
}

void BrainMasterDialog::ShowGuide(bool show) {
    auto* g = guideBlock.get();
    if (!g) return;
    if (show) {
        g->node()->SetActive(true);
        FadeGroup(g, 0, 1);
        return;
    }
    eng::Handle<eng::CanvasGroup> h = guideBlock;
    FadeGroup(g, g->alpha, 0, [this, h] {
        if (auto* p = h.get()) p->node()->SetActive(false);
        // Only the guide of the first showing holds the ladder back. Closing it later must not
        // start another fill.
        if (firstShowGuide) {
            firstShowGuide = false;
            InitCurrentState();
        }
    });
}

// --- Button ---

void BrainMasterButton::InitStart() {
    int level = ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1;
    int step = Prefs::CurrentStepBrainMaster();
    if (level < Const::LevelShowBrainMaster || (step >= AchievementController::AllPointBrainMaster &&
                                                 Prefs::BrainMasterLevelRemaining() < 0)) {
        node()->SetActive(false);
        return;
    }
    // A finished ladder keeps its button, with a tick and an empty slider, while the
    // remaining-level count is not below 0.
    isDone = step >= AchievementController::AllPointBrainMaster;
    if (auto* t = tickIcon.get()) t->SetActive(isDone);
    if (auto* t = timeText.get()) t->node()->SetActive(!isDone);
    if (isDone) {
        if (auto* n = claimLabel.get()) n->SetActive(false);
        if (auto* n = timeLabel.get()) n->SetActive(true);
        if (auto* n = effectSliderFull.get()) n->SetActive(false);
        SetSlider(0, 0);
        return;
    }
    // With the end-of-level dialog up the text shows words such as 3/5; elsewhere it shows the
    // time to the refresh.
    onlyShowTime = !EndLevelDialogShown();
    node()->SetActive(true);
    if (auto* n = claimLabel.get()) n->SetActive(false);
    if (auto* n = x2Label.get()) n->SetActive(Prefs::TimeBrainX2() != 0);
    // Started once, so a repeated InitStart does not restart the running second.
    if (!counting_) {
        counting_ = true;
        tick_ = 0;
        CountTime();
    }
    ShowAnimTextClaim();
    int b = std::max(Prefs::TotalWordsBrainMaster(), 0);
    int target = AchievementController::CurrentTargetBrainMaster();
    if (!onlyShowTime)
        if (auto* t = timeText.get()) t->text = l10n::Format("{0}/{1}", std::min(b, target), target);
    // FormatSlider scales a full bar to .815. With 2 of 5 words, .4 becomes .326 and the point
    // turns by about -117 degrees.
    float v = FormatSlider(float(b) / float(target));
    SetSlider(v, v);
    if (b >= target) {
        AnimFull();
    } else {
        isFull = false;
        if (auto* n = claimLabel.get()) n->SetActive(false);
        if (auto* n = timeLabel.get()) n->SetActive(true);
        if (auto* n = effectSliderFull.get()) n->SetActive(false);
    }
}

void BrainMasterButton::ShowAnimTextClaim() {
    int remaining = 0;
    std::string count = std::to_string(AchievementController::GetNumBrainMasterCanClaim(remaining));
    if (auto* t = notiText.get()) {
        t->text = count;
        // The badge is the text's parent node, so hiding it at zero hides the number as well.
        if (eng::Node* badge = t->node()->parent()) badge->SetActive(count != "0");
    }
}

void BrainMasterButton::AnimFull() {
    if (auto* n = claimLabel.get()) n->SetActive(true);
    if (auto* n = timeLabel.get()) n->SetActive(false);
    if (auto* n = effectSliderFull.get()) n->SetActive(true);
    isFull = true;
}

// Both points vanish at zero, where there is no arc for them to mark. The negative angle turns the
// moving point clockwise.
void BrainMasterButton::SetSlider(float value, float valueRotate) {
    if (auto* s = slider.get()) s->fillAmount = value;
    if (auto* p = pointRotate.get()) p->localRotation = -360.f * valueRotate;
    bool show = value > 0;
    if (auto* p = pointRotate.get()) p->SetActive(show);
    if (auto* p = staticPoint.get()) p->SetActive(show);
}

void BrainMasterButton::CountTime() {
    // At the end of a level the same text holds the word count, which the clock must not
    // overwrite.
    if (onlyShowTime)
        if (auto* t = timeText.get()) t->text = TimeRefreshQuest();
    if (auto* n = x2Label.get()) n->SetActive(Prefs::TimeBrainX2() != 0);
}

// Expects the level's words to be in the balance already and subtracts them to find the start.
// With 12 words, 4 of them new, and a target of 10, the fill runs from 8 to 10.
void BrainMasterButton::Init() {
    int level = ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() + 1 : 1;
    int step = Prefs::CurrentStepBrainMaster();
    bool finished = step >= AchievementController::AllPointBrainMaster && Prefs::BrainMasterLevelRemaining() < 0;
    if (level <= 20 || finished || isDone) return;
    int current = std::max(Prefs::TotalWordsBrainMaster(), 0);
    int target = AchievementController::CurrentTargetBrainMaster();
    if (isFull && current - WordsGetInLevel >= target) {  // full before this level's words
        if (auto* g = giftAnimator.get()) g->SetActive(true);
        return;
    }
    isFull = false;
    animFrom_ = float(current - WordsGetInLevel);
    animTo_ = float(std::min(current, target));
    animTime_ = 0;
    animating_ = true;
    // Draws the starting point at once, replacing the final fill that InitStart may have left on
    // screen.
    ShowFill(animFrom_);
}

void BrainMasterButton::ShowFill(float words) {
    int target = AchievementController::CurrentTargetBrainMaster();
    if (target <= 0) return;
    float v = FormatSlider(std::clamp(words / float(target), 0.f, 1.f));
    SetSlider(v, v);
    if (!onlyShowTime)
        if (auto* t = timeText.get()) t->text = l10n::Format("{0}/{1}", int(words), target);
}

void BrainMasterButton::Update() {
    if (animating_) {
        animTime_ += eng::Time::deltaTime;
        // Capped at 1, so a long frame ends exactly on animTo_ instead of past it. The fill takes
        // one second.
        float k = std::min(animTime_ / 1.f, 1.f);
        ShowFill(animFrom_ + (animTo_ - animFrom_) * k);
        if (k >= 1) {
            animating_ = false;
            // Asks the balance rather than animTo_, which is cut to the target.
            if (std::max(Prefs::TotalWordsBrainMaster(), 0) >= AchievementController::CurrentTargetBrainMaster()) {
                if (auto* g = giftAnimator.get()) g->SetActive(true);
                AnimFull();
            }
        }
    }
    if (!counting_) return;
    tick_ += eng::Time::unscaledDeltaTime;
    if (tick_ >= 1.f) {
        tick_ -= 1.f;
        CountTime();
    }
}

void BrainMasterButton::OnDisable() {
    // Enabling the button again must not bring back an old gift; Init shows it anew when it is
    // due.
    if (auto* g = giftAnimator.get()) g->SetActive(false);
}
