/*
 * Places a level's letters on the wheel and keeps track of which letter sits on which place. Load
 * stores the trimmed word and, half a second later, DelayLoad computes the places, creates the
 * letters, shuffles them and passes the positions and the spelled order to LineDrawer and
 * TextPreview. The letter texts stay in word order throughout; a shuffle permutes the index list
 * and slides the letters, while the places stay put. InitStart clears all of this at a level
 * start, so Load has to come after it. The rest drives the hint run and the combo rings.
 */
#include "puzzle/Pan.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/Engine.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/CPlayerPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/PluginExtension.h"
#include "foundation/Sound.h"
#include "level/Compliment.h"
#include "level/MainController.h"
#include "puzzle/LineDrawer.h"
#include "puzzle/TextPreview.h"
#include "puzzle/WheelBoard.h"
#include "shell/AutoPlayController.h"
#include "shell/iOSHapticFeedback.h"

namespace {

struct LayoutRow {
    float radius;
    int fontSize;
};
// Index: letter count 2..9; every other count lays out as 9.
constexpr LayoutRow kLayout[] = {{144, 82}, {144, 82}, {144, 82}, {144, 82}, {150, 78}, {150, 74}, {153.6f, 70}, {156, 66}};

// Six letters read kLayout[4], radius 150 and font size 78; 0, 1 or 12 letters read the last row,
// 156 and 66.
const LayoutRow& LayoutFor(int n) { return n >= 2 && n <= 9 ? kLayout[n - 2] : kLayout[7]; }

// Narrows both ends until they meet, so a string of nothing but whitespace comes back empty. The
// cast matters because isspace is undefined for negative char values.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Works byte by byte on its own copy, so the length is unchanged and the caller's string keeps its
// case.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// False as well while there is no ConfigController, which keeps the shuffle button hidden.
bool MainLevelPassed() { return ConfigController::instance && ConfigController::instance->levelMaxReached > 0; }

// Delay before the combo badge goes.
constexpr float kComboBadgeSeconds = 2.f;

}  // namespace

float Pan::RadiusFor(int letterCount) { return LayoutFor(letterCount).radius; }
int Pan::FontSizeFor(int letterCount) { return LayoutFor(letterCount).fontSize; }

// For four letters the angles are 90, 180, 270 and 360 degrees, giving (0, r), (-r, 0), (0, -r)
// and (r, 0) up to rounding. The max keeps a count of zero from dividing by zero; the loop then
// adds nothing and the list is empty.
std::vector<eng::Vec3> Pan::PlaceLocalPositions(int letterCount, float radius) {
    std::vector<eng::Vec3> out;
    float step = 360.f / float(std::max(letterCount, 1));
    float angle = 90.f;
    for (int s = 0; s < letterCount; ++s) {
        float r = angle * eng::kDeg2Rad;
        out.push_back({radius * std::cos(r), radius * std::sin(r), 0});
        angle += step;
    }
    return out;
}

float Pan::GetScaleLetter(int letterCount) const { return LineDrawer::RingScaleFor(letterCount); }

// The theme is recognised by the empty-cell colour being exactly white, and counts as not white
// while there is no MainController.
bool Pan::IsWhiteTheme() const {
    return MainController::instance && MainController::instance->CellEmpty == eng::Color::White();
}

// The cheat button gets its handler in either mode but is shown only in final test mode.
void Pan::Awake() {
    instance = this;
    bool finalTest = ConfigController::instance && ConfigController::instance->FinalTestMode;
    if (cheatAnswerButton) {
        cheatAnswerButton->node()->SetActive(finalTest);
        cheatAnswerButton->onClick.Subscribe(lifetime(), [this] { OnCheatClick(); });
    }
    if (shuffleBtn) shuffleBtn->onClick.Subscribe(lifetime(), [this] { ShuffleClick(); });
}

void Pan::Start() {
    // Taken before the first level start, which may already have put the white-theme dish on.
    if (dishImage) dishOrigin = dishImage->sprite;
    // Called directly as well as subscribed, so the wheel is in its reset state without waiting
    // for the next level start.
    InitStart();
    MainController::OnInitStart.Subscribe(lifetime(), [this] { InitStart(); });
}

void Pan::OnDestroy() {
    MainController::OnInitStart.UnsubscribeOwner(lifetime());
    // A newer Pan may already have taken the pointer in its own Awake; clearing it then would hide
    // the live wheel from callers.
    if (instance == this) instance = nullptr;
}

