// Word check and answer reveal: what a swiped word is, its feedback, and the letter flight that
// fills an answer's cells.
#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/NodeTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/MyLog.h"
#include "foundation/Prefs.h"
#include "foundation/Timer.h"
#include "level/GuideControllerKV.h"
#include "level/MainController.h"
#include "level/Squirrel.h"
#include "localisation/DataMultiLanguageController.h"
#include "localisation/LanguageControl.h"
#include "puzzle/BoardServices.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/WordRegion.h"
#include "shell/DialogControllerNew.h"

namespace {
// Longer than any word's letter flight (0.4 s plus 0.05 s a letter).
constexpr double kLetterFlightSeconds = 2.0;
// Works on bytes. The cast matters because tolower is undefined for negative values, which the
// bytes of accented letters become where char is signed. In the default C locale only A to Z
// change.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
// Upper case letter by letter, accented letters included (cells hold upper-case letters).
std::string UpperWord(const std::string& s) {
    std::string out;
    for (auto& cp : LevelGrid::CodePoints(s)) out += LevelGrid::ToUpper(cp);
    return out;
}
// Counts code points, the same unit as the patterns and tiles, so an accented letter held in two
// bytes does not make a word longer.
int Letters(const std::string& s) { return int(LevelGrid::CodePoints(s).size()); }
// Takes a pointer to the member so that callers can name a text before knowing whether the
// controller exists; without one the text is empty.
std::string SceneText(const DataMultiLanguageController::Texts DataMultiLanguageController::*field) {
    if (!DataMultiLanguageController::Instance) return {};
    return DataMultiLanguageController::Text(DataMultiLanguageController::Instance->*field, LanguageControl::CurrentId());
}
ConfigController* Config() { return ConfigController::instance; }
}  // namespace

// Ignores case and returns the lowest matching line, or -1. If a word stands in the level twice,
// the second line is not found here.
int WordRegion::ContainAnswer(const std::string& checkWord) const {
    std::string w = Lower(checkWord);
    for (size_t i = 0; i < answer.size(); ++i)
        if (Lower(answer[i]) == w) return int(i);
    return -1;
}

// Finds the lines a dictionary word could fill without being their set answer. Each line of the
// same length becomes a pattern of fixed letters and blanks. For CAT with only the C fixed the
// pattern is C, blank, blank: CUT fits and DOG does not. The result is in ascending line order,
// because the map is sorted.
std::vector<int> WordRegion::ContaintCheckAnswer(const std::string& checkWord) {
    std::vector<int> kept;
    if (!BoardServices::Get().InDictionary(checkWord)) return kept;
    std::vector<std::string> w = LevelGrid::CodePoints(UpperWord(checkWord));
    std::map<int, std::vector<std::string>> pattern;  // empty text: a blank
    for (size_t k = 0; k < answer.size(); ++k)
        if (Letters(answer[k]) == int(w.size())) pattern[int(k)];
    if (pattern.empty()) return kept;
    for (Cell* c : LevelCells())
        for (int line : c->indexLineWord) {
            // Letters are appended in the order LevelCells gives the cells, so that order has to
            // follow the word along each line; otherwise the positions compared below would not
            // match.
            auto it = pattern.find(line);
            if (it == pattern.end()) continue;
            // A crossing cell counts as fixed even while hidden, because another word needs its
            // letter. Leaving it blank would let a word in that makes the crossing line
            // unsolvable.
            bool fixed = c->isShown || c->indexLineWord.size() >= 2;
            it->second.push_back(fixed ? c->letter : std::string());
        }
    for (auto& [line, p] : pattern) {
        bool fits = true;
        // A line can hold more cells than the word has letters; the bound check turns that into a
        // mismatch instead of a read past the end.
        for (size_t i = 0; i < p.size() && fits; ++i)
            if (!p[i].empty() && (i >= w.size() || p[i] != w[i])) fits = false;
        if (fits) kept.push_back(line);
    }
    std::string lw = Lower(checkWord);
    // Goes backwards so that an erase does not shift entries still to be visited. A line that
    // already took a different word drops out; one that took this same word stays, which lets the
    // caller recognise a repeat.
    for (int i = int(kept.size()) - 1; i >= 0; --i) {
        int line = kept[i];
        if (line < int(lstAnserCurrent.size()) && !lstAnserCurrent[line].empty() && Lower(lstAnserCurrent[line]) != lw)
            kept.erase(kept.begin() + i);
    }
    return kept;
}

