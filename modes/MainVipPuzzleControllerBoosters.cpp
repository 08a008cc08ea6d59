// The VIP screen's booster bar and small guides: the target pick-up, the rocket power-up, the
// counters and price badges, the level locks, the pick-up and dictionary-in-word guides and the
// rewarded-letter cell.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/Boosters.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/WordRegionVipPuzzle.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/TextPreview.h"
#include "shell/DialogControllerNew.h"
#include "shell/iOSHapticFeedback.h"

namespace {
// Coins charged for one use when no owned or event-earned item is left. The target tests its price
// in OnTargetClick and debits it later in CellTargetClick, so both must read the same constant.
constexpr int kPickUpPrice = 200, kPowUpPrice = 300;

// An unset or dead handle is skipped, so a scene without one of the optional nodes still runs
// every flow below.
void Show(const eng::Handle<eng::Node>& n, bool on) {
    if (n) n->SetActive(on);
}

void Haptic() {
    if (auto* h = iOSHapticFeedback::Instance()) h->UseHaptic();
}

void ButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}

// The booster flows switch this off while a panel or reveal is up, so a new exit path has to
// switch it back on or the player can no longer drag over the wheel.
void SetWheelInput(bool on) {
    if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->isTouch = on;
}

// Despite the name, the target and the rocket use this too, when neither items nor coins cover
// them.
void OutOfHintOffer() {
    if (auto* dn = DialogControllerNew::instance) dn->CheckShowSaleHint();
}

void RefreshAcorn() {
    Boosters::CheckRefreshAllItem();
}

// Progress on the main track, not the VIP cursor, decides the locks and guides on this screen. The
// index is zero-based: InitToastLock adds 1 before comparing it with a level number.
int MainLevelIndex() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }

const std::string& SceneText(const DataMultiLanguageController::Texts& t) {
    return DataMultiLanguageController::Text(t, LanguageControl::CurrentId());
}

// A "{0}" format filled with one number.
std::string Format(std::string text, int n) {
    auto at = text.find("{0}");
    // 3 is the length of "{0}". Only the first placeholder is filled, and a text without one comes
    // back unchanged.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

void SetSorting(const eng::Handle<eng::Canvas>& c, const char* layer, int order) {
    if (!c) return;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
}

void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// A booster button's count c: the count badges and item icon while it has some, else the price.
void ShowBoosterCount(int c, const eng::Handle<eng::Text>& label, const eng::Handle<eng::Text>& lockLabel,
                      const eng::Handle<eng::Node>& countBadge, const eng::Handle<eng::Node>& priceBadge,
                      const eng::Handle<eng::Node>& lockBadge, const eng::Handle<eng::Node>& itemIcon,
                      const eng::Handle<eng::Node>& coinIcon) {
    SetText(label, std::to_string(c));
    SetText(lockLabel, std::to_string(c));
    // With c = 2 the count badges and item icon show and the price and coin are hidden; with c = 0
    // it is the reverse. The lock badge follows the same count, so items gained before the booster
    // unlocks are visible as well.
    bool has = c > 0;
    Show(countBadge, has);
    Show(priceBadge, !has);
    Show(lockBadge, has);
    Show(itemIcon, has);
    Show(coinIcon, !has);
}
}  // namespace

// Returns indices into the caller's candidate list, not board cell numbers.
std::vector<int> MainVipPuzzleController::RandomCellShow(int candidates) {
    std::vector<int> pool;
    for (int i = 0; i < candidates; ++i) pool.push_back(i);
    // This early return also keeps the range below from being empty, since min(candidates, 6) is
    // then at least 4.
    if (candidates < 4) return pool;
    // The upper bound is exclusive: 4 candidates give exactly 3, while 10 give 3, 4 or 5. k stays
    // below the pool size, so the pool can't run out in the loop.
    int k = eng::Random::Range(3, std::min(candidates, 6));
    std::vector<int> out;
    for (int i = 0; i < k; ++i) {
        int at = eng::Random::Range(0, int(pool.size()));
        out.push_back(pool[size_t(at)]);
        // Removing the drawn entry is what makes the results distinct.
        pool.erase(pool.begin() + at);
    }
    return out;
}

