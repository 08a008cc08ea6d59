/*
 * Builds four prompt dialogs from code and drives what their buttons do. The builders in
 * PlatformPromptViews create the nodes and store handles to them in the dialog component; for the
 * tracking and notification prompts, Start then calls Init, which fills in texts, binds the
 * buttons and picks the visible parts. RegisterTemplates ties each builder to a template name, and
 * AssignSlots puts the same names into the dialog manager's slots. The tracking reward rests on
 * two pieces of state, the saved claimed flag and HasRewardATT in ConfigController, which
 * RewardOwed and Claim keep in step.
 */
#include "shell/PlatformPromptDialogs.h"

#include "engine/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/DialogViews.h"
#include "foundation/MonoUtils.h"
#include "foundation/Sound.h"
#include "foundation/UiKit.h"
#include "localisation/TextFormat.h"
#include "shell/FeedbackForm.h"
#include "shell/HomeController.h"
#include "shell/PlatformPrompts.h"
#include "foundation/Const.h"

namespace {
// Does nothing for an empty handle, so a template may leave a part out.
void SetShown(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
// Clears the old handlers before adding the new one. Init can run twice on the same dialog, from
// Start and again from OpenSetting, and without the clearing one tap would act twice.
void Rebind(const eng::Handle<eng::Button>& b, std::function<void()> fn) {
    if (auto* p = b.get()) {
        p->onClick.Clear();
        p->onClick.Subscribe(std::move(fn));
    }
}
void ButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}
}  // namespace

void AllowTrackingDialog::Start() {
    Dialog::Start();
    Init(RewardOwed());
}

// Exactly one of the two blocks ends up visible. They share the same area of the dialog, with
// Claim at the height of Allow and Later, so showing both would overlap the buttons.
void AllowTrackingDialog::Init(bool hasReward) {
    if (auto* t = numRewardText.get()) t->text = "+" + std::to_string(REWARD);
    Rebind(allowButton, [this] { OpenSetting(); });
    Rebind(laterButton, [this] { Close(); });
    Rebind(claimBtn, [this] { Claim(); });
    if (auto* m = message.get()) m->text = l10n::Format(UiKit::Tr("allow_tracking_reward"), REWARD);
    SetShown(rewardBlock, hasReward);
    SetShown(mainBlock, !hasReward);
}

bool AllowTrackingDialog::RewardClaimed() { return CUtils::GetIsClaimAchievementAllowTracking(); }

// More than a query: when tracking is allowed it raises HasRewardATT, which then stays up until
// Claim lowers it. A flag raised earlier therefore still counts when tracking is not allowed now.
// A claimed reward ends the check first, so the flag is not raised again after payment.
bool AllowTrackingDialog::RewardOwed() {
    auto* config = ConfigController::instance;
    if (!config || RewardClaimed()) return false;
    if (RequestATTracking::Instance && RequestATTracking::Instance->IsAllowed()) config->HasRewardATT = true;
    return config->HasRewardATT;
}

bool AllowTrackingDialog::OfferReward() {
    auto* dc = DialogController::instance;
    // RewardOwed comes last because it can change HasRewardATT; with another dialog showing it is
    // not reached.
    if (!dc || dc->IsDialogShowing() || !RewardOwed()) return false;
    dc->ShowDialog(DialogType::AllowTracking, DialogShow::DONT_SHOW_IF_OTHERS_SHOWING);
    return true;
}

void AllowTrackingDialog::OpenSetting() {
    ButtonSound();
    CUtils::SetToSettingATT(true);  // the home screen checks the permission when the player is back
    if (RequestATTracking::Instance) RequestATTracking::Instance->OpenSettingsIOS();
    // The settings answer at once on this platform: the player is back straight away, and the
    // prompt turns to its reward when tracking is now allowed.
    if (HomeController::instance) HomeController::instance->CheckTurnOnATT();
    // Read only after the home screen's check, which has to come first to have any effect here.
    // Without the flag the dialog stays on its main block.
    if (ConfigController::instance && ConfigController::instance->HasRewardATT) Init(true);
}

