/*
 * Runs the claim cycle of the reward cards. On Start the feedback, purchase and install cards read
 * their progress and saved claim flag, bind their buttons and let Config_UI choose what to show. A
 * claim tests the saved flag, sets it and calls CallMoveCoin, which credits the balance at once
 * and starts the coin flight a quarter of a second later. The claim then redraws the card as
 * claimed and has AchievementController recount.
 */
#include "events/AchievementItem.h"

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "events/AchievementDialog.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "level/MainController.h"
#include "online/FirebaseAnalyticsController.h"
#include "shell/DialogControllerNew.h"
#include "shell/FeedbackForm.h"
#include "shop/PromotionController.h"

namespace {
// A card uses its amount both for the text in SetReward and for the payment in Claim, so the two
// agree.
constexpr int kFeedbackCoins = 150, kPurchaseCoins = 300, kInstallCoins = 150;

void Active(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
void ButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}
void CloseAchievementDialog() {
    if (auto* dc = DialogController::instance)
        if (auto* d = dc->GetAchievementDialog()) d->Close();
}
void UnlockAchievement(const char* id) {
    if (auto* fa = FirebaseAnalyticsController::instance) fa->SendEventUnlockAchievement(id);
}

// Accessors of one app's saved claim flag. Both are null for an id without a flag, so callers test
// them before the call.
struct InstallFlags {
    bool (*get)();
    void (*set)(bool);
};
InstallFlags FlagsOf(GameID id) {
    switch (id) {
        case GameID::QAB: return {CUtils::GetIsClaimAchievementInstallQAB, CUtils::SetIsClaimAchievementInstallQAB};
        case GameID::QEJ: return {CUtils::GetIsClaimAchievementInstallQEJ, CUtils::SetIsClaimAchievementInstallQEJ};
        case GameID::QLO: return {CUtils::GetIsClaimAchievementInstallQLO, CUtils::SetIsClaimAchievementInstallQLO};
        case GameID::QUN: return {CUtils::GetIsClaimAchievementInstallQUN, CUtils::SetIsClaimAchievementInstallQUN};
        case GameID::QAY: return {CUtils::GetIsClaimAchievementInstallQAY, CUtils::SetIsClaimAchievementInstallQAY};
        case GameID::QOB: return {CUtils::GetIsClaimAchievementInstallQOB, CUtils::SetIsClaimAchievementInstallQOB};
        case GameID::QEK: return {CUtils::GetIsClaimAchievementInstallQEK, CUtils::SetIsClaimAchievementInstallQEK};
        case GameID::QYA: return {CUtils::GetIsClaimAchievementInstallQYA, CUtils::SetIsClaimAchievementInstallQYA};
        case GameID::QNU: return {CUtils::GetIsClaimAchievementInstallQNU, CUtils::SetIsClaimAchievementInstallQNU};
    }
    // For an id outside the cases, IsClaimAchievement then gives false and SetClaimAchievement
    // does nothing.
    return {nullptr, nullptr};
}
}  // namespace

const char* ItemPromotionAchievement::NameOfGame(GameID id) {
    static constexpr const char* names[] = {"QAB", "QEJ", "QLO", "QUN", "QAY", "QOB", "QEK", "QYA", "QNU"};
    // The bound 9 is the table's length, so a new app needs its name added and the bound raised
    // together.
    int i = int(id);
    return i >= 0 && i < 9 ? names[i] : "?";
}

// ------------------------------------------------------------------ base card

void AchievementItem::Bind(const eng::Handle<eng::Button>& b, std::function<void()> fn) {
    if (!b) return;
    // Old listeners go first, so binding again replaces the action and one tap cannot run it
    // twice.
    b->onClick.Clear();
    b->onClick.Subscribe(lifetime(), std::move(fn));
}

// The claim flag takes precedence: (false, false) shows the do button, (true, false) the claim
// button, and any call with isClaim true the tick.
void AchievementItem::Config_UI(bool isInstall, bool isClaim) {
    if (doButton) doButton->node()->SetActive(!isInstall && !isClaim);
    if (claimButton) claimButton->node()->SetActive(isInstall && !isClaim);
    Active(tick, isClaim);
}