// --- target booster ---

void MainVipPuzzleController::OnTargetClick() {
    // Set from the moment a cell is picked until CloseTargetPanel runs, so the panel can't be
    // reopened over a reveal in progress.
    if (_animTargetPlayed) return;
    ButtonSound();
    Haptic();
    // Only tests that the player could pay. Nothing is spent until CellTargetClick, so opening the
    // panel and closing it again is free.
    bool canPay = Prefs::numPickUp() > 0 || Prefs::AcornNumPickUpEarn() > 0 || CurrencyController::GetBalance() >= kPickUpPrice;
    if (canPay) {
        Show(objTimePickupAcorn, false);
        Show(_numPickUpSugesst, false);
        Show(targetPanel, true);
        ToggleCanvasWhenPickUpClick(false);
        // While the InitPickUpClick guide is on, its own message is displayed, so the usual prompt
        // is left out.
        if (!isShowPickUp) {
            Show(pickUpOneLetterContainer, true);
            SetText(textPickOneLetter, SceneText(DataMultiLanguageController::Current().mainPlay_text_PickOneLetter));
        }
        SetWheelInput(false);
        if (cellTargetBlock)
            if (auto* img = cellTargetBlock->GetComponent<eng::Image>()) img->SetEnabled(true);
        Show(closeTargetButton, true);
        Show(targetButton, false);
        auto* board = WordRegionVipPuzzle::instance;
        std::vector<Cell*> cells = board ? board->Cells() : std::vector<Cell*>{};
        // The id is the index in Cells(), counting the shown cells that are skipped.
        // CellTargetClick fetches the list again and looks the cell up by this index, so the board
        // must keep its order while the panel is open.
        for (int id = 0; id < int(cells.size()); ++id) {
            Cell* c = cells[size_t(id)];
            if (c->isShown) continue;
            c->OnCellTargetClick();
            eng::Node* overlay = eng::Templates::Instantiate(cellTarget, cellTargetBlock ? cellTargetBlock.get() : node());
            if (!overlay) continue;
            // The overlay copies the cell's position, scale and size so that the tap area covers
            // exactly that cell.
            overlay->SetPosition(c->node()->position());
            overlay->localScale = c->node()->localScale;
            overlay->sizeDelta = c->node()->sizeDelta;
            // Captures the index rather than the cell pointer, so a late click goes through the
            // range check in CellTargetClick.
            if (auto* b = overlay->GetComponent<eng::Button>()) b->onClick.Subscribe(lifetime(), [this, id] { CellTargetClick(id); });
            // Kept so that the overlays can be destroyed after a pick or on closing; otherwise old
            // ones would pile up over the board.
            cellTargets.push_back(overlay->handle());
        }
    } else {
        OutOfHintOffer();
    }
    // InitToastLock offers the unlocked button from index 29, so with the limit of 30 this guide
    // belongs to index 29. The saved flag keeps it from coming back.
    if (!Prefs::isInitPickUpClick() && MainLevelIndex() < 30) {
        InitPickUpClick();
        Prefs::isInitPickUpClick(true);
    }
}

