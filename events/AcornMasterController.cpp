/*
 * Keeps the timed item rewards, a saved count and end moment per kind, and runs the label that
 * counts the time down. AddTimeAcornItem stores the end; the checks set the count to 0 once it has
 * passed and refresh whichever of the gameplay and VIP screens exist. The label shows an earned
 * item's time or, for hints, a sale, ticking once a second until the time is over and then hiding.
 * Spins have no stored state here, just a button count to refresh.
 */
#include "events/AcornMasterController.h"

#include "engine/ui/Text.h"
#include "events/CollectEventManager.h"
#include "level/MainController.h"
#include "modes/MainVipPuzzleController.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/Prefs.h"
#include "online/FirebaseAnalyticsController.h"

namespace {
constexpr const char* kSale = "LoopTimeSaleHint";
constexpr const char* kSequence = "AcornSequence";

// Refreshes one kind's button count on the gameplay screen, else (or also) on the VIP screen.
void RefreshCount(AcornItemEarn kind, bool both) {
    if (auto* m = MainController::instance) {
        switch (kind) {
            case AcornItemEarn::PICKUP: m->NumPickUpChanging(false); break;
            case AcornItemEarn::POWUP: m->NumPowUpChanging(false); break;
            case AcornItemEarn::HINT: m->NumHintChanging(); break;
            case AcornItemEarn::SPIN: m->ShowNumberSpins(); break;
            default: break;
        }
        // With both false, the VIP screen is reached only when no MainController exists.
        if (!both) return;
    }
    if (auto* v = MainVipPuzzleController::instance) {
        switch (kind) {
            case AcornItemEarn::PICKUP: v->NumPickUpChanging(); break;
            case AcornItemEarn::POWUP: v->NumPowUpChanging(); break;
            case AcornItemEarn::HINT: v->NumHintChanging(); break;
            case AcornItemEarn::SPIN: v->ShowNumberSpins(); break;
            default: break;
        }
    }
}
}  // namespace

void AcornMasterController::Awake() {
    if (instance && instance != this) {
        // Marked before the node is destroyed, so this copy's OnDestroy leaves the first one's
        // instance alone.
        _duplicate = true;
        node()->Destroy();
        return;
    }
    instance = this;
}

void AcornMasterController::OnDestroy() {
    if (!_duplicate && instance == this) instance = nullptr;
}

int AcornMasterController::GetCount(AcornItemEarn kind) {
    switch (kind) {
        case AcornItemEarn::PICKUP: return Prefs::AcornNumPickUpEarn();
        case AcornItemEarn::POWUP: return Prefs::AcornNumPowUpEarn();
        case AcornItemEarn::HINT: return Prefs::AcornNumHintEarn();
        // Kinds without a stored count give -1, which callers testing for more than 0 treat as
        // none.
        default: return -1;
    }
}

void AcornMasterController::SetCount(AcornItemEarn kind, int value) {
    switch (kind) {
        case AcornItemEarn::PICKUP: Prefs::AcornNumPickUpEarn(value); break;
        case AcornItemEarn::POWUP: Prefs::AcornNumPowUpEarn(value); break;
        case AcornItemEarn::HINT: Prefs::AcornNumHintEarn(value); break;
        default: return;
    }
}

std::string AcornMasterController::GetMoment(AcornItemEarn kind) {
    switch (kind) {
        case AcornItemEarn::PICKUP: return CUtils::GetDateTimeAcornUsingPickUp();
        case AcornItemEarn::POWUP: return CUtils::GetDateTimeAcornUsingPowUp();
        case AcornItemEarn::HINT: return CUtils::GetDateTimeAcornUsingHint();
        default: return "";
    }
}

void AcornMasterController::AddTimeAcornItem(AcornItemEarn kind, int minutes) {
    // Counted from now and not from the stored end, so times do not add up: 30 minutes granted at
    // 10:00 end at 10:30, even if 20 were still left.
    std::string end = CollectEventManager::ConverDateTimeToString(eng::Clock::Now().AddMinutes(minutes));
    switch (kind) {
        case AcornItemEarn::PICKUP: CUtils::SetDateTimeAcornUsingPickUp(end); break;
        case AcornItemEarn::POWUP: CUtils::SetDateTimeAcornUsingPowUp(end); break;
        case AcornItemEarn::HINT: CUtils::SetDateTimeAcornUsingHint(end); break;
        default: break;
    }
}

void AcornMasterController::CheckTimeHaveItem(AcornItemEarn kind) {
    eng::DateTime end = CollectEventManager::ConvertStringToDateTime(GetMoment(kind));
    // An end equal to now already counts as over. The screens are refreshed in either case.
    if (end <= eng::Clock::Now()) SetCount(kind, 0);
    CheckRefreshItem(kind);
}

