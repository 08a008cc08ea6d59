/*
 * Runs the end of a won VIP level: it shows progress through the block, pays milestone gold and
 * goes on to the next level. Start takes the won level from the play controller, works out the
 * block position and fills the slider, and 0.3 s later RunSliderVipPuzzle takes over. For the
 * newest level the path runs through SliderStep and CheckEarnGift before the buttons fade in; for
 * a replay they fade in at once. The steps share _lvUnlock, which for the newest level is the
 * position before this win is counted.
 */
#include "modes/WinVipPuzzleDialog.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsScene.h"
#include "foundation/ConfigController.h"
#include "foundation/Const.h"
#include "foundation/CurrencyController.h"
#include "foundation/DialogController.h"
#include "foundation/MonoUtils.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/VipPuzzleController.h"
#include "online/BIManager.h"
#include "online/FirebaseAnalyticsController.h"

namespace {
constexpr int kVipScene = 5, kBlock = 50;

// Fills the first "{0}" only: "+{0}" with 25 gives "+25", and a text without the mark comes back
// unchanged.
std::string Format(std::string text, int n) {
    auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

void SetShown(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

// Ten levels make a sub-world: sub 7, level 3 gives 73, so position 23 in the block. On a replay
// an unlocked count of 120 gives 20. Both results lie in 0 to 49 for input that is not negative.
int WinVipPuzzleDialog::LvUnlockFor(bool last, int sub, int lv, int unlockedLinear) {
    return last ? (sub * 10 + lv) % kBlock : unlockedLinear % kBlock;
}

void WinVipPuzzleDialog::Awake() {
    Dialog::Awake();
    _instance = this;
    FirebaseAnalyticsController::services.vipWinDialogExists = [] { return _instance != nullptr; };
}

void WinVipPuzzleDialog::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void WinVipPuzzleDialog::OnEnable() {
    if (LineDrawerVipPuzzle::instance && MainVipPuzzleController::instance) {
        LineDrawerVipPuzzle::instance->isTouch = false;
        MainVipPuzzleController::instance->HideUIGamePlay();
    }
}

void WinVipPuzzleDialog::Update() {
    if (!eng::Input::GetKeyDown("escape")) return;
    // The group becomes interactable when the fade-in ends, and OnContinueClick switches the
    // button off, so the key can neither skip the gold nor continue twice.
    bool ready = _cvBlockButton && _cvBlockButton->interactable && btnContinueVipPuzzle && btnContinueVipPuzzle->interactable;
    if (ready) OnContinueClick();
}

void WinVipPuzzleDialog::DumpInfo(nlohmann::json& out) const {
    out["lvUnlock"] = _lvUnlock;
    out["goldReward"] = _goldReward;
    out["isLastLevel"] = isLastLevel;
}

void WinVipPuzzleDialog::Start() {
    Dialog::Start();
    if (auto* dc = DialogController::instance; dc && dc->IsDialogShowing()) dc->CloseCurrentDialog();
    wordMax = 30;
    subWordMax = 14;
    levelMax = 9;
    auto* config = ConfigController::instance;
    _levelCurrentPlaying = config ? config->GetLevelCurrentVip() : 0;
    // Must come first: it fills isLastLevel, subWorld and level, from which the block position is
    // computed, and InitUISliderVipPuzzle then draws that position.
    CheckUnlock();
    _lvUnlock = LvUnlockFor(isLastLevel, subWorld, level, config ? config->GetLevelMaxReachedVip() : 0);
    InitUISliderVipPuzzle();
    if (isLastLevel) {
        BIManager::PostLevelMaxProfileToDB();
        if (RealtimeDBController::Instance) RealtimeDBController::Instance->CheckGameDataHasbeenInServer();
    }
    if (MonoUtils::instance) MonoUtils::instance->HideIndicatorGold(0);
    if (auto* mc = MainVipPuzzleController::instance) mc->HideWhenWin();
    if (_cvBlockButton) {
        _cvBlockButton->alpha = 0;
        _cvBlockButton->interactable = false;
        _cvBlockButton->blocksRaycasts = false;
    }
    // The entrance: the slider runs once the dialog stands.
    Timer::Schedule(this, 0.3f, [this] { RunSliderVipPuzzle(); });
}

void WinVipPuzzleDialog::CheckUnlock() {
    // Without a controller the defaults stay, and isLastLevel being false means no slider run and
    // no gold.
    if (auto* mc = MainVipPuzzleController::instance) {
        numLevels = mc->numLevelsOld;
        isLastLevel = mc->isLastLevelOld;
        subWorld = mc->subWorldOld;
        level = mc->levelOld;
    }
}

void WinVipPuzzleDialog::InitUISliderVipPuzzle() {
    std::vector<std::string> stars =
        VipPuzzleController::Instance ? VipPuzzleController::Instance->spriteStars : VipPuzzleController::GetSpriteStars();
    // CheckEarnGift raises the stored chapter after a block is finished, so past the last block it
    // points beyond the list: with 93 pictures, 93 is brought back to 92.
    if (!stars.empty() && Prefs::landmarkChapterVipPuzzle() >= int(stars.size()))
        Prefs::landmarkChapterVipPuzzle(int(stars.size()) - 1);
    int landmark = Prefs::landmarkChapterVipPuzzle();
    if (auto* s = sliderVipPuzzle.get()) {
        s->minValue = 0;
        s->maxValue = kBlock;
        s->SetValueWithoutNotify(float(std::clamp(_lvUnlock, 0, kBlock)));
    }
    if (!stars.empty()) {
        const std::string& p = stars[size_t(std::clamp(landmark, 0, int(stars.size()) - 1))];
        if (strStar) strStar->text = VipPuzzleController::StarName(p);
        if (imgStar) {
            imgStar->sprite = p;
            imgStar->SetNativeSize();
        }
    }
    std::string tile = MainVipPuzzleController::instance ? MainVipPuzzleController::instance->doubleStr.value_or("") : "";
    for (auto& t : txtTitle)
        if (t) t->text = tile;
    const auto& marks = Const::CURRENT_LANDMARK_ORIGIN_VIP_PUZZLE;
    const auto& gold = Const::GOLD_EARN_VIP_PUZZLE;
    for (size_t i = 0; i < txtLandMarkVipPuzzle.size() && i < marks.size(); ++i) {
        if (txtLandMarkVipPuzzle[i]) txtLandMarkVipPuzzle[i]->text = std::to_string(marks[i] + kBlock * landmark);
        if (i < goldEarns.size() && goldEarns[i]) goldEarns[i]->text = std::to_string(gold[i]);
        // On the newest level _lvUnlock does not yet include the win, so a milestone reached by
        // this very win stays dark here and CheckEarnGift lights it.
        bool reached = _lvUnlock >= marks[i];
        if (i < lstShineGoldMove.size()) SetShown(lstShineGoldMove[i], reached);
        if (i < checklist.size()) SetShown(checklist[i], reached);
    }
}

void WinVipPuzzleDialog::FadeInButtons() {
    if (!_cvBlockButton) return;
    eng::CanvasGroup* g = _cvBlockButton.get();
    g->alpha = 0;
    eng::Tweens::Fade(g, 1.f, 0.8f).OnComplete([h = _cvBlockButton] {
        if (!h) return;
        h->interactable = true;
        h->blocksRaycasts = true;
    });
}

void WinVipPuzzleDialog::RunSliderVipPuzzle() {
    // One run per dialog, as a second would credit the gold again.
    if (sliderRan_) return;
    sliderRan_ = true;
    if (isLastLevel)
        StartRoutine(SliderStep());
    else
        FadeInButtons();
}

eng::Routine WinVipPuzzleDialog::SliderStep() {
    float from = float(_lvUnlock), to = float(_lvUnlock + 1), t = 0;
    while (t < 1) {
        // t reaches 1 after 0.32 s of frames. The last frame can overshoot, hence the clamp;
        // position 23 slides to 24, and then the gift is checked.
        t += eng::Time::deltaTime / 0.32f;
        if (auto* s = sliderVipPuzzle.get()) s->SetValueWithoutNotify(from + std::clamp(t, 0.f, 1.f) * (to - from));
        co_await eng::NextFrame{};
    }
    if (auto* s = sliderVipPuzzle.get()) s->SetValueWithoutNotify(to);
    CheckEarnGift();
}

void WinVipPuzzleDialog::CheckEarnGift() {
    // The position counts from 0, so winning position 9 completes 10 levels, and 10 is what is
    // looked up. The index found also picks the gold, the shine and the check mark.
    int m = _lvUnlock + 1;
    const auto& marks = Const::CURRENT_LANDMARK_ORIGIN_VIP_PUZZLE;
    auto it = std::find(marks.begin(), marks.end(), m);
    if (it != marks.end()) {
        size_t i = size_t(it - marks.begin());
        indexGoldMove = int(i);
        if (i < lstShineGoldMove.size()) SetShown(lstShineGoldMove[i], true);
        if (i < checklist.size()) SetShown(checklist[i], true);
        _goldReward = Const::GOLD_EARN_VIP_PUZZLE[i];
        if (cvTitle_1) cvTitle_1->alpha = 0;
        if (title_2) {
            title_2->text = Format(title2Format, _goldReward);
            if (auto* g = title_2->node()->GetComponent<eng::CanvasGroup>()) g->alpha = 1;
            title_2->node()->SetActive(true);
        }
        // The credit does not wait for the coins to land, so it does not depend on the animation
        // finishing.
        CurrencyController::CreditBalance(_goldReward, VirtualCurrencyFrom::VIP_PUZZLE, VirtualCurrencyValueType::GAME, "", false);
        eng::Vec3 from = i < posGoldMove.size() && posGoldMove[i] ? posGoldMove[i]->position() : node()->position();
        // The buttons wait for this callback; without MonoUtils there is no animation to call it,
        // so that branch fades them in itself.
        auto landed = [self = eng::HandleOf(this)] {
            if (self) self->FadeInButtons();
        };
        if (MonoUtils::instance)
            MonoUtils::instance->MoveGoldAndUpdateUI(from, _goldReward, landed, true, VirtualCurrencyFrom::VIP_PUZZLE,
                                                     VirtualCurrencyValueType::GAME, "", true);
        else
            FadeInButtons();
    } else {
        FadeInButtons();
    }
    // Position 49 is the block's last. The chapter moves on only now, after InitUISliderVipPuzzle
    // has drawn the finished one, so the next dialog shows the next picture.
    if (_lvUnlock == kBlock - 1) Prefs::landmarkChapterVipPuzzle(Prefs::landmarkChapterVipPuzzle() + 1);
}

void WinVipPuzzleDialog::OnContinueClick() {
    PlayButton();
    if (auto* fa = FirebaseAnalyticsController::instance) fa->LevelUp();
    if (btnContinueVipPuzzle) btnContinueVipPuzzle->interactable = false;
    NextLevel();
}

void WinVipPuzzleDialog::NextLevel() {
    if (auto* mc = MainVipPuzzleController::instance) mc->HideUIGamePlay();
    // Fading the whole dialog needs a group on its root, so one is added if absent; the scene
    // changes only after the 0.25 s fade.
    auto* group = node()->GetComponent<eng::CanvasGroup>();
    if (!group) group = node()->AddComponent<eng::CanvasGroup>();
    group->alpha = 1;
    eng::Tweens::Fade(group, 0.f, 0.25f).OnComplete([self = eng::HandleOf(this)] {
        if (self) self->EffectNextLevel();
    });
}

void WinVipPuzzleDialog::EffectNextLevel() {
    node()->SetActive(false);
    if (auto* mc = MainVipPuzzleController::instance) {
        if (mc->levelNameText) mc->levelNameText->node()->SetActive(false);
        if (mc->dictionaryButton) mc->dictionaryButton->SetActive(false);
    }
    CUtils::LoadScene(kVipScene, false, true);
}