void AchievementItem::SetReward(int coins) {
    if (!rewardText) return;
    std::string text = rewardFormat;
    // Replaces every placeholder, searching from the start each time. Digits cannot form a new
    // "{0}", so the loop ends; "+{0}" with 150 becomes "+150".
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}")) text.replace(at, 3, std::to_string(coins));
    rewardText->text = text;
}

void AchievementItem::CallMoveCoin(int goldEarl) {
    // Taken before the delay, so the flight keeps its starting point even if the card moves
    // meanwhile.
    eng::Vec3 from = postStartGoldFly ? postStartGoldFly->position() : node()->position();
    // A handle and not a bare pointer, because the flight may end after the card is gone; done
    // then skips MoveGoldDone.
    eng::Handle<AchievementItem> self = eng::HandleOf(this);
    // Credited with the claim (whose flag the caller has just set, so both reach the disk in the
    // same save); the coins that fly a moment later only show them.
    CurrencyController::CreditBalance(goldEarl, VirtualCurrencyFrom::QUEST, VirtualCurrencyValueType::GAME, "",
                                      /*needUpdateCoinUI*/ !MonoUtils::instance);
    Invoke("MoveCoin", 0.25f, [self, from, goldEarl] {
        auto done = [self] {
            if (self) self->MoveGoldDone();
        };
        // Without MonoUtils nothing flies: the credit above has already asked for the coin display
        // to be updated, and done runs directly so that MoveGoldDone is still called.
        if (auto* mono = MonoUtils::instance)
            mono->MoveGoldsAndNotCreditBalance(from, goldEarl, done, true, VirtualCurrencyFrom::QUEST,
                                               VirtualCurrencyValueType::GAME);
        else
            done();
    });
}

void AchievementItem::UpdateNumQuest() {
    if (auto* a = AchievementController::Instance) a->UpdateNumAchievement();
}

// Scene 2 is loaded only when no MainController exists, so a running gameplay screen is kept.
void AchievementItem::GoToPlayGame() {
    ButtonSound();
    CloseAchievementDialog();
    if (!MainController::instance) CUtils::LoadScene(2, true);
}

// Unlike GoToPlayGame, this loads scene 2 even over a running MainController. The play mode is set
// before the load, so the new scene can start with it.
void AchievementItem::GoToPlayDailyPuzzle() {
    ButtonSound();
    CloseAchievementDialog();
    if (ConfigController::instance) ConfigController::instance->playMode = PlayMode::DAILY;
    CUtils::LoadScene(2, true);
}

// ------------------------------------------------------------------ feedback

void ItemFeedback::Start() {
    Config_UI(Prefs::numOpenedFeedBackForm() >= targetNumberFeedback,
              CUtils::GetIsClaimAchivementCompleteActionOpenedFeedBack());
    Bind(claimButton, [this] { Claim(); });
    Bind(doButton, [this] { OnFeedBackClick(); });
    SetReward(kFeedbackCoins);
}

void ItemFeedback::OnFeedBackClick() {
    ButtonSound();
    // Raised before the form is shown, so the flag is already set while Show runs.
    if (auto* keeper = DialogControllerNew::instance) keeper->IsShowFeedBackQuest = true;
    if (eng::Node* n = eng::Engine::Instance().FindWithTag("Feedback"))
        if (auto* form = n->GetComponent<FeedbackForm>()) form->Show();
    CloseAchievementDialog();
    UnlockAchievement("feed_back");
}

void ItemFeedback::Claim() {
    if (CUtils::GetIsClaimAchivementCompleteActionOpenedFeedBack()) return;  // pays once
    // Set before the coins are credited, so a second tap during the flight stops at the test
    // above.
    CUtils::SetIsClaimAchivementCompleteActionOpenedFeedBack(true);
    CallMoveCoin(kFeedbackCoins);
    Config_UI(Prefs::numOpenedFeedBackForm() >= targetNumberFeedback, true);
    UpdateNumQuest();
}

// ------------------------------------------------------------------ purchase

