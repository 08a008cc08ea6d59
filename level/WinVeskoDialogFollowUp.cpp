// The end-of-level dialog's side features: weekday-event buttons and the flight of the items the
// level collected, the quest button with its countdown and first-time guide, the piggy-bank
// icon with its full-bank logic, and the one follow-up dialog that may open after the flights.
#include "engine/Clock.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/AchievementDialog.h"
#include "events/CollectEventManager.h"
#include "events/EventButton.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/WinVeskoDialog.h"
#include "puzzle/TextPreview.h"
#include "shell/ShellAnalytics.h"

using eng::Node;

namespace {
// Yields 0 while no config exists. Callers add 1 before comparing, so a stored 25 counts as level
// 26 in the checks below.
int MaxReached() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }

DialogType CollectDialogOf(TypeEvent t) {
    switch (t) {
        case TypeEvent::COLLECT_WORD: return DialogType::CollectWordDialog;
        case TypeEvent::COLLECT_LETTER: return DialogType::CollectLetterDialog;
        case TypeEvent::COLLECT_KEY: return DialogType::CollectKeyDialog;
        case TypeEvent::COLLECT_LEAF: return DialogType::CollectLeafDialog;
        default: return DialogType::CollectWordDialog;
    }
}

// A null result is acceptable to FlyItem, which then reports arrival at once, so the button still
// gets its new amount without a flight.
Node* FlyTemplateOf(TypeEvent t) {
    auto* m = MonoUtils::instance;
    if (!m) return nullptr;
    switch (t) {
        case TypeEvent::COLLECT_WORD: return m->wordFlyEndLevel.get();
        case TypeEvent::COLLECT_LETTER: return m->letterFlyEndLevel.get();
        case TypeEvent::COLLECT_KEY: return m->keyFlyEndLevel.get();
        case TypeEvent::COLLECT_LEAF: return m->fourLeafFlyEndLevel.get();
        default: return nullptr;
    }
}

bool EventRuns(TypeEvent t) { return CollectEventManager::Instance && CollectEventManager::Instance->IsOnEventCollect(t); }

IconPiggyBank* PiggyIcon(const eng::Handle<Node>& n) { return n ? n->GetComponent<IconPiggyBank>() : nullptr; }

// The resting scale is passed in rather than read here: a pulse that starts while the node is
// still enlarged would otherwise take the enlarged size as its end value.
void Pulse(Node* n, eng::Vec3 base) {
    if (!n) return;
    eng::Tweens::Sequence(eng::Tweens::Scale(n, base * 1.2f, 0.05f), eng::Tweens::Scale(n, base, 0.05f));
}
}  // namespace

void WinVeskoDialog::UpdateWeekdayEventButton() {
    for (auto& b : eventButtons)
        if (auto* button = b.get()) button->InitEndLevel();
}

void WinVeskoDialog::HideUIEndChapter(bool hide) {
    for (auto& h : eventButtonsHideTimeAcorn)
        if (auto* n = h.get()) n->SetActive(!hide);
}

void WinVeskoDialog::CountTime() {
    if (auto* t = textQuestCountDown.get())
        t->text = AchievementController::Instance ? AchievementController::Instance->TimeRefreshQuest : std::string();
}

void WinVeskoDialog::QuestButtonAtOpening() {
    Node* quest = questButton.get();
    if (!quest) return;
    // A stored maximum of 25 is the first to pass (25 + 1 >= 26). Eight claims in the day, or a
    // chapter end, keep the button hidden.
    quest->SetActive(MaxReached() + 1 >= 26 && !_isChapterEnd && Prefs::QuestClaimInDay() < 8);
    // The first-time guide overrides the line above: it shows the button even at a chapter end or
    // after eight claims. The flag set at the end of this block makes that happen once.
    if (MaxReached() + 1 > 25 && !CUtils::GetIsShowFirstGuildeQuest()) {
        quest->SetActive(true);
        if (auto* g = guideQuest.get()) {
            g->node()->SetActive(true);
            g->alpha = 0;
            eng::Tweens::Float(eng::TargetOf(g), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, 0.5f);
            if (auto* b = g->node()->GetComponent<eng::Button>()) {
                // The click handler holds a handle instead of the pointer, so a tap that comes
                // after the guide was destroyed finds null and does nothing.
                eng::Handle<Node> gh = g->node()->handle();
                b->onClick.Subscribe(g->lifetime(), [gh] {
                    if (auto* n = gh.get()) n->SetActive(false);
                });
            }
        }
        auto* canvas = quest->GetComponent<eng::Canvas>();
        if (!canvas) canvas = quest->AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        // Lifted over the dialog it stands on: the layer the guides use elsewhere lies under the
        // dialogs, where the dialog's dim would take the tap.
        const eng::Canvas* dialogCanvas = nullptr;
        // Walks from the dialog's own node up through its parents and stops at the nearest canvas,
        // whose layer and order are then copied. A dialog order of 5 gives the button 17.
        for (Node* n = node(); n && !dialogCanvas; n = n->parent()) dialogCanvas = n->GetComponent<eng::Canvas>();
        canvas->sortingLayerName = dialogCanvas ? dialogCanvas->sortingLayerName : "UI";
        canvas->sortingOrder = (dialogCanvas ? dialogCanvas->sortingOrder : 0) + 12;
        CUtils::SetIsShowFirstGuildeQuest(true);
    }
}

