/*
 * Gives the three bee dialogs their behaviour and builds their node trees in code. Register stores
 * one builder for each dialog; a builder adds the dialog's component and fills its handles, and
 * the component's Start then reads those handles to set texts and start actions. The intro adds
 * its bees on a tap and lets them fly over the board once it has hidden. The reward needs no tap:
 * its bees fly to the header's counter first, then are added and sent over the board. The shop
 * passes its cards to a hook and reports its three placements.
 */
#include "level/BeeDialogs.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "engine/ui/Image.h"
#include "foundation/UiKit.h"
#include "level/Bee.h"
#include "level/LevelFigures.h"
#include "level/MainController.h"
#include "localisation/TextFormat.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/WordRegion.h"
#include "shell/ShellAnalytics.h"
#include "shop/PlacementIAP.h"

namespace {

// Reports the gain to analytics and changes no count; the callers raise the stored count
// themselves through SetBee. Without an analytics controller it does nothing.
void EarnBees(int value) {
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(VirtualCurrencyNameType::BEE, value, VirtualCurrencyFrom::GUIDE,
                                FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                FirebaseAnalyticsController::GetCurrentLevelName(), "");
}

// The stored end is in clock ticks and the comparison is strict, so at the exact end tick the
// reward no longer runs.
bool LimitedBeeRewardRuns() { return Prefs::TimeLimitedFirefly() > eng::Clock::Now().Ticks(); }

// The number is put into the translated format here. A dialog without a message label is left as
// it is.
void SetMessage(Dialog& d, const std::string& format, int n) {
    if (d.message) d.message->text = l10n::Format(format, n);
}

}  // namespace

// ---- BeeIntroDialog ----

void BeeIntroDialog::Start() {
    Dialog::Start();
    if (numBeeText) numBeeText->text = std::to_string(NUM_BEE);
    if (auto* b = claimButton.get()) {
        // Clearing first leaves Claim as the one handler, so a single tap cannot add the bees
        // twice.
        b->onClick.Clear();
        b->onClick.Subscribe(lifetime(), [this] { Claim(); });
        b->interactable = true;
    }
    SetMessage(*this, UiKit::Tr("bee_intro_format"), NUM_BEE);
}

void BeeIntroDialog::Claim() {
    // While the limited-time bee reward runs the level was already built with bees.
    bool free = LimitedBeeRewardRuns();
    PlayButton();
    // The new count is stored before the dialog closes and before the timer calls BuildBee, so the
    // bees are owned by the time they fly, and stay owned if no board is there then.
    CurrencyController::SetBee(CurrencyController::GetBee() + NUM_BEE);
    EarnBees(NUM_BEE);
    Close();
    MainController* mc = MainController::instance;
    // When bees are still to fly, the lock object goes on and touch goes off; when the board
    // already has its bees, both go the other way and play can go on at once.
    if (mc && mc->lockInputUI) mc->lockInputUI->SetActive(!free);
    BoardServices::Get().SetIsTouch(free);
    // The dialog takes some time to hide, and a second tap in that time would add another 12 bees.
    if (claimButton) claimButton->interactable = false;
    if (free) return;
    // The delayed call is owned by a component other than this dialog, because the dialog is
    // already closing. MonoUtils is preferred and the board is the fallback.
    eng::Component* owner = MonoUtils::instance ? static_cast<eng::Component*>(MonoUtils::instance)
                                                : static_cast<eng::Component*>(WordRegion::instance);
    if (!owner) return;
    // Waits until the dialog has hidden, then looks the board up again, as it may have gone in the
    // meantime.
    Timer::Schedule(owner, hidingAnimation, [] {
        if (WordRegion::instance) BoardBee::BuildBee(*WordRegion::instance, true, false);
    });
}

// ---- BeeRewardDialog ----

void BeeRewardDialog::Start() {
    Dialog::Start();
    showing = eng::HandleOf(this);
    // This hook outlives the dialog, so it captures nothing and goes through the static handle. It
    // returns null once the dialog is destroyed, no longer showing or without a bee point.
    BoardBee::rewardDialogBeePoint = [] {
        BeeRewardDialog* d = showing.get();
        return d && d->IsShowing() && d->beePoint ? d->beePoint.get() : nullptr;
    };
    if (numBeeText) numBeeText->text = std::to_string(NUM_BEE);
    SetMessage(*this, UiKit::Tr("bee_reward_format"), NUM_BEE);
    if (!CPlayerPrefs::GetBool("show_intro_bee", false)) CUtils::SetShowIntroBee();
    Timer::Schedule(this, 1.f, [this] { MoveBee(); });
}

void BeeRewardDialog::OnDestroy() {
    // Clears the handle only if it still points to this dialog; a newer one that has taken the
    // place keeps it.
    if (showing.get() == this) showing.reset();
    Dialog::OnDestroy();
}

void BeeRewardDialog::MoveBee() {
    LevelFigures* figures = LevelFigures::instance;
    if (figures) figures->SetNumBee(true, false);
    // The flight can end after the dialog is gone. The bees are then still added and sent over the
    // board, and just the Claim step is skipped.
    auto self = eng::HandleOf(this);
    auto done = [self] {
        CurrencyController::SetBee(CurrencyController::GetBee() + NUM_BEE);
        // Runs before Claim closes the dialog, since the start point hook answers only while the
        // dialog is showing.
        if (WordRegion::instance) BoardBee::BuildBee(*WordRegion::instance, true, true);
        if (self) self->Claim();
    };
    // The bees aim at the counter's icon, else at the whole bee button. Without LevelFigures there
    // is no target, and the bees are given at once without a flight.
    eng::Node* to = figures && figures->iconBee ? figures->iconBee.get() : (figures ? figures->beeButton.get() : nullptr);
    if (MonoUtils::instance && beePoint && to)
        MonoUtils::instance->CollectBee(4, beePoint->position(), to->position(), done, 30, VirtualCurrencyFrom::NONE);
    else
        done();
}

