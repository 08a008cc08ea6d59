/*
 * Runs the booster buttons from their looks to the letters they reveal. Counts come from two
 * stocks in Prefs, and a press spends the acorn stock, then the stored one, then coins. A pick-up
 * opens a panel of overlays, and the tapped cell is paid for, marked shown and revealed when the
 * comet lands; a power-up marks several random cells and reveals them together after the last
 * flash. Timers and tween callbacks carry both flows, so input stays off until their last step.
 * _animTargetPlayed guards the pick-up against a second tap, and InitLockPower clears the tutorial
 * marks between flows.
 */
#include "level/Boosters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/CUtilsPrefsEvents.h"
#include "foundation/CUtilsTime.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/BoosterLinks.h"
#include "level/BoosterWidgets.h"
#include "level/MainController.h"
#include "localisation/DataMultiLanguageController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/Cell.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordRegion.h"
#include "shell/DialogControllerNew.h"
#include "shell/iOSHapticFeedback.h"

namespace {

// Accepts a handle to a node or to a component and switches the node in either case. An empty
// handle is skipped, so a scene may leave out widgets without checks at the callers.
template <class T>
void Show(const eng::Handle<T>& h, bool on) {
    if (!h) return;
    if constexpr (std::is_same_v<T, eng::Node>)
        h->SetActive(on);
    else
        h->node()->SetActive(on);
}

void SetText(const eng::Handle<eng::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

int LevelMaxReached() { return ConfigController::instance ? ConfigController::instance->levelMaxReached : 0; }

PlayMode Mode() { return ConfigController::instance ? ConfigController::instance->playMode : PlayMode::MAIN; }

// The text is chosen by member pointer and looked up at the moment of the call, so a language
// change shows the next time the message is set.
std::string SceneText(const DataMultiLanguageController::Texts DataMultiLanguageController::*field) {
    return DataMultiLanguageController::Text(DataMultiLanguageController::Current().*field, CUtils::GetIDLanguage());
}

void Haptic() { iOSHapticFeedback::Instance()->UseHaptic(); }

void PlayButtonSound() {
    if (Sound::instance) Sound::instance->PlayButton();
}

void SpendEvent(ItemName item, VirtualCurrencyNameType currency) {
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->SpendVirtualCurrency(item, currency, 1, VirtualCurrencyFrom::NONE, "");
}

// One item from the stocks, the acorn-event stock first (its items are spent without an event).
// False when both are empty.
bool TakeFromStock(int (*acorn)(), void (*setAcorn)(int), int (*stored)(), void (*setStored)(int), ItemName item,
                   VirtualCurrencyNameType currency) {
    if (acorn() > 0) {
        setAcorn(acorn() - 1);
        return true;
    }
    if (stored() <= 0) return false;
    setStored(stored() - 1);
    SpendEvent(item, currency);
    return true;
}

void OfferOutOfHints() {
    if (DialogControllerNew::instance) DialogControllerNew::instance->CheckShowSaleHint();
}

// The board's colour match (a squared distance this small is the same colour).
bool SameColor(eng::Color a, eng::Color b) {
    // The limit is on the squared distance, so colours may differ by about 0.00001 in total. A
    // single 8-bit step, 1/255, squares to about 0.000015 and already counts as a different
    // colour.
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

void SortCanvas(const eng::Handle<eng::Canvas>& c, const char* layer, int order) {
    if (!c) return;
    c->overrideSorting = true;
    c->sortingLayerName = layer;
    c->sortingOrder = order;
}

// Reveals the level cells of a pick-up or power-up; a line completed by it counts as a found word
// once (two cells of one line revealed together must not report the word twice).
void FinishLineOnce(WordRegion& board, Cell* cell, std::set<int>& reported) {
    if (cell->indexLineWord.empty()) return;
    int line = cell->indexLineWord[0];
    // The line number goes into `reported` only once the line is complete. A line still open after
    // this cell can therefore be reported by a later cell of the same batch.
    if (reported.count(line) || !board.CheckLineWordIsShow(line)) return;
    reported.insert(line);
    board.ShowAnimFinishAnswer(line);
    BoardServices::Get().AddAcorn(1);
}

}  // namespace

// ---- links ----

void BoosterLinks::CheckRefreshAllItem() {
    // A hook that has been set replaces the default refresh completely; the Boosters instance is
    // then not touched from here.
    if (checkRefreshAllItem) {
        checkRefreshAllItem();
        return;
    }
    if (Boosters::instance) Boosters::instance->RefreshNumberAllItem();
}

bool BoosterLinks::IsSaleHint() {
    if (isSaleHint) return isSaleHint();
    // Never set: no sale (a bad stored moment would otherwise read as "now").
    std::string end = CUtils::GetDateTimeSaleHint();
    // A stored moment has six fields parted by five bars; text of another shape means no sale. The
    // sale still counts at the exact end moment, as the comparison includes equality.
    if (end.empty() || std::count(end.begin(), end.end(), '|') != 5) return false;
    return CUtils::ConvertStringToDateTime(end) >= eng::Clock::Now();
}

// ---- lifecycle ----

void Boosters::Awake() {
    // The first instance keeps the place; a second one does not take it over.
    if (!instance) instance = this;
}

void Boosters::Start() {
    // The buttons show their counts from the first frame.
    RefreshNumberAllItem();
}

void Boosters::OnDestroy() {
    // Checked so that destroying a second instance does not unregister the one in use.
    if (instance == this) instance = nullptr;
}

// Note the opposite senses: true here puts the blocking layer up, while true in SetDragInput gives
// touch back to the board.
void Boosters::SetLockInput(bool on) {
    if (MainController::instance && MainController::instance->lockInputUI)
        MainController::instance->lockInputUI->SetActive(on);
}

void Boosters::SetDragInput(bool on) { BoardServices::Get().SetIsTouch(on); }

// ---- button looks ----

void Boosters::NumHintChanging() {
    // Both stocks appear as one number: 2 stored and 1 from the acorn event read "3". A sale look
    // is tried before the price look, and both need the total to be empty.
    int total = Prefs::numHint() + Prefs::AcornNumHintEarn();
    SetText(_textNumHint, std::to_string(total));
    bool badge = false;
    // The plain look is for levelMaxReached at exactly 2 with the hint introduction not yet shown.
    // On other levels, or after the introduction, the button shows its count, sale or price.
    if (CUtils::IsShowIntroHint() || LevelMaxReached() != 2) {
        if (total <= 0 && BoosterLinks::IsSaleHint()) {
            Show(_numHintSugesst, false);
            Show(_numGoldHintSugesst, false);
            Show(imageHintGold, false);
            Show(imageHintItem, true);
            Show(imageHintSale, true);
            return;
        }
        if (total <= 0) {
            Show(_numHintSugesst, false);
            Show(imageHintItem, false);
            Show(imageHintSale, false);
            Show(_numGoldHintSugesst, true);
            Show(imageHintGold, true);
            return;
        }
        badge = true;
    }
    // Before the level-3 hint tutorial the button shows neither a count nor a price.
    Show(_numHintSugesst, badge);
    Show(_numGoldHintSugesst, false);
    Show(imageHintGold, false);
    Show(imageHintSale, false);
    Show(imageHintItem, true);
}

void Boosters::ItemLook(bool isShowIntrol, int total, const eng::Handle<eng::Text>& count,
                        const eng::Handle<eng::Text>& lockCount, const eng::Handle<eng::Node>& badge,
                        const eng::Handle<eng::Node>& price, const eng::Handle<eng::Node>& lockLook,
                        const eng::Handle<eng::Node>& item, const eng::Handle<eng::Node>& gold,
                        const eng::Handle<eng::Node>& freeLabel) {
    // The free look wins over the stock, so an item just given by the tutorial reads as free and
    // not as a count of 1. It stays until a call with isShowIntrol false.
    if (isShowIntrol) {
        Show(freeLabel, true);
        Show(badge, false);
        Show(price, false);
        Show(gold, false);
        Show(item, true);
        Show(lockLook, false);
        return;
    }
    if (count) {
        SetText(count, std::to_string(total));
        SetText(lockCount, std::to_string(total));
    }
    // Badge and item picture go together, as do price and coin picture. A total of 3 shows the
    // first pair and a total of 0 the second, so the two are not on screen together.
    bool has = total > 0;
    Show(badge, has);
    Show(price, !has);
    Show(lockLook, has);
    Show(item, has);
    Show(gold, !has);
    Show(freeLabel, false);
}

void Boosters::NumPickUpChanging(bool isShowIntrol) {
    ItemLook(isShowIntrol, Prefs::numPickUp() + Prefs::AcornNumPickUpEarn(), _textNumPickUp, _textNumPickUpLock,
             _numPickUpSugesst, _numGoldPickUpSugesst, numpickupLock, imagePickUpItem, imagePickUpGold, textFreePickUp);
}

void Boosters::NumPowUpChanging(bool isShowIntrol) {
    ItemLook(isShowIntrol, Prefs::numPowUp() + Prefs::AcornNumPowUpEarn(), _textNumPowUp, _textNumPowerLock,
             _numPowUpSugesst, _numGoldPowUpSugesst, numpowerLock, imagePowupItem, imagePowupGold, textFreePowup);
}

// Passes false for both items, so a refresh also ends the free look that the unlock tutorial gave
// a button.
void Boosters::RefreshNumberAllItem() {
    NumHintChanging();
    NumPowUpChanging(false);
    NumPickUpChanging(false);
    if (BoosterLinks::showNumberSpins) BoosterLinks::showNumberSpins();
}

// ---- pick-up ----

bool Boosters::CheckShowTarget() const {
    // A check without payment: nothing is set aside here. CellTargetClick charges later and must
    // cope with coins that were spent in the meantime.
    return Prefs::numPickUp() > 0 || Prefs::AcornNumPickUpEarn() > 0 || CurrencyController::GetBalance() >= COST_PICK_UP;
}

// true is the resting state and false the one while the panel or the dictionary guide is open. The
// opening code passes false and the closing code true, against what the name suggests.
void Boosters::ToggleCanvasWhenPickUpClick(bool isActive) {
    for (auto& c : canvasOffWhenPickUpClicks)
        if (c) c->overrideSorting = isActive;
}

// Overlays may be destroyed by others, for example together with their parent, so dead handles are
// left out before anyone uses the nodes.
std::vector<eng::Node*> Boosters::TargetOverlays() const {
    std::vector<eng::Node*> out;
    for (auto& h : _targetOverlays)
        if (h && !h->destroyed()) out.push_back(h.get());
    return out;
}

void Boosters::DestroyOverlays() {
    for (eng::Node* n : TargetOverlays()) n->Destroy();
    _targetOverlays.clear();
}

void Boosters::OnTargetClick() {
    if (_animTargetPlayed) return;
    PlayButtonSound();
    Haptic();
    MainController* mc = MainController::instance;
    if (CheckShowTarget()) {
        WordRegion* board = WordRegion::instance;
        // Tested before anything is switched: with no hidden cell left the panel would open with
        // nothing to tap, and the board's drag input would be off.
        if (!board || board->GetListCellNotShow().empty()) return;
        Show(textFreePickUp, false);
        Show(objTimePickupAcorn, false);
        Show(_numPickUpSugesst, false);
        Show(targetPanel, true);
        ToggleCanvasWhenPickUpClick(false);
        Show(pickUpOneLetterContainer, !(mc && mc->isShowPickUp));
        SetText(textPickOneLetter, SceneText(&DataMultiLanguageController::mainPlay_text_PickOneLetter));
        SetDragInput(false);
        eng::Node* block = cellTargetBlock.get();
        if (block)
            if (auto* img = block->GetComponent<eng::Image>()) img->SetEnabled(true);
        // The button turns into the close button once the pick-up tutorial has been shown or
        // levelMaxReached is at least 29, since 29 + 1 reaches 30. Before that targetButton stays.
        bool closeLook = Prefs::isShowUnlockPickUp() || LevelMaxReached() + 1 >= 30;
        Show(closeTargetButton, closeLook);
        Show(targetButton, !closeLook);

        DestroyOverlays();  // a second press while the panel is open
        bool white = mc && SameColor(mc->CellEmpty, eng::Color::White());
        std::vector<Cell*> cells = board->LevelCells();
        for (int i = 0; i < int(cells.size()); ++i) {
            Cell* cell = cells[i];
            // Skipped cells still use up an index. If cells 0 and 2 are hidden and 1 is shown,
            // there are two overlays with the ids 0 and 2, matching LevelCells().
            if (cell->isShown) continue;
            cell->OnCellTargetClick();
            eng::Node* parent = block ? block : board->node();
            eng::Node* overlay = eng::Templates::Has(cellTarget) ? eng::Templates::Instantiate(cellTarget, parent)
                                                                 : eng::Node::Create("CellTarget", parent);
            if (!overlay) continue;
            _targetOverlays.push_back(overlay->handle());
            auto* img = overlay->GetComponent<eng::Image>();
            if (!img) img = overlay->AddComponent<eng::Image>();
            if (white) {
                img->sprite = cellTargetWhite;
                img->color.a = 0.5f;
            } else {
                img->sprite = cellTargetBlack;
            }
            eng::Node* cn = cell->node();
            overlay->SetPosition(cn->position());
            eng::Vec3 scale = cn->localScale;
            // The overlay is not a child of the cell's parent, so on a minigame board that
            // parent's scale has to be multiplied in. A cell at 1 under a parent at 0.8 gets an
            // overlay at 0.8.
            if (Mode() == PlayMode::MINIGAME && cn->parent()) scale = scale * cn->parent()->localScale.x;
            overlay->localScale = scale;
            overlay->SetSize(cn->size());
            auto* button = overlay->GetComponent<eng::Button>();
            if (!button) button = overlay->AddComponent<eng::Button>();
            button->onClick.Clear();
            // The index is captured instead of the cell pointer, so a tap is looked up in the
            // current board and checked there, even when the board was replaced meanwhile.
            button->onClick.Subscribe(lifetime(), [this, i] { CellTargetClick(i); });
        }
    } else {
        OfferOutOfHints();
    }
    // Stored after the marks are set up, so later presses skip them. It comes after the panel code
    // because that reads isShowPickUp, which InitPickUpClick sets to true.
    if (!Prefs::isInitPickUpClick() && LevelMaxReached() < 30) {
        InitPickUpClick();
        Prefs::isInitPickUpClick(true);
    }
}

// First-press guide: dims the screen, raises the pick-up canvas to the UI layer, leaves the
// power-up canvas on Default and shows the marker of the first hidden cell. InitLockPower undoes
// it.
void Boosters::InitPickUpClick() {
    Show(imageWhenShowRocketUnlock, true);
    Show(imageHandlePickUp, false);
    Show(imageHandlePowup, false);
    SetText(textmessageUnlockPowup, SceneText(&DataMultiLanguageController::toast_show_pickup_clicks));
    Show(messagerPowUp, true);
    SortCanvas(canvaspickUp, "UI", 10);
    SortCanvas(canvaspowup, "Default", 10);
    if (WordRegion* board = WordRegion::instance)
        for (Cell* c : board->LevelCells())
            if (!c->isShown) {
                Show(c->handle, true);
                break;
            }
    if (MainController::instance) MainController::instance->isShowPickUp = true;
}

void Boosters::CellTargetClick(int id) {
    WordRegion* board = WordRegion::instance;
    // An overlay of an earlier board, or a second tap while a reveal runs.
    if (_animTargetPlayed || !board || id < 0 || id >= board->CellCount()) return;
    Cell* cell = board->LevelCells()[id];
    if (cell->isShown) return;
    // Set before payment, so a second tap arriving during the charge or the flight is turned away
    // and cannot pay for another cell.
    _animTargetPlayed = true;
    SetDragInput(false);
    if (targetPanel)
        if (auto* b = targetPanel->GetComponent<eng::Button>()) b->interactable = false;
    SetLockInput(true);
    InitLockPower();

    // Getter and setter share one overloaded name; the parameter types of TakeFromStock decide
    // which one each argument becomes.
    if (TakeFromStock(Prefs::AcornNumPickUpEarn, Prefs::AcornNumPickUpEarn, Prefs::numPickUp, Prefs::numPickUp,
                      ItemName::PICK_UP, VirtualCurrencyNameType::PICK_UP)) {
        NumPickUpChanging(false);
        BoosterLinks::CheckRefreshAllItem();
    } else if (!CurrencyController::DebitBalance(ItemName::PICK_UP, COST_PICK_UP, VirtualCurrencyFrom::NONE)) {
        // The coins went elsewhere while the panel was open: nothing is revealed for free.
        _animTargetPlayed = false;
        SetLockInput(false);
        CloseTargetPanel();
        OfferOutOfHints();
        return;
    }
    // Marked at once so no other reveal picks it during the flight.
    cell->isShown = true;

    Show(closeTargetButton, false);
    Show(targetButton, true);
    if (cellTargetBlock)
        if (auto* img = cellTargetBlock->GetComponent<eng::Image>()) img->SetEnabled(false);
    Show(pickUpOneLetterContainer, false);
    // The overlays go before the flight starts, so there is nothing left to tap while the comet is
    // on its way.
    DestroyOverlays();
    StartRoutine(PickUpRoutine(id));
}

// Waits 0.2 s before the flight. With 0.3 s in the air and 1 s after landing, input comes back
// about 1.5 s after the tap.
eng::Routine Boosters::PickUpRoutine(int id) {
    co_await eng::WaitForSeconds{0.2f};
    // A handle is captured because the component can be destroyed during the flight; the callback
    // then does nothing.
    EffectCellTarget(id, [self = eng::HandleOf(this), id] {
        if (self) self->RevealPickedCell(id);
    });
}

void Boosters::EffectCellTarget(int idCell, std::function<void()> callBack) {
    WordRegion* board = WordRegion::instance;
    if (!board || idCell < 0 || idCell >= board->CellCount()) {
        // Without a valid target the callback still runs, because RevealPickedCell also schedules
        // the unlocking of input. Dropping it would leave the screen blocked.
        if (callBack) callBack();
        return;
    }
    Cell* cell = board->LevelCells()[idCell];
    if (Sound::instance) {
        Sound::instance->StopSound();
        Sound::instance->Play(Sound::instance->targetEnd);
    }
    eng::Node* comet = effectTarget ? effectTarget->node() : nullptr;
    if (!comet) {
        // No comet in the scene: the letter still lands after the flight time.
        Timer::Schedule(this, 0.3f, std::move(callBack));
        return;
    }
    comet->SetActive(true);
    // Moved to its start before the direction is measured; otherwise the angle would come from
    // where the last flight ended.
    if (pointBeginTarget) comet->SetPosition(pointBeginTarget->position());
    eng::Vec3 d = comet->position() - cell->node()->position();
    float dist = std::sqrt(d.x * d.x + d.y * d.y);
    // The angle comes from the cosine of the offset. A comet 3 right of and 4 above its cell has
    // distance 5, cosine 0.6 and turns by about 53 degrees. A distance near zero skips the
    // division, and the clamp keeps a rounding error just past 1 from giving NaN.
    comet->localRotation = dist < 1e-15f ? 0.f : float(std::acos(std::clamp(d.x / dist, -1.f, 1.f)) * 180.0 / M_PI);
    eng::Tweens::Move(comet, cell->node()->position(), 0.3f).OnComplete(std::move(callBack));
}

// Runs on landing. The id is checked again because the board can change during the flight, but the
// closing timers below are set in any case so the input lock is lifted.
void Boosters::RevealPickedCell(int id) {
    WordRegion* board = WordRegion::instance;
    if (board && id >= 0 && id < board->CellCount()) {
        Cell* cell = board->LevelCells()[id];
        cell->ShowAnswer(true);
        cell->ChangeAndScaleSpriteCell(0.25f, 0);
        if (Mode() != PlayMode::DAILY) {
            std::set<int> reported;
            FinishLineOnce(*board, cell, reported);
            Haptic();
        }
        board->BuildDictionary();
        board->CheckGameComplete();
        if (Mode() == PlayMode::MINIGAME) BoardServices::Get().RunBackUpTime();
    }
    // The comet is hidden at 0.8 s, before the panel closes at 1 s. Both times count from the
    // landing.
    Timer::Schedule(this, 0.8f, [self = eng::HandleOf(this)] {
        if (self && self->effectTarget) self->effectTarget->node()->SetActive(false);
    });
    Timer::Schedule(this, 1.f, [self = eng::HandleOf(this)] {
        if (!self) return;
        if (self->targetPanel)
            if (auto* b = self->targetPanel->GetComponent<eng::Button>()) b->interactable = true;
        self->SetLockInput(false);
        self->CloseTargetPanel();
    });
}

// Shared end of a finished, refused or cancelled pick-up. It clears the guard flag, so calling it
// in the middle of a flight would let a second tap through.
void Boosters::CloseTargetPanel() {
    _animTargetPlayed = false;
    Show(targetPanel, false);
    ToggleCanvasWhenPickUpClick(true);
    DestroyOverlays();
    SetDragInput(true);
    Show(targetButton, true);
    Show(closeTargetButton, false);
    InitLockPower();
}

void Boosters::OnCloseTargetPanelClick() {
    PlayButtonSound();
    Haptic();
    CloseTargetPanel();
    BoosterLinks::CheckRefreshAllItem();
}

// Moves the other cells in square rings around the target, nearest ring first, 0.02 s apart.
// Handles are kept because cells can be destroyed during those waits.
eng::Routine Boosters::MoveCell(Cell* targetCell) {
    WordRegion* board = WordRegion::instance;
    if (!board || !targetCell) co_return;
    std::map<int, std::vector<eng::Handle<Cell>>> rings;
    int rmax = 0;
    for (Cell* c : board->LevelCells()) {
        if (c == targetCell) continue;
        // The ring is the larger of the row and column distances: from a target at (2,2), the cell
        // at (4,3) has distances 2 and 1 and lies in ring 2.
        int ring = std::max(std::abs(c->row - targetCell->row), std::abs(c->col - targetCell->col));
        rings[ring].push_back(eng::HandleOf(c));
        rmax = std::max(rmax, ring);
    }
    auto target = eng::HandleOf(targetCell);
    int count = 0;
    for (int r = 1; r <= rmax; ++r) {
        auto it = rings.find(r);
        if (it == rings.end() || it->second.empty()) continue;
        // Counts the rings that hold cells, not the distance. If ring 1 is empty, ring 2 still
        // moves with strength 1 and ring 3 with 1/2.
        ++count;
        for (auto& h : it->second)
            if (h && target) h->MoveCellByPickUp(target.get(), 1.f / count, 0.2f);
        co_await eng::WaitForSeconds{0.02f};
    }
}

// ---- power-up ----

void Boosters::OnRocketClick() {
    if (TakeFromStock(Prefs::AcornNumPowUpEarn, Prefs::AcornNumPowUpEarn, Prefs::numPowUp, Prefs::numPowUp,
                      ItemName::FLASH, VirtualCurrencyNameType::FLASH)) {
        BoosterLinks::CheckRefreshAllItem();
        NumPowUpChanging(false);
        DoRocket();
    } else if (CurrencyController::GetBalance() >= COST_POWER_UP) {
        CurrencyController::DebitBalance(ItemName::FLASH, COST_POWER_UP, VirtualCurrencyFrom::NONE);
        DoRocket();
    } else {
        PlayButtonSound();
        Haptic();
        OfferOutOfHints();
    }
    // Reached from all three branches, so the tutorial hand and message go away whether the press
    // fired, charged coins or ended in the offer.
    InitLockPower();
}

// Picks the cells and marks them shown at once, before their letters appear, so another reveal
// does not choose them during the flash. Three or fewer are taken whole, and an empty list stays
// empty.
std::vector<Cell*> Boosters::RandomCellShow(const std::vector<Cell*>& cells) {
    int n = int(cells.size());
    if (n <= 3) {
        for (Cell* c : cells) c->isShown = true;
        return cells;
    }
    // The upper bound is left out, as the index draw below also relies on. Four cells give 3, five
    // give 3 or 4, and six or more give 3 to 5.
    int k = eng::Random::Range(3, std::min(n, 6));
    std::vector<int> pool(n);
    for (int i = 0; i < n; ++i) pool[i] = i;
    std::vector<Cell*> out;
    for (int t = 0; t < k; ++t) {
        int at = eng::Random::Range(0, int(pool.size()));
        Cell* c = cells[pool[at]];
        c->isShown = true;
        out.push_back(c);
        // Removing the drawn index prevents repeats. From 0,1,2,3,4 a draw at place 1 takes cell 1
        // and leaves 0,2,3,4, so place 1 next means cell 2.
        pool.erase(pool.begin() + at);
    }
    return out;
}

void Boosters::DoRocket() {
    SetDragInput(false);
    Haptic();
    std::vector<Cell*> candidates;
    if (WordRegion* board = WordRegion::instance)
        for (auto& h : board->listCell)
            if (h && h->node()->activeInHierarchy() && !h->isShown) candidates.push_back(h.get());
    std::vector<Cell*> chosen = RandomCellShow(candidates);
    MyLog::Log("Rocket here: " + std::to_string(chosen.size()));
    if (chosen.empty()) {
        // Paid with nothing left to reveal: hand the wheel back at once.
        SetDragInput(true);
        return;
    }
    if (Sound::instance) Sound::instance->Play(Sound::instance->magicWandStart);
    std::vector<eng::Handle<Cell>> handles;
    for (Cell* c : chosen) handles.push_back(eng::HandleOf(c));
    for (size_t i = 0; i < chosen.size(); ++i) {
        // Stays empty except for the last cell, so the whole batch is revealed by one callback.
        // With four cells chosen, the one at index 3 carries it.
        std::function<void()> landed;
        if (i + 1 == chosen.size())
            landed = [self = eng::HandleOf(this), handles] {
                if (!self) return;
                std::vector<Cell*> cells;
                for (auto& h : handles)
                    if (h) cells.push_back(h.get());
                self->ShowCellByRocket(cells);
                // Touch was switched off at the start of DoRocket and returns 2.5 s after the
                // reveal.
                Timer::Schedule(self.get(), 2.5f, [] { BoardServices::Get().SetIsTouch(true); });
            };
        chosen[i]->EffectFlash(std::move(landed));
    }
}

void Boosters::ShowCellByRocket(const std::vector<Cell*>& cells) {
    WordRegion* board = WordRegion::instance;
    if (!board) return;
    // One set for the whole batch, so two cells completing the same word give one finish animation
    // and one acorn.
    std::set<int> reported;
    for (size_t i = 0; i < cells.size(); ++i) {
        Cell* cell = cells[i];
        cell->ShowAnswer(true);
        cell->ChangeAndScaleSpriteCell(0.25f, 0.1f);
        FinishLineOnce(*board, cell, reported);
        board->BuildDictionary();
        // Asked once, after the last letter is on the board, so completion is judged on the full
        // batch.
        if (i + 1 == cells.size()) board->CheckGameComplete();
    }
    if (Mode() == PlayMode::MINIGAME) BoardServices::Get().RunBackUpTime();
}

// ---- tutorials ----

void Boosters::InitUnlockPickUp() { UnlockTutorial(true); }

void Boosters::InitUnlockPower() { UnlockTutorial(false); }

// Gives one free item and then plays three steps in a chain: dim the screen, slide the button in,
// show hand and message. The preference and the item are written before the animation, so leaving
// halfway does not lose the gift.
void Boosters::UnlockTutorial(bool pickUp) {
    if (pickUp) {
        Prefs::isShowUnlockPickUp(true);
        Prefs::numPickUp(Prefs::numPickUp() + 1);
        Prefs::PickUpEarnInLevel(Prefs::PickUpEarnInLevel() + 1);
    } else {
        Prefs::isShowUnlockPowUp(true);
        Prefs::numPowUp(Prefs::numPowUp() + 1);
        Prefs::FlashEarnInLevel(Prefs::FlashEarnInLevel() + 1);
    }
    if (auto* fa = FirebaseAnalyticsController::instance)
        fa->EarnVirtualCurrency(pickUp ? VirtualCurrencyNameType::PICK_UP : VirtualCurrencyNameType::FLASH, 1,
                                VirtualCurrencyFrom::GUIDE, FirebaseAnalyticsController::GetCurrentPuzzleName(),
                                FirebaseAnalyticsController::GetCurrentLevelName(), "");
    if (pickUp)
        NumPickUpChanging(true);
    else
        NumPowUpChanging(true);

    auto self = eng::HandleOf(this);
    // Last step: the hand and the message, and the screen is the player's again.
    auto finish = [self, pickUp] {
        if (!self) return;
        Show(pickUp ? self->imageHandlePickUp : self->imageHandlePowup, true);
        SetText(self->textmessageUnlockPowup,
                SceneText(pickUp ? &DataMultiLanguageController::toast_show_UnlockPickUps
                                 : &DataMultiLanguageController::toast_show_UnlockPowups));
        Show(self->messagerPowUp, true);
        if (MainController::instance) MainController::instance->isShowPickUp = true;
        self->SetLockInput(false);
        if (auto* a = (pickUp ? self->leftBlock : self->rightBlock).get()) a->SetEnabled(true);
    };
    // Middle step: the button's canvas slides back in from the side it belongs to.
    auto slide = [self, pickUp, finish] {
        if (!self) return;
        if (auto* a = (pickUp ? self->leftBlock : self->rightBlock).get()) a->SetEnabled(false);
        eng::Canvas* canvas = (pickUp ? self->canvaspickUp : self->canvaspowup).get();
        if (!canvas) {
            // Without a canvas to slide the chain goes straight to its end; otherwise the input
            // lock would stay on.
            finish();
            return;
        }
        eng::Node* n = canvas->node();
        n->SetActive(true);
        // The resting place is read before the canvas is pushed aside, since the tween has to
        // return there. A pick-up canvas at x -120 starts from -420, and a power-up canvas comes
        // from 300 to the right.
        eng::Vec2 home = n->anchoredPosition;
        n->anchoredPosition = home + eng::Vec2{pickUp ? -300.f : 300.f, 0};
        SortCanvas(pickUp ? self->canvaspickUp : self->canvaspowup, "UI", 10);
        eng::Tweens::AnchorPos(n, home, 0.5f).SetEase(eng::Ease::OutBack).OnComplete(finish);
    };
    if (eng::Image* dim = imageWhenShowRocketUnlock.get()) {
        dim->node()->SetActive(true);
        dim->color.a = 0;
        // Alpha starts at zero so the dimming fades in from clear, up to 160/255, about 63
        // percent. The slide waits for its end.
        eng::Tweens::Fade(dim, 160.f / 255.f, 0.5f).OnComplete(slide);
    } else {
        // With no dim image the same half second passes, so the slide starts at its usual time.
        Timer::Schedule(this, 0.5f, slide);
    }
}

// Despite its name this locks nothing: it takes down the marks of both tutorials and of the
// first-press guide and puts both canvases back on Default.
void Boosters::InitLockPower() {
    Show(imageWhenShowRocketUnlock, false);
    Show(imageHandlePickUp, false);
    Show(imageHandlePowup, false);
    SetText(textmessageUnlockPowup, "");
    Show(messagerPowUp, false);
    SortCanvas(canvaspickUp, "Default", 10);
    SortCanvas(canvaspowup, "Default", 10);
    // The marker may stand on different cells depending on the guide, so it is hidden on every
    // level cell instead of being remembered.
    if (WordRegion* board = WordRegion::instance)
        for (Cell* c : board->LevelCells()) Show(c->handle, false);
    if (MainController::instance) MainController::instance->isShowPickUp = false;
}

// ---- word highlight ----

void Boosters::ToggleCell(int number) {
    WordRegion* board = WordRegion::instance;
    if (!board) return;
    std::vector<Cell*> cells = board->LevelCells();
    for (int i = 0; i < int(cells.size()); ++i) {
        Cell* c = cells[i];
        bool onLine = std::find(c->indexLineWord.begin(), c->indexLineWord.end(), number) != c->indexLineWord.end();
        if (!onLine) {
            c->OffButtonDicCanvas();
        } else if (c->isShown) {
            auto h = eng::HandleOf(c);
            Timer::Schedule(this, i * 0.05f, [h] {
                if (h) h->HighLightCell();
            });
        } else {
            c->OnButtonDicCanvas(i * 0.05f);
        }
    }
}

// ---- dictionary-in-word guide ----

void Boosters::InitShowDicByWordOpend(int indexAnswer) {
    auto* mc = MainController::instance;
    // The guide is for level 25 with language id 0, and its stored preference keeps it from
    // showing again.
    if (Prefs::isShowOpendDicInWord() || !mc || mc->currentPlayingLevel() != 25 || CUtils::GetIDLanguage() != 0) return;
    WordRegion* board = WordRegion::instance;
    if (!board) return;
    Show(imageWhenShowRocketUnlock, true);
    SetText(textmessageUnlockPowup, SceneText(&DataMultiLanguageController::dictionWordFirst_messager));
    Show(messagerPowUp, true);
    bool first = true;
    for (Cell* c : board->LevelCells()) {
        if (!c->isShown || std::find(c->indexLineWord.begin(), c->indexLineWord.end(), indexAnswer) == c->indexLineWord.end())
            continue;
        // The marker goes on the first shown cell of the word, while the cells after it just get
        // their dictionary button. A cell still hidden is passed over.
        if (first) Show(c->handle, true);
        first = false;
        c->OnButtonDicCanvas(0);
    }
    SetDragInput(false);
    ToggleCanvasWhenPickUpClick(false);
    Prefs::isShowOpendDicInWord(true);
    if (TextPreview::instance) TextPreview::instance->FadeOut();
}

// Gives back the canvas sorting and the drag input that the guide took away; without it the letter
// wheel would stay off.
void Boosters::OnDicInWordFirstClick() {
    Show(imageWhenShowRocketUnlock, false);
    Show(messagerPowUp, false);
    ToggleCanvasWhenPickUpClick(true);
    SetDragInput(true);
}

void Boosters::DumpInfo(nlohmann::json& out) const {
    out["animTargetPlayed"] = _animTargetPlayed;
    // Counts live overlays, so handles whose nodes are already destroyed do not raise the number.
    out["overlays"] = TargetOverlays().size();
}