void Pan::InitStart() {
    // A layout still pending from the previous level would otherwise run against the word cleared
    // below.
    CancelInvoke("DelayLoad");
    fontSizeLetter = 0;
    world = subWorld = level = 0;
    indexes.clear();
    letterPositions.clear();
    letterLocalPositions.clear();
    numLetters = 0;
    panWord.clear();
    word_.clear();
    gameLevel.reset();

    if (dishImage) {
        dishImage->node()->SetActive(true);
        // Back to the original dish before the theme test further down; otherwise a white dish
        // from the last level would stay on in a coloured theme.
        if (!dishOrigin.empty()) dishImage->sprite = dishOrigin;
    }
    if (dishCanvas) dishCanvas->sortingOrder = 9;

    for (auto it = letterTexts.rbegin(); it != letterTexts.rend(); ++it)
        if (*it) (*it)->node()->Destroy();
    letterTexts.clear();

    auto* config = ConfigController::instance;
    if (!config || config->playMode != PlayMode::MINIGAME) InitCombo();

    // Daily mode has just a level number, so world and subWorld keep the zeros set above. The
    // level matters later as the seed of the starting shuffle.
    if (config && config->playMode == PlayMode::DAILY) {
        level = CPlayerPrefs::GetInt("current_levelDaily", 0);
    } else {
        world = ConfigController::CurrentWorld();
        subWorld = ConfigController::CurrentSubWorld();
        level = ConfigController::CurrentLevel();
    }

    if (MainController::instance) {
        colorLetterSelect = eng::Color::White();
        if (IsWhiteTheme() && dishImage && !dishWhite.empty()) dishImage->sprite = dishWhite;
    }

    if (shuffleBtn) {
        shuffleBtn->node()->SetActive(MainLevelPassed());
        // Undoes the grey tint that DelayLoad gives the button in the white theme.
        if (auto* img = shuffleBtn->node()->GetComponent<eng::Image>()) img->color = eng::Color::White();
    }

    if (auto* own = node()->GetComponent<eng::Canvas>()) {
        own->sortingLayerName = "MyLineRenderer";
        // 10 lies between the two orders the dish can have, 9 normally and 12 while SetGuideDish
        // raises it.
        own->sortingOrder = 10;
    }
}

void Pan::Load(const GameLevel& lv) {
    gameLevel = lv;
    // The length of the trimmed word is the letter count, so a stray space at either end would add
    // a blank place to the wheel.
    word_ = Trim(lv.word);
    fontSizeLetter = FontSizeFor(int(word_.size()));
    // A second load before the layout replaces the first rather than laying out twice.
    CancelInvoke("DelayLoad");
    Invoke("DelayLoad", 0.5f, [this] { DelayLoad(); });
}

// The order of steps matters: places first, then letters, then the shuffled indexes, and last the
// move of each letter to its place, which needs all three.
void Pan::DelayLoad() {
    // Letters of an earlier layout that no level start cleared.
    for (auto it = letterTexts.rbegin(); it != letterTexts.rend(); ++it)
        if (*it) (*it)->node()->Destroy();
    letterTexts.clear();
    letterPositions.clear();
    letterLocalPositions.clear();

    int n = int(word_.size());
    numLetters = n;
    RADIUS = RadiusFor(n);
    eng::Node* centre = centerPoint ? centerPoint.get() : node();
    float depth = centre->position().z;
    for (eng::Vec3 local : PlaceLocalPositions(n, RADIUS)) {
        letterLocalPositions.push_back(local);
        // The transform handles x and y only, so the depth is taken from the centre node.
        eng::Vec2 w = centre->TransformPoint(local.xy());
        letterPositions.push_back({w.x, w.y, depth});
    }

    if (auto* drawer = LineDrawer::instance) {
        // The drawer gets a copy in place order. Shuffling moves letters between fixed places, so
        // the copy needs no update then.
        drawer->letterPositions = letterPositions;
        drawer->ChangeRadius(n);
    }

    bool white = IsWhiteTheme();
    for (int i = 0; i < n; ++i) {
        eng::Node* letter = eng::Templates::Instantiate(letterTemplate, centre, true);
        // Stopping early leaves letterTexts shorter than the word; the bounds checks in the
        // placing loop here and in Shuffle allow for that.
        if (!letter) break;
        // Starts at zero size so the letter pops in; OutBack overshoots full size slightly before
        // settling.
        letter->localScale = {0, 0, 1};
        eng::Tweens::Scale(letter, 1.f, 0.3f).SetEase(eng::Ease::OutBack);
        letter->localRotation = 0;
        auto* text = letter->GetComponent<eng::Text>();
        if (!text) text = letter->AddComponent<eng::Text>();
        text->text = Upper(word_.substr(size_t(i), 1));
        text->fontSize = float(fontSizeLetter);
        if (white) text->color = eng::Color::Black();
        letterTexts.push_back(eng::HandleOf(text));
    }

    indexes.clear();
    // The seeded shuffle has to start from plain word order, since the result depends on the
    // starting order as well as on the seed.
    for (int i = 0; i < n; ++i) indexes.push_back(i);
    PluginExtension::Shuffle(indexes, level);
    GetPanWord();

    for (int s = 0; s < int(indexes.size()); ++s) {
        int i = indexes[size_t(s)];
        if (i >= int(letterTexts.size()) || !letterTexts[size_t(i)]) continue;
        eng::Vec3 p = letterLocalPositions[size_t(s)];
        letterTexts[size_t(i)]->node()->SetLocalPosition({p.x, p.y, depth});
    }

    if (auto* drawer = LineDrawer::instance; drawer && drawer->useLineSwipe) drawer->InitCycleLetter(false);
    if (ConfigController::instance && ConfigController::instance->autoPlay)
        Invoke("AutoPlay", 0.5f, [] {
            if (AutoPlayController::instance) AutoPlayController::instance->InitDataSwipe();
        });
    if (white && shuffleBtn)
        if (auto* img = shuffleBtn->node()->GetComponent<eng::Image>()) img->color = {0.8f, 0.8f, 0.8f, 1};
}