// Returns the first listed line that has taken no word yet, or -1 if there is none. It looks at
// the recorded words, not at the cells, so a line whose letters are still flying already counts as
// taken.
int WordRegion::CheckLineWordNotShowAnswer(const std::vector<int>& indexLines) const {
    for (int line : indexLines)
        if (line >= 0 && line < int(lstAnserCurrent.size()) && lstAnserCurrent[line].empty()) return line;
    return -1;
}

// Answers false until the cells are built and for a line without cells, so an unbuilt board never
// passes for a solved one.
bool WordRegion::CheckLineWordIsShow(int indexLine) const {
    if (!buildCellDone) return false;
    auto it = cellMap.find(indexLine);
    if (it == cellMap.end() || it->second.empty()) return false;
    for (Cell* c : it->second)
        if (!c->isShown) return false;
    return true;
}

int WordRegion::NumLineWordNotShow() const {
    int n = 0;
    for (int k = 0; k < int(answer.size()); ++k)
        if (!CheckLineWordIsShow(k)) ++n;
    return n;
}

// Unlike CheckLineWordIsShow, a line that is not in the map answers true here, and the build flag
// is not asked.
bool WordRegion::CheckShowDictionary(int line) const {
    auto it = cellMap.find(line);
    if (it == cellMap.end()) return true;
    for (Cell* c : it->second)
        if (!c->isShown) return false;
    return true;
}

std::vector<Cell*> WordRegion::GetListCellNotShow() const {
    std::vector<Cell*> out;
    for (Cell* c : LevelCells())
        if (!c->isShown) out.push_back(c);
    return out;
}

// Passes on the words of lines that are already fully open. It has to run after the cells are
// built, since before that no line counts as shown and nothing is added.
void WordRegion::BuildDictionary() {
    if (!MainController::instance) return;
    for (int k = 0; k < int(answer.size()); ++k)
        if (CheckLineWordIsShow(k)) MainController::instance->AddWordPass(Lower(answer[k]), true);
}