// More than a query: when the time is over it also clears the count and refreshes the screens. The
// time left must be above 0 and at most MAX_LIVE_SECONDS, so an end too far ahead, as after the
// clock was set back, counts as over too.
bool AcornMasterController::checkTimeEndItemAcorn(AcornItemEarn kind, eng::Text* label) {
    eng::TimeSpan left = CollectEventManager::ConvertStringToDateTime(GetMoment(kind)) - eng::Clock::Now();
    if (label) label->text = CollectEventManager::FomatTime_2(left);
    double s = left.TotalSeconds();
    bool live = s > 0 && s <= MAX_LIVE_SECONDS;
    if (!live) {
        SetCount(kind, 0);
        CheckRefreshItem(kind);
    }
    return live;
}

// Needs both a count and time left, and hides obj if either is missing. The time check runs first,
// so the label is written even for a count of 0.
bool AcornMasterController::CheckOffItemEarnAcorn(AcornItemEarn kind, int count, eng::Node* obj, eng::Text* label) {
    bool live = checkTimeEndItemAcorn(kind, label);
    if ((count <= 0 || !live) && obj) obj->SetActive(false);
    return count > 0 && live;
}

void AcornMasterController::CheckRefreshItem(AcornItemEarn kind) {
    // Lets through the four kinds RefreshCount knows; others return before the screens are
    // touched.
    switch (kind) {
        case AcornItemEarn::PICKUP:
        case AcornItemEarn::POWUP:
        case AcornItemEarn::HINT:
        case AcornItemEarn::SPIN: break;
        default: return;
    }
    RefreshCount(kind, true);
    if (auto* m = MainController::instance) m->ShowTimeAcornByEvent(kind);
    if (auto* v = MainVipPuzzleController::instance) v->ShowTimeAcornByEvent(kind);
}

void AcornMasterController::CheckRefreshAllItem() {
    if (auto* m = MainController::instance) {
        m->RefreshNumberAllItem();
        m->ShowAllTimeAcornByEvent();
    }
    if (auto* v = MainVipPuzzleController::instance) {
        v->RefreshNumberAllItem();
        v->ShowAllTimeAcornByEvent();
    }
}

// ------------------------------------------------------------------ item timer label

void AcornMasterItemShowTime::HideAndRefresh() {
    RefreshCount(acornItemEarn, false);
    node()->SetActive(false);
}

void AcornMasterItemShowTime::StartSale() {
    CancelInvoke(kSale);
    // Set before the first pass, because that pass clears it when the sale is already over, and
    // then no repeat is scheduled.
    _isSale = true;
    LoopTimeSaleHint();
    if (_isSale) InvokeRepeating(kSale, 1.f, 1.f, [this] { LoopTimeSaleHint(); });
}

// An earned item goes ahead of a sale: a hint count above 0 starts the sequence, and a count of 0
// shows the sale if there is one.
void AcornMasterItemShowTime::ShowTimeByEvent() {
    _isSale = false;
    switch (acornItemEarn) {
        case AcornItemEarn::PICKUP:
        case AcornItemEarn::POWUP:
            if (AcornMasterController::GetCount(acornItemEarn) > 0) StartSequence();
            else HideAndRefresh();
            break;
        case AcornItemEarn::HINT:
            if (AcornMasterController::GetCount(acornItemEarn) > 0) StartSequence();
            else if (CollectEventManager::Instance && CollectEventManager::Instance->IsSaleHint()) StartSale();
            else HideAndRefresh();
            break;
        default: break;
    }
}

void AcornMasterItemShowTime::LoopTimeSaleHint() {
    auto* hub = CollectEventManager::Instance;
    // True keeps the loop going; false, or no manager, clears the count and hides the label.
    if (hub && hub->CheckTimeSaleHint(textTime.get())) return;
    AcornMasterController::SetCount(acornItemEarn, 0);
    CancelInvoke(kSale);
    _isSale = false;
    HideAndRefresh();
}

void AcornMasterItemShowTime::StartSequence() {
    CancelInvoke(kSequence);
    _firstStep = true;
    // The first step runs at once, so the label does not wait a second for its text.
    if (SequenceStep())
        InvokeRepeating(kSequence, 1.f, 1.f, [this] {
            if (!SequenceStep()) CancelInvoke(kSequence);
        });
}

// One tick; the result tells whether to go on. The count is read on the first step and kept for
// later ones, while the time left is checked on each. After StartSale it returns false, which
// leaves the label to the sale loop.
bool AcornMasterItemShowTime::SequenceStep() {
    if (_firstStep) {
        _firstStep = false;
        _count = AcornMasterController::GetCount(acornItemEarn);
        if (!AcornMasterController::instance || _count <= 0) {
            if (CollectEventManager::Instance && CollectEventManager::Instance->IsSaleHint()) StartSale();
            else HideAndRefresh();
            return false;
        }
    }
    auto* ctrl = AcornMasterController::instance;
    // Passing node() lets the check hide this label itself when the time is over.
    bool live = ctrl && ctrl->CheckOffItemEarnAcorn(acornItemEarn, _count, node(), textTime.get());
    return live && node()->activeInHierarchy() && !_isSale;
}

void AcornMasterItemShowTime::OnDestroy() {
    // The repeating calls capture this, so they must not outlive the component.
    CancelInvoke();
    _isSale = false;
}
