/*
 * Picks the answer counts of a level that earn praise, and shows the praise. GetNumAnswer has to
 * run before IsShowCompliment, which looks for the stored count in the drawn list. _combo links
 * the rest: ShowCompliment uses its current value for word and background and then raises it,
 * while DelayAnim reads one less. The words come from textShowInLevel, which ListTextShow fills.
 */
#include "modes/ComplimentVipPuzzle.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CUtilsPrefs.h"
#include "foundation/ConfigController.h"
#include "foundation/Prefs.h"
#include "modes/MainVipPuzzleController.h"
#include "modes/WordRegionVipPuzzle.h"
#include "puzzle/LevelGrid.h"

namespace {
int Draw(int size) { return size > 0 ? eng::Random::Range(0, 10000) % size : 0; }

// The set must not be empty: Draw gives 0 for size 0, and there would be no element 0 to read.
int DrawOf(const std::vector<int>& set) { return set[size_t(Draw(int(set.size())))]; }

std::string Trimmed(const std::string& s) { return std::string(LevelGrid::Trim(s, " \t\r\n")); }

const std::string& RandomOf(const std::vector<std::string>& list) {
    // Static, so the returned reference stays valid when the list is empty.
    static const std::string empty;
    return list.empty() ? empty : list[size_t(Draw(int(list.size())))];
}
}  // namespace

void ComplimentVipPuzzle::Start() { ListTextShow(); }

std::vector<std::string> ComplimentVipPuzzle::GetListIntRan(std::vector<std::string>& tier) {
    std::vector<std::string> out;
    // Read once up front, because each pick is erased from tier. The result is a shuffled copy
    // without repeats of a pick, and the list passed in ends up empty.
    size_t n = tier.size();
    for (size_t i = 0; i < n; ++i) {
        int pick = Draw(int(tier.size()));
        out.push_back(tier[size_t(pick)]);
        tier.erase(tier.begin() + pick);
    }
    return out;
}

// Each tier is shuffled by itself. With the default lists, words 0 to 2 come from lowerText, 3 to
// 5 from middleText and 6 to 9 from hightText.
void ComplimentVipPuzzle::ListTextShow() {
    textShowInLevel.clear();
    for (auto* tier : {&lowerText, &middleText, &hightText})
        for (auto& w : GetListIntRan(*tier)) textShowInLevel.push_back(w);
}

// With two to five slots the first and last answers are included and the others drawn between
// them. For n = 9 there are four slots, for example {1, 9, 3, 6}. From n = 12 on the list is
// empty.
std::vector<int> ComplimentVipPuzzle::AnswerShowCompliment(int n) {
    int slots = n < 6 ? 2 : n / 2;
    switch (slots) {
        case 2: return {1, n};
        case 3: return {1, n, DrawOf({2, 3})};
        case 4: return {1, n, DrawOf({2, 3, 4}), n == 8 ? DrawOf({5, 6}) : DrawOf({5, 6, 7})};
        case 5: {
            std::vector<int> pool{2, 3, 4, 5};
            int a = pool[size_t(Draw(4))];
            // Removing the first pick leaves three values, so a and b differ.
            pool.erase(std::find(pool.begin(), pool.end(), a));
            int b = pool[size_t(Draw(3))];
            return {1, n, a, b, DrawOf({6, 7, 8})};
        }
        default: return {};
    }
}

void ComplimentVipPuzzle::GetNumAnswer() {
    // Without a controller or level, NumAnswer keeps its earlier value and the draw below uses
    // that.
    if (auto* mc = MainVipPuzzleController::instance; mc && mc->gameLevel)
        NumAnswer = int(LevelGrid::SplitAnswers(mc->gameLevel->answers).size());
    numberComplimentShowInGame = NumAnswer < 6 ? 2 : NumAnswer / 2;
    answerShowCompliment = AnswerShowCompliment(NumAnswer);
}

bool ComplimentVipPuzzle::IsShowCompliment() const {
    int shown = Prefs::NumberAnswerShowedVipPuzzle();
    return std::find(answerShowCompliment.begin(), answerShowCompliment.end(), shown) != answerShowCompliment.end();
}

void ComplimentVipPuzzle::ShowCompliment() {
    eng::Node* parent = parentCompliment ? parentCompliment.get() : node();
    eng::Node* fx = eng::Templates::Instantiate(complimentEffect, parent);
    if (fx) {
        if (auto* a = fx->GetComponent<eng::Animator>()) a->SetTrigger("show");
        eng::Node* caption = fx->Find("ComboText");
        // The counter rises at the end of this method, so after a reset the first two compliments
        // see 0 and 1 and hide the caption.
        if (caption && _combo <= 1) caption->SetActive(false);
        eng::Node* word = fx->Find("ContentText");
        if (word) SetText(word->GetComponent<eng::Text>(), std::clamp(_combo, 0, 9));
        // Clamped to the list: with 4 sprites, a combo of 7 uses index 3.
        if (!colorsCombo.empty())
            if (eng::Node* bg = fx->Find("ComplimentBG"))
                if (auto* img = bg->GetComponent<eng::Image>())
                    img->sprite = colorsCombo[size_t(std::clamp(_combo, 0, int(colorsCombo.size()) - 1))];
        listComplimentEffects.push_back(fx->handle());
    }
    CheckShowCombo();
}

bool ComplimentVipPuzzle::CheckShowCombo() {
    if (ConfigController::instance && ConfigController::instance->playMode == PlayMode::MINIGAME) return false;
    ++_combo;
    return _combo > 1;
}

// Language 0 takes the word at index, in capitals. Languages 1 to 3 ignore index and draw at
// random; for other ids the text stays as it was.
void ComplimentVipPuzzle::SetText(eng::Text* text, int index) {
    if (!text) return;
    std::string word;
    switch (CUtils::GetIDLanguage()) {
        case 0:
            if (index < 0 || index >= int(textShowInLevel.size())) return;
            word = textShowInLevel[size_t(index)];
            for (char& c : word) c = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        case 1: word = RandomOf(contentComplimentFR); break;
        case 2: word = RandomOf(contentComplimentDE); break;
        case 3: word = RandomOf(contentComplimentJA); break;
        default: return;
    }
    text->text = Trimmed(word);
}

void ComplimentVipPuzzle::ShowRandom() {
    auto* board = WordRegionVipPuzzle::instance;
    if (!board) return;
    if (!board->firtCompliment || board->StateCompliment == 1) {
        Invoke("DelayAnim", timeDelay, [this] { DelayAnim(); });
        board->StateCompliment = 1;
        board->firtCompliment = true;
    }
}

bool ComplimentVipPuzzle::IsAvailable2Show() const { return anim && anim->IsInState("Idle"); }

void ComplimentVipPuzzle::DelayAnim() {
    // Tested when the delay ends, so a request that finds the animator outside Idle is dropped.
    if (!IsAvailable2Show()) return;
    anim->SetTrigger("show");
    if (contentText) SetText(contentText.get(), std::clamp(_combo - 1, 0, 9));
}