// Judges one swipe. Counters and notices come first, then the word is matched to a line, by exact
// answer or, in easy mode, by pattern. An open line takes it and ShowAnswer starts the letters; a
// repeat shakes the line's cells; otherwise it is an extra word or a wrong one. True means a new
// answer or an extra word, false everything else, repeats included.
bool WordRegion::CheckAnswer(const std::string& checkWord) {
    auto& svc = BoardServices::Get();
    ConfigController* cfg = Config();
    const std::string& w = checkWord;
    int len = Letters(w);

    // 1. One-letter swipes.
    if (len == 1 && !svc.NotifyShowing()) {
        // The third one-letter swipe in a row brings the hint and starts the count again. A swipe
        // of any other length clears it, and so does a single letter while a notice is up.
        if (++_countSwipeInvalid >= 3) {
            _countSwipeInvalid = 0;
            svc.ShowNotify(SceneText(&DataMultiLanguageController::toast_swipe_the_letters), 1.f);
        }
        svc.PreviewFadeContent(0, false);
    } else {
        _countSwipeInvalid = 0;
    }
    // 2. Swipes of the level.
    if (len >= 2) {
        // Counted before the word is judged, so right, wrong and repeated swipes of two letters or
        // more all count.
        if (IsDaily())
            Prefs::CountSwipeOnLevelDaily(Prefs::CountSwipeOnLevelDaily() + 1);
        else if (IsMain())
            Prefs::CountSwipeOnLevel(Prefs::CountSwipeOnLevel() + 1);
    }
    // 3.
    if (w.empty()) return false;
    // 4. Word-length notice.
    std::vector<int> lengths = GetNumberCharacter();
    bool lengthUsed = std::find(lengths.begin(), lengths.end(), len) != lengths.end();
    // On the first level even a dictionary word of an unused length gets the notice, because extra
    // words are accepted only from level index 1 on.
    if (!lengthUsed && len >= 2 && len <= 9 && (!svc.InDictionary(w) || LevelIndex() == 0))
        svc.PreviewShowNotify(SceneText(&DataMultiLanguageController::mainPlay_text_required_word_length), true);

    // 5.-6.
    int a = ContainAnswer(w);
    std::string lw = Lower(w);
    // The list has to hold lower-case words, as it is compared with the lowered swipe. A listed
    // word is barred from pattern matching but still counts when it is an exact answer.
    _isBadWord = std::find(_listBadWord.begin(), _listBadWord.end(), lw) != _listBadWord.end();
    bool easy = cfg && cfg->IsModeEasy();
    std::vector<int> candidates;
    bool isAnswer = a >= 0;
    if (a < 0 && easy && !_isBadWord) {
        candidates = ContaintCheckAnswer(w);
        isAnswer = !candidates.empty();
    }

    if (isAnswer) {
        // 8. The line.
        int L = a;
        bool already = false;
        if (easy && !_isBadWord) {
            // Candidates are filled only when the word is no exact answer. For an exact one the
            // list is empty, c is -1, and the choice falls to line a below.
            int c = CheckLineWordNotShowAnswer(candidates);
            if (c >= 0) {
                L = c;
            } else {
                L = a;
                // A line whose word was taken but whose letters never all landed (the scene went, or
                // the game stopped, while they flew) takes its word again once no flight can be on.
                bool taken = a >= 0 && a < int(lstAnserCurrent.size()) && !lstAnserCurrent[a].empty();
                // Unscaled time keeps running when the game's time is slowed or paused. Swiped
                // again after 1 s, the word counts as a repeat; after 3 s with cells still closed,
                // the line takes it once more.
                bool flying = acceptedAt.count(a) && eng::Time::unscaledTime - acceptedAt[a] < kLetterFlightSeconds;
                bool open = a >= 0 && a < int(lstAnserCurrent.size()) && !CheckLineWordIsShow(a) &&
                            (!taken || (Lower(lstAnserCurrent[a]) == lw && !flying));
                already = !open;
            }
        } else {
            // Outside easy mode, and for listed words, only the cells decide: the line counts as
            // found once all of them are open.
            already = CheckLineWordIsShow(a);
        }

        if (!already) {
            // 9. Accept.
            if (easy && L >= 0) SetProgressAnswer(L, w);
            if (cfg) cfg->CountSwipeFalse(0);
            int world = ConfigController::CurrentWorld(), sub = ConfigController::CurrentSubWorld(),
                lvl = ConfigController::CurrentLevel();
            svc.AddToExtraWord(w, false, world, sub, lvl);
            // The preview's text is read before the preview is recoloured and faded; if it is
            // empty, the swiped word stands in.
            std::string shown = svc.PreviewText();
            if (MainController::instance) MainController::instance->AddWordPass(Lower(shown.empty() ? w : shown), true);
            svc.PreviewAnswerColor();
            svc.PreviewFadeContent(0.3f, false);
            // Kept for ShowAnimFinishAnswer, which runs from a timer after this call has returned
            // and gets only the line number.
            checkWordHightLight = w;
            ShowAnswer(L, w);
            acceptedAt[L] = eng::Time::unscaledTime;
            // A non-empty entry marks the line as taken at once, while its cells open only as the
            // letters land. Without it, a second word could be given the same line during the
            // flight.
            if (L >= 0 && L < int(lstAnserCurrent.size())) lstAnserCurrent[L] = answer[L];
            // 10. Events.
            svc.QuestFindWords();
            int r = Prefs::NumKeyRemain();
            // The callback asks for the key count again instead of using r, and the lowered count
            // is stored after this call. With r at 1, a callback that runs after that store sees 0
            // and turns the butterfly cells back into plain ones.
            if (r > 0 && !svc.IsCanCollectKey(L) && svc.HasKeyCell()) {
                svc.CountDownKey(r, [self = eng::HandleOf(this)] {
                    auto& s = BoardServices::Get();
                    if (Prefs::NumKeyRemain() <= 0 && s.HasButterfly()) {
                        Prefs::IsShowBTFInLevel(true);
                        s.MoveBtfToPosInActive();
                        if (self)
                            for (Cell* c : self->LevelCells())
                                if (c->GetTypeCell() == TypeCell::BTF && c->node()->activeInHierarchy()) c->InitState(TypeCell::NONE);
                    }
                });
            }
            Prefs::NumKeyRemain(r - 1);
            MyLog::Log("Key remains: " + std::to_string(r - 1));
            if (IsDaily() && Lower(textFirstSwipe) == lw && svc.IsSwipeGuideShowing()) svc.StopSwipeGuide();
            if (MainController::instance) MainController::instance->OffGuideLevelOne();
            // 11.
            Timer::Schedule(this, 2.f, [self = eng::HandleOf(this)] {
                // Two seconds is longer than a word's flight, so the line just found already
                // counts as shown and a result of 1 means one other line is left.
                if (self && self->NumLineWordNotShow() == 1 && BoardServices::Get().HasDragInput())
                    BoardServices::Get().ArmEndWordNudge();
            });
            svc.PlaySound(Sound::Others::Match);
            if (!svc.CheckShowCombo()) svc.AddAcorn(1);
            _countSwipeWrong = 0;
            Timer::Schedule(this, 2.f, [L] {
                if (MainController::instance) MainController::instance->InitShowDicByWordOpend(L);
            });
            svc.SetTouch(false);
            // The word, its line and the found-word record reach disk within 2 s.
            if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
            return true;
        }

        // 12. Already found.
        VibrateCells(L);
        MyLog::Log(Upper(w) + "_WORD_ALREADY! ");
        // The touch flag is read here, before SetTouch(false) further down changes it; the
        // wrong-word path keeps the same order.
        if (svc.GetTouch()) svc.PlaySound(Sound::Others::MatchFail);
        svc.PreviewAnimScaleContent();
        Timer::Schedule(this, 0.3f, [] { BoardServices::Get().PreviewFadeContent(0, false); });
        svc.SetTouch(false);
        StateCompliment = 0;
        CheckMoveSquirrel();
        CheckShowSuggestVideoDialog();
        return false;
    }

    // 13. Extra word.
    if (svc.InDictionary(w) && LevelIndex() >= 1) {
        // Reached only when no line matched the word. The run of wrong swipes in _countSwipeWrong
        // is left as it is; an accepted answer is what clears it.
        svc.ProcessExtraWord(w);
        svc.PreviewFadeContent(0.3f, true);
        CheckMoveSquirrel();
        svc.SetTouch(false);
        if (DialogControllerNew::instance) DialogControllerNew::instance->SaveData(true);
        return true;
    }
    // Wrong word.
    if (cfg) cfg->CountSwipeFalse(cfg->CountSwipeFalse() + 1);
    // A single letter still counts as a wrong swipe, but it neither breaks the combo nor moves the
    // squirrel.
    if (len >= 2) {
        svc.ResetCombo();
        CheckMoveSquirrel();
    }
    if (svc.GetTouch()) svc.PlaySound(Sound::Others::MatchFail);
    svc.Haptic();
    svc.PreviewWrongColor();
    if (MainController::instance) MainController::instance->NumberLetter = 0;
    svc.PreviewVibrate();
    svc.PreviewFadeContent(0.4f, false);
    svc.SetTouch(false);
    StateCompliment = 0;
    CheckShowSuggestVideoDialog();
    return false;
}