// Pays the reward once. The button is locked first, so a second tap returns early, and the claimed
// flag is set before the coins fly, so closing the dialog during the flight does not make the
// reward due again.
void AllowTrackingDialog::Claim() {
    if (auto* b = claimBtn.get()) {
        if (!b->interactable) return;
        b->interactable = false;
    }
    ButtonSound();
    CUtils::SetIsClaimAchievementAllowTracking(true);
    if (ConfigController::instance) ConfigController::instance->HasRewardATT = false;
    // The coins may land after the dialog has gone, so the closing step holds a handle instead of
    // this.
    auto alive = eng::HandleOf(this);
    auto done = [alive] {
        if (auto* self = alive.get()) self->Close();
    };
    if (auto* mono = MonoUtils::instance) {
        // Without a start node the coins fly from the world origin.
        eng::Vec3 from = posMoveGold ? posMoveGold->position() : eng::Vec3{};
        mono->MoveGolds(from, REWARD, done, false, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::FREE);
    } else {
        // With no MonoUtils there is no flight: the balance is credited directly and the dialog
        // closes at once.
        CurrencyController::CreditBalance(REWARD, VirtualCurrencyFrom::NONE, VirtualCurrencyValueType::FREE);
        done();
    }
}

void AllowTrackingEntry::Start() {
    if (AllowTrackingDialog::RewardClaimed()) node()->SetActive(false);
}

void AllowTrackingEntry::Open() {
    ButtonSound();
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::AllowTracking, DialogShow::STACK);
}

void NotificationDialog::Start() {
    Dialog::Start();
    Init();
}

// Sets the opening state: Yes and Close visible, Claim hidden, the first gift in place of the
// second. Claim and the second gift lie over the parts shown here, so a change of state has to
// hide one set before showing the other.
void NotificationDialog::Init() {
    Rebind(yesButton, [this] { ShowOrOpenSetting(); });
    Rebind(claimButton, [this] { Claim(); });
    Rebind(closeButton, [this] { Close(); });
    if (auto* b = yesButton.get()) b->node()->SetActive(true);
    if (auto* b = closeButton.get()) b->node()->SetActive(true);
    if (auto* b = claimButton.get()) b->node()->SetActive(false);
    if (auto* m = message.get()) {
        // The amount is the tracking prompt's constant, so a change there changes this text and
        // the number below as well.
        m->text = l10n::Format(UiKit::Tr("notification_reward"), AllowTrackingDialog::REWARD);
        m->node()->SetActive(true);
    }
    if (auto* t = numText.get()) t->text = "+" + std::to_string(AllowTrackingDialog::REWARD);
    if (auto* t = title.get()) t->text = UiKit::Tr("never_miss_out");
    if (auto* t = message2Text.get()) t->node()->SetActive(false);
    SetShown(gift1, true);
    SetShown(gift2, false);
}

// Closes the prompt before the form opens, and touches no member of the dialog after Close. If no
// node carries the tag, or it has no FeedbackForm, the prompt just closes.
void FeedbackRateDialog::ShowFeedBackRate() {
    ButtonSound();
    Close();
    eng::Node* holder = eng::Engine::Instance().FindWithTag("Feedback");
    if (!holder) return;
    if (auto* form = holder->GetComponent<FeedbackForm>()) form->Show();
}

void FeedbackRateDoneDialog::Start() {
    Dialog::Start();
    if (auto* m = message.get()) m->text = l10n::Format(UiKit::Tr("feedback_thanks_message"), Const::NAME_GAME);
}

