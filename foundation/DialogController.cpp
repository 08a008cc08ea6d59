/*
 * Builds dialogs from templates, shows them, and keeps the open ones on a stack whose back is the
 * top. A request by type goes through GetDialog, which finds the template path and instantiates
 * it, and then to the ShowDialog overload for a Dialog*, which deals with the dialog already
 * showing, pushes the new one and subscribes to its events. When a dialog reports that it has
 * closed, OnOneDialogClosed takes it off the stack and shows the one beneath again. The current
 * handle and the dialogs vector describe the same state, so a change to one usually needs a change
 * to the other.
 */
#include "foundation/DialogController.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Sound.h"
#include "events/AchievementDialog.h"
#include "events/LuckySpinDialog.h"
#include "events/PiggyBankDialog.h"
#include "modes/MiniGameDialog.h"
#include "puzzle/TextPreview.h"
#include "shop/RemoveAdsDialog.h"
#include "shop/SaleIAPDialog.h"
#include "shop/ShopDialog.h"
#include "shop/VipDialog.h"

namespace {
std::string Quest(const char* what) { return std::string("You’ve completed a quest: <color=yellow>") + what + "</color>"; }
// Must stay above MessageNotify: statics in one source file are initialised in order, and the
// table copies this string.
const std::string kInstallQuest = Quest("Install our other game");

// The range is CollectWordDialog to CollectKeyDialog in DialogType and must move with them.
bool IsCollectSlot(int type) { return type >= 54 && type <= 57; }
}  // namespace

// Entries stand in the order of NotifyType: index 6 is QUEST_POINT, whose text keeps a {0}
// placeholder, and index 14 is QUEST_NOTIFICATION.
const std::array<std::string, 18> DialogController::MessageNotify = {
    Quest("Login facebook"),
    Quest("15 levels in a day"),
    Quest("Solve 5 daily challenger levels"),
    Quest("Play the game for 7 days in a row"),
    Quest("Share The Game"),
    Quest("Give Feedback"),
    Quest("{0} Chestnuts"),
    Quest("Earn Coins By Watching Ads"),
    Quest("Spin the wheel - Earn Bonus Coins"),
    Quest("Master of hint Booster"),
    Quest("Make a coins purchase"),
    kInstallQuest,
    kInstallQuest,
    kInstallQuest,
    Quest("Turn on Notification"),
    Quest("Allow tracking on settings to custom your ads"),
    kInstallQuest,
    kInstallQuest,
};

// The case numbers are DialogType values written out, such as 17 for SaleStarterKit and 60 for
// FirstShowInter, so renumbering the enum means changing them too.
const char* DialogController::FirstUsePath(int type) {
    switch (type) {
        case 17: return "Dialog/StarterSaleDialog";
        case 23: return "Dialog/SaleDialog";
        case 35: return "Dialog/WordSpellingHome";
        case 40: return "Dialog/VipRewardDialog";
        case 41: return "Dialog/VipRewardSignUpDialog";
        case 42: return "Dialog/VipDialog";
        case 43: return "Dialog/VipBenefit";
        case 46: return "Dialog/VipReSubDialog";
        case 47: return "Dialog/VipPuzzleIntro";
        case 53: return "Dialog/DailyChallengeDialog";
        case 54: return "Dialog/CollectWordDialog";
        case 55: return "Dialog/CollectLeafDialog";
        case 56: return "Dialog/CollectLetterDialog";
        case 57: return "Dialog/CollectKeyDialog";
        case 60: return "Dialog/FirstShowInterDialog";
        default: return "";
    }
}

void DialogController::Awake() {
    if (instance && instance != this) {
        node()->Destroy();  // the first manager stays
        return;
    }
    instance = this;
    // The hook looks the instance up at each call, so it gives null once OnDestroy has cleared it,
    // or while the current dialog is not a shop.
    ShopSeam::currentShop = []() -> ShopCounterLabels* { return instance ? instance->GetShopDialog() : nullptr; };
}