// Shakes only the open cells of a line. The offsets -5, +5, -2.5 and 0 take 0.05 + 0.1 + 0.1 +
// 0.05 = 0.3 s and end at the starting place, just as the preview's delayed fade begins for a
// repeated word.
void WordRegion::VibrateCells(int indexLine) {
    std::vector<Cell*> shown;
    auto it = cellMap.find(indexLine);
    if (it != cellMap.end())
        for (Cell* c : it->second)
            if (c->isShown) shown.push_back(c);
    if (shown.empty()) return;
    // Two open cells with the same x stand in a column and shake up and down. A lone open cell
    // gives no direction and shakes sideways.
    bool vertical = shown.size() >= 2 && shown[0]->node()->anchoredPosition.x == shown[1]->node()->anchoredPosition.x;
    for (Cell* c : shown) {
        eng::Node* n = c->node();
        eng::Vec2 p = n->anchoredPosition;
        eng::Vec2 axis = vertical ? eng::Vec2{0, 1} : eng::Vec2{1, 0};
        eng::Sequence seq = eng::Tweens::Sequence();
        seq.Append(eng::Tweens::AnchorPos(n, p - axis * 5, 0.05f))
            .Append(eng::Tweens::AnchorPos(n, p + axis * 5, 0.1f))
            .Append(eng::Tweens::AnchorPos(n, p - axis * 2.5f, 0.1f))
            .Append(eng::Tweens::AnchorPos(n, p, 0.05f));
    }
}

