#include "app/QaTools.h"

#include <cctype>
#include <functional>
#include <memory>

#include "engine/ui/Text.h"
#include "engine/ui/UiQuery.h"
#include "level/MainController.h"
#include "modes/PanVipPuzzle.h"
#include "modes/WordRegionVipPuzzle.h"
#include "puzzle/Pan.h"
#include "puzzle/WordRegion.h"
#include "shell/AutoPlayController.h"
#include "shell/AutoPlayRun.h"

namespace wv {

namespace {
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

bool MainWheelShown() { return Pan::instance && Pan::instance->node()->activeInHierarchy(); }

// "drag-word ?" drags the board's first answer still hidden, for stories whose answer is drawn
// at random (the trivia question of a round).
template <class Board>
std::string FirstHidden(const Board* board) {
    if (!board) return "";
    for (size_t i = 0; i < board->answer.size(); ++i)
        if (!board->CheckLineWordIsShow(int(i))) return board->answer[i];
    return "";
}

// While the daily's first-swipe hint asks for its word, that word: a player follows the hint.
std::string HiddenAnswer() {
    if (!MainWheelShown()) return FirstHidden(WordRegionVipPuzzle::instance);
    WordRegion* board = WordRegion::instance;
    MainController* mc = MainController::instance;
    if (board && mc && !board->textFirstSwipe.empty() && mc->swipsSuggestFirtDaily &&
        mc->swipsSuggestFirtDaily->activeInHierarchy())
        return board->textFirstSwipe;
    return FirstHidden(board);
}

// The VIP wheel's tiles may hold several letters: the path takes the tiles that spell the word.
std::optional<std::vector<eng::Vec2>> VipPathOf(const std::string& word, std::string& why) {
    auto* pan = PanVipPuzzle::instance;
    if (!pan || !pan->node()->activeInHierarchy()) {
        why = "no letter wheel on screen";
        return std::nullopt;
    }
    std::string shown;
    std::vector<eng::Text*> tiles = AutoPlayController::LiveLetters(pan->letterTexts, shown);
    const std::string w = Upper(word);
    std::vector<bool> used(tiles.size(), false);
    std::vector<size_t> chosen;
    std::function<bool(size_t)> spell = [&](size_t at) {
        if (at == w.size()) return true;
        for (size_t i = 0; i < tiles.size(); ++i) {
            std::string t = Upper(tiles[i]->text);
            if (used[i] || t.empty() || w.compare(at, t.size(), t) != 0) continue;
            used[i] = true;
            chosen.push_back(i);
            if (spell(at + t.size())) return true;
            chosen.pop_back();
            used[i] = false;
        }
        return false;
    };
    if (tiles.empty() || !spell(0)) {
        why = "the VIP wheel shows " + shown + ": its tiles do not spell " + w;
        return std::nullopt;
    }
    std::vector<eng::Vec2> path;
    for (size_t i : chosen) path.push_back(eng::UiQuery::ScreenCentre(tiles[i]->node()));
    return path;
}

// The centre of the VIP wheel's tiles on screen.
std::optional<eng::Vec2> WheelCentre() {
    if (!PanVipPuzzle::instance) return std::nullopt;
    std::string shown;
    const std::vector<eng::Text*> letters = AutoPlayController::LiveLetters(PanVipPuzzle::instance->letterTexts, shown);
    if (letters.empty()) return std::nullopt;
    eng::Vec2 sum;
    for (eng::Text* t : letters) sum = sum + eng::UiQuery::ScreenCentre(t->node());
    return eng::Vec2{sum.x / float(letters.size()), sum.y / float(letters.size())};
}

// The main wheel's path goes by its middle only between letters that are not neighbours (on a
// wheel of three letters the middle lies within every letter's reach, and passing it would pick
// up or drop one). On the VIP wheel from tile to tile through the centre: a straight chord can
// pass close enough to a third tile to pick it up.
std::optional<std::vector<eng::Vec2>> PathOf(const std::string& word, std::string& why) {
    if (MainWheelShown() || !PanVipPuzzle::instance) return AutoPlayController::ScreenPathOf(word, why);
    auto path = VipPathOf(word, why);
    auto centre = WheelCentre();
    if (!path || !centre || path->size() < 2) return path;
    std::vector<eng::Vec2> routed;
    for (size_t i = 0; i < path->size(); ++i) {
        if (i) routed.push_back(*centre);
        routed.push_back((*path)[i]);
    }
    return routed;
}
}  // namespace

void AttachQaTools(eng::RunnerBackend& b, const eng::AppOptions& o) {
    b.wordPath = [](const std::string& word, std::string& why) -> std::optional<std::vector<eng::Vec2>> {
        if (word != "?") {
            // Named words keep the straight drag the older stories were written against, except
            // on the VIP wheel.
            if (!MainWheelShown() && PanVipPuzzle::instance) return PathOf(word, why);
            return AutoPlayController::ScreenPathOf(word, why);
        }
        std::string answer = HiddenAnswer();
        if (answer.empty()) {
            why = "no hidden answer on the board";
            return std::nullopt;
        }
        return PathOf(answer, why);
    };
    if (o.autoplay <= 0) return;
    auto run = std::make_shared<AutoPlayRun>(o.autoplay, AutoPlayRun::Hooks{b.screenshot, eng::ActiveTreeJson});
    b.afterFrame = [run] { return run->AfterFrame(); };
}

}  // namespace wv