// Clones the template, sends it to the target and calls arrived when it lands after 0.5 s. If the
// template, the target or MonoUtils is missing, arrived runs immediately, so callers can put their
// amount update there and rely on it in both cases.
void WinVeskoDialog::FlyItem(Node* tmpl, Node* target, std::function<void()> arrived) {
    Node* parent = TextPreview::instance ? TextPreview::instance->node()->parent() : nullptr;
    if (!parent) parent = node();
    if (!tmpl || !target || !MonoUtils::instance) {
        arrived();
        return;
    }
    Node* item = tmpl->Clone(parent);
    item->SetActive(true);
    if (auto* from = posTarget.get()) item->SetPosition(from->position());
    item->localScale = {1, 1, 1};
    eng::Handle<Node> ih = item->handle();
    // The item may be destroyed during the flight. The handle covers that, and arrived still runs,
    // because it does not depend on the item.
    MonoUtils::instance->MoveByPathAndTime(item, target->position(), 0.5f, [ih, arrived] {
        if (auto* n = ih.get()) n->Destroy();
        arrived();
    });
}

void WinVeskoDialog::StartItemFlights() {
    // Remembers which opening these flights belong to. If _openings has changed by the time the
    // timer fires, follow sees the difference and opens nothing for the outdated run.
    const int opening = _openings;
    bool flew = false;
    auto* events = CollectEventManager::Instance;
    for (auto& b : eventButtons) {
        EventButton* button = b.get();
        if (!button || !EventRuns(button->typeEvent)) continue;
        // CheckShowIconPiggyBank reads this flag to let the weekday dialog go first. Each running
        // button overwrites it, so the last one in the list decides.
        isShowWeekdayDialog = button->IsFullWeekday() ? Prefs::FirstCollectRewardWeekday() : false;
        const int n = events ? events->WeekdayEventItemCollectThisLevel : 0;
        if (n <= 0) {
            button->Init(true, 0);
            continue;
        }
        Node* icon = button->icon ? button->icon.get() : button->node();
        eng::Vec3 base = icon->localScale;
        eng::Handle<Node> ih = icon->handle();
        // The button's handle is copied into the callback, and n keeps the amount, since the
        // shared counter is cleared before the item lands.
        FlyItem(FlyTemplateOf(button->typeEvent), button->node(), [b, n, ih, base] {
            if (auto* arrived = b.get()) arrived->Init(true, n);
            Pulse(ih.get(), base);
        });
        // Cleared at once so that the same items are not counted twice: another running button
        // later in this loop reads 0 and takes the branch without a flight.
        if (events) events->WeekdayEventItemCollectThisLevel = 0;
        flew = true;
    }
    auto follow = [this, opening] {
        if (opening == _openings) CheckShowDialog();
    };
    if (questButton && questButton->activeSelf() && Prefs::CanMoveItemQuest()) {
        Node* quest = questButton.get();
        eng::Vec3 base = quest->localScale;
        eng::Handle<Node> qh = quest->handle();
        FlyItem(MonoUtils::instance ? MonoUtils::instance->questEndLevel.get() : nullptr, quest,
                [qh, base] { Pulse(qh.get(), base); });
        // The delay equals the 0.5 s flight time, so a follow-up dialog does not open as soon as
        // the items take off. With nothing in the air, follow runs directly.
        Timer::Schedule(this, 0.5f, follow);
    } else if (flew) {
        Timer::Schedule(this, 0.5f, follow);
    } else {
        follow();
    }
}