// Pays for the pick and starts the reveal. Payment comes first, in the order event-earned item,
// owned item, coins.
void MainVipPuzzleController::CellTargetClick(int id) {
    auto* board = WordRegionVipPuzzle::instance;
    std::vector<Cell*> cells = board ? board->Cells() : std::vector<Cell*>{};
    // A second tap during the reveal stops here, before anything is paid, as does an index that no
    // longer fits the board.
    if (_animTargetPlayed || id < 0 || id >= int(cells.size())) return;
    if (targetPanel)
        if (auto* b = targetPanel->GetComponent<eng::Button>()) b->interactable = false;
    _animTargetPlayed = true;
    SetWheelInput(false);
    Show(lockInputUI, true);
    InitLockPower();
    if (Prefs::numPickUp() > 0 || Prefs::AcornNumPickUpEarn() > 0) {
        // Earned items go before owned ones: with 1 earned and 2 owned, this use leaves 0 and 2.
        // Only the use of an owned item is reported as spent currency.
        if (Prefs::AcornNumPickUpEarn() > 0) {
            Prefs::AcornNumPickUpEarn(Prefs::AcornNumPickUpEarn() - 1);
        } else {
            Prefs::numPickUp(Prefs::numPickUp() - 1);
            if (auto* fa = FirebaseAnalyticsController::instance)
                fa->SpendVirtualCurrency(ItemName::PICK_UP, VirtualCurrencyNameType::PICK_UP, 1, VirtualCurrencyFrom::NONE, "");
        }
        NumPickUpChanging();
        RefreshAcorn();
    } else if (!CurrencyController::DebitBalance(ItemName::PICK_UP, kPickUpPrice, VirtualCurrencyFrom::NONE)) {
        // The balance fell since the panel opened: nothing is revealed or taken.
        CloseTargetPanel();
        OutOfHintOffer();
        return;
    }
    Show(closeTargetButton, false);
    Show(targetButton, true);
    if (cellTargetBlock)
        if (auto* img = cellTargetBlock->GetComponent<eng::Image>()) img->SetEnabled(false);
    Show(pickUpOneLetterContainer, false);
    for (auto& o : cellTargets)
        if (o) o->Destroy();
    // The overlays go before the effect flies, so no other cell can be tapped meanwhile.
    // CloseTargetPanel later finds the list empty, which is harmless.
    cellTargets.clear();
    // Passed as a handle because the reveal runs on a timer and the cell may be destroyed before
    // then.
    RevealTarget(eng::HandleOf(cells[size_t(id)]));
}

// Timeline with the effect present: 0.2 s wait, 0.3 s flight, then 1 s until the panel closes, so
// input returns about 1.5 s after the pick.
void MainVipPuzzleController::RevealTarget(eng::Handle<Cell> cellH) {
    Timer::Schedule(this, 0.2f, [this, cellH] {
        Cell* cell = cellH.get();
        if (!cell) return;
        // Shared by the end of the flight and the path without an effect. The cell is looked up
        // again, and if it died during the flight the panel is still closed.
        auto arrive = [this, cellH] {
            if (Cell* c = cellH.get()) {
                c->ChangeAndScaleSpriteCell(0.25f, 0);
                c->ShowAnswer(true);
                HideIntrolRewardInCell();
            }
            Haptic();
            // Must follow ShowAnswer, so that the dictionary and the win check see the new letter.
            if (auto* board = WordRegionVipPuzzle::instance) {
                board->BuildDictionary();
                board->CheckGameComplete();
            }
            Timer::Schedule(this, 0.8f, [this] { Show(effectTarget, false); });
            // CloseTargetPanel also clears _animTargetPlayed, which is what permits the next use
            // of the booster.
            Timer::Schedule(this, 1.f, [this] {
                if (targetPanel)
                    if (auto* b = targetPanel->GetComponent<eng::Button>()) b->interactable = true;
                Show(lockInputUI, false);
                CloseTargetPanel();
            });
        };
        if (Sound::instance) {
            Sound::instance->StopSound();
            Sound::instance->Play(Sound::instance->targetEnd);
        }
        if (!effectTarget) {
            arrive();
            return;
        }
        eng::Node* comet = effectTarget.get();
        comet->SetActive(true);
        if (pointBeginTarget) comet->SetPosition(pointBeginTarget->position());
        // Points from the cell back to the start. A cell straight above the start, at (0, 5) from
        // it, gives d = (0, -5), an atan2 of -90 degrees and a rotation of 90.
        eng::Vec3 d = comet->position() - cell->node()->position();
        float angle = std::abs(std::atan2(d.y, d.x) * 180.f / 3.14159265f);
        comet->localRotation = angle;
        eng::Tweens::Move(comet, cell->node()->position(), 0.3f).OnComplete(arrive);
    });
}