void BeeRewardDialog::Claim() {
    // Marks, analytics and closing happen once however often this is called. The bees themselves
    // are added in MoveBee's callback, not here.
    if (_claimed) return;
    _claimed = true;
    CUtils::SetShowDialogRewardBee(true);
    CUtils::SetLevelVideoRewardBee(-1);
    EarnBees(NUM_BEE);
    if (MainController::instance && LevelFigures::instance) LevelFigures::instance->SetNumBee(true, false);
    Close();
}

// ---- BeeShopDialog ----

void BeeShopDialog::Start() {
    Dialog::Start();
    for (auto& card : beeItemShop)
        if (card && BeeDialogLinks::initBeeItemShop) BeeDialogLinks::initBeeItemShop(card.get());
    // Each placement carries its name as text because the plain event used without a hook sends a
    // string, not the enum value.
    const std::pair<PlacementIAP, const char*> placements[] = {{PlacementIAP::BEE_PACK2_IN_DIALOG, "BEE_PACK2_IN_DIALOG"},
                                                               {PlacementIAP::BEE_PACK3_IN_DIALOG, "BEE_PACK3_IN_DIALOG"},
                                                               {PlacementIAP::BEE_PACK4_IN_DIALOG, "BEE_PACK4_IN_DIALOG"}};
    for (auto& [p, name] : placements) {
        if (BeeDialogLinks::viewItem)
            BeeDialogLinks::viewItem(p, "auto");
        else
            ShellAnalytics::SendEvent("view_item", {{"placement", name}, {"promotion", "auto"}});
    }
}

// ---- templates ----

namespace {

void BuildIntro(eng::Node& root) {
    auto* d = root.AddComponent<BeeIntroDialog>();
    d->dialogType = DialogType::BeeIntroDialog;
    eng::Vec2 size{560, 560};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("bee_dialog_title"), "");
    DialogViews::MessageUnderTitle(*d, size, 110);  // the bee and its count below the words
    eng::Node* icon = UiKit::Box("Bee", shell.panel, {130, 130}, {0, -10});
    UiKit::AddImage(icon, "bee");
    // The "12" is a first text; Start writes NUM_BEE over it.
    d->numBeeText = eng::HandleOf(UiKit::Display(UiKit::Label("NumBee", icon, "12", 44, {120, 60}, {0, -95}, UiKit::Palette::Title)));
    // Built without a handler, as Start subscribes Claim. With a height of 560 the button sits at
    // y = -280 + 70 = -210.
    d->claimButton = eng::HandleOf(
        UiKit::MakeButton("ClaimButton", shell.panel, UiKit::Tr("claim"), {240, 84}, {0, -size.y / 2 + 70}, UiKit::Palette::Green));
}

void BuildReward(eng::Node& root) {
    auto* d = root.AddComponent<BeeRewardDialog>();
    d->dialogType = DialogType::BeeRewardDialog;
    eng::Vec2 size{560, 520};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("bee_dialog_title"), "");
    DialogViews::MessageUnderTitle(*d, size, 110);
    eng::Node* point = UiKit::Box("BeePoint", shell.panel, {130, 130}, {0, -20});
    UiKit::AddImage(point, "bee");
    // This point serves twice: as the start of the flight to the counter and, through the hook, as
    // the start of the flight over the board.
    d->beePoint = point->handle();
    d->numBeeText = eng::HandleOf(UiKit::Display(UiKit::Label("NumBee", point, "5", 44, {120, 60}, {0, -95}, UiKit::Palette::Title)));
}

void BuildShop(eng::Node& root) {
    auto* d = root.AddComponent<BeeShopDialog>();
    d->dialogType = DialogType::BeeShopDialog;
    eng::Vec2 size{600, 700};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("bee_dialog_title"), UiKit::Tr("bee_shop_more"));
    for (int i = 0; i < 3; ++i) {
        // The cards stand at x = -180, 0 and 180; at 160 wide that leaves 20 between neighbours.
        eng::Node* card = UiKit::Box("BeeItemShop" + std::to_string(i), shell.panel, {160, 220}, {-180.f + 180.f * i, -60});
        UiKit::AddImage(card, "panel_small", eng::Color::White());
        UiKit::AddImage(UiKit::Box("Icon", card, {110, 110}, {0, 30}), "bee")->raycastTarget = false;
        d->beeItemShop.push_back(card->handle());
    }
    auto self = eng::HandleOf(d);
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, UiKit::Palette::Red,
                      [self] {
                          if (self) self->Close();
                      });
}

}  // namespace

void BeeDialogs::Register() {
    const std::pair<DialogType, std::pair<const char*, eng::Templates::Builder>> rows[] = {
        {DialogType::BeeIntroDialog, {BeeIntroDialog::TEMPLATE, BuildIntro}},
        {DialogType::BeeRewardDialog, {BeeRewardDialog::TEMPLATE, BuildReward}},
        {DialogType::BeeShopDialog, {BeeShopDialog::TEMPLATE, BuildShop}},
    };
    for (auto& [type, row] : rows) {
        // A template already registered and a slot already filled are both kept, so calling
        // Register again changes nothing. The slot's index is the dialog type's number.
        if (!eng::Templates::Has(row.first)) eng::Templates::Register(row.first, row.second);
        if (DialogController::instance && DialogController::instance->baseDialogs[int(type)].empty())
            DialogController::instance->baseDialogs[int(type)] = row.first;
    }
}
