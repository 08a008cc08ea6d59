#include "events/ItemAchievementDaily.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/AchievementDialog.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"

namespace {
using Q = QuestEventDaily;
constexpr float kFill = 1.25f;

std::string Format(std::string f, int value) {
    auto at = f.find("{0}");
    if (at != std::string::npos) f.replace(at, 3, std::to_string(value));
    return f;
}

AchievementController* Ctl() { return AchievementController::Instance; }
}  // namespace

bool ItemAchievementDaily::Animating() {
    return !Prefs::FirstShowGuideOpenQuest() || Prefs::IsAutoOpenQuest() || Prefs::IsFirstTimeOpenQuest();
}

float ItemAchievementDaily::BarValue() const { return slider ? slider->value() : 0.f; }

bool ItemAchievementDaily::UpdateItemQuestDaily(bool anim, std::function<void()> callback) {
    auto* c = Ctl();
    auto active = c ? c->GetTaskInProgress() : std::vector<Q>{};
    bool shown = std::find(active.begin(), active.end(), questEvent) != active.end();
    node()->SetActive(shown);
    if (!shown) return false;
    const auto& ladder = c->QuestTarget(questEvent);
    if (ladder.empty()) return true;
    if (c->CheckFullTaskDaily(questEvent)) {
        int last = ladder.back();
        if (slider) slider->SetValueWithoutNotify(1.f);
        if (title) title->text = (Format(textTitleString, last));
        if (progressText) progressText->text = (std::to_string(last) + "/" + std::to_string(last));
    } else {
        int index = std::clamp(CUtils::GetIndexItemQuest(questEvent), 0, int(ladder.size()) - 1);
        int t = std::max(1, ladder[size_t(index)]);
        if (title) title->text = (Format(textTitleString, t));
        bool minutes = questEvent == Q::SpendTime;
        int progress = CUtils::GetProgressItemQuest(questEvent);
        int inLevel = CUtils::GetProgressQuestInLevel(questEvent);
        if (minutes) {
            progress /= 60;
            inLevel /= 60;
        }
        int shownCount = 0;
        if (Animating()) {
            if (slider) {
                if (!anim) slider->SetValueWithoutNotify(float(progress - inLevel) / float(t));
                eng::Slider* s = slider.get();
                auto tween = eng::Tweens::SliderValue(
                                 eng::TargetOf(slider), [s] { return s->value(); },
                                 [s](float v) { s->SetValueWithoutNotify(v); }, float(progress) / float(t), kFill)
                                 .OnComplete([callback] {
                                     if (callback) callback();
                                 });
                if (auto* d = AchievementDialog::instance) d->tweens.push_back(tween);
            } else if (callback) {
                callback();
            }
            shownCount = std::clamp(progress, 0, t);
        } else {
            if (slider) slider->SetValueWithoutNotify(0.f);
            shownCount = minutes ? 0 : std::clamp(progress, 0, t);
        }
        if (progressText) progressText->text = (std::to_string(shownCount) + "/" + std::to_string(t));
    }
    CUtils::SetProgressQuestInLevel(questEvent, 0);
    return true;
}

std::string ItemAchievementDaily::RewardLabel() const {
    int step = std::max(0, CUtils::GetIndexItemQuest(questEvent));
    return "x" + std::to_string(AchievementController::RewardOfStep(questEvent, step));
}

void ItemAchievementDaily::TakeSlot(const std::vector<eng::Handle<eng::Node>>& parents) {
    for (const auto& p : parents)
        if (p && p->childCount() == 0) {
            node()->SetParent(p.get(), false);
            node()->localScale = {1, 1, 1};
            ResetY();
            return;
        }
}

void ItemAchievementDaily::LeaveSlot() {
    if (auto* slot = node()->parent(); slot && slot->parent()) node()->SetParent(slot->parent(), true);
}

void ItemAchievementDaily::ResetY() { node()->anchoredPosition.y = -node()->size().y / 2; }

void ItemAchievementDaily::Init(const std::vector<eng::Handle<eng::Node>>& parents) {
    eng::Handle<ItemAchievementDaily> self = eng::HandleOf(this);
    bool shown = UpdateItemQuestDaily(false, [self] {
        if (!self || !Animating()) return;
        auto* c = Ctl();
        if (c && c->CheckDoneTaskDaily(self->questEvent) && !c->CheckFullTaskDaily(self->questEvent)) self->Claim();
    });
    bool finished = Ctl() && Ctl()->CheckFullTaskDaily(questEvent);
    bool tick = Prefs::QuestClaimInDay() >= AchievementController::MAX_CLAIM_IN_DAY && finished;
    if (tickIcon) tickIcon->SetActive(tick);
    if (tick && giftAnimator) giftAnimator->SetBool("IsOpened", true);
    if (rewardText) rewardText->text = (RewardLabel());
    if (shown) TakeSlot(parents);
}