// The player's cancel. No item or coin has been taken at this stage, so there is nothing to give
// back.
void MainVipPuzzleController::OnCloseTargetPanelClick() {
    CloseTargetPanel();
    RefreshAcorn();
}

// Shared by the cancel, a failed debit and the end of a reveal. It undoes what OnTargetClick set
// up and can be run when parts of that are already undone.
void MainVipPuzzleController::CloseTargetPanel() {
    _animTargetPlayed = false;
    ToggleCanvasWhenPickUpClick(true);
    for (auto& o : cellTargets)
        if (o) o->Destroy();
    cellTargets.clear();
    SetWheelInput(true);
    Show(closeTargetButton, false);
    Show(targetPanel, false);
    Show(targetButton, true);
    Show(lockInputUI, false);
    // Closing the panel also ends the pick-up guide if it is still on.
    InitLockPower();
}

// --- rocket booster ---

void MainVipPuzzleController::OnRocketClick() {
    // Unlike the target there is no cell to choose, so the item or the coins are taken right at
    // the click. Event-earned rockets are used up before owned ones.
    if (Prefs::numPowUp() > 0 || Prefs::AcornNumPowUpEarn() > 0) {
        if (Prefs::AcornNumPowUpEarn() > 0) {
            Prefs::AcornNumPowUpEarn(Prefs::AcornNumPowUpEarn() - 1);
        } else {
            Prefs::numPowUp(Prefs::numPowUp() - 1);
            if (auto* fa = FirebaseAnalyticsController::instance)
                fa->SpendVirtualCurrency(ItemName::FLASH, VirtualCurrencyNameType::FLASH, 1, VirtualCurrencyFrom::NONE, "");
        }
        RefreshAcorn();
        NumPowUpChanging();
        DoRocket();
    } else if (CurrencyController::GetBalance() >= kPowUpPrice &&
               CurrencyController::DebitBalance(ItemName::FLASH, kPowUpPrice, VirtualCurrencyFrom::NONE)) {
        DoRocket();
    } else {
        ButtonSound();
        Haptic();
        OutOfHintOffer();
    }
    InitLockPower();
}

// Picks random hidden cells, flashes them together and reveals them all in one callback. Wheel
// input is off from here until a second after that callback.
void MainVipPuzzleController::DoRocket() {
    SetWheelInput(false);
    Haptic();
    auto* board = WordRegionVipPuzzle::instance;
    std::vector<Cell*> candidates;
    if (board)
        for (Cell* c : board->Cells())
            if (c->node()->activeInHierarchy() && !c->isShown) candidates.push_back(c);
    // Handles, because the cells are used again only after the flash and may be gone by then.
    std::vector<eng::Handle<Cell>> chosen;
    for (int i : RandomCellShow(int(candidates.size()))) {
        // Marked shown at once so no other reveal picks the same cell.
        candidates[size_t(i)]->isShown = true;
        chosen.push_back(eng::HandleOf(candidates[size_t(i)]));
    }
    MyLog::Log("Rocket here: " + std::to_string(chosen.size()));
    // Without a chosen cell no flash would start and the callback would never run, so input has to
    // be restored here.
    if (chosen.empty()) {
        SetWheelInput(true);
        return;
    }
    if (Sound::instance) Sound::instance->Play(Sound::instance->magicWandStart);
    // Runs after this method has returned, hence the copy of the chosen list instead of a
    // reference.
    auto reveal = [this, chosen] {
        auto* b = WordRegionVipPuzzle::instance;
        for (auto& h : chosen) {
            Cell* c = h.get();
            if (!c) continue;
            c->ShowAnswer(true);
            c->ChangeAndScaleSpriteCell(0.25f, 0.1f);
            // Only the first answer in the cell's list is tested for its finish animation. The
            // empty check protects the [0] access.
            if (b && !c->indexLineWord.empty() && b->CheckLineWordIsShow(c->indexLineWord[0]))
                b->ShowAnimFinishAnswer(c->indexLineWord[0]);
            if (b) b->BuildDictionary();
        }
        HideIntrolRewardInCell();
        // Checked once after the loop, when every chosen letter has been shown.
        if (b) b->CheckGameComplete();
        Timer::Schedule(this, 1.f, [] {
            // A won level keeps its input off.
            if (!(LineDrawerVipPuzzle::instance && LineDrawerVipPuzzle::instance->win)) SetWheelInput(true);
        });
    };
    // Only the last cell's flash carries the callback: of 3 cells, the one at i = 2. Passing it to
    // each would reveal and check for the win three times.
    for (size_t i = 0; i < chosen.size(); ++i)
        chosen[i]->EffectFlash(i + 1 == chosen.size() ? std::function<void()>(reveal) : nullptr);
}