void WordRegion::CheckMoveSquirrel() { BoardSquirrel::CheckMoveSquirrel(*this); }

void WordRegion::SquirrelBreak(Cell* cell) { BoardSquirrel::SquirrelBreak(*this, cell); }

// Runs after wrong and repeated words. The offer needs at least six such swipes, a balance below
// the price of a hint, level number 20 (index 19) or higher, and an ad that may be shown. While
// one of these fails the count goes on rising, so the offer comes at the first such swipe at which
// all hold.
void WordRegion::CheckShowSuggestVideoDialog() {
    auto& svc = BoardServices::Get();
    ++_countSwipeWrong;
    MyLog::Log("COUNT_SWIPE: " + std::to_string(_countSwipeWrong));
    int levelNumber = LevelIndex() + 1;
    bool poor = svc.GetBalance() < svc.GetCostHint();
    bool adsOk = svc.IsIntertitialsLoaded() && svc.CheckCappingDailyBonusComeback();
    if (!CUtils::GetGuideSuggestVideo()) {
        if (poor && _countSwipeWrong >= 6 && levelNumber >= 20 && adsOk) {
            // Stored before the introduction is shown, so it comes once; later offers take the
            // path below, which also requires that no cell holds a reward yet.
            CUtils::SetGuideSuggestVideo(true);
            _countSwipeWrong = 0;
            Cell* pick = CellHasReward();
            if (MainController::instance) MainController::instance->ShowIntroReward5S(pick);
        }
        return;
    }
    if (poor && _countSwipeWrong > 5 && levelNumber >= 20 && !isHaveRewardIncell() && adsOk) {
        _countSwipeWrong = 0;
        Cell* pick = CellHasReward();
        if (MainController::instance) MainController::instance->ShowReward5SInCell(pick);
    }
}

// Returns exactly n tiles, one for each cell. Preview tiles are used by position, and a missing or
// null one is replaced by a new tile with the letter.
std::vector<eng::Node*> WordRegion::TakeTiles(const std::string& word, int n) {
    auto& svc = BoardServices::Get();
    std::vector<std::string> letters = LevelGrid::CodePoints(UpperWord(word));
    eng::Node* parent = node()->parent() ? node()->parent() : node();
    // Without a preview tile the letter starts from just below the board, in its place in the word,
    // so that every cell of the answer still fills and the completion check still runs.
    eng::Vec2 base = node()->anchoredPosition + eng::Vec2{0, -node()->size().y / 2 - 70};
    std::vector<eng::Node*> preview = svc.PreviewTiles();
    std::vector<eng::Node*> tiles;
    for (int k = 0; k < n; ++k) {
        eng::Node* tile = k < int(preview.size()) ? preview[k] : nullptr;
        if (!tile) {
            tile = eng::Node::Create("PreviewLetter", parent);
            tile->sizeDelta = {56, 56};
            // Spaces the tiles 60 apart around the middle: for three letters the offsets are -60,
            // 0 and 60.
            tile->anchoredPosition = base + eng::Vec2{60.f * (k - (n - 1) / 2.f), 0};
            eng::Node* txt = eng::Node::Create("Text", tile);
            txt->sizeDelta = {56, 56};
            auto* t = txt->AddComponent<eng::Text>();
            t->text = k < int(letters.size()) ? letters[k] : std::string();
            t->fontSize = 52;
            t->fontStyle = eng::Text::FontStyle::Bold;
            t->alignment = eng::TextAnchor::MiddleCenter;
            t->raycastTarget = false;
        }
        tiles.push_back(tile);
    }
    return tiles;
}

