/*
 * Builds the ring of letter tiles for a level and keeps track of which tile sits in which slot.
 * Load splits the word and, one second later, DelayLoad rebuilds the ring and hands the slot
 * positions to LineDrawerVipPuzzle. The `letters` and `letterTexts` lists are indexed by tile and
 * the position lists by slot, while `indexes` maps a slot to its tile; a shuffle therefore changes
 * only `indexes` and moves the tiles. The drawer's isTouch flag decides whether shuffles and hints
 * are accepted.
 */
#include "modes/PanVipPuzzle.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "foundation/ConfigController.h"
#include "foundation/PluginExtension.h"
#include "foundation/Prefs.h"
#include "foundation/Sound.h"
#include "modes/LineDrawerVipPuzzle.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/WordRegionVipPuzzle.h"
#include "puzzle/LevelGrid.h"
#include "puzzle/Pan.h"
#include "puzzle/TextPreview.h"
#include "shell/iOSHapticFeedback.h"

namespace {
// Works byte by byte. The cast is needed because toupper is undefined for negative char values,
// which bytes of non-ASCII letters can be.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Counts code points, not bytes, so an accented letter stored in two bytes is still one letter,
// while "CH" is two.
bool IsMultiLetter(const std::string& tile) { return LevelGrid::CodePoints(tile).size() > 1; }

// Without a line drawer nothing can block input, so it counts as allowed.
bool InputAllowed() { return !LineDrawerVipPuzzle::instance || LineDrawerVipPuzzle::instance->isTouch; }
}  // namespace

// Tiles are separated by '|', so one tile can hold several letters: "a|ch|t" becomes A, CH and T.
std::vector<std::string> PanVipPuzzle::SplitTiles(const std::string& word) {
    std::vector<std::string> out;
    for (auto& piece : LevelGrid::Split(LevelGrid::Trim(word, " \t\r\n"), '|')) out.push_back(Upper(piece));
    return out;
}

// The VIP wheel lays out like the main one: 2..9 tiles, anything else as 9.
int PanVipPuzzle::FontSizeFor(int tileCount) { return Pan::FontSizeFor(tileCount); }
float PanVipPuzzle::RadiusFor(int tileCount) { return Pan::RadiusFor(tileCount); }

// Tiles with several letters get 70 percent of the size, rounded down, to fit the same space: 55
// becomes 38.
int PanVipPuzzle::TileFontSize(const std::string& tile, int fontSizeLetter) {
    return IsMultiLetter(tile) ? int(0.7f * float(fontSizeLetter)) : fontSizeLetter;
}

float PanVipPuzzle::GetScaleLetter(int tileCount) { return LineDrawerVipPuzzle::RingScaleFor(tileCount); }

bool PanVipPuzzle::IsLightTheme() const {
    auto* mc = MainVipPuzzleController::instance;
    if (!mc) return false;
    eng::Color a = mc->CellEmpty, b = eng::Color::White();
    float d = (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b) + (a.a - b.a) * (a.a - b.a);
    return d < 1e-10f;
}

void PanVipPuzzle::Awake() {
    instance = this;
    if (shuffleBtn) shuffleBtn->onClick.Subscribe(lifetime(), [this] { ShuffleClick(); });
}

void PanVipPuzzle::Start() {
    world = Prefs::currentWorldVipPuzzle();
    subWorld = Prefs::currentSubWorldVipPuzzle();
    level = Prefs::currentLevelVipPuzzle();
    if (IsLightTheme() && dishImage && !dishWhite.empty()) dishImage->sprite = dishWhite;
    // Position within a block of 50 levels: 100 gives 0 and 101 gives 1. It is also 0 without a
    // config controller. DelayLoad uses it to decide on the extra canvas for tiles with several
    // letters.
    _lvNeed = ConfigController::instance ? ConfigController::instance->GetLevelCurrentVip() % 50 : 0;
}

void PanVipPuzzle::OnDestroy() {
    // A newer panel may already have taken over `instance`, so it is cleared only while it still
    // points here.
    if (instance == this) instance = nullptr;
}

void PanVipPuzzle::Load(const GameLevel& gameLevel) {
    letters = SplitTiles(gameLevel.word);
    numLetters = int(letters.size());
    fontSizeLetter = FontSizeFor(numLetters);
    // A second Load within the one-second wait replaces the pending build, so the ring is built
    // once, from the latest letters.
    CancelInvoke("DelayLoad");
    Invoke("DelayLoad", 1.f, [this] { DelayLoad(); });
}