// --- counters, locks, guides ---

void MainVipPuzzleController::NumPickUpChanging() {
    // Owned and event-earned items are shown as one number: 2 owned and 1 earned read as 3.
    ShowBoosterCount(Prefs::numPickUp() + Prefs::AcornNumPickUpEarn(), _textNumPickUp, _textNumPickUpLock, _numPickUpSugesst,
                     _numGoldPickUpSugesst, numpickupLock, imagePickUpItem, imagePickUpGold);
}

void MainVipPuzzleController::NumPowUpChanging() {
    ShowBoosterCount(Prefs::numPowUp() + Prefs::AcornNumPowUpEarn(), _textNumPowUp, _textNumPowerLock, _numPowUpSugesst,
                     _numGoldPowUpSugesst, numpowerLock, imagePowupItem, imagePowupGold);
}

// The hint button has three faces: a count while hints are left, a sale badge when there are none
// during a sale, and otherwise the price.
void MainVipPuzzleController::NumHintChanging() {
    int c = Prefs::numHint() + Prefs::AcornNumHintEarn();
    SetText(_textNumHint, std::to_string(c));
    // At main index 2, until the hint intro flag is set, the button has just its item icon, with
    // neither count nor price.
    if (!CUtils::IsShowIntroHint() && MainLevelIndex() == 2) {
        Show(_numHintSugesst, false);
        Show(_numGoldHintSugesst, false);
        Show(imageHintItem, true);
        Show(imageHintGold, false);
        Show(imageHintSale, false);
        return;
    }
    if (c > 0) {
        Show(_numHintSugesst, true);
        Show(imageHintItem, true);
        Show(_numGoldHintSugesst, false);
        Show(imageHintGold, false);
        Show(imageHintSale, false);
        return;
    }
    Show(_numHintSugesst, false);
    bool sale = Boosters::IsSaleHint();
    // During a sale the item icon stays and the sale badge takes the place of the coin price.
    Show(imageHintItem, sale);
    Show(imageHintSale, sale);
    Show(_numGoldHintSugesst, !sale);
    Show(imageHintGold, !sale);
}

void MainVipPuzzleController::InitToastLock() {
    Show(toastObj, false);
    // One-based level number: the target button replaces its locked twin from index 29, the
    // rocket's from index 49.
    int n = MainLevelIndex() + 1;
    Show(buttonPickUp, n >= 30);
    Show(buttonLockPickUp, n < 30);
    Show(buttonPowUp, n >= 50);
    Show(buttonLockPowUp, n < 50);
}