// Sends one tile to each cell of the line and leaves the opening of the cells to the landings, so
// the board is not yet changed when this returns.
void WordRegion::ShowAnswer(int indexLine, const std::string& checkWord) {
    // Raised before the timer below reads it, so the answer that brings the count up to the
    // level's number of answers always gets its compliment.
    Prefs::NumberAnswerShowed(Prefs::NumberAnswerShowed() + 1);
    auto it = cellMap.find(indexLine);
    std::vector<Cell*> cells = it != cellMap.end() ? it->second : std::vector<Cell*>{};
    int n = int(cells.size());
    std::vector<eng::Node*> tiles = TakeTiles(checkWord, n);
    bool special = false;
    for (int k = 0; k < n; ++k) {
        TypeCell t = cells[k]->GetTypeCell();
        if (t != TypeCell::NONE && t != TypeCell::STAR && t != TypeCell::BEE) special = true;
        // Each letter sets off 0.05 s after the one before. In a five-letter word the last delay
        // is 0.2125 s, and with two tweens of 0.2 s it lands after 0.6125 s.
        ShowAnswerLeter(cells[k], 0.0125f + 0.05f * k, k == n - 1, k < int(tiles.size()) ? tiles[k] : nullptr);
    }
    Timer::Schedule(this, 0.175f, [self = eng::HandleOf(this), special, indexLine] {
        if (!self) return;
        if (eng::Random::Range(0, 100) < 10 || special ||
            Prefs::NumberAnswerShowed() >= int(self->answer.size()))
            BoardServices::Get().ShowCompliment();
        self->ShowAnimFinishAnswer(indexLine);
    });
    MainController* mc = MainController::instance;
    if (IsDaily() && mc && Lower(checkWord) == Lower(textFirstSwipe) && mc->swipsSuggestFirtDaily &&
        mc->swipsSuggestFirtDaily->activeSelf()) {
        mc->swipsSuggestFirtDaily->SetActive(false);
        CUtils::SetFirstPlayDaily(true);
        // Input is blocked until the notice comes up 0.3 s later; the timer lifts the block,
        // looking the controller up again because it may have gone by then.
        if (mc->lockInputUI) mc->lockInputUI->SetActive(true);
        Timer::Schedule(this, 0.3f, [] {
            MainController* m = MainController::instance;
            if (!m) return;
            if (m->lockInputUI) m->lockInputUI->SetActive(false);
            if (m->notificationDaily) m->notificationDaily->SetActive(true);
            BoardServices::Get().SetIsTouch(false);
            // The notice points at the day's gift counter: it comes up above the dimming.
            if (eng::Node* block = m->dailyPuzzleBlock.get())
                if (auto* canvas = block->GetComponent<eng::Canvas>()) {
                    canvas->sortingLayerName = "UI";
                    canvas->sortingOrder = 14;
                }
        });
    }
    // The tutorial's pointing finger leaves once a word is found.
    if (eng::Node* finger = GuideControllerKV::instance ? GuideControllerKV::instance->pointTouch.get() : nullptr)
        for (auto* g : finger->GetComponentsInChildren<eng::Graphic>()) eng::Tweens::Fade(eng::TargetOf(g), [g] { return g->color; }, [g](eng::Color c) { g->color = c; }, 0.f, 1.f);
}