void PanVipPuzzle::DelayLoad() {
    for (auto& t : letterTexts)
        if (t) t->node()->Destroy();
    letterTexts.clear();
    letterPositions.clear();
    letterLocalPositions.clear();

    int n = numLetters;
    RADIUS = RadiusFor(n);
    eng::Node* centre = centerPoint ? centerPoint.get() : node();
    float depth = centre->position().z;
    // Each slot is stored twice: the local position places and moves the tiles, the world position
    // goes to the line drawer.
    for (eng::Vec3 local : Pan::PlaceLocalPositions(n, RADIUS)) {
        letterLocalPositions.push_back(local);
        eng::Vec2 w = centre->TransformPoint(local.xy());
        letterPositions.push_back({w.x, w.y, depth});
    }
    if (auto* drawer = LineDrawerVipPuzzle::instance) {
        drawer->letterPositions = letterPositions;
        drawer->ChangeRadius(n);
    }

    bool light = IsLightTheme();
    for (const std::string& tile : letters) {
        eng::Node* obj = eng::Templates::Instantiate(letterTemplate, centre, true);
        // If the template cannot be instantiated, letterTexts ends up shorter than `letters`; the
        // loops that place tiles check its size for this reason.
        if (!obj) break;
        obj->localScale = {0, 0, 1};
        eng::Tweens::Scale(obj, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
        obj->localRotation = 0;
        auto* text = obj->GetComponent<eng::Text>();
        if (!text) text = obj->AddComponent<eng::Text>();
        text->text = tile;
        text->fontSize = float(TileFontSize(tile, fontSizeLetter));
        if (IsMultiLetter(tile)) {
            text->color = eng::Color::Black();
            if (_lvNeed == 0) {
                auto* canvas = obj->GetComponent<eng::Canvas>();
                if (!canvas) canvas = obj->AddComponent<eng::Canvas>();
                canvas->overrideSorting = true;
                canvas->sortingLayerName = "MyLineRenderer";
                canvas->sortingOrder = 12;
            }
        } else if (light) {
            text->color = eng::Color::Black();
        }
        letterTexts.push_back(eng::HandleOf(text));
    }

    // Starts with slot i holding tile i. GetPanWord and the placement loop below both read this
    // order, so it must be set first.
    indexes.clear();
    for (int i = 0; i < n; ++i) indexes.push_back(i);
    GetPanWord();
    for (int s = 0; s < int(indexes.size()) && s < int(letterTexts.size()); ++s) {
        eng::Vec3 p = letterLocalPositions[size_t(s)];
        if (auto& t = letterTexts[size_t(indexes[size_t(s)])]) t->node()->SetLocalPosition({p.x, p.y, depth});
    }

    // Comes after the drawer has received its new positions and the tiles stand in their slots.
    if (auto* drawer = LineDrawerVipPuzzle::instance; drawer && drawer->useLineSwipe) drawer->InitCycleLetter();
    if (shuffleBtn) {
        shuffleBtn->node()->SetActive(true);
        if (light)
            if (auto* img = shuffleBtn->node()->GetComponent<eng::Image>()) img->color = {0.8f, 0.8f, 0.8f, 1};
    }
    if (!Prefs::isShowGuildeVipPuzzle()) {
        // Saved before the guide is shown, so that it appears once and not on later loads.
        Prefs::isShowGuildeVipPuzzle(true);
        if (MainVipPuzzleController::instance) MainVipPuzzleController::instance->ShowGuideVip();
    }
    // Touch is opened as the last step, when positions, order and tiles all match.
    if (LineDrawerVipPuzzle::instance) LineDrawerVipPuzzle::instance->isTouch = true;
}

int PanVipPuzzle::GetIndexForWord(int index) const {
    return index >= 0 && index < int(indexes.size()) ? indexes[size_t(index)] : -1;
}

// Joins the tiles in slot order: with A, CH, T and the order 2, 0, 1 the result is "TACH". In VIP
// mode the preview receives the separate tiles in their original order instead, which keeps tiles
// of several letters apart.
void PanVipPuzzle::GetPanWord() {
    panWord.clear();
    for (int i : indexes)
        if (i >= 0 && i < int(letters.size())) panWord += letters[size_t(i)];
    TextPreview* preview = textPreview ? textPreview.get() : TextPreview::instance;
    if (!preview) return;
    if (ConfigController::instance && ConfigController::instance->playMode == PlayMode::VIP_PUZZLE)
        preview->word_2 = letters;
    else
        preview->word = Upper(panWord);
}

void PanVipPuzzle::GetShuffeWord() {
    // One tile has one order: nothing to look for.
    if (indexes.size() < 2) return;
    std::vector<int> before = indexes;
    // Repeats until the order differs from the old one, so a press always changes something. It
    // relies on the entries being distinct; two tiles simply swap.
    do {
        PluginExtension::Shuffle(indexes);
    } while (indexes == before);
    GetPanWord();
}

void PanVipPuzzle::Shuffle() {
    if (!InputAllowed()) return;
    GetShuffeWord();
    float depth = centerPoint ? centerPoint->position().z : node()->position().z;
    // Slots stay fixed and tiles move: slot s takes tile indexes[s]. The drawer's positions belong
    // to slots and so need no update.
    for (int s = 0; s < int(indexes.size()) && s < int(letterLocalPositions.size()); ++s) {
        int i = indexes[size_t(s)];
        if (i >= int(letterTexts.size()) || !letterTexts[size_t(i)]) continue;
        eng::Node* tile = letterTexts[size_t(i)]->node();
        eng::Vec3 p = letterLocalPositions[size_t(s)];
        eng::Tweens::MoveLocal(tile, {p.x, p.y, depth}, 0.15f);
        tile->localRotation = 0;
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::shuffle, 1.f);
    if (auto* h = iOSHapticFeedback::Instance()) h->UseHaptic();
}

void PanVipPuzzle::ShuffleClick() {
    // In final test mode the shuffle button solves the level step by step instead of shuffling.
    if (ConfigController::instance && ConfigController::instance->FinalTestMode)
        ShowHint();
    else
        Shuffle();
}

void PanVipPuzzle::ShowHint() {
    if (!InputAllowed()) return;
    StartRoutine(HintNext());
}

// Calls one hint every 0.1 s until the level is complete. The word region is looked up again after
// each wait because it may have been destroyed in the meantime.
eng::Routine PanVipPuzzle::HintNext() {
    while (WordRegionVipPuzzle::instance && !WordRegionVipPuzzle::instance->CheckLevelComplete()) {
        co_await eng::WaitForSeconds{0.1f};
        if (!WordRegionVipPuzzle::instance) co_return;
        WordRegionVipPuzzle::instance->CallHintBySuffleFinalTestMob();
    }
}