void MainVipPuzzleController::ShowToastLock(bool isPickUp) {
    ButtonSound();
    auto* board = WordRegionVipPuzzle::instance;
    // The board's own preview is preferred over the global one. With no board or no preview at
    // all, just the click sound plays.
    TextPreview* preview = board && board->textPreview ? board->textPreview.get() : TextPreview::instance;
    if (!board || !preview) return;
    const auto& texts = DataMultiLanguageController::Current();
    // Levels left until the unlock, matching InitToastLock: at index 24 the target message says 5,
    // at index 40 the rocket message says 9. Change these numbers together with the 30 and 50
    // there.
    std::string msg = isPickUp ? Format(SceneText(texts.toast_pickUp_messages), 29 - MainLevelIndex())
                               : Format(SceneText(texts.toast_powUp_messages), 49 - MainLevelIndex());
    preview->ShowNotify(msg, true);
}

// Returns the guide layer to its resting state. It is called from many paths whether or not a
// guide is on, so it must stay harmless when repeated.
void MainVipPuzzleController::InitLockPower() {
    Show(imageWhenShowRocketUnlock, false);
    Show(imageHandlePowup, false);
    Show(imageHandlePickUp, false);
    Show(messagerPowUp, false);
    SetText(textmessageUnlockPowup, "");
    SetSorting(canvaspickUp, "Default", 10);
    SetSorting(canvaspowup, "Default", 10);
    // Clears the pointer on every cell, since the guides don't record which cell they marked.
    if (auto* board = WordRegionVipPuzzle::instance)
        for (Cell* c : board->Cells()) Show(c->handle, false);
    isShowPickUp = false;
}

void MainVipPuzzleController::InitPickUpClick() {
    Show(imageWhenShowRocketUnlock, true);
    Show(imageHandlePowup, false);
    Show(imageHandlePickUp, false);
    Show(messagerPowUp, true);
    SetText(textmessageUnlockPowup, SceneText(DataMultiLanguageController::Current().toast_show_pickup_clicks));
    // Lifts the target button's canvas to the "UI" layer for the guide; InitLockPower puts it back
    // on "Default".
    SetSorting(canvaspickUp, "UI", 10);
    SetSorting(canvaspowup, "Default", 10);
    // Marks just the first hidden cell in board order, as an example of where to tap.
    if (auto* board = WordRegionVipPuzzle::instance)
        for (Cell* c : board->Cells())
            if (!c->isShown) {
                Show(c->handle, true);
                break;
            }
    isShowPickUp = true;
}

void MainVipPuzzleController::InitShowDicByWordOpend(int indexAnswer) {
    // Shown once, only at main index 24 and only with language id 0.
    if (Prefs::isShowOpendDicInWord() || MainLevelIndex() != 24 || LanguageControl::CurrentId() != 0) return;
    auto* board = WordRegionVipPuzzle::instance;
    if (!board) return;
    Show(imageWhenShowRocketUnlock, true);
    Show(messagerPowUp, true);
    SetText(textmessageUnlockPowup, SceneText(DataMultiLanguageController::Current().dictionWordFirst_messager));
    bool first = true;
    for (Cell* c : board->Cells()) {
        // A cell at a crossing belongs to several answers, so the whole list is searched: a cell
        // with {2, 5} matches answer 2 and answer 5.
        if (!c->isShown || !std::count(c->indexLineWord.begin(), c->indexLineWord.end(), indexAnswer)) continue;
        c->OnButtonDicCanvas(0);
        // Every letter of the word gets its dictionary button, but the pointer goes on the first
        // one alone.
        if (first) Show(c->handle, true);
        first = false;
    }
    // Input and canvas sorting stay changed until OnDicInWordFirstClick restores both.
    SetWheelInput(false);
    ToggleCanvasWhenPickUpClick(false);
    // Saved only once the guide is really up; a call without a board returns earlier and leaves it
    // for another time.
    Prefs::isShowOpendDicInWord(true);
    if (ConfigController::instance) ConfigController::instance->IsGuideDicShow = true;
    if (TextPreview::instance) TextPreview::instance->FadeOut();
}