void DialogController::OnDestroy() {
    // A duplicate that Awake turned away never became the instance, so its end must not clear the
    // first manager's pointer.
    if (instance == this) instance = nullptr;
}

// Returns a new dialog that is not yet shown, or null when the slot has no registered template or
// the template has no Dialog. A number outside the table is clamped for the lookup, so 70 reads
// slot 63, but dialogType keeps the number asked for.
Dialog* DialogController::GetDialog(DialogType requested) {
    int type = int(requested);
    int slot = std::clamp(type, 0, kDialogTypeCount - 1);
    if (const char* path = FirstUsePath(type); *path) {
        // A path already set wins over the first-use one. The unclamped index is in range because
        // paths are returned only for numbers from 17 to 60. A request for 55 then empties 54, 56
        // and 57, and this step refills each when it is next asked for.
        if (baseDialogs[type].empty() && eng::Templates::Has(path)) baseDialogs[type] = path;
        // The collect-event slots share one template between them.
        if (IsCollectSlot(type))
            for (int other = 54; other <= 57; ++other)
                if (other != type) baseDialogs[other].clear();
    }
    const std::string& path = baseDialogs[slot];
    if (path.empty() || !eng::Templates::Has(path)) return nullptr;
    eng::Node* made = eng::Templates::Instantiate(path, nullptr);
    Dialog* dialog = made ? made->GetComponent<Dialog>() : nullptr;
    if (!dialog) {
        if (made) made->Destroy();
        return nullptr;
    }
    dialog->dialogType = requested;
    made->SetPosition(node()->position());
    made->localRotation = node()->rotation();
    return dialog;
}

// A request by plain number gives way to a dialog already showing, while the typed overload
// replaces it by default.
void DialogController::ShowDialog(int type) { ShowDialog(DialogType(type), DialogShow::DONT_SHOW_IF_OTHERS_SHOWING); }

void DialogController::ShowDialog(DialogType type, DialogShow option) {
    // Only requests by type are held back here; a Dialog* passed directly does not meet this
    // check.
    if (ConfigController::instance && ConfigController::instance->IsShowingTutorialLevelOne) return;
    Dialog* dialog = GetDialog(type);
    if (!dialog) {
        eng::Log::Error(std::string("ShowDialog ") + DialogTypeName(int(type)) + "Error by null");
        return;
    }
    ShowDialog(dialog, option);
    if (Sound::instance) {
        if (type == DialogType::LuckySpin)
            Sound::instance->Play(Sound::Others::OpenSpinDialog, 1.f);
        else
            Sound::instance->Play(Sound::instance->ui_slider_show);
    }
    if (TextPreview::instance) TextPreview::instance->SetText("");
}

void DialogController::ShowDialog(Dialog* dialog, DialogShow option) {
    if (current) {
        switch (option) {
            case DialogShow::DONT_SHOW_IF_OTHERS_SHOWING:
                // The refused dialog has already been instantiated, so it is destroyed here and
                // the caller must not use its pointer afterwards.
                if (dialog) dialog->node()->Destroy();
                return;
            case DialogShow::REPLACE_CURRENT: current->Close(); break;
            case DialogShow::STACK: current->Hide(); break;
            case DialogShow::OVER_CURRENT:
            case DialogShow::SHOW_PREVIOUS: break;
        }
    }
    current = eng::HandleOf(dialog);
    // A dialog brought back with SHOW_PREVIOUS is still on the stack and subscribed; doing this
    // again would list it twice and handle its closing twice.
    if (option != DialogShow::SHOW_PREVIOUS && dialog) {
        dialog->onDialogOpened.Subscribe(lifetime(), [this](Dialog* d) { OnOneDialogOpened(d); });
        dialog->onDialogClosed.Subscribe(lifetime(), [this](Dialog* d) { OnOneDialogClosed(d); });
        dialogs.push_back(current);
    }
    if (current) {
        // The sorting order is the stack index: the first dialog gets 0 and one stacked on it gets
        // 1.
        current->InitCanvas(int(dialogs.size()) - 1);
        current->Show();
        if (onDialogsOpened.HasListeners()) onDialogsOpened.Raise();
    } else {
        eng::Log::Error("ShowDialog null");
    }
    MyLog::Log("Total dialog: " + std::to_string(dialogs.size()));
}