// Spells the wheel in place order. For "cat" with indexes {2, 0, 1} panWord becomes "tca", and the
// preview receives "TCA", which lets it turn a selected place straight into a letter. An index
// outside the word leaves a space.
void Pan::GetPanWord() {
    panWord.assign(indexes.size(), ' ');
    for (size_t s = 0; s < indexes.size(); ++s) {
        int i = indexes[s];
        if (i >= 0 && i < int(word_.size())) panWord[s] = word_[size_t(i)];
    }
    TextPreview* preview = textPreview ? textPreview.get() : TextPreview::instance;
    if (preview) preview->word = Upper(panWord);
}

void Pan::GetShuffeWord() {
    // One letter has one order: no new order to look for.
    if (indexes.size() < 2) return;
    // Orders are compared by index and not by letter, so swapping the two Ls of "ALL" counts as a
    // new order.
    std::vector<int> before = indexes;
    do {
        PluginExtension::Shuffle(indexes);
    } while (indexes == before);
    GetPanWord();
}

// The guide dialog closes before the touch check, so it goes away even when the shuffle itself is
// refused. With no LineDrawer the shuffle goes ahead.
void Pan::Shuffle() {
    if (auto* mc = MainController::instance; mc && mc->IsShowGuideShuffle()) mc->CloseDialogGuideShuffle();
    if (LineDrawer::instance && !LineDrawer::instance->isTouch) return;
    GetShuffeWord();
    float depth = centerPoint ? centerPoint->position().z : node()->position().z;
    for (int s = 0; s < int(indexes.size()); ++s) {
        int i = indexes[size_t(s)];
        // Skips letters that were never created or are gone, and places without a position.
        if (i >= int(letterTexts.size()) || !letterTexts[size_t(i)] || s >= int(letterLocalPositions.size())) continue;
        eng::Node* letter = letterTexts[size_t(i)]->node();
        eng::Vec3 p = letterLocalPositions[size_t(s)];
        eng::Tweens::MoveLocal(letter, {p.x, p.y, depth}, 0.15f);
        letter->localRotation = 0;
    }
    if (Sound::instance) Sound::instance->Play(Sound::Others::shuffle, 1.f);
    iOSHapticFeedback::Instance()->UseHaptic();
}

// In final test mode the same button starts the hint run instead of a shuffle.
void Pan::ShuffleClick() {
    if (ConfigController::instance && ConfigController::instance->FinalTestMode)
        ShowHint();
    else
        Shuffle();
}

void Pan::ShowHint() {
    if (LineDrawer::instance && !LineDrawer::instance->isTouch) return;
    WheelBoard* board = WheelBoard::Current();
    // The pause shrinks as the board grows: 10 cells give 0.9 / 9 = 0.1 seconds before each hint,
    // one cell or none gives 0.9.
    int cells = board ? board->CellCount() : 0;
    // One cell (or none) would make the step a division by zero.
    float step = 0.9f / float(std::max(cells - 1, 1));
    StartRoutine(HintRoutine(step));
}

