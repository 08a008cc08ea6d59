// The gameplay header, the side button blocks, the spin button, the locked-booster notice, the
// piggy icon and remove-ads button, the chapter-change effect, the trivia panel and the ambience.
#include <algorithm>

#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "events/BTFEventController.h"
#include "shell/BackGroundController.h"
#include "events/PiggyBankDialog.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/MainController.h"
#include "level/WinVeskoDialog.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordRegion.h"
#include "shell/DialogControllerNew.h"
#include "localisation/DataMultiLanguage.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "shop/ProductCatalogue.h"
#include "foundation/UiKit.h"

namespace {

// Shows, hides and refreshes what surrounds the board, mostly from saved preferences and the
// highest level reached. The header and side blocks move through pairs of Hide and Show clips,
// with a canvas fade deciding when the side buttons accept touches. The piggy icon is settled
// first, and its result decides whether the remove-ads button may appear. The chapter change runs
// on two timers, while the trivia slot's blinking and the bird sounds are routines that loop until
// their own end condition. Scene objects may be absent, so a missing one skips its step.
ConfigController* Config() { return ConfigController::instance; }
int LevelMax() { return Config() ? Config()->levelMaxReached : 0; }

void SetActive(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

// Plays `from` at its end, then `to` from the start: the block moves in from where `from` leaves it.
void PlayFromEndOf(eng::Animator* a, const std::string& from, const std::string& to) {
    a->Play(from, 1.f);
    a->Play(to, 0.f);
}

}  // namespace

void MainController::ShowHeaderUI() {
    if (auto* h = headerBlock.get()) {
        h->SetEnabled(true);
        if (h->node()->activeInHierarchy()) PlayFromEndOf(h, "HideHeaderUI", "ShowHeaderUI");
    }
    if (shopButton && MonoUtils::instance && MonoUtils::instance->shopBtnBlock) {
        // The shop block belongs to MonoUtils, not to this controller, so it is moved under the
        // local shop button whenever the header appears. Zeroing the position afterwards drops any
        // offset from its former parent.
        eng::Node* block = MonoUtils::instance->shopBtnBlock.get();
        block->SetParent(shopButton.get(), false);
        block->anchoredPosition = {0, 0};
    }
}

void MainController::HideHeaderUI() {
    if (auto* h = headerBlock.get()) {
        h->SetEnabled(true);
        h->Play("HideHeaderUI", 0.f);
    }
}

// The flag goes straight to SetActive: true shows the listed objects and false hides them,
// whatever the parameter name suggests.
void MainController::ShowHideAll(bool isHide) {
    for (auto& n : objHideIntroChapter) SetActive(n, isHide);
}

void MainController::ShowCanvasGroupObj(eng::CanvasGroup* cg) {
    if (!cg) return;
    cg->alpha = 1;
    cg->interactable = cg->blocksRaycasts = true;
}

void MainController::HideCanvasGroupObj(eng::CanvasGroup* cg) {
    if (!cg) return;
    cg->alpha = 0;
    // Zero alpha alone would leave an invisible group that still catches touches.
    cg->interactable = cg->blocksRaycasts = false;
}

void MainController::HideMiddleHeader() {
    SetActive(dictionaryButton, false);
    SetActive(backHomeButton, false);
}

void MainController::HideHeaderDailyEndGame() { SetActive(dailyPuzzleBlock, false); }

void MainController::ShowLeftRightButton() {
    if (auto* cg = canvasBlock.get()) {
        eng::Handle<eng::CanvasGroup> h = canvasBlock;
        // Touches are accepted again only when the fade ends, one second after the call (0.5 delay
        // plus 0.5 fade), so the buttons are not enabled by this call while still sliding in.
        eng::Tweens::Fade(cg, 1.f, 0.5f).SetDelay(0.5f).OnComplete([h] {
            if (h) h->interactable = h->blocksRaycasts = true;
        });
    }
    for (auto [anim, side] : {std::pair{leftBlock.get(), "Left"}, std::pair{rightBlock.get(), "Right"}}) {
        if (!anim) continue;
        anim->speed = 1.2f;
        anim->SetEnabled(true);
        PlayFromEndOf(anim, std::string("Hide") + side + "Button", std::string("Show") + side + "Button");
    }
}

void MainController::HideLeftRightButton() {
    for (auto [anim, side] : {std::pair{leftBlock.get(), "Left"}, std::pair{rightBlock.get(), "Right"}}) {
        if (!anim) continue;
        anim->speed = 1.4f;
        anim->Play(std::string("Hide") + side + "Button", 0.f);
    }
    if (auto* cg = canvasBlock.get()) {
        eng::Handle<eng::CanvasGroup> h = canvasBlock;
        eng::Tweens::Fade(cg, 0.f, 0.75f).OnComplete([h] {
            if (h) h->interactable = h->blocksRaycasts = false;
        });
    }
}

void MainController::InitToastLock() {
    SetActive(toastObj, false);
    isShowToast = false;
    // The saved maximum is one below the level number compared here, hence the + 1: the pick-up
    // button appears once the maximum reaches 29 and the power-up button once it reaches 49.
    // LevelsBeforeUnlock uses the same two limits, so change them together.
    SetActive(buttonPickUp, LevelMax() + 1 >= 30);
    SetActive(buttonPowUp, LevelMax() + 1 >= 50);
    SetActive(buttonLockPickUp, false);
    SetActive(buttonLockPowUp, false);
}

int MainController::LevelsBeforeUnlock(bool isPickUp, int levelMaxReached) {
    // With a maximum of 20 this gives 9 for the pick-up and 29 for the power-up. It is not
    // clamped, so it reaches zero at the unlock and goes negative beyond it.
    return (isPickUp ? 29 : 49) - levelMaxReached;
}

void MainController::ShowToastLock(bool isPickUp) {
    if (Sound::instance) Sound::instance->PlayButton();
    if (!WordRegion::instance || !TextPreview::instance) return;
    std::string text = UiKit::Tr(isPickUp ? "toast_pickUp_messages" : "toast_powUp_messages");
    const auto& table = DataMultiLanguageController::Current();
    int id = LanguageControl::instance ? LanguageControl::instance->idLanguage : 0;
    const std::string& t =
        DataMultiLanguageController::Text(isPickUp ? table.toast_pickUp_messages : table.toast_powUp_messages, id);
    // The language table's text wins when it has one; otherwise the UiKit translation stays. The
    // level count then replaces the first {0}, and a text without that mark is shown unchanged.
    if (!t.empty()) text = t;
    std::string n = std::to_string(LevelsBeforeUnlock(isPickUp, LevelMax()));
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
    TextPreview::instance->ShowNotify(text, true);
}

bool MainController::CheckClaimFreeToDay() {
    int64_t stamp = Prefs::DayGetFreeSpin();
    eng::DateTime now = eng::Clock::Now();
    // Compares calendar dates, not elapsed hours: a claim at 23:50 allows another at 00:10. A
    // stamp of zero means no day has been recorded yet.
    if (stamp != 0 && eng::DateTime::FromTicks(stamp).Date() == now.Date()) return false;
    // The day is stamped before the spins are counted, so a player who still holds spins uses up
    // the day's check without a gift. Holding 2 spins returns false, and so does a later call that
    // day with none left. The gift therefore never adds to an existing stock.
    Prefs::DayGetFreeSpin(now.Ticks());
    if (Prefs::NumLuckySpin() != 0) return false;
    Prefs::NumLuckySpin(1);
    return true;
}

void MainController::LoadAnimSpin() {
    auto* a = spinAnim.get();
    if (!a) return;
    if (Prefs::NumLuckySpin() > 0)
        a->SetTrigger("OnSpinBtn");
    else
        a->Rebind();
}

std::string MainController::SpinCountText(int spins) { return spins >= 10 ? "9+" : std::to_string(spins); }

void MainController::ShowNumberSpins() {
    auto* label = textNumSpin.get();
    if (!label) return;
    int n = Prefs::NumLuckySpin();
    label->text = SpinCountText(n);
    // The badge is the label's parent node, so hiding it at zero spins takes the number with it.
    if (eng::Node* badge = label->node()->parent()) badge->SetActive(n != 0);
}

void MainController::ShowAllTimeAcornByEvent() {
    for (auto& a : acornMasterItemShowTimes)
        if (auto* label = a.get()) {
            label->node()->SetActive(true);
            label->ShowTimeByEvent();
        }
}

void MainController::ShowTimeAcornByEvent(AcornItemEarn acornItemEarn) {
    for (auto& a : acornMasterItemShowTimes)
        if (auto* label = a.get(); label && label->acornItemEarn == acornItemEarn) {
            label->node()->SetActive(true);
            label->ShowTimeByEvent();
        }
}

void MainController::CheckShowIconPiggyBankAndRemoveAds() {
    IconPiggyBank* icon = iconPiggyBank.get();
    // In this case the method returns early and leaves the remove-ads button exactly as it was.
    if (Prefs::IsLastLevel() && currentPlayingLevel() == 30) {
        if (icon) icon->Hide();
        return;
    }
    if (!icon || !icon->CheckShow()) {
        CheckShowBtnRemoveAds(false);
        return;
    }
    if (removeAdsButton) removeAdsButton->node()->SetActive(false);
    // The icon rests in bands that repeat every 41 levels: level 48 gives 7 and hides it, level 51
    // gives 10 and leaves it showing. The remove-ads button stays hidden in these bands as well,
    // because true is passed below regardless.
    int m = currentPlayingLevel() % 41;
    if ((m >= 5 && m <= 9) || (m >= 15 && m <= 19) || (m >= 25 && m <= 29)) icon->Hide();
    CheckShowBtnRemoveAds(true);
}

void MainController::CheckShowBtnRemoveAds(bool isShowPiggy) {
    eng::Button* b = removeAdsButton.get();
    if (!b) return;
    bool btf = BTFEventController::Instance && BTFEventController::Instance->IsHasBtfInLevel;
    if (CUtils::IsAdsRemoved() || isShowPiggy || !Prefs::IsShowFirstInter() || btf) {
        b->node()->SetActive(false);
        return;
    }
    b->node()->SetActive(true);
    // This method can run many times on the same button. Without clearing, the handlers would pile
    // up and one press would open the dialog repeatedly.
    b->onClick.Clear();
    b->onClick.Subscribe([] {
        // The sale is checked at the press, not when the button appears, so an offer that starts
        // or ends in between is respected. The same answer picks both the reported item and the
        // dialog.
        bool sale = DialogControllerNew::instance && DialogControllerNew::instance->CheckTimeShowSale(DialogType::SaleRemoveAds);
        PlacementIAP placement = sale ? PlacementIAP::SALE_REMOVE_ADS_IN_DIALOG : PlacementIAP::REMOVE_ADS_IN_DIALOG;
        if (FirebaseAnalyticsController::instance) {
            // The placement value is used as an index, so the enum order must match the
            // catalogue's table.
            std::string item(ProductCatalogue::Placements()[size_t(placement)].nameItem);
            FirebaseAnalyticsController::instance->ViewItem(item, item, "button");
        }
        if (DialogController::instance)
            DialogController::instance->ShowDialog(sale ? DialogType::SaleRemoveAds : DialogType::buyRemoveAds,
                                                   DialogShow::REPLACE_CURRENT);
    });
}

void MainController::HidePiggybankAndRemoveAds() {
    if (auto* icon = iconPiggyBank.get()) icon->Hide();
    if (removeAdsButton) removeAdsButton->node()->SetActive(false);
}

void MainController::EffectChangeChapter(std::function<void()> callBack) {
    if (Sound::instance) Sound::instance->Play(Sound::Others::NextChapter);
    SetActive(bgBlock, true);
    eng::Animator* anim = bgBlock ? bgBlock->GetComponent<eng::Animator>() : nullptr;
    if (anim) anim->SetTrigger("change_chapter");
    // A zero or negative clip length falls back to 1, so the halfway and final steps stay apart in
    // time.
    float d = changeChapterClip > 0 ? changeChapterClip : 1.f;
    // Halfway the next chapter's ambient effects replace the old ones.
    Timer::Schedule(this, d / 2, [] {
        if (auto* bg = BackGroundController::Instance) {
            bg->ClearEffectBackground();
            bg->LoadEffectBackground(true);
            bg->ChangeLayerEffect(true, 0);
        }
    });
    Timer::Schedule(this, d, [callBack] {
        // The callback comes before the background check, so the level flow continues even when
        // there is no background controller. It also sees the background state from before the
        // update below.
        if (callBack) callBack();
        auto* bg = BackGroundController::Instance;
        if (!bg) return;
        // Effect "2" keeps the new picture over the old one; the next set-up fades it out.
        bg->isChangeChapter = bg->CheckEffect("2");
        if (auto* temp = bg->mainTemp.get()) {
            if (!bg->isChangeChapter) {
                temp->sprite.clear();
            } else {
                temp->color = eng::Color::White();
                if (bg->bgNextRenSpr) temp->sprite = bg->bgNextRenSpr->sprite;
            }
        }
    });
}

std::vector<float> MainController::TriviaSlotX(float w, int n) {
    std::vector<float> xs;
    // Slots are 83 wide with gaps of 10, and the whole row is centred. For a width of 500 and 5
    // questions the row takes 455, so it starts at 22.5 and the next slots follow at 115.5, 208.5
    // and so on. A row wider than the panel starts at a negative x.
    float start = (w - (83.f * n + 10.f * (n - 1))) / 2;
    for (int i = 0; i < n; ++i) xs.push_back(start + 93.f * i);
    return xs;
}

void MainController::ShowMiniQuestion(const GameLevel& /*miniGameQuestion*/, const std::string& question) {
    const auto& games = Const::LEVEL_IN_ONE_GAME_MINI_GAMES;
    int k = CUtils::GetCurrentLandmarkMiniGame();
    int shown = games[size_t(std::clamp(k, 0, int(games.size()) - 1))];
    if (questionMiniGame) questionMiniGame->text = question;
    if (numQuestion) numQuestion->text = DataMultiLanguage::Get("question", LanguageControl::CurrentId()) + " " + std::to_string(currentLevelProcess + 1) + "/" + std::to_string(shown);
    // The label clamps an index outside the table to the nearest entry, but the slots do not: such
    // an index gives a single image filling the whole area.
    int n = k >= 0 && k < int(games.size()) ? games[size_t(k)] : 1;
    eng::Node* area = rectSize.get();
    eng::Node* image = originImages.empty() ? nullptr : originImages.front().get();
    if (!area || !image) return;
    eng::Vec2 size = area->size();
    lstImage.clear();
    auto place = [&](eng::Node* tmpl, eng::Vec2 sz, float x) {
        eng::Node* copy = tmpl->Clone(tmpl->parent());
        copy->localScale = {1, 1, 1};
        // Anchoring at the left edge and middle height makes x the slot's left edge, which is what
        // TriviaSlotX returns. Copies start inactive; the image copies for questions reached so
        // far are switched on below.
        copy->anchorMin = copy->anchorMax = copy->pivot = {0, 0.5f};
        copy->SetSize(sz);
        copy->anchoredPosition = {x, 0};
        copy->SetActive(false);
        return copy;
    };
    if (n > 1) {
        for (float x : TriviaSlotX(size.x, n)) {
            if (cellQuestionTrivia) place(cellQuestionTrivia.get(), {83, size.y}, x);
            if (auto* img = place(image, {83, size.y}, x)->GetComponent<eng::Image>()) lstImage.push_back(eng::HandleOf(img));
        }
    } else if (auto* img = place(image, size, 0)->GetComponent<eng::Image>()) {
        lstImage.push_back(eng::HandleOf(img));
    }
    // currentLevelProcess counts from zero, so a value of 2 lights three slots and the third one
    // blinks.
    for (int i = 0; i <= currentLevelProcess && i < int(lstImage.size()); ++i) lstImage[size_t(i)]->node()->SetActive(true);
    if (!lstImage.empty())
        StartRoutine(FlickerRoutine(lstImage[size_t(std::clamp(currentLevelProcess, 0, int(lstImage.size()) - 1))]));
}

eng::Routine MainController::FlickerRoutine(eng::Handle<eng::Image> slot) {
    float a = 1;
    for (;;) {
        for (int dir : {-1, 1}) {
            // The body runs before the test, so each direction waits at least one frame and the
            // endless loop cannot spin without yielding. Alpha changes by 2 per second, about half
            // a second each way, and the clamp makes it land exactly on 0 or 1 to end a direction.
            do {
                if (!slot) co_return;
                a = std::clamp(a + dir * 2 * eng::Time::deltaTime, 0.f, 1.f);
                slot->color = eng::Color(125 / 255.f, 1.f, 95 / 255.f, a);
                co_await eng::NextFrame{};
            } while (dir < 0 ? a > 0 : a < 1);
        }
    }
}

void MainController::PlayAmbienceSound() {
    // One loop at a time: every set-up asks for it again.
    if (ambience_) StopRoutine(ambience_);
    ambience_ = StartRoutine(AmbienceRoutine());
}

eng::Routine MainController::AmbienceRoutine() {
    for (;;) {
        // Checked on every pass, since the sound object or its list may have changed during the
        // waits.
        if (!Sound::instance || Sound::instance->ambienceBirds.empty()) co_return;
        auto& list = Sound::instance->ambienceBirds;
        auto clip = list[size_t(eng::Random::Range(0, int(list.size())))];
        Sound::instance->Play(clip);
        // Waits for the clip to finish before the pause, so two birds from this loop do not
        // overlap. A null clip waits zero seconds here, and the pause of 3 to 5 whole seconds
        // still keeps the loop from spinning.
        co_await eng::WaitForSeconds{clip ? clip->Length() : 0.f};
        co_await eng::WaitForSeconds{float(eng::Random::Range(3, 6))};
        // Tested after the pause, so a clip already playing when the win dialog appears is not cut
        // off by this check.
        if (WinVeskoDialog::instance) co_return;
    }
}

void MainController::ShowToast(float time) {
    // A call made while the toast is open is ignored and does not extend its time.
    if (isShowToast || !toastObj) return;
    isShowToast = true;
    toastObj->SetActive(true);
    Timer::Schedule(this, time, [this] {
        SetActive(toastObj, false);
        isShowToast = false;
    });
}