void ItemAchievementDaily::Refresh(bool needActionClaim) {
    eng::Handle<ItemAchievementDaily> self = eng::HandleOf(this);
    bool shown = UpdateItemQuestDaily(true, [self, needActionClaim] {
        if (!self || !needActionClaim) return;
        if (auto* c = Ctl(); c && c->CheckDoneTaskDaily(self->questEvent)) self->Claim();
    });
    if (rewardText) rewardText->text = (RewardLabel());
    if (tickIcon) tickIcon->SetActive(false);
    if (shown) ResetY();
}

void ItemAchievementDaily::Claim() {
    auto* c = Ctl();
    if (!c || !c->CheckDoneTaskDaily(questEvent)) return;
    auto* d = AchievementDialog::instance;
    IsClaimed = false;
    if (d) d->RemoveTween();
    // The model pays the step and keeps the counts; remember where this kind sits so the card
    // can follow it to its replacement once the coins have landed.
    auto before = c->GetTaskInProgress();
    size_t slot = size_t(std::find(before.begin(), before.end(), questEvent) - before.begin());
    Q kind = questEvent;
    int claimsBefore = Prefs::QuestClaimInDay();
    lessThanEight = claimsBefore + 1 < AchievementController::MAX_CLAIM_IN_DAY;
    if (claimsBefore + 1 == AchievementController::MAX_CLAIM_IN_DAY && d)
        for (auto& t : d->tweens) t.Pause();  // the other cards wait for the done panel

    eng::Handle<ItemAchievementDaily> self = eng::HandleOf(this);
    eng::Vec3 from = gift ? gift->position() : node()->position();
    c->ClaimQuest(kind, from, [self, slot, kind] {
        if (!self) return;
        self->IsClaimed = true;
        auto* dialog = AchievementDialog::instance;
        auto* ctl = Ctl();
        if (!dialog || !ctl) return;
        if (dialog->lifetimeButton) dialog->lifetimeButton->interactable = !ctl->CanClaimDailyQuest();
        int claims = Prefs::QuestClaimInDay();
        bool finished = ctl->CheckFullTaskDaily(kind);
        if (claims < AchievementController::MAX_CLAIM_IN_DAY) {
            if (finished) {
                auto now = ctl->GetTaskInProgress();
                Q replacement = slot < now.size() ? now[slot] : kind;
                self->LeaveSlot();
                dialog->ChangeItemQuest(self.get(), replacement, nullptr);
            } else {
                self->RefreshTask();
            }
        } else if (claims == AchievementController::MAX_CLAIM_IN_DAY) {
            eng::Handle<AchievementDialog> dh = eng::HandleOf(dialog);
            dialog->UpdateUI([dh] {
                if (dh) dh->ShowDoneDialog(true);
            });
        } else if (!finished && !self->lessThanEight) {
            self->RefreshTask();
        }
    });
    bool finished = c->CheckFullTaskDaily(kind);
    if (giftAnimator) giftAnimator->SetTrigger(finished ? "OpenOneTime" : "Open");
    if (tickIcon) tickIcon->SetActive(finished);
    if (d && gift) d->EffectStar(gift.get());
}

void ItemAchievementDaily::RefreshTask() {
    auto* c = Ctl();
    auto* d = AchievementDialog::instance;
    if (!c || !d || c->CheckFullTaskDaily(questEvent)) return;
    LeaveSlot();
    eng::Node* copy = node()->Clone(node()->parent(), false);
    if (auto* item = copy->GetComponent<ItemAchievementDaily>()) item->SetEnabled(false);
    for (auto& child : copy->children())
        if (sfxChangeItem && child->name == sfxChangeItem->name) child->SetActive(false);
    node()->SetActive(false);
    eng::Handle<ItemAchievementDaily> self = eng::HandleOf(this);
    d->ChangeItemQuest(copy->GetComponent<ItemAchievementDaily>(), questEvent, [self] {
        if (self) self->Refresh(false);
    });
}

void ItemAchievementDaily::ShowPreview(bool show) {
    if (!preview) return;
    if (show) {
        if (auto* d = AchievementDialog::instance) d->HideAllPreview();
        preview->SetActive(true);
        preview->localScale = {0, 0, 1};
        eng::Tweens::Scale(preview.get(), 3.f, 0.25f).SetEase(eng::Ease::OutBack);
    } else {
        eng::Handle<eng::Node> p = preview;
        eng::Tweens::Scale(preview.get(), 0.f, 0.25f).OnComplete([p] {
            if (p) p->SetActive(false);
        });
    }
}