// Tries the weekday dialog, then the piggy bank, then the quests, and stops at the first that
// applies. When a dialog is already showing it leaves before touching a flag, so the pending ones
// survive for a later call.
void WinVeskoDialog::CheckShowDialog() {
    auto* dc = DialogController::instance;
    if (!dc || dc->IsDialogShowing()) return;
    for (auto& b : eventButtons) {
        EventButton* button = b.get();
        if (!button || !EventRuns(button->typeEvent) || _isChapterEnd || !Prefs::FirstCollectRewardWeekday()) continue;
        // Spent before the dialog opens, so the weekday dialog does not come up again at the next
        // win.
        Prefs::FirstCollectRewardWeekday(false);
        dc->ShowDialog(CollectDialogOf(button->typeEvent), DialogShow::REPLACE_CURRENT);
        return;
    }
    if (_hasShowDialogPiggyBank) {
        // This count feeds the limit of 3 in CheckShowIconPiggyBank, which ends the repeated
        // offers.
        CUtils::SetCountShowMaxOut(CUtils::GetCountShowMaxOut() + 1);
        ShellAnalytics::SendEvent("view_item", {{"placement", "PIGGY_BANK_IN_DIALOG"}, {"promotion", "auto"}});
        dc->ShowDialog(DialogType::piggyBankDialog, DialogShow::REPLACE_CURRENT);
        return;
    }
    auto* quests = AchievementController::Instance;
    if (Prefs::FirstDoneQuest() == 1 && quests && quests->CanClaimDailyQuest() && MaxReached() + 1 > 24) {
        if (auto* open = dc->GetCurrentAs<AchievementDialog>()) {
            open->Refresh();
            Prefs::FirstDoneQuest(2);
            return;
        }
        // After the short wait the current dialog is checked again. If another one has opened
        // meanwhile, FirstDoneQuest stays at 1 and a later call can try again; 2 marks it as done.
        Timer::Schedule(this, 0.1f, [] {
            auto* d = DialogController::instance;
            if (!d || d->current) return;
            Prefs::FirstDoneQuest(2);
            Prefs::IsAutoOpenQuest(true);
            d->ShowDialog(DialogType::AchivementDialog, DialogShow::STACK);
        });
    }
}

bool WinVeskoDialog::CheckShowDialogPiggyBank() {
    auto stage = PiggyBank::GetPiggyBankData();
    auto* config = ConfigController::instance;
    // In test mode two additions are enough to fill the bank: with a start of 100 and an addition
    // of 50, a balance of 200 is raised straight to goldFull.
    if (config && config->DevTestMode && Prefs::NumberCointPiggyBankEvent() == stage.goldStart + 2 * stage.goldAddd)
        Prefs::NumberCointPiggyBankEvent(stage.goldFull);
    return Prefs::NumberCointPiggyBankEvent() == stage.goldFull && !CUtils::GetFirstFullPiggyBank();
}

// Decides whether CheckShowDialog will open the piggy bank, then shows the icon. The callback is
// handed to the icon, or called directly when the bank is closed or there is no icon; at a chapter
// end it is not called.
void WinVeskoDialog::CheckShowIconPiggyBank(std::function<void()> callBack) {
    if (_isChapterEnd) return;
    auto showIcon = [this, &callBack] {
        if (auto* icon = PiggyIcon(iconPiggyBank))
            icon->ShowByEndLevel(callBack);
        else if (callBack)
            callBack();
    };
    if (!PiggyBank::IsPiggyBankOpen()) {
        if (auto* icon = iconPiggyBank.get()) icon->SetActive(false);
        if (callBack) callBack();
        return;
    }
    const int shown = MaxReached() + 1;
    if (CheckShowDialogPiggyBank()) {
        // A pending weekday dialog takes precedence. The first-full flag then stays unset, so the
        // full bank can still be announced at a later win.
        _hasShowDialogPiggyBank = !isShowWeekdayDialog;
        if (!isShowWeekdayDialog) {
            _isFirstShowFullPiggyBank = true;
            CUtils::SetLevelShowMaxOut(shown);
            CUtils::SetFirstFullPiggyBank(true);
            // Opens a two-day window; the repeated offers below stop once it has passed.
            CUtils::SetTimeEndPiggyBank(CUtils::ConvertDateTimeToString(eng::Clock::Now().AddDays(2)));
            showIcon();
            return;
        }
    } else {
        _hasShowDialogPiggyBank = false;
    }
    const std::string end = CUtils::GetTimeEndPiggyBank();
    const bool inWindow = !end.empty() && CUtils::ConvertStringToDateTime(end) > eng::Clock::Now();
    // Repeats come exactly ten levels apart: a bank announced at level 30 is offered again at 40,
    // and because 40 is then stored, next at 50.
    if (CUtils::GetFirstFullPiggyBank() && inWindow && shown == CUtils::GetLevelShowMaxOut() + 10 &&
        CUtils::GetCountShowMaxOut() <= 3) {
        _hasShowDialogPiggyBank = true;
        _isFirstShowFullPiggyBank = false;
        CUtils::SetLevelShowMaxOut(shown);
    }
    showIcon();
}