void WordRegion::ShowAnswerLeter(Cell* cell, float delay, bool last, eng::Node* tile) {
    if (!tile) return;
    auto& svc = BoardServices::Get();
    // The scale is a divisor below, so a tile scaled to zero is treated as full size.
    float st = tile->localScale.x != 0 ? tile->localScale.x : 1.f;
    // Keep its place on screen while it leaves the preview.
    eng::Node* layer = node()->parent() ? node()->parent() : node();
    tile->SetParent(layer, true);
    // On the very first level the tutorial's hand sits over the board: the letters fly above it.
    if (Config() && Config()->levelMaxReached == 0) {
        auto* canvas = tile->GetComponent<eng::Canvas>();
        if (!canvas) canvas = tile->AddComponent<eng::Canvas>();
        canvas->overrideSorting = true;
        canvas->sortingLayerName = "UI2";
        canvas->sortingOrder = 7;
    }
    // The caller goes through the letters in order, so by the last one all tiles have left the
    // preview and its fade does not take them along.
    if (last) svc.PreviewFadeOut();
    eng::Text* letterChild = tile->GetComponentInChildren<eng::Text>();
    float cs = cell->node()->localScale.x > 0 ? cell->node()->localScale.x : scaleCell;
    // Brings the tile's 52-point letter to 47 points times the cell's scale. With all scales at 1
    // the factor is 47 / 52, about 0.9.
    float g = letterChild ? cs * 47.f / (st * letterChild->node()->localScale.x * 52.f) : cs * 47.f;
    // Remembered before the flight: a crossing cell that is already open still receives its tile
    // and the closing animation, but is not opened a second time.
    bool wasShown = cell->isShown;
    // The second value is the moment the tile leaves for the cell: the first tween's 0.2 s plus
    // the delay.
    if (!wasShown) cell->ChangeAndScaleSpriteCell(0.2f, 0.2f + delay);
    auto cellH = eng::HandleOf(cell);
    auto self = eng::HandleOf(this);
    auto tileH = tile->handle();
    eng::Sequence seq = eng::Tweens::Sequence();
    seq.Append(eng::Tweens::Scale(tile, g + 0.05f, 0.2f)).AppendInterval(delay);
    seq.Append(eng::Tweens::Scale(tile, g, 0.2f)).Join(eng::Tweens::Move(tile, cell->node()->position(), 0.2f));
    // Board, cell and tile may each be gone before the landing, so each handle is tested by itself
    // and a lost cell does not keep the tile from being destroyed.
    seq.OnComplete([self, cellH, tileH, wasShown, last] {
        Cell* c = cellH.get();
        if (c) {
            if (!BoardServices::Get().IsDeviceLevelLow()) c->CreateEffectStar();
            if (!wasShown) c->ShowAnswer(true);
            c->AnimateEndLetterFinish(nullptr);
        }
        // The last letter has the longest delay, so the word's other cells are open by now.
        // Checking for completion at an earlier landing, or before this cell is opened above,
        // would miss the final word.
        if (last && self) {
            self->CheckGameComplete();
            self->CheckMoveSquirrel();
            if (MainController::instance) MainController::instance->NumberLetter++;
        }
        if (tileH) tileH->Destroy();
    });
}

void WordRegion::ShowAnimFinishAnswer(int indexLine) {
    auto& svc = BoardServices::Get();
    std::vector<eng::Vec2> positions;
    if (auto it = cellMap.find(indexLine); it != cellMap.end())
        for (Cell* c : it->second) positions.push_back(c->node()->position().xy());
    // One collecting effect at most is played for a word: the word item comes first, then the
    // leaf, then the letter, whose check uses the word stored by CheckAnswer.
    if (svc.CanClaimWordItem())
        svc.AddItemCollectWord(positions);
    else if (svc.HasMoveLeaf())
        svc.AddItemCollectLeaf(positions);
    else if (svc.CheckAddLetterWord(Lower(checkWordHightLight)))
        svc.AddItemCollectLetter();
    svc.UpdateWordsGetBrainMaster();
    if (Config() && Config()->levelMaxReached == 0)
        Timer::Schedule(this, 1.f, [] {
            // Read when the timer fires, about 1.2 s after the word was accepted. A five-letter
            // word has landed by then, so the number includes the step its last letter added.
            if (MainController::instance) MainController::instance->ShowGuideHowToPlay(MainController::instance->NumberLetter);
        });
}
