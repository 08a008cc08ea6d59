// The playing half of the VIP board: judging swiped words, flying the preview letters into the
// cells, hints, the rewarded-letter suggestion and the last-word marker.
#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/AchievementController.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/CurrencyController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "foundation/Timer.h"
#include "level/Boosters.h"
#include "level/ExtraWord.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "localisation/NotifyController.h"
#include "modes/ComplimentVipPuzzle.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/WordRegionVipPuzzle.h"
#include "online/AdsController.h"
#include "online/FirebaseAnalyticsController.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WordListController.h"
#include "shell/DialogControllerNew.h"
#include "shell/MemoryManager.h"
#include "shell/iOSHapticFeedback.h"

namespace {

// Works byte by byte, and the cast matters: std::tolower is undefined for negative char values,
// which bytes of accented letters can be.
std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The current language's word table, through the board services (tests stand in their own).
bool InDictionary(const std::string& word) { return BoardServices::Get().InDictionary(word); }

void Haptic() {
    if (auto* h = iOSHapticFeedback::Instance()) h->UseHaptic();
}

void PlaySound(Sound::Others kind) {
    if (Sound::instance) Sound::instance->Play(kind, 1.f);
}

int CostHint() { return MainVipPuzzleController::CostHint(); }

// True while the line drawer's touch flag is set. CheckAnswer reads it to pick the fail sound, so
// it has to be asked before ClearDragTouch resets the flag.
bool FromDrag() { return LineDrawerVipPuzzle::instance && LineDrawerVipPuzzle::instance->touch; }

void ClearDragTouch() {
    if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->touch = false;
}

const std::string& SceneText(const DataMultiLanguageController::Texts& texts) {
    return DataMultiLanguageController::Text(texts, LanguageControl::CurrentId());
}

// Without the extra-word component the VIP board still keeps what it finds: a new word goes to
// the collected-word store and the ring; one already collected shakes the tiles.
void CollectExtraWord(const std::string& word) {
    auto* store = WordListController::Instance;
    if (!store) return;
    std::string w = Lower(word);
    // Both sides are lowered before comparing, so "Cat" and "cat" count as the same find. A repeat
    // returns before the store, the button and the save are touched.
    for (const WordModel& m : store->GetExtraWord())
        if (Lower(m.word) == w) {
            if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->VibratePan();
            return;
        }
    store->AddToExtraWord(WordModel(w, true, ConfigController::CurrentLevel(), ConfigController::CurrentSubWorld(),
                                    ConfigController::CurrentWorld()));
    if (auto* mc = MainVipPuzzleController::instance) mc->UpdateExtraWordButton(false);
    if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
}

}  // namespace