void ItemPurchaseAchievement::Start() {
    numberLevelPass = Prefs::NumPurchaseAchievement();
    numberLevelTarget = 1;
    // With a target of 1, the test for more than 0 here agrees with the comparison in Claim.
    Config_UI(numberLevelPass > 0, CUtils::GetIsClaimAchievementPurchase());
    SetReward(kPurchaseCoins);
    Bind(claimButton, [this] { Claim(); });
    Bind(doButton, [this] { OpenShop(); });
}

void ItemPurchaseAchievement::OpenShop() {
    if (auto* fa = FirebaseAnalyticsController::instance) fa->SalePlacementIAP = "other";
    if (auto* dc = DialogController::instance) dc->ShowDialog(DialogType::Shop, DialogShow::REPLACE_CURRENT);
}

void ItemPurchaseAchievement::Claim() {
    if (CUtils::GetIsClaimAchievementPurchase()) return;
    CUtils::SetIsClaimAchievementPurchase(true);
    CallMoveCoin(kPurchaseCoins);
    Config_UI(numberLevelPass >= numberLevelTarget, true);
    UnlockAchievement("purchase");
    UpdateNumQuest();
}

// ------------------------------------------------------------------ install another app

bool ItemPromotionAchievement::IsInstallGame() const {
    // The range is tested first, so HasInstall is not asked about an id outside the enum.
    return int(gameID) >= 0 && int(gameID) <= int(GameID::QNU) && AchievementController::HasInstall(gameID);
}

bool ItemPromotionAchievement::IsClaimAchievement() const {
    auto f = FlagsOf(gameID);
    return f.get && f.get();
}

void ItemPromotionAchievement::SetClaimAchievement() const {
    if (auto f = FlagsOf(gameID); f.set) f.set(true);
}

void ItemPromotionAchievement::Start() {
    auto* fa = FirebaseAnalyticsController::instance;
    // The card is switched off only when the controller exists and reports promotions disabled;
    // with no controller it stays.
    if (fa && !fa->PromotioneEnable()) {
        MyLog::Log(std::string("[Promotion] ItemPromotionAchievement: ") + NameOfGame(gameID) + " off");
        node()->SetActive(false);
    }
    Bind(claimButton, [this] { Claim(); });
    Bind(doButton, [this] { OpenLink(); });
    InitUI();
    // Redraws after each install check, so the do button can give way to the claim button while
    // the card is up.
    PromotionController::onCheckAppInstall.Subscribe(lifetime(), [this] { InitUI(); });
    if (isCustomNameAndTitle) {
        if (titleAND.empty() || iconAND.empty()) {
            // Hides the parent, which is the slot made for this card in the list, so that the
            // layout closes up instead of leaving a gap.
            if (node()->parent()) node()->parent()->SetActive(false);
        } else {
            if (titleText) titleText->text = titleAND;
            if (iconImage) iconImage->sprite = iconAND;
        }
    }
}

// The event belongs to the PromotionController class and not to a card, so the card takes its own
// listener off.
void ItemPromotionAchievement::OnDestroy() { PromotionController::onCheckAppInstall.UnsubscribeOwner(lifetime()); }

// Can run many times, since it only sets display state and pays nothing.
void ItemPromotionAchievement::InitUI() {
    bool installed = IsInstallGame();
    if (installed) numberLevelPass = 1;
    numberLevelTarget = 1;
    SetReward(kInstallCoins);
    Config_UI(installed, IsClaimAchievement());
}

void ItemPromotionAchievement::OpenLink() {
    ButtonSound();
    if (auto* promotion = PromotionController::instance) promotion->OpenLink(gameID);
}

void ItemPromotionAchievement::Claim() {
    if (IsClaimAchievement()) return;
    SetClaimAchievement();
    CallMoveCoin(kInstallCoins);
    Config_UI(IsInstallGame(), true);
    UpdateNumQuest();
}

// ------------------------------------------------------------------ points row

void ItemPoints::Start() {
    Bind(doButton, [this] { GoToPlayGame(); });
    Bind(claimButton, [this] {
        if (claimButton) claimButton->interactable = false;
    });
}

void ItemPoints::MoveGoldDone() {
    if (claimButton) claimButton->interactable = true;
}