namespace PlatformPromptViews {
namespace {
using eng::Node;
using eng::Vec2;
namespace P = UiKit::Palette;

// Hands back two handles: the coin, whose position is where a reward flight starts, and its number
// label, left empty for Init to fill. The label sits 110 to the right, so a coin at x = -50 gets
// its number at x = 60.
void Coins(Node* parent, eng::Handle<Node>& pos, eng::Handle<eng::Text>& num, Vec2 at) {
    Node* coin = UiKit::Box("Coin", parent, {90, 90}, at);
    UiKit::AddImage(coin, "coin");
    pos = coin->handle();
    num = eng::HandleOf(UiKit::Label("Num", parent, "", 36, {160, 60}, {at.x + 110, at.y}, P::Title));
}

void BuildTracking(Node& root) {
    auto* d = root.AddComponent<AllowTrackingDialog>();
    Vec2 size{560, 560};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("allow_tracking_caps"), "");
    Node* mainBlock = UiKit::Stretch("MainBlock", shell.content);
    // Made without click handlers; Init binds them through the stored handles.
    d->allowButton = eng::HandleOf(UiKit::MakeButton("Allow", mainBlock, UiKit::Tr("allow"), {220, 80}, {-120, -190}, P::Green));
    d->laterButton = eng::HandleOf(UiKit::MakeButton("Later", mainBlock, UiKit::Tr("later"), {220, 80}, {120, -190}, P::Orange));
    Node* reward = UiKit::Stretch("RewardBlock", shell.content);
    Coins(reward, d->posMoveGold, d->numRewardText, {-50, -100});
    d->claimBtn = eng::HandleOf(UiKit::MakeButton("Claim", reward, UiKit::Tr("claim"), {260, 80}, {0, -190}, P::Green));
    d->mainBlock = mainBlock->handle();
    d->rewardBlock = reward->handle();
}

void BuildNotification(Node& root) {
    auto* d = root.AddComponent<NotificationDialog>();
    Vec2 size{560, 600};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("never_miss_out"), "");
    d->message2Text = eng::HandleOf(UiKit::Label("Message2", shell.panel, UiKit::Tr("thank_you_short"), 32, {480, 120}, {0, 60}));
    Node* gift1 = UiKit::Box("Gift1", shell.content, {120, 120}, {0, -60});
    UiKit::AddImage(gift1, "gift");
    Node* gift2 = UiKit::Box("Gift2", shell.content, {120, 120}, {0, -60});
    UiKit::AddImage(gift2, "chest");
    d->gift1 = gift1->handle();
    d->gift2 = gift2->handle();
    Coins(shell.content, d->posMoveGold, d->numText, {-50, -150});
    d->yesButton = eng::HandleOf(UiKit::MakeButton("Yes", shell.content, UiKit::Tr("yes"), {220, 80}, {-120, -230}, P::Green));
    d->closeButton = eng::HandleOf(UiKit::MakeButton("Close", shell.content, UiKit::Tr("later"), {220, 80}, {120, -230}, P::Orange));
    d->claimButton = eng::HandleOf(UiKit::MakeButton("Claim", shell.content, UiKit::Tr("claim"), {260, 80}, {0, -230}, P::Green));
}

// This dialog has no Init, so its buttons get their handlers here, at build time.
void BuildFeedback(Node& root) {
    auto* d = root.AddComponent<FeedbackRateDialog>();
    Vec2 size{560, 460};
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("feedback_dialog_title"), UiKit::Tr("feedback_invite"));
    UiKit::MakeButton("Send", shell.content, UiKit::Tr("write_to_us"), {280, 80}, {-0, -150}, P::Green, [d] { d->ShowFeedBackRate(); });
    // Placed 40 in from the top right corner: for a size of 560 by 460 that is {240, 190} from the
    // centre.
    UiKit::MakeButton("Close", shell.panel, "X", {64, 64}, {size.x / 2 - 40, size.y / 2 - 40}, P::Red, [d] { d->Close(); });
}

void BuildFeedbackDone(Node& root) {
    auto* d = root.AddComponent<FeedbackRateDoneDialog>();
    Vec2 size{560, 420};
    // The message starts empty because FeedbackRateDoneDialog::Start writes it with the game's
    // name.
    auto shell = DialogViews::BuildShell(root, *d, size, UiKit::Tr("thank_you_caps"), "");
    UiKit::MakeButton("Ok", shell.content, UiKit::Tr("ok"), {220, 80}, {0, -130}, P::Green, [d] { d->Close(); });
}
}  // namespace

// The names must match those in AssignSlots exactly, as the string is the link between a slot and
// its builder.
void RegisterTemplates() {
    eng::Templates::Register("Dialog/AllowTrackingDialog", BuildTracking);
    eng::Templates::Register("Dialog/NotificationDialog", BuildNotification);
    eng::Templates::Register("Dialog/FeedbackRateDialog", BuildFeedback);
    eng::Templates::Register("Dialog/FeedbackRateDoneDialog", BuildFeedbackDone);
}

void AssignSlots(DialogController& dialogs) {
    dialogs.baseDialogs[int(DialogType::AllowTracking)] = "Dialog/AllowTrackingDialog";
    dialogs.baseDialogs[int(DialogType::Notification)] = "Dialog/NotificationDialog";
    dialogs.baseDialogs[int(DialogType::FeedbackRateDialog)] = "Dialog/FeedbackRateDialog";
    dialogs.baseDialogs[int(DialogType::FeedBackRateDoneDialog)] = "Dialog/FeedbackRateDoneDialog";
}
}  // namespace PlatformPromptViews