void DialogController::Pop() {
    if (!dialogs.empty()) dialogs.pop_back();
}

void DialogController::OnOneDialogClosed(Dialog* dialog) {
    if (current && current.get() == dialog) {
        // Cleared before the event is raised, so listeners of onDialogsClosed find
        // IsDialogShowing() false.
        current.reset();
        Pop();
        if (dialogs.empty()) {
            if (onDialogsClosed.HasListeners()) {
                onDialogsClosed.Raise();
                MyLog::Log("Close overlay!");
            }
        } else {
            // With A under B, closing B leaves A alone on the stack, and A is shown again with
            // order 0.
            ShowDialog(dialogs.back().get(), DialogShow::SHOW_PREVIOUS);
        }
    } else {
        // A dialog that closes while not on top (one of an OVER_CURRENT pair) leaves the stack
        // wherever it sits, so no dead entry is brought back later.
        auto it = std::find_if(dialogs.begin(), dialogs.end(), [&](const eng::Handle<Dialog>& h) { return h.get() == dialog; });
        if (it != dialogs.end()) {
            dialogs.erase(it);
            // With A and B open and B current, closing A leaves B on the stack and raises nothing.
            if (dialogs.empty() && !current && onDialogsClosed.HasListeners()) onDialogsClosed.Raise();
        }
    }
    MyLog::Log("Amoun dialog still show: " + std::to_string(dialogs.size()));
}

// Takes the top live entry off the stack, along with dead handles above it, and makes the next
// live one current without calling its Show. If that empties the stack, the given dialog is taken
// as current so that the check below passes and onDialogsClosed is raised.
void DialogController::DialogCloseOnTop(Dialog* dialog) {
    if (!dialogs.empty()) {
        while (!dialogs.empty()) {
            bool alive = bool(dialogs.back()) && !dialogs.back()->destroyed();
            dialogs.pop_back();
            if (alive) break;
        }
        if (dialogs.empty()) current = eng::HandleOf(dialog);
    }
    if (current.get() != dialog) return;
    current.reset();
    if (dialogs.empty()) {
        if (onDialogsClosed.HasListeners()) onDialogsClosed.Raise();
        return;
    }
    while (!dialogs.empty() && (!dialogs.back() || dialogs.back()->destroyed())) dialogs.pop_back();
    if (!dialogs.empty()) current = dialogs.back();
}

ShopDialog* DialogController::GetShopDialog() const { return GetCurrentAs<ShopDialog>(); }
VipDialog* DialogController::GetVipDialog() const { return GetCurrentAs<VipDialog>(); }
LuckySpinDialog* DialogController::GetLuckySpinDialog() const { return GetCurrentAs<LuckySpinDialog>(); }
MiniGameDialog* DialogController::GetMiniGameDialog() const { return GetCurrentAs<MiniGameDialog>(); }
PiggyBankDialog* DialogController::GetPiggyBankDialog() const { return GetCurrentAs<PiggyBankDialog>(); }
RemoveAdsDialog* DialogController::GetRemoveAdsDialog() const { return GetCurrentAs<RemoveAdsDialog>(); }
AchievementDialog* DialogController::GetAchievementDialog() const { return GetCurrentAs<AchievementDialog>(); }
SaleIAPDialog* DialogController::GetSaleIAPDialog() const { return GetCurrentAs<SaleIAPDialog>(); }

void DialogController::CloseCurrentDialog() {
    if (current) current->Close();
}

void DialogController::CloseDialog(DialogType type) {
    // Looks at the current dialog only; one of this type deeper in the stack stays open.
    if (current && current->dialogType == type) current->Close();
}

// Forgets the handles without closing or destroying the dialogs, and raises no event.
void DialogController::CleanUpDialog() {
    dialogs.clear();
    current.reset();
}