// Gives one hint per pause until the board reports completion, then calls BuildDictionaryCheat and
// ends. The board is fetched afresh on each turn, so no pointer is kept across the wait.
eng::Routine Pan::HintRoutine(float step) {
    while (true) {
        WheelBoard* board = WheelBoard::Current();
        if (!board || board->CheckLevelComplete()) {
            if (board) board->BuildDictionaryCheat();
            co_return;
        }
        co_await eng::WaitForSeconds{step};
        // The board may have gone while the routine waited.
        if (!(board = WheelBoard::Current())) co_return;
        board->CallHintBySuffleFinalTestMob();
    }
}

void Pan::SetGuideDish(bool show) {
    if (dishCanvas) dishCanvas->sortingOrder = show ? 12 : 9;
}

void Pan::InitCombo() {
    if (effectComboNormal) effectComboNormal->SetActive(false);
    if (comboBadge_) comboBadge_->Destroy();
    comboBadge_.reset();
}

// The combo level is the streak less two, held within 0 to 9: a streak of 2 gives 0, 5 gives 3,
// and 11 or more gives 9.
void Pan::ShowCombo(int streak) {
    int c = std::clamp(streak - 2, 0, 9);
    SetEffectCombo(c);
    if (!effectComboNormal) return;
    if (auto* group = effectComboNormal->GetComponent<eng::CanvasGroup>()) {
        // A fade-out from HideCombo may still be running and would fight the fade-in over the same
        // alpha.
        eng::Tweens::KillTweensOf(group);
        eng::Tweens::FromTo<float>([group](float a) { group->alpha = a; }, 0.f, 1.f, 0.2f)
            .SetTarget(eng::TargetOf(group));
    }
    if (comboBadge_) comboBadge_->Destroy();
    eng::Node* badge = eng::Templates::Instantiate(comboFx, effectComboNormal->parent());
    if (!badge) return;
    badge->SetActive(true);
    if (auto* fx = badge->GetComponent<ComboFx>()) fx->InitCombo(c);
    comboBadge_ = badge->handle();
    // The handle is tested because a later combo may have destroyed this badge before its time is
    // up.
    eng::Tweens::DelayedCall(eng::TargetOf(badge), kComboBadgeSeconds, [h = badge->handle()] {
        if (h) h->Destroy();
    });
}

// Three levels fill one ring. Level 4 makes ring 0 opaque, ring 1 two thirds opaque and hides ring
// 2. A level beyond the end of colorCombo is drawn in white.
void Pan::SetEffectCombo(int comboLevel) {
    int c = std::clamp(comboLevel, 0, 9);
    eng::Color color = c < int(colorCombo.size()) ? colorCombo[size_t(c)] : eng::Color::White();
    eng::Node* rings[] = {effectComboNormal.get(), effectComboNormal1.get(), effectComboNormal2.get()};
    int grow = c <= 2 ? 0 : (c <= 5 ? 1 : 2);
    constexpr float kAlphaByStep[] = {0.5f, 2.f / 3.f, 1.f};
    // Level 9 needs its own case: 9 % 3 is 0, which would drop the last ring back to half opacity.
    float growAlpha = c == 9 ? 1.f : kAlphaByStep[c % 3];
    for (int r = 0; r < 3; ++r) {
        eng::Node* ring = rings[r];
        if (!ring) continue;
        auto* img = ring->GetComponent<eng::Image>();
        if (img) img->color = color;
        if (r > grow) {
            ring->SetActive(false);
            continue;
        }
        ring->SetActive(true);
        if (img) img->color = color.WithAlpha(r < grow ? 1.f : growAlpha);
    }
}

// Without a CanvasGroup there is nothing to fade, so the ring is switched off at once. Otherwise
// it is switched off when the 0.2 second fade ends, provided it still exists.
void Pan::HideCombo() {
    if (!effectComboNormal || !effectComboNormal->activeSelf()) return;
    eng::Node* ring = effectComboNormal.get();
    auto* group = ring->GetComponent<eng::CanvasGroup>();
    if (!group) {
        ring->SetActive(false);
        return;
    }
    eng::Tweens::KillTweensOf(group);
    eng::Tweens::FromTo<float>([group](float a) { group->alpha = a; }, 1.f, 0.f, 0.2f)
        .SetTarget(eng::TargetOf(group))
        .OnComplete([h = ring->handle()] {
            if (h) h->SetActive(false);
        });
}

void Pan::OnCheatClick() {
    if (LineDrawer::instance) LineDrawer::instance->CheatAnswer();
}
