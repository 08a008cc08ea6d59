/*
 * Fills the player's profile page from stored progress and switches between its profile and
 * collection menus. InitData reads the values afresh from Prefs and the controllers each time, so
 * it serves both the first display in Start and a later refresh through UpdateUserModel. Widgets
 * are reached through handles that are checked before use, so a missing one is skipped. Scrolling
 * is held off until the dialog reports that it is fully shown.
 */
#include "online/ProfileInfoDialog.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/Prefs.h"
#include "foundation/ResolutionFixed3D.h"
#include "modes/DailyChallengeController.h"
#include "online/GameAnalyticsController.h"
#include "online/RealtimeDBController.h"
#include "foundation/UiKit.h"

namespace {
void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}
void SetShown(const eng::Handle<eng::Node>& n, bool on) {
    if (auto* p = n.get()) p->SetActive(on);
}
// A tournament count of 0 reads "-", while 3 reads "3".
std::string Place(int n) { return n == 0 ? "-" : std::to_string(n); }
}  // namespace

void ProfileInfoDialog::Start() {
    Dialog::Start();
    if (auto* s = scrollRect.get()) s->vertical = false;
    // The callback holds a handle rather than this, so it does nothing if the dialog is gone when
    // the event fires.
    auto alive = eng::HandleOf(this);
    onDialogCompleteShowing.Subscribe([alive] {
        if (auto* self = alive.get())
            if (auto* s = self->scrollRect.get()) s->vertical = true;
    });
    InitData();
}

// Puts scrolling back to its state before showing; it stays off until onDialogCompleteShowing
// fires again.
void ProfileInfoDialog::OnDisable() {
    if (auto* s = scrollRect.get()) s->vertical = false;
}

// The argument is ignored: even after UpdateUserModel, what is shown comes from the stored values,
// not from the model text.
void ProfileInfoDialog::InitData(const std::string&) {
    SetText(txtUserId, UiKit::Tr("user_id_caps") + GameAnalyticsController::GetAfUserId());
    // False selects the extended size for the current screen ratio, whether or not the player is
    // signed in.
    SetScrollViewSize(false);
    bool signedIn = RealtimeDBController::SignedIn();  // an address with no session saves nothing
    SetShown(greenTick, signedIn);
    SetShown(redX, !signedIn);
    SetText(key1Text, std::to_string(Prefs::TotalKeyBronze()));
    SetText(key2Text, std::to_string(Prefs::TotalKeySliver()));
    SetText(key3Text, std::to_string(Prefs::TotalKeyGold()));
    SetText(top1Text, Place(Prefs::TotalTournamentTop1()));
    SetText(top2Text, Place(Prefs::TotalTournamentTop2()));
    SetText(top3Text, Place(Prefs::TotalTournamentTop3()));
    // Without a daily challenge controller, both of its counts are shown as 0.
    auto* daily = DailyChallengeController::Instance;
    SetText(textDayPlayDaily, std::to_string(daily ? daily->DailyChallengeData().GetTotalLevelCompleted() : 0));
    SetText(textDailyStreak, std::to_string(Prefs::MaxDailyStreak()));
    SetText(textNumGift, std::to_string(daily ? daily->DailyChallengeData().GetTotalItemCollected() : 0));
    // Shows one more than the highest level reached: 41 reads 42, and a missing ConfigController
    // gives 1.
    int level = (ConfigController::instance ? ConfigController::instance->GetLevelMaxReached() : 0) + 1;
    SetText(currentLevelText, std::to_string(level));
    SetText(currentCalmnessText, std::to_string(CUtils::GetScoreUser()));
    SetText(currentStarText, std::to_string(CurrencyController::GetMaxBalance()));
}

void ProfileInfoDialog::UpdateUserModel(const std::string& model) {
    userModel = model;
    InitData(model);
}

// Picks one of six sizes by screen ratio and sign-in state. With RatioOthers and false the result
// is otherSizeExtend; without a ResolutionFixed3D instance the ratio counts as Ratio916, which
// takes the normal sizes.
void ProfileInfoDialog::SetScrollViewSize(bool signInActive) {
    auto* area = scrollRectTransform.get();
    if (!area) return;
    auto ratio = ResolutionFixed3D::instance ? ResolutionFixed3D::instance->currRatio : ResolutionFixed3D::Ratio::Ratio916;
    using R = ResolutionFixed3D::Ratio;
    eng::Vec2 size = ratio == R::RatioIphoneX ? (signInActive ? ipXSize : ipXSizeExtend)
                     : ratio == R::RatioOthers ? (signInActive ? otherSize : otherSizeExtend)
                                               : (signInActive ? normalSize : normalSizeExtend);
    area->SetSize(size);
}

void ProfileInfoDialog::ShowDialogSaveProgress() {
    if (DialogController::instance)
        DialogController::instance->ShowDialog(DialogType::SaveProgressDialog, DialogShow::OVER_CURRENT);
}

// Changes only the look of the two tabs; the menu itself is switched by ShowProfileMenu.
void ProfileInfoDialog::ProfileButtonClicked() {
    SetShown(profileSelected, true);
    if (auto* t = profileLabel.get()) t->color = eng::Color{93, 0, 0, 1};  // 93 as written, not 93/255
    SetShown(collectionSelected, false);
    if (auto* t = collectionLabel.get()) t->color = eng::Color::White();
}

void ProfileInfoDialog::CollectionButtonClicked() {
    SetShown(collectionSelected, true);
    if (auto* t = collectionLabel.get()) t->color = eng::Color{93, 0, 0, 1};
    SetShown(profileSelected, false);
    if (auto* t = profileLabel.get()) t->color = eng::Color::White();
}

// The scroll area's content has to change with the visible menu, or it would go on scrolling the
// hidden one. Opening the collection also clears its notification mark.
void ProfileInfoDialog::ShowCollectionMenu() {
    SetShown(collectionMenu, true);
    SetShown(profileMenu, false);
    if (auto* s = scrollRect.get()) s->content = collectionMenu;
    SetShown(noti, false);
}

// Leaves the notification mark as it is, so a pending one survives a visit to the profile menu.
void ProfileInfoDialog::ShowProfileMenu() {
    SetShown(profileMenu, true);
    SetShown(collectionMenu, false);
    if (auto* s = scrollRect.get()) s->content = profileMenu;
}

// The arguments are not looked at: any call shows the mark, until CheckHideNoti or
// ShowCollectionMenu removes it.
void ProfileInfoDialog::CheckShowNoti(int, bool) { SetShown(noti, true); }
void ProfileInfoDialog::CheckHideNoti(int) { SetShown(noti, false); }

void ProfileInfoDialog::Close() { Dialog::Close(); }