// Returns true for a newly found board word or a dictionary word that is not on the board. Wrong
// words, empty input and board words already shown return false. The true paths return early, so
// they clear the drag flag themselves and skip the wrong-swipe count at the end.
bool WordRegionVipPuzzle::CheckAnswer(const std::string& checkWord) {
    TextPreview* preview = textPreview ? textPreview.get() : TextPreview::instance;
    // Counted in code points rather than bytes, so a letter that takes two bytes in UTF-8 still
    // counts as one.
    size_t length = LevelGrid::CodePoints(checkWord).size();

    bool bannerUp = NotifyController::Instance && NotifyController::Instance->onShow;
    // Three single-letter swipes in a row bring up the toast: the count goes 1, 2, 3 and back to
    // 0. Any other length, or a single letter while a banner is on screen, goes to the else branch
    // and restarts the count.
    if (length == 1 && !bannerUp) {
        if (++_countSwipeInvalid >= 3) {
            _countSwipeInvalid = 0;
            if (NotifyController::Instance)
                NotifyController::Instance->Show(SceneText(DataMultiLanguageController::Current().toast_swipe_the_letters), 1.f);
        }
        if (preview) preview->FadeContent(0, false);
    } else {
        _countSwipeInvalid = 0;
    }
    // Counts every swipe of two or more letters, right or wrong, because it runs before the word
    // is judged.
    if (length >= 2) Prefs::CountSwipeOnLevelVip(Prefs::CountSwipeOnLevelVip() + 1);
    if (checkWord.empty()) return false;

    // The length notice needs all of its conditions: 2 to 9 letters, a length missing from this
    // list, and a word outside the dictionary. It does not end the check; the word is still judged
    // below.
    std::vector<int> lengths = GetNumberCharacter();
    bool lengthKnown = std::find(lengths.begin(), lengths.end(), int(length)) != lengths.end();
    bool inDictionary = InDictionary(checkWord);
    if (!lengthKnown && length >= 2 && length <= 9 && !inDictionary && preview)
        preview->ShowNotify(SceneText(DataMultiLanguageController::Current().mainPlay_text_required_word_length), true);

    // The board is asked before the dictionary result is used, so a word that is both on the board
    // and in the dictionary is treated as a board answer, not as an extra word.
    int line = ContainAnswer(checkWord);
    if (line < 0 && inDictionary) {
        if (ExtraWord::instance)
            ExtraWord::instance->ProcessWorld(checkWord);
        else
            CollectExtraWord(checkWord);
        if (preview) preview->FadeContent(0.3f, false);
        ClearDragTouch();
        return true;
    }
    if (line < 0) {
        if (compliment) compliment->ResetCombo();
        // Must stay ahead of the ClearDragTouch call at the end of the method, otherwise the fail
        // sound would not play.
        if (FromDrag()) PlaySound(Sound::Others::MatchFail);
        Haptic();
        if (preview) {
            preview->SetWrongColor();
            preview->VibratePreviewText();
            preview->FadeContent(0.4f, false);
        }
    } else if (!CheckLineWordIsShow(line)) {
        // A first find of a board word. It is stored with false as the second argument, where
        // CollectExtraWord passes true for words outside the board.
        if (WordListController::Instance)
            WordListController::Instance->AddToExtraWord(WordModel(checkWord, false, ConfigController::CurrentLevel(),
                                                                   ConfigController::CurrentSubWorld(),
                                                                   ConfigController::CurrentWorld()));
        // The text is read before the preview starts fading and before ShowAnswer takes its tiles
        // away.
        std::string shownText = preview ? preview->GetText() : checkWord;
        if (auto* mc = MainVipPuzzleController::instance) mc->AddWordPass(Lower(shownText), true);
        if (preview) {
            preview->SetAnswerColor();
            preview->FadeContent(0.3f, false);
        }
        ShowAnswer(line);
        AchievementController::UpdateProgressQuestDaily(QuestEventDaily::FindWords);
        PlaySound(Sound::Others::Match);
        // The wait lets the letters land first. Cell k lands at 0.5125 + 0.05 * k seconds, so the
        // ninth letter (k = 8) arrives at 0.9125, and by 2 seconds the count of unshown words
        // includes this answer.
        Timer::Schedule(this, 2.f, [this] {
            if (NumLineWordNotShow() == 1 && LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->RestartCountdown();
        });
        Timer::Schedule(this, 1.f, [line] {
            if (auto* mc = MainVipPuzzleController::instance) mc->InitShowDicByWordOpend(line);
        });
        ClearDragTouch();
        return true;
    } else {
        // The word is already open: its cells shake, nothing is stored, and the swipe still falls
        // through to the wrong-swipe count below.
        VibrateCells(line);
        MyLog::Log(Upper(checkWord) + "_WORD_ALREADY! ");
        if (FromDrag()) PlaySound(Sound::Others::MatchFail);
        if (preview) preview->AnimScaleContent();
        // The preview is held by handle and tested when the timer fires, since it may be gone 0.3
        // seconds later.
        Timer::Schedule(this, 0.3f, [h = eng::HandleOf(preview)] {
            if (h) h->FadeContent(0, false);
        });
    }
    ClearDragTouch();
    // Reached by wrong words and by repeats of open words alike, so both move the player towards
    // the video offer.
    CheckShowSuggestVideoDialog();
    StateCompliment = 0;
    return false;
}

// Sends one preview tile to each cell of the word. k numbers the word's cells while i is the index
// in listCell; k sets the stagger, so five letters start with delays 0.0125, 0.0625, 0.1125,
// 0.1625 and 0.2125.
void WordRegionVipPuzzle::ShowAnswer(int indexLine) {
    Prefs::NumberAnswerShowedVipPuzzle(Prefs::NumberAnswerShowedVipPuzzle() + 1);
    TextPreview* preview = textPreview ? textPreview.get() : TextPreview::instance;
    // Taken once before the loop, because each ShowAnswerLeter call may take a tile and lower the
    // number left.
    int n = preview ? preview->TilesLeft() : 0;
    int k = 0;
    for (int i = 0; i < int(listCell.size()); ++i) {
        Cell* c = listCell[size_t(i)].get();
        if (!c || !std::count(c->indexLineWord.begin(), c->indexLineWord.end(), indexLine)) continue;
        // Cells already open through a crossing word still get a tile and the landing animation,
        // but the false flag keeps them from being revealed again.
        ShowAnswerLeter(0.0125f + 0.05f * float(k), i, n, !c->isShown, 0.25f, k);
        ++k;
    }
    Timer::Schedule(this, 0.7f, [this] {
        if (compliment && compliment->IsShowCompliment()) compliment->ShowCompliment();
    });
}

// Flies one tile in two steps: it swells for `time`, then after `delay` shrinks and moves to the
// cell together. The landing therefore comes at 2 * time + delay, and the two fallbacks without a
// flight schedule `arrive` for that same moment.
void WordRegionVipPuzzle::ShowAnswerLeter(float delay, int i, int childCount, bool isShowAnswer, float time, int indexx) {
    if (listCell.empty()) return;
    i = std::clamp(i, 0, int(listCell.size()) - 1);
    eng::Handle<Cell> cellH = listCell[size_t(i)];
    Cell* cell = cellH.get();
    if (!cell) return;
    // childCount is the tile count before the first was taken, so with 5 tiles the call with
    // indexx 4 is the last. If the preview held more tiles than the word has cells, no call counts
    // as last.
    bool last = childCount == indexx + 1;
    TextPreview* preview = textPreview ? textPreview.get() : TextPreview::instance;
    // Runs at landing time, so it keeps a handle and looks the cell up again. The end check
    // follows the reveal, so it sees this letter as shown.
    auto arrive = [this, cellH, isShowAnswer] {
        Cell* c = cellH.get();
        if (!c) return;
        if (isShowAnswer) {
            c->ShowAnswer(true);
            if (auto* mc = MainVipPuzzleController::instance) mc->HideIntrolRewardInCell();
        }
        c->AnimateEndLetterFinish(nullptr);
        CheckGameComplete();
    };
    // The compliment node is the parent during the flight, so without it no tile is taken and the
    // letter is revealed in place.
    eng::Node* tile = compliment && preview ? preview->TakeTile() : nullptr;
    if (!tile) {
        // Without a tile to fly the letter still lands, so an answer always reveals its cells.
        MyLog::LogError("[VipBoard] no letter tile to fly: the cell is revealed in place");
        cell->ChangeAndScaleSpriteCell(delay + time, delay + time);
        Timer::Schedule(this, 2 * time + delay, arrive);
        return;
    }
    if (last && preview) preview->FadeOut();
    tile->SetParent(compliment->node(), true);
    // Read after the change of parent, because a local scale is relative to the parent the tile
    // now has.
    float tileScale = tile->localScale.x;
    float childScale = tile->childCount() > 0 ? tile->GetChild(0)->localScale.x : 1.f;
    // Both scales are divisors in the next formula, so a zero must be caught here. The tile is
    // dropped and the letter still lands on schedule.
    if (tileScale == 0 || childScale == 0) {
        MyLog::LogError("[VipBoard] letter tile has no size, skipped");
        tile->Destroy();
        Timer::Schedule(this, 2 * time + delay, arrive);
        return;
    }
    // Final tile scale, corrected for the scales of the tile and its first child. With all three
    // scales at 1 it is 47 / 52, about 0.904; the tile first swells to about 1.104 and then
    // shrinks to 0.904 on the way.
    float s = cell->node()->localScale.x * 47.f / (tileScale * childScale * 52.f);
    cell->ChangeAndScaleSpriteCell(delay + time, delay + time);
    eng::Vec3 target = cell->node()->position();
    auto tileH = tile->handle();
    eng::Tweens::Scale(tile, s + 0.2f, time).OnComplete([tileH, s, time, delay, target, arrive, cellH] {
        eng::Node* t = tileH.get();
        if (!t) return;
        eng::Tweens::Scale(t, s, time).SetDelay(delay);
        eng::Tweens::Move(t, target, time).SetDelay(delay).OnComplete([tileH, arrive, cellH] {
            Cell* c = cellH.get();
            if (c && !(MemoryManager::Instance && MemoryManager::Instance->IsDeviceLevelLow())) {
                // The sparkle of a found letter, on the cell's layer, gone after a second.
                eng::Node* fx = eng::Node::Create("EffectTrueAnswer", c->node());
                fx->sizeDelta = {120, 120};
                auto* img = fx->AddComponent<eng::Image>();
                img->sprite = "glow";
                // Keeps the glow from catching touches meant for what lies beneath it.
                img->raycastTarget = false;
                eng::Tweens::Fade(img, 0.f, 1.f);
                eng::Tweens::DelayedCall(eng::TargetOf(fx), 1.f, [h = fx->handle()] {
                    if (h) h->Destroy();
                });
            }
            // Every landing checks the end, not only the last letter's: a preview holding more tiles
            // than the word has cells must not leave a finished board waiting.
            arrive();
            // Tested again because `arrive` has just run the end check, and the tile may not have
            // survived it.
            if (tileH) tileH->Destroy();
        });
    });
}

// Shakes only the open cells of the word, across its reading direction or along it depending on
// layout: if the first two share the same x the word is vertical and moves in y, otherwise, or
// with a single cell, it moves in x.
void WordRegionVipPuzzle::VibrateCells(int indexLine) {
    std::vector<eng::Handle<Cell>> cells;
    for (auto& h : listCell)
        if (h && h->isShown && std::count(h->indexLineWord.begin(), h->indexLineWord.end(), indexLine)) cells.push_back(h);
    bool vertical = cells.size() >= 2 && cells[0]->node()->anchoredPosition.x == cells[1]->node()->anchoredPosition.x;
    eng::Color filled = MainVipPuzzleController::instance ? MainVipPuzzleController::instance->FilledCell : eng::Color::White();
    for (auto& h : cells) {
        StartRoutine(VibrateCellRoutine(h, vertical));
        if (eng::Image* img = h->image.get()) {
            // Stops a colour flash still running from an earlier repeat, so two tweens do not
            // fight over the same image.
            eng::Tweens::KillTweensOf(img);
            eng::Tweens::Sequence(eng::Tweens::ColorTo(img, eng::Color::White(), 0.25f), eng::Tweens::ColorTo(img, filled, 0.25f));
        }
    }
}

// Offsets the cell from its starting place through -5, 5, -2.5 and back to 0 in 0.3 seconds
// overall. k is capped at 1, so every leg ends exactly on its value: with 0.025 second frames the
// first leg gives -2.5, then -5.
eng::Routine WordRegionVipPuzzle::VibrateCellRoutine(eng::Handle<Cell> cell, bool vertical) {
    if (!cell) co_return;
    eng::Vec2 home = cell->node()->anchoredPosition;
    const struct { float to, time; } legs[] = {{-5, 0.05f}, {5, 0.1f}, {-2.5f, 0.1f}, {0, 0.05f}};
    float at = 0;
    for (auto leg : legs) {
        float from = at, k = 0;
        while (k < 1) {
            k = std::min(1.f, k + eng::Time::deltaTime / leg.time);
            // The routine sleeps between frames and the cell can be destroyed meanwhile, so it is
            // tested before each move.
            if (!cell) co_return;
            at = from + (leg.to - from) * k;
            cell->node()->anchoredPosition = vertical ? eng::Vec2{home.x, home.y + at} : eng::Vec2{home.x + at, home.y};
            co_await eng::NextFrame{};
        }
    }
    if (cell) cell->node()->anchoredPosition = home;
}

// Offers a rewarded letter once the player cannot pay for a hint, has more than 5 counted swipes,
// has levelMaxReached of at least 19 and a video is ready. The count keeps growing while another
// condition fails, so the offer can come on the first wrong swipe after they all hold.
void WordRegionVipPuzzle::CheckShowSuggestVideoDialog() {
    ++_countSwipeWrong;
    bool ready = CurrencyController::GetBalance() < CostHint() && _countSwipeWrong > 5 && ConfigController::instance &&
                 ConfigController::instance->levelMaxReached + 1 >= 20 && AdsController::instance &&
                 AdsController::instance->IsVideoRewaredReady();
    if (!ready) return;
    auto* mc = MainVipPuzzleController::instance;
    // The first offer shows the intro instead, and the saved flag makes later ones take the plain
    // path below.
    if (!CUtils::GetGuideSuggestVideo()) {
        CUtils::SetGuideSuggestVideo(true);
        _countSwipeWrong = 0;
        if (mc) mc->ShowIntroReward5S(CellHasReward());
        return;
    }
    // Leaves the count as it is, so once the present reward is gone the next wrong swipe can offer
    // another without six new ones.
    if (isHaveRewardIncell()) return;
    _countSwipeWrong = 0;
    if (mc) mc->ShowReward5SInCell(CellHasReward());
}

// Picks at random among hidden cells that have no special type and no pumpkin. Returns null when
// there are none, and the callers pass that result straight to the controller.
Cell* WordRegionVipPuzzle::CellHasReward() {
    std::vector<Cell*> candidates;
    for (auto& h : listCell)
        if (h && !h->isShown && h->GetTypeCell() == TypeCell::NONE && !h->IsHasPumkind()) candidates.push_back(h.get());
    if (candidates.empty()) return nullptr;
    int r = eng::Random::Range(0, 10000);
    // The remainder keeps the index in range: a draw of 7 with 3 candidates gives index 1.
    return candidates[size_t(r) % candidates.size()];
}

bool WordRegionVipPuzzle::isHaveRewardIncell() const {
    for (auto& h : listCell) {
        if (!h) continue;
        if ((h->buttonShowAdsReady && h->buttonShowAdsReady->activeInHierarchy()) ||
            (h->buttonShowDialogAdsIncell && h->buttonShowDialogAdsIncell->activeInHierarchy()))
            return true;
    }
    return false;
}

// Finds the smallest letter position still hidden in any word. If one word's first gap is at
// position 2 and another's at 1, the result is 1. With everything open it stays at 100.
int WordRegionVipPuzzle::GetMinColNowShow() const {
    int m = 100;
    for (auto& [key, cells] : cellMap)
        for (int k = 0; k < int(cells.size()); ++k)
            if (!cells[size_t(k)]->isShown) m = std::min(m, k);
    return m;
}

// Opens one letter, paid for by an earned hint, then a stored hint, then coins. The target is
// chosen before anything is spent, so a board with no letter to open costs nothing.
void WordRegionVipPuzzle::HintClick() {
    int balance = CurrencyController::GetBalance();
    int m = GetMinColNowShow();
    Cell* target = nullptr;
    // The map runs in key order, so hints go across the words before going deeper: on an untouched
    // board the first hint opens the first letter of the first word, the next one the first letter
    // of the second word.
    for (auto& [key, cells] : cellMap) {
        if (m < int(cells.size()) && !cells[size_t(m)]->isShown) {
            target = cells[size_t(m)];
            break;
        }
    }
    bool free = Prefs::numHint() > 0 || Prefs::AcornNumHintEarn() > 0;
    if (free) {
        if (!target) return;
        PlaySound(Sound::Others::Hint);
        Haptic();
        // Earned hints go first; only a hint from the stored stock is reported to analytics as
        // spent.
        if (Prefs::AcornNumHintEarn() > 0) {
            Prefs::AcornNumHintEarn(Prefs::AcornNumHintEarn() - 1);
        } else {
            Prefs::numHint(Prefs::numHint() - 1);
            if (auto* fa = FirebaseAnalyticsController::instance)
                fa->SpendVirtualCurrency(ItemName::HINT, VirtualCurrencyNameType::HINT, 1, VirtualCurrencyFrom::NONE, "");
        }
        Boosters::CheckRefreshAllItem();
        if (auto* mc = MainVipPuzzleController::instance) mc->NumHintChanging();
        RevealByHint(target);
        return;
    }
    // Comes before the target test, so a player short of coins gets the sale check even when there
    // is no letter left to open.
    if (balance < CostHint()) {
        if (Sound::instance) Sound::instance->PlayButton();
        if (auto* dn = DialogControllerNew::instance) dn->CheckShowSaleHint();
        Haptic();
        return;
    }
    if (!target) return;
    PlaySound(Sound::Others::Hint);
    Haptic();
    // Payment comes before the reveal, and a refused debit leaves the board unchanged.
    if (!CurrencyController::DebitBalance(ItemName::HINT, CostHint(), VirtualCurrencyFrom::NONE)) return;
    RevealByHint(target);
}

// Shared end of the free and the paid hint. The cell is shown first, so that both the dictionary
// rebuild and the end check work on the new state.
void WordRegionVipPuzzle::RevealByHint(Cell* cell) {
    if (!cell) return;
    cell->ShowHint(true);
    cell->ChangeAndScaleSpriteCell(0.25f, 0.5f);
    if (auto* mc = MainVipPuzzleController::instance) mc->HideIntrolRewardInCell();
    SetAchievementUseHint();
    BuildDictionary();
    CheckGameComplete();
}

void WordRegionVipPuzzle::SetAchievementUseHint() {
    // The use-hint quest banner is never due (the dialog framework answers no for every kind).
    Prefs::NumUseHintAchievement(Prefs::NumUseHintAchievement() + 1);
}

// Takes the word of the first hidden cell that belongs to one word only. Hidden crossing cells are
// passed over, as they would not point to a single word; -1 means no such cell was found.
int WordRegionVipPuzzle::indexWordEnd() const {
    for (auto& h : listCell)
        if (h && !h->isShown && h->indexLineWord.size() == 1) return h->indexLineWord[0];
    return -1;
}

void WordRegionVipPuzzle::CheckShowEffectEndWord() {
    int line = indexWordEnd();
    if (line < 0) return;
    std::vector<eng::Handle<Cell>> cells;
    for (auto& h : listCell)
        if (h && std::count(h->indexLineWord.begin(), h->indexLineWord.end(), line)) cells.push_back(h);
    // The list is moved into the routine, which goes on running after this method has returned.
    StartRoutine(EndWordRoutine(std::move(cells)));
}

// Starts the cells 0.25 seconds apart, so in a four-letter word the last begins at 0.75. A
// destroyed cell is skipped but keeps its pause.
eng::Routine WordRegionVipPuzzle::EndWordRoutine(std::vector<eng::Handle<Cell>> cells) {
    for (auto& h : cells) {
        if (h) h->AnimateWordEndShowEffect();
        co_await eng::WaitForSeconds{0.25f};
    }
}

// Opens the first hidden cell in board order, one for each call. Unlike HintClick it spends
// nothing, passes false to ShowHint and leaves the hint-use count alone.
void WordRegionVipPuzzle::CallHintBySuffleFinalTestMob() {
    for (auto& h : listCell) {
        if (!h || h->isShown) continue;
        h->ShowHint(false);
        BuildDictionary();
        CheckGameComplete();
        return;
    }
}