void MainVipPuzzleController::OnDicInWordFirstClick() {
    Show(imageWhenShowRocketUnlock, false);
    Show(messagerPowUp, false);
    ToggleCanvasWhenPickUpClick(true);
    SetWheelInput(true);
}

void MainVipPuzzleController::ToggleCell(int number) {
    auto* board = WordRegionVipPuzzle::instance;
    if (!board) return;
    for (Cell* c : board->Cells()) {
        if (std::count(c->indexLineWord.begin(), c->indexLineWord.end(), number))
            c->OnButtonDicCanvas(0);
        else
            c->OffButtonDicCanvas();
    }
}

// The argument is the override itself: false drops the listed canvases' own sorting while a panel
// or guide is open, true brings it back.
void MainVipPuzzleController::ToggleCanvasWhenPickUpClick(bool isActive) {
    for (auto& c : canvasOffWhenPickUpClicks)
        if (c) c->overrideSorting = isActive;
}

// --- rewarded-letter cell ---

void MainVipPuzzleController::ShowIntroReward5S(Cell* cellPos) {
    if (!cellPos) return;
    cellHasReward = eng::HandleOf(cellPos);
    // Set before the delay, so IsShowGuideReward already answers true during the half second until
    // the guide appears.
    isShowGuideReward = true;
    Timer::Schedule(this, 0.5f, [this] {
        Cell* c = cellHasReward.get();
        if (!c) return;
        // A canvas left by an earlier call is reused, so repeated guides don't add a second one to
        // the cell.
        auto* canvas = c->node()->GetComponent<eng::Canvas>();
        if (!canvas) canvas = c->node()->AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingLayerName = "UI2";
        canvas->sortingOrder = 3;
        Show(objGuildeRewradInCell, true);
        c->ToggleAdsInCell(false);
        if (rtArrowRewardInCell) {
            rtArrowRewardInCell->SetActive(true);
            // Parent first, then position: anchoredPosition is relative to the parent, so the
            // offset of -20 counts from this cell.
            rtArrowRewardInCell->SetParent(c->node(), false);
            rtArrowRewardInCell->anchoredPosition = {0, -20};
        }
    });
}

// Remembers the cell for ShowHintRewardInCell and hides the guide after 0.3 s. It leaves
// isShowGuideReward as it was.
void MainVipPuzzleController::ShowReward5SInCell(Cell* cellPos) {
    if (!cellPos) return;
    cellHasReward = eng::HandleOf(cellPos);
    Timer::Schedule(this, 0.3f, [this] {
        Show(objGuildeRewradInCell, false);
        Show(rtArrowRewardInCell, false);
        if (Cell* c = cellHasReward.get()) c->ToggleAdsInCell(false);
    });
}

// Reveals the letter of the cell remembered by ShowIntroReward5S or ShowReward5SInCell, and does
// nothing if none was set or it is gone.
void MainVipPuzzleController::ShowHintRewardInCell() {
    Cell* c = cellHasReward.get();
    if (!c) return;
    c->ShowAnswer(true);
    c->ChangeAndScaleSpriteCell(0.25f, 0);
    HideIntrolRewardInCell();
    if (auto* board = WordRegionVipPuzzle::instance) {
        board->BuildDictionary();
        board->CheckGameComplete();
    }
}

// Also called after a target or rocket reveal, so the guide closes whichever cell was opened.
// cellHasReward is kept.
void MainVipPuzzleController::HideIntrolRewardInCell() {
    Show(rtArrowRewardInCell, false);
    Show(objGuildeRewradInCell, false);
    isShowGuideReward = false;
}

void MainVipPuzzleController::HideIntroReward5s() { HideIntrolRewardInCell(); }

void MainVipPuzzleController::ChangingStateCell() {
    if (Cell* c = cellHasReward.get()) c->ToggleAdsInCell(false);
}

void MainVipPuzzleController::HideAdsCell() {
    if (Cell* c = cellHasReward.get()) c->ToggleAdsInCell(true);
}
